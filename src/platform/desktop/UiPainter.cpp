#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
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

constexpr const char* ui_font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Glyphs are rasterised once at this size and scaled to each text's size.
constexpr float ui_font_pixels = 32.0f;
constexpr float label_font_size = 16.0f;
const Color link_color{0.20f, 0.45f, 0.95f, 1.0f};

ImU32 to_imgui(const Color& c) {
    const auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

Color shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color lighten(const Color& c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

/// Decodes the code point at byte `at` of `text`.
uint32_t code_point_at(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0u; };
    const uint32_t b0 = byte(at);
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0) return ((b0 & 0x1F) << 6) | (byte(at + 1) & 0x3F);
    if ((b0 & 0xF0) == 0xE0) return ((b0 & 0x0F) << 12) | ((byte(at + 1) & 0x3F) << 6) | (byte(at + 2) & 0x3F);
    return ((b0 & 0x07) << 18) | ((byte(at + 1) & 0x3F) << 12) | ((byte(at + 2) & 0x3F) << 6) | (byte(at + 3) & 0x3F);
}

}  // namespace

struct UiPainter::Impl {
    ImFont* font = nullptr;  // nullptr until load_fonts: ImGui's default font then

    ImFont* ui_font() const { return font ? font : ImGui::GetFont(); }

    TextMetrics metrics() const {
        TextMetrics m;
        if (!font) return m;  // fixed advances, as headless
        ImFont* f = font;
        m.advance = [f](uint32_t cp, float size) {
            return f->GetCharAdvance(static_cast<ImWchar>(cp)) * size / f->FontSize;
        };
        return m;
    }

    // Per draw.
    ImDrawList* list = nullptr;
    float screen_h = 0.0f;
    float px = 1.0f;  // ImGui units per pixel
    Vector2 mouse;
    bool mouse_down = false;

    /// Screen pixels (bottom-left origin) to ImGui's top-left units.
    ImVec2 top_left(const Rect& r) const { return {r.x * px, (screen_h - r.y - r.height) * px}; }
    ImVec2 bottom_right(const Rect& r) const { return {(r.x + r.width) * px, (screen_h - r.y) * px}; }
    ImVec2 point(Vector2 p) const { return {p.x * px, (screen_h - p.y) * px}; }

    void fill(const Rect& r, const Color& c, float rounding = 0.0f) {
        list->AddRectFilled(top_left(r), bottom_right(r), to_imgui(c), rounding * px);
    }

    void small_text(const Rect& r, const std::string& s, const Color& c) {
        const float size = std::clamp(r.height * 0.35f, 9.0f, 14.0f) * px;
        list->AddText(ui_font(), size, ImVec2(top_left(r).x + 3 * px, top_left(r).y + 2 * px), to_imgui(c), s.c_str());
    }

    void draw_image(const Image& image, const Rect& r, const Color& tint) {
        const float t = std::clamp(image.fill_amount, 0.0f, 1.0f);
        if (image.type != ImageType::Filled || t >= 1.0f) {
            fill(r, tint);
        } else if (image.fill_method == FillMethod::Horizontal) {
            fill({r.x, r.y, r.width * t, r.height}, tint);
        } else if (image.fill_method == FillMethod::Vertical) {
            fill({r.x, r.y, r.width, r.height * t}, tint);
        } else if (t > 0.0f) {
            // Radial fills sweep clockwise from the top, as the game's round timers do.
            const float sweep = (image.fill_method == FillMethod::Radial90    ? 0.5f
                                 : image.fill_method == FillMethod::Radial180 ? 1.0f
                                                                              : 2.0f) *
                                mathf::pi * t;
            const ImVec2 c = point(r.center());
            const float rx = r.width * 0.5f * px, ry = r.height * 0.5f * px;
            const int steps = std::max(3, static_cast<int>(sweep * 12.0f));
            for (int i = 0; i < steps; ++i) {
                const float a0 = -0.5f * mathf::pi + sweep * i / steps,
                            a1 = -0.5f * mathf::pi + sweep * (i + 1) / steps;
                list->AddTriangleFilled(c, ImVec2(c.x + std::cos(a0) * rx, c.y + std::sin(a0) * ry),
                                        ImVec2(c.x + std::cos(a1) * rx, c.y + std::sin(a1) * ry), to_imgui(tint));
            }
        }
        if (image.sprite && !image.sprite->name.empty() && r.width >= 40.0f && r.height >= 14.0f)
            small_text(r, image.sprite->name, Color{0, 0, 0, 0.55f * tint.a});
    }

