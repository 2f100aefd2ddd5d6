// The input system of a world: the devices (keys, mouse, gamepad, touches)
// sampled once at the start of every frame, and the named axes and buttons the
// game reads ("Horizontal", "Mouse X", "X", "RB", ...). On-screen controls and
// scripts set named axes and buttons directly ("virtual" input); they are read
// through the same calls as the devices, and a name reads whichever of its
// device and virtual values is farther from rest.
//
// Screen positions are pixels from the bottom-left corner, x right, y up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/System.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputState.h"

namespace engine {

/// Sees the input a run takes in from outside its frames, so that a recording can give it back:
/// the devices as the back ends reported them, and the named axes and buttons set between frames
/// (by a run script, a bot, a test). Settings made inside a frame come from the game's own
/// components (the on-screen controls) and are left out: a replay makes them again.
class InputTap {
public:
    virtual ~InputTap() = default;
    /// After every back end has reported frame `frame`.
    virtual void devices_sampled(int64_t frame, const DeviceState& devices) = 0;
    /// A change made between frames; it counts in frame `frame`.
    virtual void virtual_axis_set(int64_t frame, std::string_view name, float value) = 0;
    virtual void virtual_axis_added(int64_t frame, std::string_view name, float delta) = 0;
    virtual void virtual_button_set(int64_t frame, std::string_view name, bool down) = 0;
};

class Input final : public System {
public:
    /// A name looked up once, for reads every frame without hashing the string.
    struct AxisId {
        uint32_t index = UINT32_MAX;
        explicit operator bool() const { return index != UINT32_MAX; }
    };
    struct ButtonId {
        uint32_t index = UINT32_MAX;
        explicit operator bool() const { return index != UINT32_MAX; }
    };

    explicit Input(InputBindings bindings = InputBindings::defaults());
    ~Input() override;

    /// Replaces the mapping table; the state of names that stay is kept.
    void set_bindings(const InputBindings& bindings);
    const InputBindings& bindings() const { return bindings_; }

    /// Adds a device source, polled every frame after those added before it.
    InputBackend& add_backend(std::unique_ptr<InputBackend> backend);
    template <class B, class... Args>
    B& add_backend(Args&&... args) {
        return static_cast<B&>(add_backend(std::make_unique<B>(std::forward<Args>(args)...)));
    }
    void remove_backend(const InputBackend& backend);

    // --- devices -------------------------------------------------------------
    bool get_key(KeyCode key) const;
    /// Went down / up this frame.
    bool get_key_down(KeyCode key) const;
    bool get_key_up(KeyCode key) const;
    bool any_key() const;
    bool any_key_down() const;
    /// 0 left, 1 right, 2 middle.
    bool get_mouse_button(int button) const;
    bool get_mouse_button_down(int button) const;
    bool get_mouse_button_up(int button) const;
    Vector2 mouse_position() const { return devices_.mouse_position; }
    Vector2 mouse_delta() const { return devices_.mouse_delta; }
    Vector2 mouse_scroll_delta() const { return devices_.scroll_delta; }
    bool gamepad_connected() const { return devices_.gamepad_connected; }
    float gamepad_axis(GamepadAxis axis) const;
    bool get_gamepad_button(GamepadButton button) const;
    bool get_gamepad_button_down(GamepadButton button) const;
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` (0 .. touch_count() - 1); a default touch outside that range.
    const Touch& get_touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    /// The devices as the back ends reported them this frame.
    const DeviceState& devices() const { return devices_; }

    // --- named axes and buttons ------------------------------------------------
    /// Smoothed value, -1..1 for keys and sticks (mouse axes are unbounded). An unknown name
    /// reads 0 and is reported once.
    float get_axis(std::string_view name) const;
    /// Without smoothing: keys give exactly -1, 0 or 1.
    float get_axis_raw(std::string_view name) const;
    bool get_button(std::string_view name) const;
    bool get_button_down(std::string_view name) const;
    bool get_button_up(std::string_view name) const;

    /// The id of a name (creating an unbound entry when the table has none), for per-frame reads.
    AxisId axis_id(std::string_view name);
    ButtonId button_id(std::string_view name);
    float get_axis(AxisId id) const;
    float get_axis_raw(AxisId id) const;
    bool get_button(ButtonId id) const;
    bool get_button_down(ButtonId id) const;
    bool get_button_up(ButtonId id) const;

    // --- virtual input (on-screen controls, scripts) -----------------------------
    // A press or release made between frames (by a test, or by work handed over from another
    // thread) counts as happening in the next frame, so its edge is seen there.
    /// Holds a named axis at `value` until set again (0 releases it).
    void set_virtual_axis(std::string_view name, float value);
    void set_virtual_axis(AxisId id, float value);
    /// Adds to a named axis for this frame only (drags that move the view).
    void add_virtual_axis_delta(std::string_view name, float delta);
    void add_virtual_axis_delta(AxisId id, float delta);
    void set_virtual_button(std::string_view name, bool down);
    void set_virtual_button(ButtonId id, bool down);

    // --- the mouse cursor ------------------------------------------------------------
    /// Asks the window to hold the mouse: the cursor is hidden and kept in the window, and the
    /// mouse's motion keeps coming however far it moves (a mouse-look camera asks for it while
    /// the player plays). Headless it is only a flag; the window lets go while its debug view
    /// is open.
    void set_cursor_locked(bool locked) { cursor_locked_ = locked; }
    bool cursor_locked() const { return cursor_locked_; }

    /// The frame whose input is current (the world's frame number; 0 before the first).
    int64_t frame() const { return frame_; }

    /// The one tap that sees this input (a recording); nullptr removes it.
    void set_tap(InputTap* tap) { tap_ = tap; }

    void sample_input(World& world) override;
    void end_frame(World& world) override { frame_open_ = false; }

private:
    struct AxisEntry {
        std::string name;
        AxisDef def;
        bool bound = false;  // in the mapping table
        float smoothed = 0.0f;
        float value = 0.0f;
        float raw = 0.0f;
        float virtual_value = 0.0f;
        float virtual_delta = 0.0f;
        float pending_delta = 0.0f;  // added between frames: counts in the next one
    };
    struct ButtonEntry {
        std::string name;
        ButtonDef def;
        bool bound = false;
        bool down = false;
        bool was_down = false;
        bool virtual_down = false;
        int64_t virtual_down_frame = -1;
        int64_t virtual_up_frame = -1;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;

    void apply_bindings();
    void update_touches();
    void update_axis(AxisEntry& a, float dt);
    bool binding_down(const ButtonBinding& b) const;
    float pad_value(GamepadAxis axis, float dead) const;
    const AxisEntry* find_axis(std::string_view name) const;
    const ButtonEntry* find_button(std::string_view name) const;
    void report_unknown(std::string_view kind, std::string_view name) const;

    InputBindings bindings_;
    std::vector<std::unique_ptr<InputBackend>> backends_;
    DeviceState devices_;
    std::bitset<key_count> keys_before_;
    std::bitset<mouse_button_count> mouse_before_;
    std::bitset<gamepad_button_count> pad_before_;
    std::vector<Touch> touches_;
    std::vector<Touch> touches_before_;
    std::vector<AxisEntry> axes_;
    std::vector<ButtonEntry> buttons_;
    NameMap axis_names_;
    NameMap button_names_;
    mutable std::unordered_set<std::string> reported_;  // unknown names already logged
    int64_t frame_ = 0;
    /// Between this frame's sampling and its end; virtual presses outside it belong to the next frame.
    bool frame_open_ = false;
    bool cursor_locked_ = false;
    InputTap* tap_ = nullptr;
};

}  // namespace engine
