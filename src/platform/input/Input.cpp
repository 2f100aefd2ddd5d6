/*
 * Turns sampled devices and directly set named values into the state the game reads. sample_input
 * saves last frame's device bits, lets the back ends overwrite devices_, then derives touches,
 * axes and buttons; the getters compare and combine what it left. Named entries live in axes_ and
 * buttons_, are not erased, and are reached by index, which is what an id holds. frame_open_, set
 * by sample_input and cleared by end_frame, decides whether virtual presses and axis deltas count
 * for the current frame or the next.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace engine {
namespace {

/// The value farther from 0; on a tie the first.
float farther(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

}  // namespace

// Creates the named entries at once, so names in the table can be read before the first sample;
// until then they are at rest.
Input::Input(InputBindings bindings) : bindings_(std::move(bindings)) { apply_bindings(); }

Input::~Input() = default;

void Input::set_bindings(const InputBindings& bindings) {
    bindings_ = bindings;
    apply_bindings();
}

// Marks every entry unbound, binds those in the table, then strips the rest. Entries are kept
// rather than erased because ids are indexes: removing one would shift the others under callers
// that hold ids.
void Input::apply_bindings() {
    for (AxisEntry& a : axes_) a.bound = false;
    for (ButtonEntry& b : buttons_) b.bound = false;
    for (const AxisDef& def : bindings_.axes) {
        // axis_id may grow axes_, so the reference is taken from the index it returns, not held
        // across the call. If the table repeats a name, the later definition wins.
        AxisEntry& a = axes_[axis_id(def.name).index];
        // Only the definition changes; smoothed and virtual values carry over.
        a.def = def;
        a.bound = true;
    }
    for (const ButtonDef& def : bindings_.buttons) {
        ButtonEntry& b = buttons_[button_id(def.name).index];
        b.def = def;
        b.bound = true;
    }
    // A name dropped from the table loses its device bindings but can still be driven by virtual
    // input. Its smoothed value falls back to 0 in later samples, at the gravity it last had.
    for (AxisEntry& a : axes_)
        if (!a.bound) a.def.bindings.clear();
    for (ButtonEntry& b : buttons_)
        if (!b.bound) b.def.bindings.clear();
}

// The returned reference survives later additions, because the vector moves the owning pointers
// and not the back ends themselves.
InputBackend& Input::add_backend(std::unique_ptr<InputBackend> backend) {
    backends_.push_back(std::move(backend));
    return *backends_.back();
}

// Matches by address and destroys the back end, so the caller's reference is dead afterwards. One
// that was not added here changes nothing.
void Input::remove_backend(const InputBackend& backend) {
    std::erase_if(backends_, [&](const std::unique_ptr<InputBackend>& b) { return b.get() == &backend; });
}

// --- frame -----------------------------------------------------------------------

void Input::sample_input(World& world) {
    frame_ = world.time().frame_count();
    // Must be copied before polling, since back ends write into devices_ in place; afterwards the
    // old bits would be gone and no edge could be found.
    keys_before_ = devices_.keys;
    mouse_before_ = devices_.mouse_buttons;
    pad_before_ = devices_.gamepad_buttons;
    // Motion belongs to one frame. Without the reset, a frame in which no source writes a delta
    // would repeat the last one.
    devices_.mouse_delta = Vector2::zero();
    devices_.scroll_delta = Vector2::zero();
    // Opened before polling, so that named input set by a back end counts in this frame and is not
    // passed to the tap.
    frame_open_ = true;
    for (AxisEntry& a : axes_) {
        // Deltas added between frames become current here, and the overwrite also ends last
        // frame's. It comes before polling so that deltas from back ends add to these and are not
        // lost.
        a.virtual_delta = a.pending_delta;
        a.pending_delta = 0.0f;
    }

    // Sources share one DeviceState, so a later one sees, and may overwrite, what an earlier one
    // wrote.
    for (auto& b : backends_) b->poll(frame_, devices_, *this);
    if (tap_) tap_->devices_sampled(frame_, devices_);

    update_touches();
    const float dt = world.time().unscaled_delta_time();
    for (AxisEntry& a : axes_) update_axis(a, dt);
    for (ButtonEntry& b : buttons_) {
        // Saved before down is worked out again; the pair gives the press and release edges. One
        // held binding is enough, so moving from one bound key to another without a gap makes no
        // new press.
        b.was_down = b.down;
        b.down = false;
        for (const ButtonBinding& binding : b.def.bindings)
            if (binding_down(binding)) {
                b.down = true;
                break;
            }
    }
}

// Rebuilds the touch list by matching this frame's points to last frame's by finger id. Live
// touches come first, in device order, followed by those that just ended.
void Input::update_touches() {
    touches_before_.swap(touches_);
    touches_.clear();
    for (const TouchPoint& p : devices_.touches) {
        Touch t;
        t.finger_id = p.finger_id;
        t.position = p.position;
        t.phase = TouchPhase::Began;
        for (const Touch& before : touches_before_) {
            // A touch that has ended is no predecessor: if finger 3 ended last frame and is
            // reported again now, it starts over as Began.
            if (before.finger_id != p.finger_id || before.phase == TouchPhase::Ended ||
                before.phase == TouchPhase::Canceled)
                continue;
            t.delta_position = p.position - before.position;
            t.phase = t.delta_position == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
    // A finger that is no longer reported lifted this frame: it reads Ended once, where it was.
    for (const Touch& before : touches_before_) {
        // Skipping ended touches here is what drops them after their single Ended frame.
        if (before.phase == TouchPhase::Ended || before.phase == TouchPhase::Canceled) continue;
        bool still_down = std::any_of(devices_.touches.begin(), devices_.touches.end(),
                                      [&](const TouchPoint& p) { return p.finger_id == before.finger_id; });
        if (still_down) continue;
        Touch t = before;
        t.delta_position = Vector2::zero();
        t.phase = TouchPhase::Ended;
        touches_.push_back(t);
    }
}

float Input::pad_value(GamepadAxis axis, float dead) const {
    if (!devices_.gamepad_connected) return 0.0f;
    const float v = mathf::clamp(devices_.gamepad_axes[static_cast<size_t>(axis)], -1.0f, 1.0f);
    const float m = std::fabs(v);
    if (m <= dead) return 0.0f;
    // Rescaled past the dead zone so that a stick still reaches 1 at its rim.
    return std::copysign((m - dead) / (1.0f - std::min(dead, 0.999f)), v);
}

// Keys and analog sources are gathered apart because only keys are smoothed; the stronger of the
// two then becomes the value. Bindings compete rather than add up, so D and RightArrow held
// together still give 1.
void Input::update_axis(AxisEntry& a, float dt) {
    float keys = 0.0f, analog = 0.0f;
    for (const AxisBinding& b : a.def.bindings) {
        switch (b.kind) {
            case AxisBinding::Kind::keys: {
                float v = 0.0f;
                // Both keys of a pair held cancel to 0, which then counts as no key and lets the
                // value fall back.
                if (b.positive != KeyCode::None && devices_.keys[static_cast<size_t>(b.positive)]) v += 1.0f;
                if (b.negative != KeyCode::None && devices_.keys[static_cast<size_t>(b.negative)]) v -= 1.0f;
                keys = farther(keys, v * b.scale);
                break;
            }
            case AxisBinding::Kind::gamepad_axis:
                analog = farther(analog, pad_value(b.axis, a.def.dead) * b.scale);
                break;
            case AxisBinding::Kind::mouse_x:
                analog = farther(analog, devices_.mouse_delta.x * b.scale);
                break;
            case AxisBinding::Kind::mouse_y:
                analog = farther(analog, devices_.mouse_delta.y * b.scale);
                break;
            case AxisBinding::Kind::scroll:
                analog = farther(analog, devices_.scroll_delta.y * b.scale);
                break;
        }
    }
    // Keys ease in at `sensitivity` and fall back at `gravity`; 0 for either means "at once".
    float& s = a.smoothed;
    if (keys != 0.0f) {
        // With smoothed at 0.6, sensitivity 3 and dt 0.1, pressing the opposite key gives -0.3
        // with snap, but 0.3 without it.
        if (a.def.snap && s != 0.0f && (s > 0.0f) != (keys > 0.0f)) s = 0.0f;
        s = a.def.sensitivity > 0.0f ? mathf::move_towards(s, keys, a.def.sensitivity * dt) : keys;
    } else {
        s = a.def.gravity > 0.0f ? mathf::move_towards(s, 0.0f, a.def.gravity * dt) : 0.0f;
    }
    a.value = farther(s, analog);
    a.raw = farther(keys, analog);
}

bool Input::binding_down(const ButtonBinding& b) const {
    switch (b.kind) {
        case ButtonBinding::Kind::key:
            return b.key != KeyCode::None && devices_.keys[static_cast<size_t>(b.key)];
        case ButtonBinding::Kind::mouse:
            return devices_.mouse_buttons[static_cast<size_t>(b.mouse)];
        case ButtonBinding::Kind::gamepad_button:
            return devices_.gamepad_connected && devices_.gamepad_buttons[static_cast<size_t>(b.pad)];
        case ButtonBinding::Kind::gamepad_axis: {
            if (!devices_.gamepad_connected) return false;
            const float v = devices_.gamepad_axes[static_cast<size_t>(b.axis)];
            // The threshold's sign picks the direction: 0.5 is met by 0.7, and -0.5 by -0.7. The
            // reading is used as it is, without the axis dead zone.
            return b.threshold >= 0.0f ? v >= b.threshold : v <= b.threshold;
        }
    }
    return false;
}

// --- devices -------------------------------------------------------------------------

bool Input::get_key(KeyCode key) const { return key != KeyCode::None && devices_.keys[static_cast<size_t>(key)]; }
bool Input::get_key_down(KeyCode key) const { return get_key(key) && !keys_before_[static_cast<size_t>(key)]; }
bool Input::get_key_up(KeyCode key) const {
    return key != KeyCode::None && !get_key(key) && keys_before_[static_cast<size_t>(key)];
}
// Covers keys and mouse buttons; gamepad buttons do not count.
bool Input::any_key() const { return devices_.keys.any() || devices_.mouse_buttons.any(); }
bool Input::any_key_down() const {
    // Keeps the bits set now but not before: with 0110 before and 1010 now, 1000 remains, so a
    // newly pressed key is seen even while others are held.
    return (devices_.keys & ~keys_before_).any() || (devices_.mouse_buttons & ~mouse_before_).any();
}

bool Input::get_mouse_button(int button) const {
    return button >= 0 && button < static_cast<int>(mouse_button_count) &&
           devices_.mouse_buttons[static_cast<size_t>(button)];
}
bool Input::get_mouse_button_down(int button) const {
    return get_mouse_button(button) && !mouse_before_[static_cast<size_t>(button)];
}
bool Input::get_mouse_button_up(int button) const {
    // The range is tested again because get_mouse_button is also false for a bad index, which
    // would otherwise reach mouse_before_.
    return button >= 0 && button < static_cast<int>(mouse_button_count) && !get_mouse_button(button) &&
           mouse_before_[static_cast<size_t>(button)];
}

// The reading as reported, without the clamp and dead zone that named axes get; 0 when no gamepad
// is connected.
float Input::gamepad_axis(GamepadAxis axis) const {
    return devices_.gamepad_connected ? devices_.gamepad_axes[static_cast<size_t>(axis)] : 0.0f;
}
bool Input::get_gamepad_button(GamepadButton button) const {
    return devices_.gamepad_connected && devices_.gamepad_buttons[static_cast<size_t>(button)];
}
bool Input::get_gamepad_button_down(GamepadButton button) const {
    return get_gamepad_button(button) && !pad_before_[static_cast<size_t>(button)];
}

const Touch& Input::get_touch(int index) const {
    // Static, so the reference returned for a bad index stays valid.
    static const Touch none;
    return index >= 0 && index < touch_count() ? touches_[static_cast<size_t>(index)] : none;
}

// --- named axes and buttons -------------------------------------------------------------

Input::AxisId Input::axis_id(std::string_view name) {
    if (auto it = axis_names_.find(name); it != axis_names_.end()) return {it->second};
    const auto index = static_cast<uint32_t>(axes_.size());
    AxisEntry entry;
    entry.name = std::string(name);
    axes_.push_back(std::move(entry));
    axis_names_.emplace(std::string(name), index);
    return {index};
}

Input::ButtonId Input::button_id(std::string_view name) {
    if (auto it = button_names_.find(name); it != button_names_.end()) return {it->second};
    const auto index = static_cast<uint32_t>(buttons_.size());
    ButtonEntry entry;
    entry.name = std::string(name);
    buttons_.push_back(std::move(entry));
    button_names_.emplace(std::string(name), index);
    return {index};
}

void Input::report_unknown(std::string_view kind, std::string_view name) const {
    // insert succeeds only the first time, which limits the log to one line per name. The kind is
    // part of the key, so an axis and a button of the same name are reported separately.
    if (reported_.insert(std::string(kind) + ":" + std::string(name)).second)
        log_error("input: no {} named \"{}\"; add it to assets/input/bindings.json (it reads as released)", kind, name);
}

const Input::AxisEntry* Input::find_axis(std::string_view name) const {
    auto it = axis_names_.find(name);
    if (it == axis_names_.end()) {
        report_unknown("axis", name);
        return nullptr;
    }
    return &axes_[it->second];
}

const Input::ButtonEntry* Input::find_button(std::string_view name) const {
    auto it = button_names_.find(name);
    if (it == button_names_.end()) {
        report_unknown("button", name);
        return nullptr;
    }
    return &buttons_[it->second];
}

float Input::get_axis(std::string_view name) const {
    const AxisEntry* a = find_axis(name);
    // The entry's offset in the vector is its id, so reads by name and by id share one
    // implementation.
    return a ? get_axis(AxisId{static_cast<uint32_t>(a - axes_.data())}) : 0.0f;
}
float Input::get_axis_raw(std::string_view name) const {
    const AxisEntry* a = find_axis(name);
    return a ? get_axis_raw(AxisId{static_cast<uint32_t>(a - axes_.data())}) : 0.0f;
}
bool Input::get_button(std::string_view name) const {
    const ButtonEntry* b = find_button(name);
    return b && get_button(ButtonId{static_cast<uint32_t>(b - buttons_.data())});
}
bool Input::get_button_down(std::string_view name) const {
    const ButtonEntry* b = find_button(name);
    return b && get_button_down(ButtonId{static_cast<uint32_t>(b - buttons_.data())});
}
bool Input::get_button_up(std::string_view name) const {
    const ButtonEntry* b = find_button(name);
    return b && get_button_up(ButtonId{static_cast<uint32_t>(b - buttons_.data())});
}

// An unset id holds UINT32_MAX, fails the range test and reads 0. Sources are not summed: value
// 0.4, virtual value -1 and delta 0.2 give -1.
float Input::get_axis(AxisId id) const {
    if (id.index >= axes_.size()) return 0.0f;
    const AxisEntry& a = axes_[id.index];
    return farther(farther(a.value, a.virtual_value), a.virtual_delta);
}
float Input::get_axis_raw(AxisId id) const {
    if (id.index >= axes_.size()) return 0.0f;
    const AxisEntry& a = axes_[id.index];
    return farther(farther(a.raw, a.virtual_value), a.virtual_delta);
}
bool Input::get_button(ButtonId id) const {
    if (id.index >= buttons_.size()) return false;
    const ButtonEntry& b = buttons_[id.index];
    return b.down || b.virtual_down;
}
bool Input::get_button_down(ButtonId id) const {
    if (id.index >= buttons_.size()) return false;
    const ButtonEntry& b = buttons_[id.index];
    // A virtual press is stamped with its frame number, so its edge shows even if the button is
    // released again within the same frame.
    return (b.down && !b.was_down) || b.virtual_down_frame == frame_;
}
bool Input::get_button_up(ButtonId id) const {
    if (id.index >= buttons_.size()) return false;
    const ButtonEntry& b = buttons_[id.index];
    return (!b.down && b.was_down) || b.virtual_up_frame == frame_;
}

// --- virtual input ----------------------------------------------------------------------

void Input::set_virtual_axis(std::string_view name, float value) { set_virtual_axis(axis_id(name), value); }
void Input::set_virtual_axis(AxisId id, float value) {
    if (id.index >= axes_.size()) return;
    AxisEntry& a = axes_[id.index];
    // Compared before the assignment, so the tap hears of changes only. The value itself applies
    // at once, even between frames.
    if (tap_ && !frame_open_ && a.virtual_value != value) tap_->virtual_axis_set(frame_ + 1, a.name, value);
    a.virtual_value = value;
}

void Input::add_virtual_axis_delta(std::string_view name, float delta) { add_virtual_axis_delta(axis_id(name), delta); }
// Deltas add up within their frame: 2 and 3 added between frames read as 5 in the next one and are
// gone in the one after.
void Input::add_virtual_axis_delta(AxisId id, float delta) {
    if (id.index >= axes_.size()) return;
    if (tap_ && !frame_open_ && delta != 0.0f) tap_->virtual_axis_added(frame_ + 1, axes_[id.index].name, delta);
    (frame_open_ ? axes_[id.index].virtual_delta : axes_[id.index].pending_delta) += delta;
}

void Input::set_virtual_button(std::string_view name, bool down) { set_virtual_button(button_id(name), down); }
void Input::set_virtual_button(ButtonId id, bool down) {
    if (id.index >= buttons_.size()) return;
    ButtonEntry& b = buttons_[id.index];
    // Repeating the current state must not stamp a new edge, or a control that sets true every
    // frame would read as pressed anew each time.
    if (b.virtual_down == down) return;
    if (tap_ && !frame_open_) tap_->virtual_button_set(frame_ + 1, b.name, down);
    // Between frames the state changes at once but the edge waits: a press after frame 7 has
    // closed is stamped 8, and get_button_down reports it once frame 8 is sampled.
    b.virtual_down = down;
    (down ? b.virtual_down_frame : b.virtual_up_frame) = frame_open_ ? frame_ : frame_ + 1;
}

}  // namespace engine
