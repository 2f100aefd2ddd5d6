#include "platform/ui/Button.h"

namespace engine {

void Button::reflect(Registry<Button>& r) {
    r.field("interactable", &Button::interactable)
        .field("back", &Button::back)
        .field("onClick", &Button::on_click)
        .op_fn("Click", [](Button& b) { b.click(); });
}

bool Button::click() {
    if (!accepts_clicks()) return false;
    on_click.invoke();
    listeners_.call();
    return true;
}

void Button::on_pointer_down(const PointerEvent&) {
    if (accepts_clicks()) ++pressed_;
}

void Button::on_pointer_up(const PointerEvent&) {
    if (pressed_ > 0) --pressed_;
}

}  // namespace engine
