/*
 * Simulates an ad SDK: public calls check and change state under one mutex, then post delayed
 * tasks to a single thread that settles loads and runs the handlers. Banners and rectangles go
 * through create and set_visible, full-screen ads through load, show and dismiss. All of these are
 * refused until the task posted by initialize() has set the initialized flag. Handlers are copied
 * under the mutex and called after it is released, so they may call back into the SDK.
 */
#include "platform/sdk/ads/AdMediation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <utility>

#include "platform/core/Log.h"
#include "platform/sdk/common/TaskThread.h"

namespace engine::sdk {

namespace {

using Clock = TaskThread::Clock;

// The stand-in has no dashboard to configure rewards in; every rewarded video pays this.
constexpr std::string_view reward_label = "reward";
constexpr int reward_amount = 1;

// Converts to the clock's own ticks, dropping any fraction of a tick; 0.5 becomes half a second.
Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

bool is_fullscreen(AdFormat f) {
    return f == AdFormat::interstitial || f == AdFormat::rewarded || f == AdFormat::app_open;
}

using UnitKey = std::pair<AdFormat, std::string>;

// The number is taken afresh at each creation. If a unit is created as 4 and again as 5 before the
// first load ends, the result carrying 4 no longer matches and is dropped.
struct BannerSlot {
    BannerView view;
    std::uint64_t load_number = 0;  // a re-creation makes older load results stale
};

// The state goes from empty to loading, then to ready on a fill or back to empty without one;
// showing a ready ad empties it again.
struct FullscreenSlot {
    enum class State { empty, loading, ready } state = State::empty;
};

// Both the reward and the seconds left are worked out from shown_at. The show number lets an
// auto-dismiss timer recognise its own ad.
struct Showing {
    FullscreenView view;
    Clock::time_point shown_at;
    std::uint64_t show_number = 0;
};

}  // namespace

struct AdMediation::Impl {
    explicit Impl(AdsSettings s) : settings(std::move(s)), random(settings.seed) {}

    // Reads only the constant settings and its arguments, so tasks can call it without the mutex.
    AdInfo info_for(AdFormat format, const std::string& unit) const {
        return {unit, std::string(ad_format_label(format)), settings.network_name, settings.revenue_per_impression};
    }
    // The draw lies in [0, 1), so a rate of 1 fills every load and a rate of 0 none. It advances
    // the shared generator, so the caller must hold the mutex.
    bool draw_fill() { return std::uniform_real_distribution<double>(0, 1)(random) < settings.fill_rate; }
    bool ready_to_serve(std::string_view doing, AdFormat format, const std::string& unit) const;

    // Reports: the handler is read when the report runs, so one registered late still hears it.
    void report_impression(AdFormat format, const std::string& unit);
    void create(AdFormat format, const std::string& unit, AdPosition position);
    void set_visible(AdFormat format, const std::string& unit, bool visible);
    bool is_ready(AdFormat format, const std::string& unit) const;
    void load(AdFormat format, const std::string& unit);
    void show(AdFormat format, const std::string& unit);
    void dismiss(std::uint64_t only_show);  // 0: whatever is showing

    const AdsSettings settings;

    // Guards the mutable state below. It is not recursive: code that holds it must not call a
    // method that locks it, and may post tasks only because they run later on the other thread.
    mutable std::mutex mutex;
    std::mt19937 random;
    bool consent = false;
    std::string key;
    std::vector<std::string> test_devices;
    bool initialize_called = false;
    bool initialized = false;
    InitializedHandler on_initialized;
    // Indexed by the numeric value of AdFormat, banner 0 to app_open 4; another format would need
    // a larger array here and in on_hidden.
    std::array<AdHandler, 5> on_revenue_paid;
    std::array<AdHandler, 5> on_hidden;
    RewardHandler on_reward;
    // Keyed by format and unit together, so one id used for a banner and for a rectangle gives two
    // separate entries.
    std::map<UnitKey, BannerSlot> banners;
    std::map<UnitKey, FullscreenSlot> fullscreen_slots;
    // One place for all full-screen formats, which is why a rewarded video on screen also blocks
    // an interstitial.
    std::optional<Showing> showing;
    // Shared by banner loads and full-screen shows. It starts at 1 because dismiss takes 0 to mean
    // any ad.
    std::uint64_t next_number = 1;

