// An on-screen stick: a finger (or the mouse) pressed inside its rectangle and
// dragged sets two named axes to -1..1 (default "Horizontal" and "Vertical"),
// read through Input::get_axis like a real stick. The value is the finger's
// offset from the centre over half the rectangle's size, held inside the unit
// circle; letting go returns it to rest. The knob, when given, follows it.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class RectTransform;

class VirtualJoystick : public Behaviour, public PointerTarget {
public:
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    /// Offsets nearer the centre than this fraction read 0.
    float dead_zone = 0.05f;
    /// The knob that moves with the finger (may be empty).
    Ref<RectTransform> handle;

    /// The current value, each axis -1..1.
    Vector2 value() const { return value_; }
    bool is_held() const { return pointer_ != no_pointer; }

    void on_create() override;
    void on_disable() override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;

    static void reflect(Registry<VirtualJoystick>& r);

private:
    static constexpr int no_pointer = -1000;
    void follow(Vector2 screen_point);
    void publish(Vector2 v);

    Input* input_ = nullptr;
    Input::AxisId x_id_, y_id_;
    Vector2 value_;
    int pointer_ = no_pointer;
};

}  // namespace engine
