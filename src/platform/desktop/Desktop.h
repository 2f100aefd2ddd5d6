// The desktop side of one running world: the window, the renderer in the world's frame, the
// screen UI, ad overlays and debug view drawn over it with Dear ImGui, the window's events fed
// to the input system, and sound. A runner (or a test) opens it, attaches a world and runs
// frames:
//
//     auto desktop = Desktop::open({}, error);
//     desktop->attach(world);
//     while (desktop->run_frame(dt)) {}
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Screenshot.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {
class AudioBackend;
class World;
namespace sdk {
class AdMediation;
}
}  // namespace engine

namespace engine::desktop {

class AdOverlay;
class DebugView;
class GlRenderer;
class SdlAudioBackend;
class SdlInputBackend;

struct DesktopSettings {
    WindowSettings window;
    /// Opens an SDL audio device (none is needed for pictures; SDL_AUDIODRIVER=dummy in CI).
    bool audio = true;
};

class Desktop {
public:
    /// Opens the window, its GL context, ImGui and (when asked) the audio device. nullptr with
    /// `error` when the window or the renderer cannot start; audio that cannot start is logged
    /// and the game stays silent.
    static std::unique_ptr<Desktop> open(const DesktopSettings& settings, std::string& error);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    /// The SDL sound back end, for install_audio() before the scene's sources are made (the
    /// desktop runner's back-end module does this). A world whose audio system was installed
    /// without it plays into the null back end: silent, which attach() warns about.
    std::unique_ptr<AudioBackend> take_audio_backend();

    /// Wires `world` to this window: the screen takes the window's size, the renderer joins the
    /// frame, window events feed its input system, link taps measure the drawn font, and the
    /// ads of `ads` (may be null) are overlaid. Once per world, before its first desktop frame;
    /// the world must outlive this Desktop or be detached.
    void attach(World& world, sdk::AdMediation* ads = nullptr);
    void set_ads(sdk::AdMediation* ads);
    World* world() const { return world_; }

    /// One frame: the window's events, then world.step_frame(dt) (which draws the scene in its
    /// render phase), then the screen UI, ads and debug view, then the swap. False, without
    /// stepping, once the window has been closed.
    bool run_frame(float dt);
    /// The window's close button or the system asked to quit.
    bool close_requested() const { return close_requested_; }
    /// The window holds the mouse (relative mode: hidden, no edge to its motion), as the game
    /// asked through Input::set_cursor_locked and nothing else wants the pointer; decided after
    /// each frame's step.
    bool mouse_captured() const;

    /// The next run_frame() keeps its finished picture (read before the swap).
    void capture_next_frame() { capture_ = true; }
    const Pixels& captured() const { return captured_; }

    // Events through SDL's own queue, exactly as the window would deliver them: tests, and a
    // player's click are handled alike. Positions are window pixels from the top-left.
    void push_mouse_motion(Vector2 position);
    void push_mouse_button(Vector2 position, int button, bool down);
    void push_key(KeyCode key, bool down);
    void push_close();

    DesktopWindow& window() { return *window_; }
    GlRenderer& renderer() { return *renderer_; }
    DebugView& debug_view() { return *debug_; }
    AdOverlay& ad_overlay() { return *ads_; }
    /// The SDL sound back end while this Desktop keeps it (not taken), else nullptr.
    SdlAudioBackend* audio() const;

private:
    struct Impl;
    Desktop();
    void pump_events();
    void track_mouse(const void* sdl_event);
    void sync_screen();
    void update_mouse_capture();

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<DebugView> debug_;
    std::unique_ptr<AdOverlay> ads_;
    World* world_ = nullptr;
    SdlInputBackend* input_ = nullptr;  // owned by the world's input system
    bool close_requested_ = false;
    bool capture_ = false;
    Pixels captured_;
};

}  // namespace engine::desktop
