// The revive offer on the game-over screen: shows the regain-health panel once a
// video is loaded and, when the video completes, has the level controller revive
// the heroine. Its operations are wired to buttons and ad callbacks in scene
// data; it neither requests nor shows an ad itself.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class LevelManager;

class RewardedVideoManager : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<LevelManager> LM;
    engine::Ref<engine::GameObject> RegainHealth;

    void on_start() override;

    void InitalizeVideo();
    void LoadVideo();
    void ShowVideo();
    void Fail();
    void Failtoshow();
    void onComplete();
    void onLoaded();
    void CloseRewardedVideoPanel();

    static void reflect(engine::Registry<RewardedVideoManager>& r);
};
