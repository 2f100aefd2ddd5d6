/*
 * On start the component takes one of three paths: outside scene 0 it only swaps its background
 * for the privacy button, a stored answer goes straight to the ads manager and the loading
 * routine, and a first run leaves the panel up until a click. Both clicks meet in Answer, which
 * stores and applies the choice and, in scene 0 alone, goes on to load. The routine then runs on
 * its own to the scene change.
 */
#include "frontend/UserConsentManager.h"

#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "services/AdsManagerWrapper.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->set_active(active);
}

void LogAnswer(bool consent) { engine::log_info("userConsent {}", consent ? "True" : "False"); }

}  // namespace

void UserConsentManager::reflect(engine::Registry<UserConsentManager>& r) {
    r.field("TermsPanel", &UserConsentManager::TermsPanel)
        .field("loading_Bar", &UserConsentManager::loading_Bar)
        .field("PrivacyButton", &UserConsentManager::PrivacyButton)
        .field("Background", &UserConsentManager::Background)
        .field("userConsent", &UserConsentManager::userConsent)
        .op("OnClickYes", &UserConsentManager::OnClickYes)
        .op("OnClickNo", &UserConsentManager::OnClickNo);
}

void UserConsentManager::on_create() { prefs_ = PlayerPrefs(world(), "UserConsentManager"); }

void UserConsentManager::on_start() {
    if (ActiveSceneIndex() != 0) {
        SetActive(Background, false);
        SetActive(PrivacyButton, true);
        return;
    }
    // TermsShown is kept apart from the answer itself, so a stored No (userConsent 0) still counts
    // as answered and the panel is not shown again.
    if (prefs_.GetInt(StoredKeys::TermsShown) != 0) {
        userConsent = prefs_.GetInt(StoredKeys::userConsent) != 0;
        LogAnswer(userConsent);
        if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->initialize(userConsent);
        StartLoading();
        return;
    }
    // First run: nothing moves on until the player has answered.
    SetActive(TermsPanel, true);
    SetActive(loading_Bar, false);
    engine::log_info("consent: the terms panel waits for the player's answer");
}

void UserConsentManager::OnClickYes() { Answer(true); }
void UserConsentManager::OnClickNo() { Answer(false); }

void UserConsentManager::Answer(bool yes) {
    prefs_.SetInt(StoredKeys::userConsent, yes ? 1 : 0);
    prefs_.SetInt(StoredKeys::TermsShown, 1);
    userConsent = yes;
    LogAnswer(userConsent);
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->initialize(yes);
    SetActive(TermsPanel, false);
    // Elsewhere the answer is only stored and the ad SDK started again; no scene is loaded.
    if (ActiveSceneIndex() == 0) StartLoading();
}

void UserConsentManager::StartLoading() {
    // Once per visit of the first scene, however often the panel is answered.
    if (loading_started_) return;
    loading_started_ = true;
    start_routine("Loading", Loading());
}

engine::Routine UserConsentManager::Loading() {
    SetActive(loading_Bar, true);
    co_await engine::wait_seconds(LoadingSeconds);
    // The ads manager shows it only once its SDK is initialised and the ad is loaded.
    if (AdsManagerWrapper::Instance) AdsManagerWrapper::Instance->ShowAppOpen();
    // This wait runs whether or not an ad came up, so the scene change never depends on the ads
    // manager.
    co_await engine::wait_seconds(AfterAppOpenSeconds);
    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        engine::log_warning("object \"{}\", UserConsentManager: no scene manager, so the next scene is not loaded",
                            name());
        co_return;
    }
    // The next scene is taken by build position: from index 0 this loads index 1.
    scenes->load_scene(ActiveSceneIndex() + 1);
}

int UserConsentManager::ActiveSceneIndex() const { return world().scene_build_index(); }
