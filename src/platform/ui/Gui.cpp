/*
 * Collects the text labels of one immediate-mode pass per frame. render empties the list and makes
 * this Gui the thread's open pass, gui::label adds to whichever pass is open, and end_frame closes
 * it but leaves the labels readable until the next render.
 */
#include "platform/ui/Gui.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace engine {
namespace {

// The pass that is open on this thread; gui::label() has no world to ask.
thread_local Gui* open_pass = nullptr;

}  // namespace

Gui::~Gui() {
    // Keeps the thread's pointer from dangling, without closing another Gui's pass.
    if (open_pass == this) open_pass = nullptr;
}

bool Gui::shows(std::string_view text) const {
    return std::any_of(labels_.begin(), labels_.end(), [&](const GuiLabel& l) { return l.text == text; });
}

void Gui::add_label(const Rect& rect, std::string_view text, const Color& color) {
    labels_.push_back({rect, std::string(text), color});
}

void Gui::render(World&) {
    labels_.clear();
    open_pass = this;
}

void Gui::end_frame(World&) {
    if (open_pass == this) open_pass = nullptr;
}

namespace gui {

void label(const Rect& rect, std::string_view text, const Color& color) {
    if (open_pass) {
        open_pass->add_label(rect, text, color);
        return;
    }
    static std::atomic<bool> warned{false};
    // The exchange lets exactly one caller log, even across threads.
    if (!warned.exchange(true))
        log_warning(
            "gui::label(\"{}\") outside the immediate-mode pass; labels are drawn only from on_gui "
            "(and the world needs install_ui)",
            text);
}

}  // namespace gui
}  // namespace engine
