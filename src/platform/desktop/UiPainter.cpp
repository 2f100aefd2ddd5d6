/*
 * Turns a world's canvases into ImGui vertices. Both entry points, draw() and
 * draw_world_canvases(), set the per-canvas state in Impl (target list, scale, top edge, mouse)
 * and then call draw_canvas(), which walks the object tree and hands elements to draw_object().
 * Screen canvases go to ImGui's background list, while world canvases are built one at a time in a
 * private list and passed to the renderer with a matrix. Canvas coordinates count y upwards and
 * targets count it downwards; at() is where positions are converted. The backdrop colour travels
 * down the tree so that texts can choose a readable ink.
 */
#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SpriteTextures.h"
#include "platform/input/Input.h"
#include "platform/kits/virtual_input/VirtualButton.h"
#include "platform/kits/virtual_input/VirtualJoystick.h"
#include "platform/kits/virtual_input/VirtualTouchpad.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine::desktop {
namespace {

// draw_world_canvases() casts the vertex buffer instead of converting it, so size and field
// offsets have to agree. A changed ImDrawVert layout stops the build here instead of garbling
// panels.
static_assert(sizeof(PanelVertex) == sizeof(ImDrawVert) && offsetof(PanelVertex, u) == offsetof(ImDrawVert, uv) &&
                  offsetof(PanelVertex, rgba) == offsetof(ImDrawVert, col),
              "world-space canvases hand ImGui's vertices to the renderer as they are");
// The index buffer is passed on unconverted too, as 16-bit indices.
static_assert(sizeof(ImDrawIdx) == sizeof(uint16_t));

constexpr const char* ui_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Glyphs are rasterised once at this size and scaled to each text's size.
constexpr float ui_font_pixels = 32.0f;
// Immediate-mode labels are small, as the engine family's default skin draws them: a script's rectangle
// sized for that skin ("Game paused" in 50 px) keeps its words whole.
constexpr float label_font_size = 14.0f;
// Replaces the text's red, green and blue inside a link; the alpha still comes from the text, so
// links fade along with it.
const Color link_color{0.20f, 0.45f, 0.95f, 1.0f};
// Texts whose colour was never set, on light and on dark backdrops.
const Color ink_dark{0.08f, 0.08f, 0.10f, 1.0f};
const Color ink_light{0.97f, 0.97f, 0.97f, 1.0f};
// What lies behind a canvas, as far as the UI can tell: the 3D view (or the dark clear).
const Color world_backdrop{0.25f, 0.27f, 0.30f, 1.0f};
// Buttons without a picture are rounded this much (canvas units).
constexpr float button_rounding = 6.0f;

// Clamps before scaling, so colours outside 0..1 cannot spill into a neighbouring channel, and
// rounds to nearest: 0.5 becomes 128.
ImU32 to_imgui(const Color& c) {
    const auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// Scales towards black and leaves alpha alone.
Color shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color lighten(const Color& c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
// The weights add up to 1, so white gives 1 and black 0; the thresholds used below (0.5, 0.55,
// 0.8) are on that scale.
float luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
/// `above` laid over `below` by its alpha.
Color over(const Color& below, const Color& above) {
    // The result is opaque because it stands for what is finally seen: white at alpha 0.5 over
    // 0.25 gives 0.625.
    const float a = std::clamp(above.a, 0.0f, 1.0f);
    return {below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a, below.b + (above.b - below.b) * a,
            1.0f};
}

/// Decodes the code point at byte `at` of `text`.
uint32_t code_point_at(const std::string& text, size_t at) {
    // Bytes past the end read as 0, so a sequence cut off at the end of the string cannot read
    // outside it.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0u; };
    const uint32_t b0 = byte(at);
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0) return ((b0 & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    // Three-byte form: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC, the euro sign.
    if ((b0 & 0xF0) == 0xE0) return ((b0 & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    return ((b0 & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
}

// The GL name itself travels in ImGui's texture handle, not a pointer to anything;
// draw_world_canvases() turns the handle back into an integer for the renderer.
ImTextureID texture_id(const SpriteTexture& t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)); }

}  // namespace

// Holds what outlives a frame (font, textures, reusable buffers) beside the state of the canvas
// being drawn. That second part is shared by the drawing helpers, so it must be set before
// draw_canvas() is called.
struct UiPainter::Impl {
    ImFont* font = nullptr;  // nullptr until load_fonts: ImGui's default font then
    SpriteTextures textures;
    std::filesystem::path assets_root;
    bool show_names = false;
    std::unique_ptr<ImDrawList> panel;  // world-space canvases are built here, then drawn in 3D
    std::vector<PanelDraw> panel_draws;
    // Squared distance from the eye, paired with its canvas; enough for sorting without a square
    // root.
    std::vector<std::pair<float, const Canvas*>> world_canvases;

    TextMetrics text_metrics;  // fixed advances, as headless, until load_fonts

    ImFont* ui_font() const { return font ? font : ImGui::GetFont(); }

    // Keeps drawing and measuring on the same font, so that glyph boxes match the glyphs drawn.
    // Without a font the metrics go back to their defaults.
    void measure_with(ImFont* f) {
        font = f;
        text_metrics = {};
        if (!f) return;
        text_metrics.font = f;
        // Advances are stored for the size the font was rasterised at and scale linearly: 18 units
        // at 32 px become 9 at size 16. The lambda holds the raw font pointer, so it must not be
        // called after the font atlas is gone.
        text_metrics.advance = [f](uint32_t cp, float size) {
            return f->GetCharAdvance(static_cast<ImWchar>(cp)) * size / f->FontSize;
        };
    }

    // --- per canvas ---------------------------------------------------------------------
    ImDrawList* list = nullptr;
    float k = 1.0f;    // target units (ImGui's, or the panel's) per canvas unit
    float top = 0.0f;  // the canvas's top edge in canvas units: targets count y down from it
    Vector2 mouse;     // in canvas units
    bool mouse_down = false;

    // With top = 100 and k = 2, the canvas point (10, 90) lands at (20, 20): ten units below the
    // top edge, doubled.
    ImVec2 at(Vector2 p) const { return {p.x * k, (top - p.y) * k}; }
    // The larger y is the upper edge in canvas space, hence y_max here and y in bottom_right().
    ImVec2 top_left(const Rect& r) const { return at({r.x, r.y_max()}); }
    ImVec2 bottom_right(const Rect& r) const { return at({r.x_max(), r.y}); }

    void fill(const Rect& r, const Color& c, float rounding = 0.0f) {
        list->AddRectFilled(top_left(r), bottom_right(r), to_imgui(c), rounding * k);
    }

    void small_text(const Rect& r, const std::string& s, const Color& c) {
        // Follows the element's height within legible limits: a height of 20 target units would
        // give 7 and is raised to 9, while 100 would give 35 and is cut to 14.
        const float size = std::clamp(r.height * k * 0.35f, 9.0f, 14.0f);
        const ImVec2 tl = top_left(r);
        list->AddText(ui_font(), size, ImVec2(tl.x + 3, tl.y + 2), to_imgui(c), s.c_str());
    }

    void image_part(const SpriteTexture& t, const Rect& r, ImVec2 uv0, ImVec2 uv1, const Color& tint) {
        // nine_slice() produces empty cells when a border is 0 or the borders use up the whole
        // rectangle; they are dropped here.
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        list->AddImage(texture_id(t), top_left(r), bottom_right(r), uv0, uv1, to_imgui(tint));
    }

    /// Corners keep the border's size, edges stretch one way, the middle both ways.
    void nine_slice(const SpriteTexture& t, const SpriteBorder& b, const Rect& r, Vector2 scale, const Color& tint) {
        // Border sizes on screen follow the element's scale; fabs keeps them positive for mirrored
        // elements. The texture coordinates below use the unscaled border, since they refer to the
        // picture's pixels.
        float l = b.left * std::fabs(scale.x), rr = b.right * std::fabs(scale.x);
        float bo = b.bottom * std::fabs(scale.y), to = b.top * std::fabs(scale.y);
        // Borders too big for the rectangle shrink in proportion instead of overlapping: 30 + 30
        // in a width of 40 become 20 + 20, with nothing left for the middle.
        if (l + rr > r.width && l + rr > 0.0f) {
            const float f = r.width / (l + rr);
            l *= f, rr *= f;
        }
        if (bo + to > r.height && bo + to > 0.0f) {
            const float f = r.height / (bo + to);
            bo *= f, to *= f;
        }
        // At least 1, to keep the divisions below defined for a texture without a size.
        const float tw = static_cast<float>(std::max(t.width, 1)), th = static_cast<float>(std::max(t.height, 1));
        const float xs[4] = {r.x, r.x + l, r.x_max() - rr, r.x_max()};
        const float us[4] = {0.0f, b.left / tw, 1.0f - b.right / tw, 1.0f};
        const float ys[4] = {r.y, r.y + bo, r.y_max() - to, r.y_max()};  // bottom up
        // Texture v counts down from the picture's top, so it runs from 1 to 0 while ys goes up.
        // That is why a cell's upper left corner takes vs[j + 1].
        const float vs[4] = {1.0f, 1.0f - b.bottom / th, b.top / th, 0.0f};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                image_part(t, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, ImVec2(us[i], vs[j + 1]),
                           ImVec2(us[i + 1], vs[j]), tint);
    }

    /// Radial fills sweep clockwise from the top, as the game's round timers do.
    void radial(const Image& image, const Rect& r, float t, const Color& tint, const SpriteTexture* tex) {
        // The full angle is a quarter, half or whole turn, scaled by the fill: Radial90 at t = 0.5
        // sweeps pi/4.
        const float sweep = (image.fill_method == FillMethod::Radial90    ? 0.5f
                             : image.fill_method == FillMethod::Radial180 ? 1.0f
                                                                          : 2.0f) *
                            mathf::pi * t;
        const ImVec2 c = at(r.center());
        const ImVec2 tl = top_left(r), br = bottom_right(r);
        const float rx = (br.x - tl.x) * 0.5f, ry = (br.y - tl.y) * 0.5f;
        // About twelve triangles per radian, so a whole turn takes 75 and pi/4 takes 9; tiny
        // sweeps still get 3.
        const int steps = std::max(3, static_cast<int>(sweep * 12.0f));
        const ImU32 col = to_imgui(tint);
        if (tex) list->PushTextureID(texture_id(*tex));
        // Untextured triangles sample the white pixel of the font atlas, so the list's current
        // texture has to be that atlas.
        const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
        const auto uv = [&](ImVec2 p) {
            return tex ? ImVec2((p.x - tl.x) / std::max(br.x - tl.x, 1e-6f),
                                (p.y - tl.y) / std::max(br.y - tl.y, 1e-6f))
                       : white;
        };
        // PrimVtx writes one vertex and one index without checking for room, so the reservation
        // must match the three calls per step exactly.
        list->PrimReserve(steps * 3, steps * 3);
        for (int i = 0; i < steps; ++i) {
            // Angles start at -pi/2, the top, and since target y points down, growing angles run
            // clockwise.
            const float a0 = -0.5f * mathf::pi + sweep * i / steps, a1 = -0.5f * mathf::pi + sweep * (i + 1) / steps;
            const ImVec2 p0(c.x + std::cos(a0) * rx, c.y + std::sin(a0) * ry);
            const ImVec2 p1(c.x + std::cos(a1) * rx, c.y + std::sin(a1) * ry);
            list->PrimVtx(c, uv(c), col);
            list->PrimVtx(p0, uv(p0), col);
            list->PrimVtx(p1, uv(p1), col);
        }
        if (tex) list->PopTextureID();
    }

    void draw_image(const Image& image, Rect r, Vector2 scale, const Color& tint, const SpriteTexture* tex,
                    float rounding) {
        if (tex && image.preserve_aspect && tex->width > 0 && tex->height > 0 && r.height > 0.0f) {
            // The picture's own shape, as large as fits, centred.
            const float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
            const Vector2 c = r.center();
            // Compares the rectangle's shape with the picture's: a 200x100 picture in a 100x100
            // rectangle has aspect 2, so the height drops to 50 and y moves up by 25 to stay
            // centred.
            if (r.width / r.height > aspect) {
                r.width = r.height * aspect;
            } else {
                r.height = r.width / aspect;
            }
            r.x = c.x - r.width * 0.5f;
            r.y = c.y - r.height * 0.5f;
        }
        const float t = std::clamp(image.fill_amount, 0.0f, 1.0f);
        // A completely filled image takes the ordinary path below, which draws it whole whatever
        // its fill method.
        const bool filled = image.type == ImageType::Filled && t < 1.0f;
        if (!filled) {
            if (!tex) {
                fill(r, tint, rounding);
            } else if (image.type == ImageType::Sliced && !image.sprite->border.empty()) {
                nine_slice(*tex, image.sprite->border, r, scale, tint);
            } else {
                image_part(*tex, r, ImVec2(0, 0), ImVec2(1, 1), tint);
            }
        } else if (image.fill_method == FillMethod::Horizontal) {
            // Cuts the rectangle and the texture by the same fraction, so the picture is uncovered
            // from the left rather than squeezed.
            const Rect part{r.x, r.y, r.width * t, r.height};
            tex ? image_part(*tex, part, ImVec2(0, 0), ImVec2(t, 1), tint) : fill(part, tint);
        } else if (image.fill_method == FillMethod::Vertical) {
            // Grows from the bottom: at t = 0.25 the lowest quarter of the rectangle shows v from
            // 0.75 to 1, the lowest quarter of the picture.
            const Rect part{r.x, r.y, r.width, r.height * t};
            tex ? image_part(*tex, part, ImVec2(0, 1 - t), ImVec2(1, 1), tint) : fill(part, tint);
        } else if (t > 0.0f) {
            radial(image, r, t, tint, tex);
        }
    }

    void draw_text(const Text& text, const UiFrame& frame, const Color& backdrop, bool over_world) {
        const std::string& shown = text.visible_text();
        // `visible_text` is also the string that the glyphs' byte offsets index below.
        if (shown.empty() || text.color.a <= 0.0f) return;
        const Rect area = frame.layout;
        if (area.width <= 0.0f || area.height <= 0.0f) return;
        Color color = text.color;
        // An unset colour follows the backdrop's brightness, but keeps the alpha it was given, so
        // fading still works.
        if (text.has_default_color()) {
            color = luminance(backdrop) > 0.55f ? ink_dark : ink_light;
            color.a = text.color.a;
        }
        // Light text gets a dark shadow while no sufficiently opaque element lies behind it; dark
        // text goes without, as a dark shadow would not set it off.
        const bool shadow = over_world && luminance(color) > 0.5f;
        const float size = static_cast<float>(text.font_size);
        // Font size in target units: size 20 at scale 1 and k = 2 gives 40, with a shadow offset
        // of 2.4.
        const float glyph = size * std::fabs(frame.scale.y) * k;
        const float drop = std::max(1.0f, glyph * 0.06f);
        const auto& links = text.links();
        ImFont* f = ui_font();
        // Layout runs in the element's own unscaled space; to_canvas() then applies the frame's
        // scale and position to each glyph.
        for (const GlyphBox& g : text.layout(area, text_metrics)) {
            const uint32_t cp = code_point_at(shown, g.byte);
            // Spaces have nothing to render; skipping them also leaves gaps in a link's underline,
            // which is drawn glyph by glyph.
            if (cp == '\n' || cp == ' ') continue;
            bool linked = false;
            // Link ranges are byte offsets with the end excluded, in the same units as the glyph's
            // byte.
            for (const TextLink& l : links) linked = linked || (g.byte >= l.begin && g.byte < l.end);
            Color c = linked ? link_color : color;
            c.a = color.a;
            // The glyph sits at the top of its line box.
            const ImVec2 tl = at(frame.to_canvas({g.box.x, g.box.y_max()}));
            const float width = g.box.width * std::fabs(frame.scale.x) * k;
            if (shadow)
                f->RenderChar(list, glyph, ImVec2(tl.x + drop, tl.y + drop), to_imgui(Color{0, 0, 0, 0.6f * c.a}),
                              static_cast<ImWchar>(cp));
            f->RenderChar(list, glyph, tl, to_imgui(c), static_cast<ImWchar>(cp));
            if (linked) {
                const float y = tl.y + glyph * 1.02f;
                list->AddLine(ImVec2(tl.x, y), ImVec2(tl.x + width, y), to_imgui(c), std::max(1.0f, glyph / size));
            }
        }
    }

    /// How a press target looks: lit while the mouse is over it, darker while pressed.
    Color press_tint(const Color& base, const Rect& r, bool interactable, bool pressed) const {
        // The order of the tests decides: a disabled button ignores the mouse, and a pressed one
        // stays dark even under the pointer.
        if (!interactable) return Color{base.r * 0.75f, base.g * 0.75f, base.b * 0.75f, base.a * 0.6f};
        if (pressed) return shade(base, 0.7f);
        // A white button cannot get lighter: it dims a little instead.
        if (r.contains(mouse)) return luminance(base) > 0.8f ? shade(base, 0.88f) : lighten(base, 0.18f);
        return base;
    }

    void outline(const Rect& r, const Color& c) {
        // Goes darker on light fills and lighter on dark ones, so the edge contrasts either way.
        // Alpha is at least 0.6, which keeps a nearly transparent button visible.
        Color o = luminance(c) > 0.5f ? shade(c, 0.55f) : lighten(c, 0.45f);
        o.a = std::max(c.a, 0.6f);
        list->AddRect(top_left(r), bottom_right(r), to_imgui(o), button_rounding * k, 0, std::max(1.0f, 1.5f * k));
    }

    /// Draws one element; answers what its children lie on (for texts that pick their colour).
    Color draw_object(GameObject& o, const UiFrame& frame, Color backdrop, bool& over_world) {
        // The drawn rectangle includes the element's scale; texts use the frame itself, because
        // they are laid out before scaling.
        const Rect r = frame.drawn();
        const Button* button = o.get<Button>();
        const bool is_button = button && button->enabled();
        const Image* image = o.get<Image>();
        if (image && image->enabled()) {
            Color tint = image->color;
            if (is_button) tint = press_tint(tint, r, button->interactable, button->is_pressed());
            // Null for a sprite whose picture could not be read; the image is then drawn as a
            // plain colour, with a button's rounding and outline where it is a button.
            const SpriteTexture* tex = image->sprite ? textures.get(image->sprite, assets_root) : nullptr;
            draw_image(*image, r, frame.scale, tint, tex, is_button && !tex ? button_rounding : 0.0f);
            if (is_button && !tex) outline(r, tint);
            // Estimates the colour on screen as tint times the picture's mean, so a white tint on
            // a dark picture counts as dark and texts on it turn light.
            const Color seen = tex ? Color{tint.r * tex->average.r, tint.g * tex->average.g, tint.b * tex->average.b,
                                           tint.a * tex->average.a}
                                   : tint;
            backdrop = over(backdrop, seen);
            // More than half opaque counts as cover, which ends the text shadow for this element's
            // text and its children.
            if (seen.a > 0.5f) over_world = false;
            if (show_names && image->sprite && !image->sprite->name.empty())
                small_text(r, image->sprite->name, Color{1.0f, 0.9f, 0.2f, 1.0f});
        } else if (const Color* look = draw_default_look(o, r)) {
            backdrop = over(backdrop, *look);
            over_world = false;
        }
        // Comes last so the text lies on the element's own image, using the backdrop just updated
        // by it.
        if (const Text* text = o.get<Text>(); text && text->enabled()) draw_text(*text, frame, backdrop, over_world);
        return backdrop;
    }

    /// Controls that come without a picture still have to be seen and pressed. Answers the
    /// colour drawn under a label, if any.
    const Color* draw_default_look(GameObject& o, const Rect& r) {
        // Static because its address is returned. The caller gets this resting grey rather than
        // the pressed or hovered shade, so a label does not change its ink while the button is
        // used.
        static const Color button_grey{0.85f, 0.85f, 0.85f, 1.0f};
        if (const Button* b = o.get<Button>(); b && b->enabled()) {
            const Color c = press_tint(button_grey, r, b->interactable, b->is_pressed());
            fill(r, c, button_rounding);
            outline(r, c);
            return &button_grey;
        }
        // Without fill and handle parts of its own the slider would be invisible, so a plain bar
        // is drawn for it.
        if (const Slider* s = o.get<Slider>(); s && s->enabled() && !s->fill_rect && !s->handle_rect) {
            fill(r, Color{0.2f, 0.2f, 0.2f, 0.8f});
            const float t = s->normalized_value();
            const bool horizontal =
                s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
            Rect part = r;
            if (horizontal) {
                part.width *= t;
                // Bars that run backwards keep their far edge fixed: at 0.25 in a width of 100 the
                // bar covers 75 to 100.
                if (s->direction == SliderDirection::RightToLeft) part.x = r.x_max() - part.width;
            } else {
                part.height *= t;
                if (s->direction == SliderDirection::TopToBottom) part.y = r.y_max() - part.height;
            }
            fill(part, Color{0.3f, 0.75f, 0.35f, 1.0f});
        } else if (const VirtualJoystick* j = o.get<VirtualJoystick>(); j && j->enabled()) {
            const ImVec2 c = at(r.center());
            const float radius = std::min(r.width, r.height) * 0.5f * k;
            list->AddCircleFilled(c, radius, to_imgui(Color{1, 1, 1, 0.18f}), 32);
            list->AddCircle(c, radius, to_imgui(Color{1, 1, 1, 0.5f}), 32, 2.0f);
            if (!j->handle) {
                const Vector2 v = j->value();
                // The stick's value has y up, hence the minus; a value of length 1 puts the knob's
                // centre on the rim.
                list->AddCircleFilled(ImVec2(c.x + v.x * radius, c.y - v.y * radius), radius * 0.4f,
                                      to_imgui(Color{1, 1, 1, j->is_held() ? 0.7f : 0.45f}), 24);
            }
        } else if (const VirtualButton* vb = o.get<VirtualButton>(); vb && vb->enabled()) {
            const ImVec2 c = at(r.center());
            const float radius = std::min(r.width, r.height) * 0.5f * k;
            list->AddCircleFilled(c, radius, to_imgui(Color{1, 1, 1, vb->is_held() ? 0.55f : 0.25f}), 32);
            // Measured first, without wrapping, so that half the extent can be subtracted to
            // centre the name.
            const ImVec2 ts = ui_font()->CalcTextSizeA(radius * 0.8f, 1e9f, 0.0f, vb->button_name.c_str());
            list->AddText(ui_font(), radius * 0.8f, ImVec2(c.x - ts.x * 0.5f, c.y - ts.y * 0.5f),
                          to_imgui(Color{1, 1, 1, 0.9f}), vb->button_name.c_str());
        } else if (const VirtualTouchpad* tp = o.get<VirtualTouchpad>(); tp && tp->enabled() && tp->is_held()) {
            fill(r, Color{1, 1, 1, 0.08f});
        }
        // No opaque surface was drawn, so the caller leaves the backdrop and the shadow setting as
        // they were.
        return nullptr;
    }

    // One pending object with what it inherits. Backdrop and shadow flag are copies, so a
    // sibling's colours do not leak into the next branch.
    struct Visit {
        GameObject* object;
        UiFrame parent;
        Color backdrop;
        bool over_world;
    };
    std::vector<Visit> stack;  // kept to reuse its memory frame after frame

    void draw_canvas(const Canvas& canvas, Vector2 size) {
        const UiFrame whole(Rect{0, 0, size.x, size.y});
        stack.clear();
        // The walk starts with the 3D view as backdrop and shadows on, until some element covers
        // it.
        stack.push_back({&canvas.game_object(), whole, world_backdrop, true});
        while (!stack.empty()) {
            // Copied before the pop, because the pushes below reuse or reallocate the storage.
            Visit v = stack.back();
            stack.pop_back();
            GameObject* o = v.object;
            // Skipping here drops the whole subtree, since children are pushed further down.
            if (!o->active_in_hierarchy()) continue;
            UiFrame frame = v.parent;
            Color backdrop = v.backdrop;
            bool over_world = v.over_world;
            if (o == &canvas.game_object()) {
                frame = whole;
                backdrop = draw_object(*o, frame, backdrop, over_world);
            } else if (o->get<Canvas>()) {
                continue;  // drawn in its own turn
            } else if (const RectTransform* rt = o->get<RectTransform>()) {
                // An object without a RectTransform draws nothing itself and passes its parent's
                // frame on to its children.
                frame = rt->frame_in(v.parent);
                backdrop = draw_object(*o, frame, backdrop, over_world);
            }
            const auto& kids = o->transform().children();
            // Pushed in reverse so that the first child is popped first; its whole subtree is
            // drawn before the next sibling, which therefore lies on top.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back({&(*it)->game_object(), frame, backdrop, over_world});
        }
    }

    void begin(const World& world) {
        // Sprite files are looked up under this root, so it must be set before any canvas is
        // drawn. A world without a catalog leaves the previous root in place.
        if (const AssetCatalog* catalog = world.system<AssetCatalog>()) assets_root = catalog->root();
    }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() = default;

void UiPainter::load_fonts() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, which leads to
    // ImGui's built-in font.
    if (std::filesystem::exists(ui_font_file, ec)) {
        // The debug view's widgets use the first font at 16 px; the game's texts the 32 px one.
        io.Fonts->AddFontFromFileTTF(ui_font_file, 16.0f);
        // Must be added second, since ImGui takes the first font in the atlas as its default.
        impl_->measure_with(io.Fonts->AddFontFromFileTTF(ui_font_file, ui_font_pixels));
    } else {
        io.Fonts->AddFontDefault();
    }
}

// Returns a copy: one taken before load_fonts() keeps the fixed advances and no longer matches the
// drawn text.
TextMetrics UiPainter::metrics() const { return impl_->text_metrics; }

void UiPainter::release() {
    impl_->textures.release();
    // The list refers to ImGui's shared data, so it goes while the ImGui context still exists;
    // draw_world_canvases() builds a new one when needed.
    impl_->panel.reset();
}

size_t UiPainter::sprites_loaded() const { return impl_->textures.loaded(); }

// Collects the visible world canvases, sorts them by distance, then builds and submits them one
// after another, reusing a single list. It needs the view the renderer drew last, and does nothing
// without one.
void UiPainter::draw_world_canvases(const World& world, GlRenderer& renderer) {
    Impl& p = *impl_;
    const EventSystem* events = world.system<EventSystem>();
    const ViewInfo* view = renderer.last_view();
    if (!events || !view) return;
    p.begin(world);
    p.show_names = show_sprite_names;
    p.world_canvases.clear();
    for (const Canvas* c : events->canvases()) {
        if (c->is_screen_space() || !c->is_active_and_enabled()) continue;
        // The cast to unsigned makes the shift well behaved for a mask with its top bit set, such
        // as -1 for every layer.
        if (!((static_cast<uint32_t>(view->culling_mask) >> c->game_object().layer()) & 1u)) continue;
        const Vector3 to = c->transform().position() - view->eye;
        // Judged by the canvas's position alone, not by its corners.
        if (Vector3::dot(to, view->forward) <= 0.0f) continue;  // behind the camera
        p.world_canvases.push_back({to.sqr_magnitude(), c});
    }
    if (p.world_canvases.empty()) return;
    // Far ones first, so the near ones blend over them.
    std::stable_sort(p.world_canvases.begin(), p.world_canvases.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    if (!p.panel) p.panel = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    ImDrawList& list = *p.panel;
    const Vector2 screen = Screen::size_of(world);
    for (const auto& [_, canvas] : p.world_canvases) {
        const Vector2 size = canvas->size_for(screen);
        // The reset empties the clip and texture stacks as well, so both pushes have to follow it
        // for each canvas. The clip rectangle is made huge because a panel has no screen edge to
        // be cut at.
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(-1e6f, -1e6f), ImVec2(1e6f, 1e6f));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        p.list = &list;
        // One panel unit is one canvas unit here; the size in the world comes from the matrix
        // below.
        p.k = 1.0f;
        p.top = size.y;
        p.mouse = {-1e9f, -1e9f};  // presses do not reach the world's canvases
        p.draw_canvas(*canvas, size);
        if (list.VtxBuffer.empty()) continue;

        // Panel space (x right, y down from the top) to the canvas's own space (pivot at the
        // object, y up), then into the world.
        const Transform& t = canvas->transform();
        // A canvas that faces the camera takes the view's rotation in place of its own, but keeps
        // its position and scale.
        const Matrix4x4 place = canvas->face_camera ? Matrix4x4::trs(t.position(), view->rotation, t.lossy_scale())
                                                    : t.local_to_world_matrix();
        const RectTransform* rt = canvas->game_object().get<RectTransform>();
        const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        // For a 200x100 canvas with a centred pivot, panel (0, 0) goes to (-100, 50) and (200,
        // 100) to (100, -50). `place * flip` applies this step first, then the placement in the
        // world.
        Matrix4x4 flip = Matrix4x4::identity();
        flip(1, 1) = -1.0f;
        flip(0, 3) = -pivot.x * size.x;
        flip(1, 3) = size.y - pivot.y * size.y;
        p.panel_draws.clear();
        // Commands without indices have nothing to draw, and callback commands carry no geometry,
        // so neither reaches the renderer.
        for (const ImDrawCmd& cmd : list.CmdBuffer)
            if (cmd.ElemCount > 0 && !cmd.UserCallback)
                p.panel_draws.push_back({reinterpret_cast<uintptr_t>(cmd.TextureId), cmd.IdxOffset, cmd.ElemCount});
        renderer.draw_panel(place * flip, reinterpret_cast<const PanelVertex*>(list.VtxBuffer.Data),
                            static_cast<size_t>(list.VtxBuffer.Size), list.IdxBuffer.Data,
                            static_cast<size_t>(list.IdxBuffer.Size), p.panel_draws.data(), p.panel_draws.size());
    }
}

void UiPainter::draw(const World& world, float pixel_scale) {
    Impl& p = *impl_;
    p.begin(world);
    p.show_names = show_sprite_names;
    // Has to be set on each call, because draw_world_canvases() leaves `list` pointing at its own
    // panel list.
    p.list = ImGui::GetBackgroundDrawList();
    const Vector2 screen = Screen::size_of(world);
    Vector2 mouse{-1.0f, -1.0f};
    if (const Input* input = world.system<Input>()) {
        mouse = input->mouse_position();
        p.mouse_down = input->get_mouse_button(0);
    }

    // The canvases the event system routes presses through, in its order, so what is drawn on
    // top is what a press reaches.
    if (const EventSystem* events = world.system<EventSystem>()) {
        for (const Canvas* c : events->canvases()) {
            if (!c->is_active_and_enabled() || !c->is_screen_space()) continue;
            const float scale = c->scale_for(screen);
            const Vector2 size = c->size_for(screen);
            // Two scales meet here: with a canvas scale of 2 and a pixel scale of 2, one canvas
            // unit covers 4 ImGui units. The mouse is in screen pixels, so it is divided by the
            // canvas scale alone: 400 becomes 200.
            p.k = scale * pixel_scale;
            p.top = size.y;
            p.mouse = mouse / scale;
            p.draw_canvas(*c, size);
        }
    }

    // Labels are added after the canvases and so lie over them. A width of 0 or less passes 0 as
    // the wrap width, which turns wrapping off.
    if (const Gui* gui = world.system<Gui>()) {
        for (const GuiLabel& l : gui->labels()) {
            // Immediate-mode rectangles count from the top-left already.
            p.list->AddText(p.ui_font(), label_font_size * pixel_scale,
                            ImVec2(l.rect.x * pixel_scale, l.rect.y * pixel_scale), to_imgui(l.color), l.text.c_str(),
                            nullptr, l.rect.width > 0 ? l.rect.width * pixel_scale : 0.0f);
        }
    }
}

}  // namespace engine::desktop
