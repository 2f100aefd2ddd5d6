// An on-screen button that holds a named button down while a finger (or the
// mouse) presses it: the action buttons of the touch controls ("X" jumps).
// Read through Input::get_button / get_button_down like a real button.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class VirtualButton : public Behaviour, public PointerTarget {
public:
    std::string button_name;

    bool is_held() const { return held_ > 0; }

    void on_create() override;
    void on_disable() override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;

    static void reflect(Registry<VirtualButton>& r) { r.field("buttonName", &VirtualButton::button_name); }

private:
    void publish(bool down);

    Input* input_ = nullptr;
    Input::ButtonId id_;
    int held_ = 0;  // fingers on the button: it is released when the last one lifts
};

}  // namespace engine
