// The game's window and its OpenGL 3.3 core context (SDL). Under X or Wayland it is a real
// window; with SDL_VIDEODRIVER=offscreen it is an EGL pbuffer with the same context, which is
// what the render tests and screenshots on a machine without a display use.
#pragma once

#include <memory>
#include <string>

namespace engine::desktop {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Not shown on the desktop (tests and benchmarks under a real display).
    bool hidden = false;
    bool vsync = true;
    std::string title = "Golden Slate";
};

class DesktopWindow {
public:
    /// Opens the window and makes its context current; nullptr with `error` when either fails
    /// (no display, no GL 3.3).
    static std::unique_ptr<DesktopWindow> open(const WindowSettings& settings, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// The size of what is drawn, in pixels (larger than the window's size on high-DPI screens).
    int pixel_width() const;
    int pixel_height() const;
    /// The window's size in the units of mouse events.
    int window_width() const;
    int window_height() const;
    /// The SDL video driver in use ("x11", "wayland", "offscreen").
    std::string driver() const;
    /// The refresh rate of the display the window is on, in Hz; 0 when the display does not say.
    int refresh_rate() const;
    /// Moves the window on the desktop (its top-left corner, in desktop units).
    void move_to(int x, int y);
    /// Waits for the display's refresh on each swap (or not); false when the driver refuses.
    bool set_vsync(bool on);

    void swap();

    // For the other desktop back ends (ImGui set-up): SDL_Window* and SDL_GLContext.
    void* sdl_window() const { return window_; }
    void* gl_context() const { return context_; }

private:
    DesktopWindow() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::desktop