    TaskThread thread;  // last member: stopped first, before anything a task touches goes
};

// Caller holds `mutex`.
bool AdMediation::Impl::ready_to_serve(std::string_view doing, AdFormat format, const std::string& unit) const {
    // Tests the finished report, not the call to initialize(): a load made during the start-up
    // delay is dropped, not queued for later.
    if (initialized) return true;
    log_warning("ads: {} {} \"{}\" before the SDK reported itself initialised; ignored", doing, ad_format_label(format),
                unit);
    return false;
}

// Called with the mutex held, so the handler cannot run here; the posted task takes the lock
// itself once the caller has let go.
void AdMediation::Impl::report_impression(AdFormat format, const std::string& unit) {
    thread.post([this, format, unit] {
        AdHandler handler;
        {
            std::lock_guard lock(mutex);
            handler = on_revenue_paid[std::size_t(format)];
        }
        if (handler) handler(unit, info_for(format, unit));
    });
}

void AdMediation::Impl::create(AdFormat format, const std::string& unit, AdPosition position) {
    std::lock_guard lock(mutex);
    if (!ready_to_serve("creating", format, unit)) return;
    BannerSlot& slot = banners[{format, unit}];
    // Starting over clears the visible flag and the extra parameters, so a banner that was showing
    // must be shown again after a re-creation.
    slot.view = BannerView{format, unit, position, false, false, {}};
    slot.load_number = next_number++;
    // Drawn now and not in the task, so the draws follow the order of the calls and a seed gives
    // the same fills whatever the timing.
    bool filled = draw_fill();
    thread.post(
        [this, format, unit, number = slot.load_number, filled] {
            std::lock_guard lock(mutex);
            auto it = banners.find({format, unit});
            // Without this check, the result of an earlier creation could mark the new banner as
            // loaded too soon.
            if (it == banners.end() || it->second.load_number != number) return;
            if (!filled) {
                log_info("ads: no fill for {} \"{}\"", ad_format_label(format), unit);
                // The banner stays unloaded, even if shown, until it is created again.
                return;
            }
            it->second.view.loaded = true;
            // Covers a banner shown before its ad arrived; set_visible covers one shown
            // afterwards. Between them the first display is reported once.
            if (it->second.view.visible) report_impression(format, unit);
        },
        seconds(settings.load_latency_seconds));
}

void AdMediation::Impl::set_visible(AdFormat format, const std::string& unit, bool visible) {
    std::lock_guard lock(mutex);
    if (!ready_to_serve(visible ? "showing" : "hiding", format, unit)) return;
    auto it = banners.find({format, unit});
    if (it == banners.end()) {
        log_warning("ads: {} \"{}\" was never created; create it before showing or hiding it", ad_format_label(format),
                    unit);
        return;
    }
    BannerView& view = it->second.view;
    // Must run before the flag changes, as it looks for the step from hidden to visible. Showing
    // twice in a row reports one impression; show, hide, show reports two once the ad is loaded.
    if (visible && !view.visible && view.loaded) report_impression(format, unit);
    view.visible = visible;
}

bool AdMediation::Impl::is_ready(AdFormat format, const std::string& unit) const {
    std::lock_guard lock(mutex);
    auto it = fullscreen_slots.find({format, unit});
    return it != fullscreen_slots.end() && it->second.state == FullscreenSlot::State::ready;
}

void AdMediation::Impl::load(AdFormat format, const std::string& unit) {
    std::lock_guard lock(mutex);
    if (!ready_to_serve("loading", format, unit)) return;
    FullscreenSlot& slot = fullscreen_slots[{format, unit}];
    // At most one load per unit is in flight, so the result needs no load number to be matched to
    // its request.
    if (slot.state != FullscreenSlot::State::empty) return;
    slot.state = FullscreenSlot::State::loading;
    bool filled = draw_fill();
    thread.post(
        [this, format, unit, filled] {
            std::lock_guard lock(mutex);
            FullscreenSlot& s = fullscreen_slots[{format, unit}];
            // A failed fill returns to empty, which lets the caller load again.
            s.state = filled ? FullscreenSlot::State::ready : FullscreenSlot::State::empty;
            if (!filled) log_info("ads: no fill for {} \"{}\"", ad_format_label(format), unit);
        },
        seconds(settings.load_latency_seconds));
}

void AdMediation::Impl::show(AdFormat format, const std::string& unit) {
    std::lock_guard lock(mutex);
    if (!ready_to_serve("showing", format, unit)) return;
    auto it = fullscreen_slots.find({format, unit});
    if (it == fullscreen_slots.end() || it->second.state != FullscreenSlot::State::ready) {
        log_info("ads: {} \"{}\" is not ready; load it first", ad_format_label(format), unit);
        return;
    }
    // Checked before the slot is emptied, so an ad refused because another is up stays ready for a
    // later show.
    if (showing) {
        log_info("ads: {} \"{}\" not shown: {} \"{}\" is still on screen", ad_format_label(format), unit,
                 ad_format_label(showing->view.format), showing->view.ad_unit);
        return;
    }
    it->second.state = FullscreenSlot::State::empty;
    // Only a rewarded video has a countdown; for other formats the view keeps 0.
    double length = format == AdFormat::rewarded ? settings.rewarded_video_seconds : 0;
    showing = Showing{{format, unit, length}, Clock::now(), next_number++};
    report_impression(format, unit);
    if (settings.auto_dismiss_seconds > 0) {
        // The timer carries this show's number. If show 7 is closed by hand and show 8 opens, the
        // timer of 7 finds 8 on screen and leaves it alone.
        thread.post([this, number = showing->show_number] { dismiss(number); }, seconds(settings.auto_dismiss_seconds));
    }
}

void AdMediation::Impl::dismiss(std::uint64_t only_show) {
    std::lock_guard lock(mutex);
    if (!showing || (only_show != 0 && showing->show_number != only_show)) return;
    // Copied before the reset, because the reward test and the posted reports still need the ad's
    // details.
    const Showing closed = *showing;
    showing.reset();
    // With the default 5 seconds, a video closed after 4.9 earns nothing and one closed after 5
    // earns the reward. The time is measured here, so a delay before the report runs cannot turn a
    // short view into a full one.
    const bool rewarded = closed.view.format == AdFormat::rewarded &&
                          Clock::now() - closed.shown_at >= seconds(settings.rewarded_video_seconds);
    // One task for both reports, so the reward always comes before the hidden report.
    thread.post([this, closed, rewarded] {
        const AdFormat format = closed.view.format;
        const std::string& unit = closed.view.ad_unit;
        RewardHandler reward_handler;
        AdHandler hidden_handler;
        {
            std::lock_guard lock(mutex);
            reward_handler = on_reward;
            hidden_handler = on_hidden[std::size_t(format)];
        }
        const AdInfo info = info_for(format, unit);
        if (rewarded && reward_handler) reward_handler(unit, Reward{std::string(reward_label), reward_amount}, info);
        if (hidden_handler) hidden_handler(unit, info);
    });
}

// ---- public face -------------------------------------------------------------------

AdMediation::AdMediation(AdsSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

// Defaulted here, where Impl is a complete type, as unique_ptr needs to delete it.
AdMediation::~AdMediation() = default;

void AdMediation::set_has_user_consent(bool consent) {
    std::lock_guard lock(impl_->mutex);
    impl_->consent = consent;
}

bool AdMediation::has_user_consent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->consent;
}

void AdMediation::set_sdk_key(std::string key) {
    std::lock_guard lock(impl_->mutex);
    impl_->key = std::move(key);
}

std::string AdMediation::sdk_key() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->key;
}

