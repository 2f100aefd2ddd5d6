// A source of device input: the desktop's window events, a scripted test
// sequence, a recorded session. The input system polls every source once per
// frame, in the order they were added, before it derives anything.
#pragma once

#include <cstdint>

#include "platform/input/InputState.h"

namespace engine {

class Input;

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Updates `devices` to this frame's state (`frame` is the world's frame number, 1 for the
    /// first frame). A source may also set named axes and buttons directly through `input`.
    virtual void poll(int64_t frame, DeviceState& devices, Input& input) = 0;
};

}  // namespace engine
