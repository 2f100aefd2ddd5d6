/*
 * Builds the built-in table of named axes and buttons, and merges and searches such tables. Small
 * helpers fill in the definitions: one leaves the key easing of AxisDef in place, another turns it
 * off. The result is plain data with no device state; Input copies the definitions into its own
 * entries, so changing a table later has no effect on an Input until it is handed over again.
 */
#include "platform/input/InputBindings.h"

namespace engine {
namespace {

// Mouse movement in pixels becomes the look axes at a tenth of a unit per pixel.
constexpr float mouse_look_scale = 0.1f;

// Leaves the AxisDef defaults in place: at a sensitivity of 3 per second, a held key takes a third
// of a second to go from 0 to 1.
AxisDef smoothed(std::string name, std::vector<AxisBinding> bindings) {
    AxisDef a;
    a.name = std::move(name);
    a.bindings = std::move(bindings);
    return a;
}

// Zero gravity and sensitivity make Input apply key values at once instead of easing them. The
// dead zone matters to gamepad bindings alone; mouse and wheel values ignore it.
AxisDef direct(std::string name, std::vector<AxisBinding> bindings, float dead = 0.0f) {
    AxisDef a;
    a.name = std::move(name);
    a.gravity = 0.0f;
    a.sensitivity = 0.0f;
    a.dead = dead;
    a.snap = false;
    a.bindings = std::move(bindings);
    return a;
}

ButtonDef button_def(std::string name, std::vector<ButtonBinding> bindings) {
    return {std::move(name), std::move(bindings)};
}

}  // namespace

// One control may serve several names: Space drives both "X" and "Jump", and each keeps its own
// state in Input. The look axes are not limited to -1..1: a move of 12 pixels gives 1.2.
InputBindings InputBindings::defaults() {
    using B = ButtonBinding;
    using K = KeyCode;
    using P = GamepadButton;
    InputBindings t;
    t.axes = {
        smoothed("Horizontal", {AxisBinding::keys(K::A, K::D), AxisBinding::keys(K::LeftArrow, K::RightArrow),
                                AxisBinding::pad(GamepadAxis::LeftX)}),
        smoothed("Vertical", {AxisBinding::keys(K::S, K::W), AxisBinding::keys(K::DownArrow, K::UpArrow),
                              AxisBinding::pad(GamepadAxis::LeftY)}),
        direct("Mouse X", {AxisBinding::mouse(AxisBinding::Kind::mouse_x, mouse_look_scale)}),
        direct("Mouse Y", {AxisBinding::mouse(AxisBinding::Kind::mouse_y, mouse_look_scale)}),
        direct("Mouse ScrollWheel", {AxisBinding::mouse(AxisBinding::Kind::scroll, mouse_look_scale)}),
        direct("RightAnalogHorizontal", {AxisBinding::pad(GamepadAxis::RightX)}, 0.19f),
        direct("RightAnalogVertical", {AxisBinding::pad(GamepadAxis::RightY)}, 0.19f),
    };
    // The action buttons carry gamepad names; the keyboard and mouse stand in for them on the desktop.
    t.buttons = {
        button_def("A", {B::of(K::E), B::of(P::A)}),                            // interact
        button_def("B", {B::of(K::Q), B::of(P::B)}),                            // roll
        button_def("X", {B::of(K::Space), B::of(P::X)}),                        // jump
        button_def("Y", {B::of(K::C), B::of(P::Y)}),                            // crouch
        button_def("RB", {B::of(MouseButton::Left), B::of(P::RightShoulder)}),  // attack
        button_def("LB", {B::of(MouseButton::Right), B::of(P::LeftShoulder)}),  // defend
        button_def("RT", {B::of(K::F), B::of(GamepadAxis::RightTrigger)}),
        button_def("LT", {B::of(K::G), B::of(GamepadAxis::LeftTrigger)}),
        button_def("LeftStickClick", {B::of(K::LeftShift), B::of(P::LeftStick)}),                          // sprint
        button_def("RightStickClick", {B::of(K::Tab), B::of(MouseButton::Middle), B::of(P::RightStick)}),  // lock-on
        button_def("Start", {B::of(K::Escape), B::of(P::Start)}),
        button_def("Back", {B::of(K::Backspace), B::of(P::Back)}),
        button_def("UnlockDoor", {B::of(K::U), B::of(P::DPadUp)}),
        button_def("Fire1", {B::of(MouseButton::Left), B::of(K::LeftControl), B::of(GamepadAxis::RightTrigger)}),
        button_def("Fire2", {B::of(MouseButton::Right), B::of(K::LeftAlt), B::of(GamepadAxis::LeftTrigger)}),
        button_def("Jump", {B::of(K::Space), B::of(P::A)}),
        button_def("Reload", {B::of(K::R), B::of(P::X)}),
        button_def("Submit", {B::of(K::Return), B::of(P::A)}),
        button_def("Cancel", {B::of(K::Escape), B::of(P::B)}),
        // The first-person shooter kit's own.
        button_def("Sprint", {B::of(K::LeftShift), B::of(P::LeftStick)}),
        button_def("Crouch", {B::of(K::C), B::of(P::B)}),
        button_def("FireMode", {B::of(K::B)}),
        button_def("DPadFireMode", {B::of(P::DPadUp)}),
        button_def("NextWeapon", {B::of(K::E), B::of(MouseButton::Middle), B::of(P::DPadRight)}),
        button_def("PrevWeapon", {B::of(K::Q), B::of(P::DPadLeft)}),
    };
    return t;
}

// An entry is replaced whole, not combined: an override of "Jump" that lists one key loses both
// Space and the gamepad button. Replaced entries keep their place and new ones go to the end. If
// the overriding table repeats a name, its last entry wins, since the first is already in place
// when the second is compared.
void InputBindings::merge(const InputBindings& over) {
    for (const AxisDef& a : over.axes) {
        bool replaced = false;
        for (AxisDef& mine : axes)
            if (mine.name == a.name) {
                mine = a;
                replaced = true;
            }
        // Appended only after the whole search, so a known name is not added twice.
        if (!replaced) axes.push_back(a);
    }
    for (const ButtonDef& b : over.buttons) {
        bool replaced = false;
        for (ButtonDef& mine : buttons)
            if (mine.name == b.name) {
                mine = b;
                replaced = true;
            }
        if (!replaced) buttons.push_back(b);
    }
}

// Names must match exactly, including case and spaces. The pointer leads into the axes vector, so
// it must not be kept across a merge, which may move the entries; an unknown name gives nullptr.
const AxisDef* InputBindings::axis(std::string_view name) const {
    for (const AxisDef& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

// Works like axis, over the buttons vector and with the same limit on how long the pointer may be
// kept.
const ButtonDef* InputBindings::button(std::string_view name) const {
    for (const ButtonDef& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

}  // namespace engine