void AdMediation::set_test_device_advertising_ids(std::vector<std::string> ids) {
    std::lock_guard lock(impl_->mutex);
    impl_->test_devices = std::move(ids);
}

std::vector<std::string> AdMediation::test_device_advertising_ids() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->test_devices;
}

// The report reads the handler when it runs and runs once, so a handler set after that is never
// called.
void AdMediation::set_initialized_handler(InitializedHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->on_initialized = std::move(handler);
}

void AdMediation::initialize() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->initialize_called) return;
    impl_->initialize_called = true;
    Impl* impl = impl_.get();
    impl->thread.post(
        [impl] {
            InitializedHandler handler;
            {
                std::lock_guard lock(impl->mutex);
                // Set before the handler is called, so the handler can create and load ads
                // straight away.
                impl->initialized = true;
                handler = impl->on_initialized;
            }
            if (handler) handler();
        },
        seconds(impl->settings.initialize_delay_seconds));
}

bool AdMediation::is_initialized() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->initialized;
}

void AdMediation::create_banner(const std::string& ad_unit, AdPosition position) {
    impl_->create(AdFormat::banner, ad_unit, position);
}

void AdMediation::set_banner_extra_parameter(const std::string& ad_unit, const std::string& key,
                                             const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->ready_to_serve("setting an extra parameter of", AdFormat::banner, ad_unit)) return;
    auto it = impl_->banners.find({AdFormat::banner, ad_unit});
    if (it == impl_->banners.end()) {
        log_warning("ads: BANNER \"{}\" was never created; create it before setting \"{}\"", ad_unit, key);
        return;
    }
    // Overwrites an earlier value for the same key and lasts until the banner is created again.
    it->second.view.extra_parameters[key] = value;
}

