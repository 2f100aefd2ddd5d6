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

Application::Application(World& world, AppSettings settings) : world_(world), settings_(std::move(settings)) {}

Application::~Application() { reap_handlers(); }

void Application::quit() {
    log_info("application: quit requested");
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
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;  // no host
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::open_url(std::string_view url) {
    if (!is_web_url(url)) {
        log_error("application: refused to open \"{}\": only http and https pages are opened", url);
        return false;
    }
    if (settings_.headless) {
        log_info("application: open URL {} (headless: not opened)", url);
        return true;
    }
    // The handler gets the page as its one argument: no shell ever sees it.
    std::string program = settings_.url_handler;
    std::string page(url);
    char* argv[] = {program.data(), page.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_error("application: cannot open {}: {} did not start ({})", url, program, std::strerror(rc));
        return false;
    }
    handlers_.push_back(pid);
    log_info("application: opened {} with {}", url, program);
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
    world_.notify_app_pause(paused);
}

void Application::set_focused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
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
