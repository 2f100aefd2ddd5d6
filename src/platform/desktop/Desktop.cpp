/*
 * Runs the engine in a desktop window: SDL events go in, and the world's frame, the UI, the ads
 * and the debug view come out through OpenGL and Dear ImGui. Desktop::open builds the window,
 * renderer and ImGui; attach then ties in a world, and run_frame is called once per frame. Each
 * frame turns pending SDL events into DeviceEvents for the input backend, steps the world, draws
 * the overlays on top and swaps. The small functions at the top translate SDL's codes into the
 * engine's, and the push_ methods queue made-up SDL events that take the same path as real ones.
 * Impl holds the ImGui, audio, pad and mouse state shared by these steps.
 */
#include "platform/desktop/Desktop.h"

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/DebugView.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/desktop/SdlInputBackend.h"
#include "platform/desktop/UiPainter.h"
#include "platform/input/Input.h"
#include "platform/render/RenderInterpolation.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

namespace engine::desktop {
namespace {

// Maps by physical key position (scancode), not by the letter the keyboard layout prints. The
// three range tests rely on letters, digits and function keys standing in the same unbroken order
// in KeyCode as in SDL: SDL_SCANCODE_C is A + 2, so it becomes KeyCode::A + 2. Anything without a
// case gives None, which pump_events does not forward.
KeyCode key_of(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL puts 0 after 9, so the range covers 1 to 9 and 0 has its own case below.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        // Both Enter keys become Return, so the engine cannot tell them apart, and scancode_of can
        // give back just one of them.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS:
            return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS:
            return KeyCode::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDL_SCANCODE_SEMICOLON:
            return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return KeyCode::Quote;
        case SDL_SCANCODE_COMMA:
            return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD:
            return KeyCode::Period;
        case SDL_SCANCODE_SLASH:
            return KeyCode::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return KeyCode::Backslash;
        case SDL_SCANCODE_GRAVE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// The inverse of key_of, found by trying each scancode in turn, so a key added to key_of works
// here without a second table. Where two scancodes share a key the lower one wins: Return gives
// the main Enter key, not the keypad's. The scan is linear, which suits the synthetic events it
// serves rather than a busy loop.
SDL_Scancode scancode_of(KeyCode k) {
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (key_of(static_cast<SDL_Scancode>(s)) == k) return static_cast<SDL_Scancode>(s);
    return SDL_SCANCODE_UNKNOWN;
}

// Gives the engine's button numbers, 0 left, 1 right, 2 middle, which differ from SDL's, where
// middle comes before right. The result also indexes the three-element mouse arrays in Impl, so
// callers must turn away the -1 given for extra buttons before using it.
int mouse_button_of(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Buttons without an engine counterpart give nullopt, and pump_events then forwards nothing for
// them.
std::optional<GamepadButton> pad_button_of(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

/// SDL's stick axes grow downwards; the engine's grow up. Triggers are 0..1.
std::optional<std::pair<GamepadAxis, float>> pad_axis_of(Uint8 a, Sint16 raw) {
    // The raw range is lopsided, -32768 to 32767, so full deflection one way would give -1.00003;
    // the clamp holds it at -1. Pushing a stick fully up gives v = -1, which the negation below
    // turns into +1.
    const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return std::pair{GamepadAxis::LeftX, v};
        case SDL_CONTROLLER_AXIS_LEFTY:
            return std::pair{GamepadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return std::pair{GamepadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return std::pair{GamepadAxis::RightY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return std::pair{GamepadAxis::LeftTrigger, std::max(v, 0.0f)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return std::pair{GamepadAxis::RightTrigger, std::max(v, 0.0f)};
        default:
            return std::nullopt;
    }
}

}  // namespace

// State kept out of the class itself. It is created in the constructor, before anything can fail,
// so the destructor can rely on it even when open gives up halfway.
struct Desktop::Impl {
    ImGuiContext* imgui = nullptr;
    // Which ImGui back ends started; the destructor shuts down just those, so a half-finished open
    // unwinds properly.
    bool imgui_sdl = false, imgui_gl = false;
    UiPainter painter;
    /// Draws what moves in physics steps between its last two steps.
    RenderInterpolation* smooth = nullptr;
    // Held here until take_audio_backend hands it over; null after that, or when audio was not
    // asked for or could not open.
    std::unique_ptr<SdlAudioBackend> audio;
    // The one pad in use. Its instance id filters button, axis and removal events, so other pads
    // are ignored while this one is open; -1 goes with a null pad.
    SDL_GameController* pad = nullptr;
    SDL_JoystickID pad_id = -1;
    // The mouse as the window's own events report it (window units from its top-left), for the
    // debug view: ImGui's SDL back end reads the desktop-wide pointer less the window's position,
    // which some window managers report off by the title bar once the window has been moved.
    float mouse_x = -FLT_MAX, mouse_y = -FLT_MAX;
    // Held is the state after the latest event; went_down remembers a press until run_frame has
    // shown it to ImGui. Without the second, a click pressed and released within one pump would
    // leave no trace.
    bool mouse_held[3] = {};
    bool mouse_went_down[3] = {};
    bool mouse_captured = false;   // relative mouse mode, asked for through Input::set_cursor_locked
    bool capture_refused = false;  // the video driver has no relative mouse mode (said once)
    // End of the previous frame, or the moment of attach; run_frame measures the frame time from
    // here.
    std::chrono::steady_clock::time_point frame_start = std::chrono::steady_clock::now();
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {}

// Builds in order of need: the window brings the GL context, which the renderer and ImGui's OpenGL
// back end need. A failure in the window, renderer or ImGui returns null, and the destructor then
// releases whatever was already built. Missing pads or sound only log a warning, because the game
// can run without them.
std::unique_ptr<Desktop> Desktop::open(const DesktopSettings& settings, std::string& error) {
    std::unique_ptr<Desktop> d(new Desktop());
    d->window_ = DesktopWindow::open(settings.window, error);
    if (!d->window_) return nullptr;
    d->renderer_ = std::make_unique<GlRenderer>();
    if (!d->renderer_->init(error)) return nullptr;
    d->debug_ = std::make_unique<DebugView>();
    d->ads_ = std::make_unique<AdOverlay>();

    Impl& p = *d->impl_;
    IMGUI_CHECKVERSION();
    p.imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the debug view's window places are not worth a file in the working folder
    io.LogFilename = nullptr;
    p.painter.load_fonts();
    p.imgui_sdl =
        ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(d->window_->sdl_window()), d->window_->gl_context());
    p.imgui_gl = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!p.imgui_sdl || !p.imgui_gl) {
        error = "cannot start Dear ImGui on the window";
        return nullptr;
    }

    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log_warning("desktop: no game controllers ({})", SDL_GetError());
    if (settings.audio) {
        std::string audio_error;
        p.audio = SdlAudioBackend::open(audio_error);
        if (!p.audio) log_warning("desktop: {}; the game stays silent", audio_error);
    }
    log_info("desktop: {}x{} window on the \"{}\" video driver, {}", d->window_->pixel_width(),
             d->window_->pixel_height(), d->window_->driver(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return d;
}

// The order matters: GL objects must be deleted while their context exists, so the painter,
// ImGui's back end and the renderer go before the window. ImGui's back ends shut down before the
// ImGui context they are registered with is destroyed.
Desktop::~Desktop() {
    Impl& p = *impl_;
    if (p.mouse_captured) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (p.pad) SDL_GameControllerClose(p.pad);
    p.painter.release();  // its textures go while the context is still there
    if (p.imgui_gl) ImGui_ImplOpenGL3_Shutdown();
    if (p.imgui_sdl) ImGui_ImplSDL2_Shutdown();
    if (p.imgui) ImGui::DestroyContext(p.imgui);
    p.audio.reset();
    renderer_.reset();  // its GL objects go while the context is still there
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Passes ownership to the caller, after which audio() returns null. To be heard, it must be given
// to the world's audio system before attach, which warns if the backend is still here while the
// world uses the null one.
std::unique_ptr<AudioBackend> Desktop::take_audio_backend() { return std::move(impl_->audio); }

SdlAudioBackend* Desktop::audio() const { return impl_->audio.get(); }

bool Desktop::mouse_captured() const { return impl_->mouse_captured; }

void Desktop::set_ads(sdk::AdMediation* ads) { ads_->set_ads(ads); }

// Attaching the same world again only updates the ads, so its systems and input backend are not
// added twice. A different world replaces the old one, with a warning. The world's input, event
// and audio systems should be installed beforehand, since they are looked up once here.
void Desktop::attach(World& world, sdk::AdMediation* ads) {
    ads_->set_ads(ads);
    if (world_ == &world) return;
    if (world_) log_warning("desktop: a second world was attached; the first one is no longer drawn or fed");
    world_ = &world;
    // The world needs a Screen before sync_screen can give it a size, so that the size is right
    // before the first step.
    if (!world.system<Screen>()) world.add_system<Screen>();
    sync_screen();
    // Installed before the render system, which is handed the pointer; run_frame uses the same one
    // when drawing world canvases.
    impl_->smooth = &install_render_interpolation(world);
    world.add_system<DesktopRenderSystem>(*renderer_, impl_->smooth);
    if (Input* input = world.system<Input>()) {
        input_ = &input->add_backend<SdlInputBackend>();
    } else {
        log_warning("desktop: the world has no input system; keys, mouse and pads do nothing (install_input)");
    }
    if (EventSystem* events = world.system<EventSystem>()) events->text_metrics = impl_->painter.metrics();
    if (AudioSystem* audio = world.system<AudioSystem>(); audio && audio->null_backend() && impl_->audio)
        log_warning(
            "desktop: the world's sound goes to the null back end and stays silent (install_audio with "
            "take_audio_backend() before attaching)");
    // Restarts the clock so that the time spent loading before attach is not counted in the first
    // frame.
    impl_->frame_start = std::chrono::steady_clock::now();
}

// Decides whether the game holds the mouse and switches mode only when the answer changes. It
// needs an attached world. run_frame calls it after the step, so a panel opened or a lock
// requested during the step counts at once, and the next pump_events works with the new state.
void Desktop::update_mouse_capture() {
    Impl& p = *impl_;
    // The game asks to hold the mouse for looking round (Input::set_cursor_locked); whatever
    // else wants the pointer takes it back: a UI panel with buttons (pause, level complete,
    // dialogs, menus), a full-screen ad with its close button, the debug view, another window.
    const Input* input = world_->system<Input>();
    const EventSystem* events = world_->system<EventSystem>();
    const Application* app = application(*world_);
    // Each of these conditions can release the mouse by itself, and it is taken again once none of
    // them stands in the way. A world without an Application counts as focused, so the lock still
    // works there.
    const bool capture = input && input->cursor_locked() && !debug_->open() && !ads_->covers_screen() &&
                         !(events && events->wants_pointer()) && (!app || app->focused());
    if (capture == p.mouse_captured) return;
    p.mouse_captured = capture;
    if (capture) {
        log_info("desktop: the mouse is held for looking round");
    } else {
        log_info("desktop: the mouse is given back");
    }
    auto* window = static_cast<SDL_Window*>(window_->sdl_window());
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0) {
        // A driver without relative mode: the cursor is hidden and kept in the window instead.
        if (!p.capture_refused)
            log_info(
                "desktop: the \"{}\" video driver cannot hold the mouse ({}); looking round stops at the "
                "window's edge",
                window_->driver(), SDL_GetError());
        p.capture_refused = true;
        SDL_SetWindowGrab(window, capture ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(capture ? SDL_DISABLE : SDL_ENABLE);
    }
    // Given back to a panel, the pointer shows in the middle of the window where panels stand
    // (not where the hidden one drifted to); given back to another window, it stays put.
    if (!capture && (!app || app->focused()))
        SDL_WarpMouseInWindow(window, window_->window_width() / 2, window_->window_height() / 2);
}

// Uses drawable pixels, not window units, which differ on high-density displays. Called every
// frame before the step, so a resize reaches the game in the frame that handles it.
void Desktop::sync_screen() {
    if (!world_) return;
    if (Screen* s = world_->system<Screen>()) s->set_size(window_->pixel_width(), window_->pixel_height());
}

// Takes an SDL_Event as a void pointer and keeps the window-relative mouse state that run_frame
// gives to ImGui. It runs for events that pump_events later withholds from the game, so the debug
// view still sees clicks on its own windows.
void Desktop::track_mouse(const void* event) {
    Impl& p = *impl_;
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events; these are skipped so that a finger does
            // not move the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            p.mouse_x = static_cast<float>(e.motion.x);
            p.mouse_y = static_cast<float>(e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int b = mouse_button_of(e.button.button);
            p.mouse_x = static_cast<float>(e.button.x);
            p.mouse_y = static_cast<float>(e.button.y);
            if (b < 0) break;
            p.mouse_held[b] = e.type == SDL_MOUSEBUTTONDOWN;
            if (p.mouse_held[b]) p.mouse_went_down[b] = true;
            break;
        }
        case SDL_WINDOWEVENT:
            // ImGui reads -FLT_MAX as no mouse, so nothing stays hovered after the pointer leaves.
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) p.mouse_x = p.mouse_y = -FLT_MAX;
            break;
        default:
            break;
    }
}

// Drains SDL's queue, showing each event first to ImGui and the mouse tracker, then turning it
// into at most one DeviceEvent. Events taken by the debug view or an ad are not forwarded. Without
// an input backend nothing is pushed, but closing, focus, pausing and the F1 switch still work.
void Desktop::pump_events() {
    Impl& p = *impl_;
    auto* window = static_cast<SDL_Window*>(window_->sdl_window());
    const ImGuiIO& io = ImGui::GetIO();
    // Window units to screen pixels (bottom-left origin), and the UI's own top-left pixels.
    const float sx =
        static_cast<float>(window_->pixel_width()) / static_cast<float>(std::max(window_->window_width(), 1));
    // With a 600-unit window of 1200 pixels sy is 2, so a mouse at y = 100 lands at 1200 - 100 * 2
    // = 1000 from the bottom. The floor of 1 avoids dividing by a zero window size.
    const float sy =
        static_cast<float>(window_->pixel_height()) / static_cast<float>(std::max(window_->window_height(), 1));
    const float pw = static_cast<float>(window_->pixel_width()), ph = static_cast<float>(window_->pixel_height());
    const auto screen_point = [&](float x, float y) { return Vector2{x * sx, ph - y * sy}; };
    // While the camera holds the mouse the hidden pointer stays in the middle of the screen, as a
    // crosshair would: a click fires there and never lands on a HUD button in a corner.
    const auto pointer_point = [&](float x, float y) {
        return p.mouse_captured ? Vector2{pw * 0.5f, ph * 0.5f} : screen_point(x, y);
    };
    // ImGui settles these flags in its own NewFrame, so they describe the previous frame. They are
    // read once, so pressing F1 does not change how the rest of this batch is routed.
    const bool debug_mouse = debug_->open() && io.WantCaptureMouse;
    const bool debug_keys = debug_->open() && io.WantCaptureKeyboard;
    Application* app = world_ ? application(*world_) : nullptr;

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        track_mouse(&e);
        DeviceEvent out;
        bool forward = false;
        switch (e.type) {
            case SDL_QUIT:
                close_requested_ = true;
                break;
            case SDL_WINDOWEVENT:
                // The queue is shared by the whole process, so events of other windows must not
                // close, pause or unfocus this one.
                if (e.window.windowID != SDL_GetWindowID(window)) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        close_requested_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Input is told as well as the application, because keys released while
                        // another window has the focus may not be reported here.
                        out.kind = DeviceEvent::Kind::focus_lost;
                        forward = true;
                        if (app) app->set_focused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (app) app->set_focused(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (app) app->set_paused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (app) app->set_paused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                // F1's press is kept from the game, and its auto-repeats fall to the next test, so
                // holding it toggles once.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F1 && !e.key.repeat) {
                    debug_->toggle();
                    break;
                }
                // Only presses are withheld. A release goes through even while the debug view has
                // the keyboard, or a key held when the view took over would stay down in the game.
                if (e.key.repeat || (down && debug_keys)) break;
                out.kind = DeviceEvent::Kind::key;
                out.key = key_of(e.key.keysym.scancode);
                out.down = down;
                forward = out.key != KeyCode::None;
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry touches
                out.kind = DeviceEvent::Kind::mouse_motion;
                out.position = pointer_point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // The movement is scaled to pixels and flipped to y up. It stays live while the
                // mouse is held, when the position is pinned to the centre, so looking round must
                // use the delta.
                out.delta = {static_cast<float>(e.motion.xrel) * sx, -static_cast<float>(e.motion.yrel) * sy};
                forward = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vector2 top_left{static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy};
                // The debug view is tested first, so a click on one of its windows never reaches
                // an ad underneath. As with keys, releases pass through so no button stays held.
                if (down && (debug_mouse || ads_->press(top_left, pw, ph))) break;
                out.kind = DeviceEvent::Kind::mouse_button;
                out.button = mouse_button_of(e.button.button);
                out.down = down;
                out.position = pointer_point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                forward = out.button >= 0;
                break;
            }
            case SDL_MOUSEWHEEL:
                if (debug_mouse) break;
                out.kind = DeviceEvent::Kind::wheel;
                out.delta = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
                forward = true;
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: x = 0.25 on 1600 pixels
                // is 400. Ads take this top-left form; the game gets y flipped below.
                const Vector2 top_left{e.tfinger.x * pw, e.tfinger.y * ph};
                if (e.type == SDL_FINGERDOWN && ads_->press(top_left, pw, ph)) break;
                out.kind = e.type == SDL_FINGERDOWN ? DeviceEvent::Kind::finger_down
                           : e.type == SDL_FINGERUP ? DeviceEvent::Kind::finger_up
                                                    : DeviceEvent::Kind::finger_motion;
                out.finger = static_cast<int>(e.tfinger.fingerId);
                out.position = {top_left.x, ph - top_left.y};
                forward = true;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (!p.pad) {
                    // In the added event, which is a device index, while the removed, button and
                    // axis events carry an instance id. That is why the id is looked up and stored
                    // here.
                    p.pad = SDL_GameControllerOpen(e.cdevice.which);
                    if (p.pad) {
                        p.pad_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.pad));
                        log_info("desktop: game controller \"{}\" connected", SDL_GameControllerName(p.pad));
                        out.kind = DeviceEvent::Kind::pad_connected;
                        out.down = forward = true;
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (p.pad && e.cdevice.which == p.pad_id) {
                    SDL_GameControllerClose(p.pad);
                    p.pad = nullptr;
                    p.pad_id = -1;
                    out.kind = DeviceEvent::Kind::pad_connected;
                    out.down = false;
                    forward = true;
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (e.cbutton.which != p.pad_id) break;
                if (auto b = pad_button_of(e.cbutton.button)) {
                    out.kind = DeviceEvent::Kind::pad_button;
                    out.pad_button = *b;
                    out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
                    forward = true;
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.which != p.pad_id) break;
                if (auto a = pad_axis_of(e.caxis.axis, e.caxis.value)) {
                    out.kind = DeviceEvent::Kind::pad_axis;
                    out.axis = a->first;
                    out.value = a->second;
                    forward = true;
                }
                break;
            default:
                break;
        }
        if (forward && input_) input_->push(out);
    }
}

// Runs one frame and returns false once a close was requested, whether earlier or by this frame's
// events, without stepping or drawing. The step draws the scene; world canvases, screen UI, ads
// and the debug view follow in that order, so later ones cover earlier ones.
bool Desktop::run_frame(float dt) {
    if (close_requested_) return false;
    Impl& p = *impl_;
    pump_events();
    if (close_requested_) return false;
    sync_screen();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    {
        // The mouse in the window's own coordinates (see Impl); a press and its release within
        // one frame still count as down for that frame.
        ImGuiIO& io = ImGui::GetIO();
        // Must come after the SDL back end's NewFrame, which writes its own mouse values, and
        // before ImGui::NewFrame, which reads them.
        io.MousePos = ImVec2(p.mouse_x, p.mouse_y);
        for (int b = 0; b < 3; ++b) {
            // For a press and release in one pump, held is false but went_down is true, so ImGui
            // sees the button down this frame and up in the next.
            io.MouseDown[b] = p.mouse_held[b] || p.mouse_went_down[b];
            p.mouse_went_down[b] = false;
        }
    }
    ImGui::NewFrame();

    if (world_) {
        // The scene is drawn inside step_frame, so shapes queued after it would miss this frame.
        debug_->queue_shapes(*world_, *renderer_);
        world_->step_frame(dt);
        {
            // A panel on a moving object stands where the object was drawn.
            const RenderInterpolation::Shown between_steps(p.smooth, *world_);
            p.painter.draw_world_canvases(*world_, *renderer_);
        }
        update_mouse_capture();
    } else {
        // With no world nothing else clears the window, so it is filled with dark grey instead of
        // showing leftover contents.
        glViewport(0, 0, window_->pixel_width(), window_->pixel_height());
        glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Window units per pixel, the inverse of sx in pump_events: 800 units over 1600 pixels gives
    // 0.5. The painter and the ads need it because ImGui lays out in window units.
    const float px =
        static_cast<float>(window_->window_width()) / static_cast<float>(std::max(window_->pixel_width(), 1));
    const float pw = static_cast<float>(window_->pixel_width()), ph = static_cast<float>(window_->pixel_height());
    p.painter.show_sprite_names = debug_->open() && debug_->sprite_names();
    if (world_) p.painter.draw(*world_, px);
    ads_->draw(pw, ph, px);
    if (world_) debug_->draw(*world_, *renderer_);

    ImGui::Render();
    glViewport(0, 0, window_->pixel_width(), window_->pixel_height());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // A requested capture is read after all drawing but before the swap, since the back buffer's
    // contents are undefined afterwards. The flag is cleared, so each request gives one picture.
    if (capture_) {
        captured_ = read_framebuffer(window_->pixel_width(), window_->pixel_height());
        capture_ = false;
    }
    window_->swap();

    debug_->collect_log();
    const auto now = std::chrono::steady_clock::now();
    // Measured from the end of one frame to the end of the next, so it includes the swap, any wait
    // in it, and whatever the caller does between frames.
    debug_->add_frame_time(std::chrono::duration<float, std::milli>(now - p.frame_start).count());
    p.frame_start = now;
    return true;
}

// --- synthetic events ---------------------------------------------------------------------

void Desktop::push_mouse_motion(Vector2 position) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_->sdl_window()));
    e.motion.x = static_cast<Sint32>(position.x);
    e.motion.y = static_cast<Sint32>(position.y);
    SDL_PushEvent(&e);
}

// Moves the pointer first, so whatever lies under it is known before the button changes. Takes the
// engine's numbering, the reverse of mouse_button_of; any number other than 1 or 2 becomes the
// left button.
void Desktop::push_mouse_button(Vector2 position, int button, bool down) {
    push_mouse_motion(position);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_->sdl_window()));
    e.button.button = button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(position.x);
    e.button.y = static_cast<Sint32>(position.y);
    SDL_PushEvent(&e);
}

// Goes through the same handling as a real key, so pushing F1 down toggles the debug view. A key
// that key_of cannot produce gets the unknown scancode, which maps back to None and is dropped.
void Desktop::push_key(KeyCode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_->sdl_window()));
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode_of(key);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
}

// Acts like the window's close button: the next run_frame picks it up while pumping events and
// returns false. The window id must be set, because pump_events skips window events that carry
// another id.
void Desktop::push_close() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window_->sdl_window()));
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

}  // namespace engine::desktop