void AdMediation::show_banner(const std::string& ad_unit) { impl_->set_visible(AdFormat::banner, ad_unit, true); }
void AdMediation::hide_banner(const std::string& ad_unit) { impl_->set_visible(AdFormat::banner, ad_unit, false); }

void AdMediation::create_mrec(const std::string& ad_unit, AdPosition position) {
    impl_->create(AdFormat::mrec, ad_unit, position);
}

void AdMediation::show_mrec(const std::string& ad_unit) { impl_->set_visible(AdFormat::mrec, ad_unit, true); }
void AdMediation::hide_mrec(const std::string& ad_unit) { impl_->set_visible(AdFormat::mrec, ad_unit, false); }

bool AdMediation::is_interstitial_ready(const std::string& u) const {
    return impl_->is_ready(AdFormat::interstitial, u);
}
void AdMediation::load_interstitial(const std::string& u) { impl_->load(AdFormat::interstitial, u); }
void AdMediation::show_interstitial(const std::string& u) { impl_->show(AdFormat::interstitial, u); }
bool AdMediation::is_rewarded_ad_ready(const std::string& u) const { return impl_->is_ready(AdFormat::rewarded, u); }
void AdMediation::load_rewarded_ad(const std::string& u) { impl_->load(AdFormat::rewarded, u); }
void AdMediation::show_rewarded_ad(const std::string& u) { impl_->show(AdFormat::rewarded, u); }
bool AdMediation::is_app_open_ad_ready(const std::string& u) const { return impl_->is_ready(AdFormat::app_open, u); }
void AdMediation::load_app_open_ad(const std::string& u) { impl_->load(AdFormat::app_open, u); }
void AdMediation::show_app_open_ad(const std::string& u) { impl_->show(AdFormat::app_open, u); }

void AdMediation::set_revenue_paid_handler(AdFormat format, AdHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->on_revenue_paid[std::size_t(format)] = std::move(handler);
}

void AdMediation::set_hidden_handler(AdFormat format, AdHandler handler) {
    // Banners and rectangles are turned away because only dismiss reads these handlers, and it
    // handles full-screen ads alone.
    if (!is_fullscreen(format)) {
        log_warning("ads: {} ads are never hidden by the SDK; no hidden handler is kept for them",
                    ad_format_label(format));
        return;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->on_hidden[std::size_t(format)] = std::move(handler);
}

void AdMediation::set_reward_received_handler(RewardHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->on_reward = std::move(handler);
}

// Returns copies taken under the mutex, so the caller can keep the result while tasks go on
// changing the real state. Banners come in the map's order, by format and then unit.
AdScreen AdMediation::screen() const {
    std::lock_guard lock(impl_->mutex);
    AdScreen out;
    for (const auto& [key, slot] : impl_->banners) out.banners.push_back(slot.view);
    if (impl_->showing) {
        FullscreenView view = impl_->showing->view;
        if (view.format == AdFormat::rewarded) {
            double played = std::chrono::duration<double>(Clock::now() - impl_->showing->shown_at).count();
            // Two seconds into a 5-second video this gives 3; past the end it stays at 0 while the
            // ad waits to be dismissed.
            view.seconds_left = std::max(0.0, impl_->settings.rewarded_video_seconds - played);
        }
        out.fullscreen = view;
    }
    return out;
}

void AdMediation::dismiss_fullscreen() { impl_->dismiss(0); }

// Waits without holding the mutex, which the pending tasks need in order to finish.
void AdMediation::wait_idle() { impl_->thread.wait_idle(); }

}  // namespace engine::sdk
