// The application as the game sees it: quitting, opening a web page, the pause and
// focus reports of the platform, and the user's data folder. One per world; components
// reach it with engine::application(world()) and skip the step when it is absent.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/System.h"

namespace engine {

class World;

struct AppSettings {
    /// Headless runs only log the pages they would open.
    bool headless = true;
    /// --data-dir; empty for the XDG place.
    std::string data_dir;
    /// The program that opens a page with the desktop's handler (found on PATH).
    std::string url_handler = "xdg-open";
};

/// What the platform tells a run from outside the game, for a listener (a recording).
enum class AppEvent { pause, resume, lose_focus, gain_focus, quit };

class Application : public System {
public:
    Application(World& world, AppSettings settings);
    ~Application() override;

    bool headless() const { return settings_.headless; }

    /// Asks the runner to end after this frame; the store saves on the way out.
    void quit();

    /// Opens an http or https page with the desktop's handler; anything else is refused
    /// with a log line. The page is handed over as one argument, never through a shell.
    /// Headless, the page is only logged. True when the page was handed over (or logged).
    /// Log lines show at most the first 200 characters of the page.
    bool open_url(std::string_view url);

    /// The platform paused or resumed the game (a phone call, the home button): behaviours
    /// get on_app_pause, and the store commits when pausing. Repeats of the same state are dropped.
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    /// The game window gained or lost the focus: behaviours get on_app_focus.
    void set_focused(bool focused);
    bool focused() const { return focused_; }

    /// Hears every quit request and change of pause or focus as it is made; empty removes it.
    void set_listener(std::function<void(AppEvent)> listener) { listener_ = std::move(listener); }

    /// The user's data folder, made (0700) on first use; empty (with one log line) when it cannot be made.
    const std::filesystem::path& data_dir();

    void end_frame(World&) override;

private:
    void reap_handlers();

    World& world_;
    AppSettings settings_;
    bool paused_ = false;
    bool focused_ = true;
    std::filesystem::path data_dir_;
    bool data_dir_ready_ = false;
    bool data_dir_failed_ = false;
    std::vector<pid_t> handlers_;  // URL handlers not yet reaped
    std::function<void(AppEvent)> listener_;
};

/// The world's application, or nullptr.
Application* application(World& world);

/// An http:// or https:// URL with a host (a port, when given, is digits) and no spaces or
/// control characters.
bool is_web_url(std::string_view url);

}  // namespace engine