    void draw_text(const Text& text, const RectTransform& rt) {
        const std::string& shown = text.visible_text();
        if (shown.empty() || text.color.a <= 0.0f) return;
        const Rect area = rt.rect();
        const Rect screen = rt.screen_rect();
        if (area.width <= 0.0f || screen.width <= 0.0f) return;
        const float s = screen.width / area.width;
        const float size = static_cast<float>(text.font_size);
        const TextMetrics m = metrics();
        const auto& links = text.links();
        ImFont* f = ui_font();
        for (const GlyphBox& g : layout_text(shown, size, text.alignment, area, m)) {
            const uint32_t cp = code_point_at(shown, g.byte);
            if (cp == '\n' || cp == ' ') continue;
            bool linked = false;
            for (const TextLink& l : links) linked = linked || (g.byte >= l.begin && g.byte < l.end);
            const Rect box{screen.x + (g.box.x - area.x) * s, screen.y + (g.box.y - area.y) * s, g.box.width * s,
                           g.box.height * s};
            Color c = linked ? link_color : text.color;
            c.a = text.color.a;
            // The glyph sits at the top of its line box.
            const ImVec2 at = top_left(box);
            f->RenderChar(list, size * s * px, at, to_imgui(c), static_cast<ImWchar>(cp));
            if (linked) {
                const float y = at.y + size * s * px * 1.02f;
                list->AddLine(ImVec2(at.x, y), ImVec2(at.x + box.width * px, y), to_imgui(c), std::max(1.0f, s * px));
            }
        }
    }

    /// How a press target looks: lit while the mouse is over it, darker while pressed.
    Color press_tint(const Color& base, const Rect& r, bool interactable, bool pressed) const {
        if (!interactable) return Color{base.r * 0.75f, base.g * 0.75f, base.b * 0.75f, base.a * 0.6f};
        if (pressed) return shade(base, 0.7f);
        if (r.contains(mouse)) return lighten(base, 0.18f);
        return base;
    }

    void draw_object(GameObject& o) {
        const RectTransform* rt = o.get<RectTransform>();
        if (!rt) return;
        const Rect r = rt->screen_rect();
        const Button* button = o.get<Button>();
        const Image* image = o.get<Image>();
        if (image && image->enabled()) {
            Color tint = image->color;
            if (button && button->enabled()) tint = press_tint(tint, r, button->interactable, button->is_pressed());
            draw_image(*image, r, tint);
        } else {
            draw_default_look(o, r);
        }
        if (const Text* text = o.get<Text>(); text && text->enabled()) draw_text(*text, *rt);
    }

