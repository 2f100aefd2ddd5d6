#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/app/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

extern char** environ;

namespace engine {
namespace {
// Long enough for any page a person would read, short enough to keep a log line a line.
constexpr size_t max_url_in_log = 200;
}  // namespace

Application::Application(World& world, AppSettings settings) : world_(world), settings_(std::move(settings)) {}

Application::~Application() { reap_handlers(); }

void Application::quit() {
    log_info("application: quit requested");
    if (listener_) listener_(AppEvent::quit);
    world_.request_quit();
}

bool is_web_url(std::string_view url) {
    auto starts_with_nocase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t rest = 0;
    if (starts_with_nocase("https://")) {
        rest = 8;
    } else if (starts_with_nocase("http://")) {
        rest = 7;
    } else {
        return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    // The authority runs to the first '/', '?' or '#': [user@]host[:port], where the host may be
    // an IPv6 address in brackets. A page needs a host; the port, when given, is digits.
    std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    size_t host_end = authority.starts_with('[') ? authority.find(']') : authority.find(':');
    if (host_end == std::string_view::npos)
        host_end = authority.size();
    else if (authority[host_end] == ']')
        ++host_end;
    if (host_end == 0 || authority.substr(0, host_end) == "[]") return false;
    std::string_view port = authority.substr(host_end);
    if (!port.empty() && port[0] != ':') return false;  // text after an IPv6 host that is no port
    for (char c : port.substr(port.empty() ? 0 : 1))
        if (c < '0' || c > '9') return false;
    return true;
}

bool Application::open_url(std::string_view url) {
    // The page comes from scene data or a link file: in log lines it is cut to a readable length.
    const std::string shown = clip_for_message(url, max_url_in_log);
    if (!is_web_url(url)) {
        log_error("application: refused to open \"{}\": only http and https pages are opened", shown);
        return false;
    }
    if (settings_.headless) {
        log_info("application: open URL {} (headless: not opened)", shown);
        return true;
    }
    // The handler gets the page as its one argument: no shell ever sees it.
    std::string program = settings_.url_handler;
    std::string page(url);
    char* argv[] = {program.data(), page.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_error("application: cannot open {}: {} did not start ({})", shown, program, std::strerror(rc));
        return false;
    }
    handlers_.push_back(pid);
    log_info("application: opened {} with {}", shown, program);
    return true;
}

void Application::reap_handlers() {
    // The handler hands the page to the browser and ends; collect it so no zombie stays behind.
    std::erase_if(handlers_, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void Application::end_frame(World&) {
    if (!handlers_.empty()) reap_handlers();
}

void Application::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (listener_) listener_(paused ? AppEvent::pause : AppEvent::resume);
    world_.notify_app_pause(paused);
}

void Application::set_focused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (listener_) listener_(focused ? AppEvent::gain_focus : AppEvent::lose_focus);
    world_.notify_app_focus(focused);
}

const std::filesystem::path& Application::data_dir() {
    if (data_dir_ready_ || data_dir_failed_) return data_dir_;
    std::filesystem::path dir = data_folder_path(settings_.data_dir);
    std::string error;
    if (!make_private_folder(dir, error)) {
        log_error("application: {}; nothing will be saved", error);
        data_dir_failed_ = true;
        return data_dir_;  // stays empty
    }
    data_dir_ = std::move(dir);
    data_dir_ready_ = true;
    return data_dir_;
}

Application* application(World& world) { return world.system<Application>(); }

}  // namespace engine
