// The consent screen. In the first scene of the build it asks the player once, on the
// first run, to answer the terms and consent panel; the answer is stored, the ads manager
// is started with it, and a loading bar runs for 13 s before an app-open ad and, 3 s
// later, the next scene of the build. On a later run the stored answer starts the ads
// manager and the loading bar at once. In any later scene the same component only shows
// its privacy button (and stores a new answer if the panel is opened there).
#pragma once

#include "gamestate/PlayerPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class UserConsentManager : public engine::Behaviour {
public:
    static constexpr float LoadingSeconds = 13.0f;
    static constexpr float AfterAppOpenSeconds = 3.0f;

    // Scene data.
    engine::Ref<engine::GameObject> TermsPanel;
    engine::Ref<engine::GameObject> loading_Bar;
    engine::Ref<engine::GameObject> PrivacyButton;
    engine::Ref<engine::GameObject> Background;
    /// The player's answer as last read or given.
    bool userConsent = false;

    void on_create() override;
    void on_start() override;

    void OnClickYes();
    void OnClickNo();

    static void reflect(engine::Registry<UserConsentManager>& r);

private:
    void Answer(bool yes);
    void StartLoading();
    engine::Routine Loading();
    int ActiveSceneIndex() const;

    PlayerPrefs prefs_;
    bool loading_started_ = false;
};