    /// Controls that come without a picture still have to be seen and pressed.
    void draw_default_look(GameObject& o, const Rect& r) {
        if (const Button* b = o.get<Button>(); b && b->enabled()) {
            fill(r, press_tint(Color{0.85f, 0.85f, 0.85f, 1.0f}, r, b->interactable, b->is_pressed()), 4.0f);
            list->AddRect(top_left(r), bottom_right(r), to_imgui(Color{0.3f, 0.3f, 0.3f, 1.0f}), 4.0f * px);
        } else if (const Slider* s = o.get<Slider>(); s && s->enabled() && !s->fill_rect && !s->handle_rect) {
            fill(r, Color{0.2f, 0.2f, 0.2f, 0.8f});
            const float t = s->normalized_value();
            const bool horizontal =
                s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
            Rect part = r;
            if (horizontal) {
                part.width *= t;
                if (s->direction == SliderDirection::RightToLeft) part.x = r.x_max() - part.width;
            } else {
                part.height *= t;
                if (s->direction == SliderDirection::TopToBottom) part.y = r.y_max() - part.height;
            }
            fill(part, Color{0.3f, 0.75f, 0.35f, 1.0f});
        } else if (const VirtualJoystick* j = o.get<VirtualJoystick>(); j && j->enabled()) {
            const ImVec2 c = point(r.center());
            const float radius = std::min(r.width, r.height) * 0.5f * px;
            list->AddCircleFilled(c, radius, to_imgui(Color{1, 1, 1, 0.18f}), 32);
            list->AddCircle(c, radius, to_imgui(Color{1, 1, 1, 0.5f}), 32, 2.0f * px);
            if (!j->handle) {
                const Vector2 v = j->value();
                list->AddCircleFilled(ImVec2(c.x + v.x * radius, c.y - v.y * radius), radius * 0.4f,
                                      to_imgui(Color{1, 1, 1, j->is_held() ? 0.7f : 0.45f}), 24);
            }
        } else if (const VirtualButton* vb = o.get<VirtualButton>(); vb && vb->enabled()) {
            const ImVec2 c = point(r.center());
            const float radius = std::min(r.width, r.height) * 0.5f * px;
            list->AddCircleFilled(c, radius, to_imgui(Color{1, 1, 1, vb->is_held() ? 0.55f : 0.25f}), 32);
            const ImVec2 ts = ui_font()->CalcTextSizeA(radius * 0.8f, 1e9f, 0.0f, vb->button_name.c_str());
            list->AddText(ui_font(), radius * 0.8f, ImVec2(c.x - ts.x * 0.5f, c.y - ts.y * 0.5f),
                          to_imgui(Color{1, 1, 1, 0.9f}), vb->button_name.c_str());
        } else if (const VirtualTouchpad* tp = o.get<VirtualTouchpad>(); tp && tp->enabled() && tp->is_held()) {
            fill(r, Color{1, 1, 1, 0.08f});
        }
    }

    void draw_canvas(const Canvas& canvas) {
        std::vector<GameObject*> stack{&canvas.game_object()};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->active_in_hierarchy()) continue;
            if (o != &canvas.game_object() && o->get<Canvas>()) continue;  // drawn in its own turn
            draw_object(*o);
            const auto& kids = o->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->game_object());
        }
    }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}
UiPainter::~UiPainter() = default;

void UiPainter::load_fonts() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    if (std::filesystem::exists(ui_font_file, ec)) {
        // The debug view's widgets use the first font at 16 px; the game's texts the 32 px one.
        io.Fonts->AddFontFromFileTTF(ui_font_file, 16.0f);
        impl_->font = io.Fonts->AddFontFromFileTTF(ui_font_file, ui_font_pixels);
    } else {
        io.Fonts->AddFontDefault();
    }
}

TextMetrics UiPainter::metrics() const { return impl_->metrics(); }

void UiPainter::draw(const World& world, float pixel_scale) {
    Impl& p = *impl_;
    p.list = ImGui::GetBackgroundDrawList();
    p.px = pixel_scale;
    const Vector2 screen = Screen::size_of(world);
    p.screen_h = screen.y;
    if (const Input* input = world.system<Input>()) {
        p.mouse = input->mouse_position();
        p.mouse_down = input->get_mouse_button(0);
    } else {
        p.mouse = {-1.0f, -1.0f};
    }

    // The canvases the event system routes presses through, in its order, so what is drawn on
    // top is what a press reaches.
    if (const EventSystem* events = world.system<EventSystem>()) {
        for (const Canvas* c : events->canvases())
            if (c->is_active_and_enabled() && c->is_screen_space()) p.draw_canvas(*c);
    }

    if (const Gui* gui = world.system<Gui>()) {
        for (const GuiLabel& l : gui->labels()) {
            // Immediate-mode rectangles count from the top-left already.
            p.list->AddText(p.ui_font(), label_font_size * p.px, ImVec2(l.rect.x * p.px, l.rect.y * p.px),
                            to_imgui(l.color), l.text.c_str(), nullptr, l.rect.width > 0 ? l.rect.width * p.px : 0.0f);
        }
    }
}

}  // namespace engine::desktop
