/*
 * Turns the current state of the ad SDK into pictures and press answers. press and draw each ask
 * the mediation for its screen state afresh, so nothing about the ads is kept here between calls.
 * Both place ads through ad_view_rect and ad_close_button_rect, which ties the area that takes a
 * press to the area drawn. A full-screen ad comes first for presses and last in drawing, so it
 * lies over the banners. Without a mediation object the methods do nothing.
 */
#include "platform/desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdk/ads/AdMediation.h"

namespace engine::desktop {
namespace {

using sdk::AdFormat;
using sdk::AdPosition;

// The shorter side sets the scale, so turning the screen does not resize the ads: 720 x 1280 and
// 1280 x 720 both give 2. The floor of 0.5 keeps text and buttons from shrinking further in
// windows under 180 pixels.
float dp(float screen_width, float screen_height) {
    return std::max(std::min(screen_width, screen_height) / ad_reference_short_side, 0.5f);
}

const char* fullscreen_title(AdFormat f) {
    switch (f) {
        case AdFormat::rewarded:
            return "Rewarded video";
        case AdFormat::app_open:
            return "App-open ad";
        default:
            return "Interstitial ad";
    }
}

ImVec2 v(float x, float y, float s) { return {x * s, y * s}; }

}  // namespace

Rect ad_view_rect(AdFormat format, AdPosition position, float w, float h) {
    const float u = dp(w, h);
    float bw = format == AdFormat::mrec ? 300.0f * u : 320.0f * u;
    float bh = format == AdFormat::mrec ? 250.0f * u : 50.0f * u;
    // The lower limit in dp can make an ad wider than a tiny window, so its size is cut before
    // placing; otherwise the right and centre positions would come out negative.
    bw = std::min(bw, w);
    bh = std::min(bh, h);
    const int code = static_cast<int>(position);
    // Column and row of each position code, 0 = left/top, 1 = centre, 2 = right/bottom.
    static const int column[9] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    static const int row[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    // A code outside 0 to 8 falls back to top centre instead of reading past the tables. On a 720
    // x 1280 screen a banner is 640 x 100, and code 7 (column 1, row 2) puts it at x 40, y 1180.
    const int c = code >= 0 && code < 9 ? column[code] : 1;
    const int r = code >= 0 && code < 9 ? row[code] : 0;
    const float x = c == 0 ? 0.0f : c == 1 ? (w - bw) * 0.5f : w - bw;
    const float y = r == 0 ? 0.0f : r == 1 ? (h - bh) * 0.5f : h - bh;
    return {std::floor(x), std::floor(y), std::floor(bw), std::floor(bh)};
}

Rect ad_close_button_rect(float w, float h) {
    const float size = 40.0f * dp(w, h);
    const float margin = 12.0f * dp(w, h);
    return {w - size - margin, margin, size, size};
}

bool AdOverlay::covers_screen() const { return ads_ && ads_->screen().fullscreen.has_value(); }

bool AdOverlay::press(Vector2 p, float w, float h) {
    if (!ads_) return false;
    const sdk::AdScreen screen = ads_->screen();
    if (screen.fullscreen) {
        // The press is taken wherever it lands, and banners underneath are not tested.
        if (ad_close_button_rect(w, h).contains(p)) ads_->dismiss_fullscreen();
        return true;
    }
    for (const sdk::BannerView& b : screen.banners)
        if (b.on_screen() && ad_view_rect(b.format, b.position, w, h).contains(p)) return true;
    return false;
}

void AdOverlay::draw(float w, float h, float s) const {
    if (!ads_) return;
    const sdk::AdScreen screen = ads_->screen();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const float u = dp(w, h);

    for (const sdk::BannerView& b : screen.banners) {
        if (!b.on_screen()) continue;
        const Rect r = ad_view_rect(b.format, b.position, w, h);
        list->AddRectFilled(v(r.x, r.y, s), v(r.x_max(), r.y_max(), s), IM_COL32(250, 236, 170, 255));
        list->AddRect(v(r.x, r.y, s), v(r.x_max(), r.y_max(), s), IM_COL32(120, 100, 40, 255), 0.0f, 0, 2.0f * s);
        const std::string label = std::string(b.format == AdFormat::mrec ? "Ad (rectangle) " : "Ad ") + b.ad_unit;
        list->AddText(font, 14.0f * u * s, v(r.x + 6 * u, r.y + 4 * u, s), IM_COL32(60, 50, 20, 255), label.c_str());
    }

    if (!screen.fullscreen) return;
    const sdk::FullscreenView& f = *screen.fullscreen;
    list->AddRectFilled(v(0, 0, s), v(w, h, s), IM_COL32(24, 26, 34, 250));
    const float title = 28.0f * u;
    list->AddText(font, title * s, v(24 * u, h * 0.4f, s), IM_COL32(255, 255, 255, 255), fullscreen_title(f.format));
    list->AddText(font, 14.0f * u * s, v(24 * u, h * 0.4f + title * 1.3f, s), IM_COL32(190, 190, 200, 255),
                  f.ad_unit.c_str());
    if (f.format == AdFormat::rewarded) {
        // Rounding up keeps the countdown at 1 until the time has really run out: 4.2 shows 5, 0.1
        // shows 1, and zero or less shows the reward as earned.
        const int left = static_cast<int>(std::ceil(std::max(f.seconds_left, 0.0)));
        const std::string countdown = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
        list->AddText(font, 18.0f * u * s, v(24 * u, h * 0.4f + title * 2.3f, s), IM_COL32(255, 214, 90, 255),
                      countdown.c_str());
    }
    const Rect c = ad_close_button_rect(w, h);
    list->AddCircleFilled(v(c.center().x, c.center().y, s), c.width * 0.5f * s, IM_COL32(70, 72, 80, 255), 24);
    // Half the extent of the cross, so its strokes stay well inside the circle.
    const float k = c.width * 0.22f;
    list->AddLine(v(c.center().x - k, c.center().y - k, s), v(c.center().x + k, c.center().y + k, s),
                  IM_COL32(255, 255, 255, 255), 3.0f * s);
    list->AddLine(v(c.center().x - k, c.center().y + k, s), v(c.center().x + k, c.center().y - k, s),
                  IM_COL32(255, 255, 255, 255), 3.0f * s);
}

}  // namespace engine::desktop
