/*
 * Turns the queue of window events into the device state that the input system reads each frame.
 * Events are applied strictly in order, and each poll notes which keys, buttons and fingers it has
 * changed. When an event would change one of them again, the poll ends with that event still at
 * the front, so it and everything behind it wait for the next poll.
 */
#include "platform/desktop/SdlInputBackend.h"

#include <algorithm>
#include <bitset>
#include <vector>

namespace engine::desktop {
namespace {

/// What has changed in this poll, so that a second change of the same thing waits a frame.
struct Changed {
    std::bitset<key_count> keys;
    std::bitset<mouse_button_count> mouse;
    std::bitset<gamepad_button_count> pad;
    std::vector<int> fingers;

    bool finger(int id) const { return std::find(fingers.begin(), fingers.end(), id) != fingers.end(); }
};

// Lets go of keys, mouse buttons and touches; the gamepad's state and the pointer's position stay
// as they are.
void release_all(DeviceState& d) {
    d.keys.reset();
    d.mouse_buttons.reset();
    d.touches.clear();
}

}  // namespace

void SdlInputBackend::poll(int64_t, DeviceState& d, Input&) {
    Changed changed;
    while (!queue_.empty()) {
        // This reference is good until pop_front below. A break in the switch leads there and uses
        // the event up; a return leaves it queued.
        const DeviceEvent& e = queue_.front();
        switch (e.kind) {
            case DeviceEvent::Kind::key: {
                const auto k = static_cast<size_t>(e.key);
                // Events that change nothing, such as key repeats, are dropped before the check
                // for a second change, so they never hold up the queue.
                if (e.key == KeyCode::None || k >= key_count || d.keys[k] == e.down) break;
                if (changed.keys[k]) return;  // went the other way already this frame
                d.keys[k] = e.down;
                changed.keys[k] = true;
                break;
            }
            case DeviceEvent::Kind::mouse_button: {
                if (e.button < 0 || static_cast<size_t>(e.button) >= mouse_button_count) break;
                const auto b = static_cast<size_t>(e.button);
                if (d.mouse_buttons[b] == e.down) {
                    d.mouse_position = e.position;
                    break;
                }
                if (changed.mouse[b]) return;
                // Set only after the check above, so that a click held back does not move the
                // pointer a frame early.
                d.mouse_position = e.position;
                d.mouse_buttons[b] = e.down;
                changed.mouse[b] = true;
                break;
            }
            case DeviceEvent::Kind::mouse_motion:
                d.mouse_position = e.position;
                // Movements add up over the events of a poll, whereas the position keeps just the
                // latest.
                d.mouse_delta += e.delta;
                break;
            case DeviceEvent::Kind::wheel:
                d.scroll_delta += e.delta;
                break;
            case DeviceEvent::Kind::pad_button: {
                const auto b = static_cast<size_t>(e.pad_button);
                if (b >= gamepad_button_count || d.gamepad_buttons[b] == e.down) break;
                if (changed.pad[b]) return;
                d.gamepad_buttons[b] = e.down;
                changed.pad[b] = true;
                break;
            }
            case DeviceEvent::Kind::pad_axis: {
                const auto a = static_cast<size_t>(e.axis);
                if (a < gamepad_axis_count) d.gamepad_axes[a] = e.value;
                break;
            }
            case DeviceEvent::Kind::pad_connected:
                d.gamepad_connected = e.down;
                if (!e.down) {
                    // A pad that has gone sends no releases, so its held buttons and tilted sticks
                    // are cleared here.
                    d.gamepad_buttons.reset();
                    d.gamepad_axes.fill(0.0f);
                }
                break;
            case DeviceEvent::Kind::finger_down:
            case DeviceEvent::Kind::finger_motion:
            case DeviceEvent::Kind::finger_up: {
                auto it = std::find_if(d.touches.begin(), d.touches.end(),
                                       [&](const TouchPoint& t) { return t.finger_id == e.finger; });
                const bool is_down = it != d.touches.end();
                if (e.kind == DeviceEvent::Kind::finger_motion) {
                    if (is_down) it->position = e.position;
                    break;
                }
                const bool wants_down = e.kind == DeviceEvent::Kind::finger_down;
                // A second down for a finger already touching just moves it, and an up for an
                // unknown finger is dropped.
                if (wants_down == is_down) {
                    if (is_down) it->position = e.position;
                    break;
                }
                // For down, up and down again of one finger in a single batch, three polls apply
                // one change each.
                if (changed.finger(e.finger)) return;
                changed.fingers.push_back(e.finger);
                if (wants_down) {
                    d.touches.push_back({e.finger, e.position});
                } else {
                    d.touches.erase(it);
                }
                break;
            }
            case DeviceEvent::Kind::focus_lost:
                release_all(d);
                break;
        }
        queue_.pop_front();
    }
}

}  // namespace engine::desktop
