// Keeps the window's frames at a steady rate: told when a frame has finished, it answers when
// the next one should begin. A frame that runs late starts the next one at once, and the beat
// goes on from there (no burst of short frames to catch up). With no cap it never waits.
#pragma once

#include <chrono>
#include <optional>

namespace engine::desktop {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// `fps` frames per second at most; 0 for no cap.
    explicit FramePacer(int fps = 0) { set_rate(fps); }
    void set_rate(int fps);
    int rate() const { return fps_; }

    /// The frame that began the beat (or the one before) has finished at `now`: when the next
    /// frame should begin (`now` itself when uncapped or late).
    Clock::time_point next_start(Clock::time_point now);

private:
    int fps_ = 0;
    Clock::duration period_{};
    Clock::time_point due_{};
    bool started_ = false;
};

/// The frame rate a window caps itself at: `asked` (the --fps option: 0 for none) when given,
/// else the display's refresh rate, else 60.
int frame_cap(std::optional<int> asked, int display_refresh_rate);

}  // namespace engine::desktop
