// Tappable links inside a rich text (the terms panel's "privacy policy" and "terms of use"):
// a tap on the link named n opens the page of the first entry named n. An entry's address is
// a link name of assets/links.json or a web address of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Reflect.h"

struct HyperLinkDetails {
    /// The link name written in the rich text: <link="hyperlinkName">...</link>.
    std::string hyperlinkName;
    std::string hyperlinkURL;

    static void reflect(engine::RecordRegistry<HyperLinkDetails>& r) {
        r.field("hyperlinkName", &HyperLinkDetails::hyperlinkName)
            .field("hyperlinkURL", &HyperLinkDetails::hyperlinkURL);
    }
};

class HrefManager : public engine::Behaviour {
public:
    std::vector<HyperLinkDetails> hyperLinkDetails;

    void on_start() override;
    void on_disable() override;

    void OnHrefClick(const std::string& hrefName);

    static void reflect(engine::Registry<HrefManager>& r);

private:
    uint64_t subscription_ = 0;
};
