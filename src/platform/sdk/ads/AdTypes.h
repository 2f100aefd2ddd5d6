// The records the ad mediation SDK stand-in hands out: formats, the nine
// screen positions, the ad information of an impression, and what is on screen.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

enum class AdFormat { banner, mrec, interstitial, rewarded, app_open };

/// The format's label in ad information records: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
std::string_view ad_format_label(AdFormat format);

/// The SDK's nine screen positions, numbered by their codes.
enum class AdPosition {
    top_left = 0,
    top_center = 1,
    top_right = 2,
    centered = 3,
    center_left = 4,
    center_right = 5,
    bottom_left = 6,
    bottom_center = 7,
    bottom_right = 8,
};

/// The position of a code 0 to 8; nothing for any other code.
std::optional<AdPosition> ad_position_from_code(int code);

/// What the SDK reports with an impression (revenue paid) and with hidden and reward reports.
struct AdInfo {
    std::string ad_unit_identifier;
    std::string format;  ///< ad_format_label() of the ad's format
    std::string network_name;
    double revenue = 0;  ///< USD earned by this impression
};

struct Reward {
    std::string label;
    int amount = 0;
};

/// A banner or medium rectangle as the SDK keeps it. It draws only when on_screen().
struct BannerView {
    AdFormat format = AdFormat::banner;
    std::string ad_unit;
    AdPosition position = AdPosition::top_center;
    bool visible = false;  ///< shown and not hidden since
    bool loaded = false;   ///< an ad has been filled for it
    std::map<std::string, std::string> extra_parameters;

    bool on_screen() const { return visible && loaded; }
};

/// The full-screen ad that covers the game until it is dismissed.
struct FullscreenView {
    AdFormat format = AdFormat::interstitial;
    std::string ad_unit;
    /// Seconds until a rewarded video has played to the end; 0 once it has, and for other formats.
    double seconds_left = 0;
};

struct AdScreen {
    std::vector<BannerView> banners;  ///< every banner and rectangle created, shown or not
    std::optional<FullscreenView> fullscreen;

    /// The banner or rectangle of that format and unit, or null.
    const BannerView* find(AdFormat format, std::string_view ad_unit) const;
};

}  // namespace engine::sdk
