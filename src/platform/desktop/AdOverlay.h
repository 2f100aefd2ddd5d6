// The ads of the local ad SDK drawn where a phone would show them: a banner strip or a medium
// rectangle at its position code, and the full-screen interstitial, rewarded video or app-open
// ad over everything, with the rewarded video's countdown and a close button. While a
// full-screen ad is up, presses go to it and not to the game; so do presses on a banner.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/sdk/ads/AdTypes.h"

namespace engine::sdk {
class AdMediation;
}

namespace engine::desktop {

/// Screen-independent pixels ("dp") of a phone screen's short side: ads are sized in these,
/// so they cover as much of the window as they would of a phone held the same way.
constexpr float ad_reference_short_side = 360.0f;

/// Where a banner (320 x 50 dp) or medium rectangle (300 x 250 dp) at `position` sits on a
/// screen of that size, in pixels from the top-left corner; kept inside the screen.
Rect ad_view_rect(sdk::AdFormat format, sdk::AdPosition position, float screen_width, float screen_height);
/// The full-screen ad's close button, in pixels from the top-left corner.
Rect ad_close_button_rect(float screen_width, float screen_height);

class AdOverlay {
public:
    explicit AdOverlay(sdk::AdMediation* ads = nullptr) : ads_(ads) {}
    void set_ads(sdk::AdMediation* ads) { ads_ = ads; }
    sdk::AdMediation* ads() const { return ads_; }

    /// A press at a point (pixels from the top-left): true when an ad takes it, so the game
    /// must not see it. A press on the close button dismisses the full-screen ad.
    bool press(Vector2 top_left_point, float screen_width, float screen_height);
    /// A full-screen ad is up.
    bool covers_screen() const;

    /// Draws what is on screen over everything (needs an ImGui frame); `pixel_scale` is ImGui
    /// units per screen pixel.
    void draw(float screen_width, float screen_height, float pixel_scale = 1.0f) const;

private:
    sdk::AdMediation* ads_ = nullptr;
};

}  // namespace engine::desktop
