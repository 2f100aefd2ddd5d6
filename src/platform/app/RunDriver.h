// Something that plays the game from outside its frames, as a player at the controls does: a
// bot. Before every frame (after the run script's events) it looks at the world and sets the
// named axes and buttons, or clicks, for the frame to come (run_click from RunRecorder.h, so a
// recording of the run holds what it did). The game makes its drivers; the runners only call
// them, so the engine never names game code.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class World;

class RunDriver {
public:
    virtual ~RunDriver() = default;
    /// Before each frame.
    virtual void before_frame(World& world) = 0;
    /// The driver is done: the run ends after this frame.
    virtual bool finished() const = 0;
    /// The run's exit status once finished (0: it did what it set out to do).
    virtual int exit_status() const = 0;
};

struct RunOptions {
    /// Makes the run's driver once the first scene has loaded (--bot); empty for none.
    std::function<std::unique_ptr<RunDriver>(World&)> make_driver;
};

}  // namespace engine
