/*
 * Opens one SDL window with an OpenGL 3.3 core context and answers questions about its size,
 * driver and display. open() undoes the steps already taken when a later one fails, so the caller
 * gets either a working window or nullptr with the reason. Once the object exists, its destructor
 * takes over the release.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>

namespace engine::desktop {

std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when the window and its context are made, so they have to be set
    // before SDL_CreateWindow; setting them later would not change this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        // Pairs with the SDL_InitSubSystem above, which SDL counts. No object exists yet whose
        // destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = window;
    w->context_ = context;
    return w;
}

DesktopWindow::~DesktopWindow() {
    // The context goes before the window it was made for, and the video subsystem goes last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int DesktopWindow::pixel_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int DesktopWindow::pixel_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

int DesktopWindow::window_width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int DesktopWindow::window_height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

std::string DesktopWindow::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

int DesktopWindow::refresh_rate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
    // Failing to find the display or its mode gives 0, which frame_cap() turns into 60.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void DesktopWindow::move_to(int x, int y) { SDL_SetWindowPosition(static_cast<SDL_Window*>(window_), x, y); }

bool DesktopWindow::set_vsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void DesktopWindow::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace engine::desktop
