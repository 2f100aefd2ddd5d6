// An on-screen look area: dragging a finger across it turns the view through
// the named axes "Mouse X" and "Mouse Y", as moving the mouse does on the
// desktop. Each frame the axes read that frame's drag in pixels x sensitivity.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerTarget.h"

namespace engine {

class VirtualTouchpad : public Behaviour, public PointerTarget {
public:
    std::string horizontal_axis = "Mouse X";
    std::string vertical_axis = "Mouse Y";
    /// Axis units per pixel dragged (the mouse's own scale by default).
    float sensitivity = 0.1f;

    bool is_held() const { return pointer_ != no_pointer; }

    void on_create() override;
    void on_disable() override { pointer_ = no_pointer; }
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;

    static void reflect(Registry<VirtualTouchpad>& r);

private:
    static constexpr int no_pointer = -1000;
    Input* input_ = nullptr;
    Input::AxisId x_id_, y_id_;
    int pointer_ = no_pointer;
};

}  // namespace engine
