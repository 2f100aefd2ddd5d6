// A privacy button: opens the privacy-policy page (a link name of assets/links.json or an
// address of its own).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class ConsentAvailability : public engine::Behaviour {
public:
    std::string PrivacyPolicyURL;

    void PrivacyStatusChange();

    static void reflect(engine::Registry<ConsentAvailability>& r);
};
