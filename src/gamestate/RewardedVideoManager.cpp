/*
 * Shows and hides the revive offer's panel as video events arrive, and passes a completed video on
 * to the level controller. The panel starts hidden, onLoaded reveals it and
 * CloseRewardedVideoPanel hides it again. The load, show and failure operations only write to the
 * log, so neither failure changes the panel or the heroine.
 */
#include "gamestate/RewardedVideoManager.h"

#include "gamestate/LevelManager.h"
#include "platform/core/Log.h"

// Scene data binds to these strings, so an operation's registered name, "InitalizeVideo" included,
// has to keep its spelling unless the scenes change with it.
void RewardedVideoManager::reflect(engine::Registry<RewardedVideoManager>& r) {
    r.field("LM", &RewardedVideoManager::LM)
        .field("RegainHealth", &RewardedVideoManager::RegainHealth)
        .op("InitalizeVideo", &RewardedVideoManager::InitalizeVideo)
        .op("LoadVideo", &RewardedVideoManager::LoadVideo)
        .op("ShowVideo", &RewardedVideoManager::ShowVideo)
        .op("Fail", &RewardedVideoManager::Fail)
        .op("Failtoshow", &RewardedVideoManager::Failtoshow)
        .op("onComplete", &RewardedVideoManager::onComplete)
        .op("onLoaded", &RewardedVideoManager::onLoaded)
        .op("CloseRewardedVideoPanel", &RewardedVideoManager::CloseRewardedVideoPanel);
}

void RewardedVideoManager::on_start() {
    engine::log_info("REWARDED Rewarded video test start called");
    if (RegainHealth) RegainHealth->set_active(false);
    LoadVideo();
}

void RewardedVideoManager::InitalizeVideo() {}

void RewardedVideoManager::LoadVideo() { engine::log_info("REWARDED Load Rewarded video called"); }

void RewardedVideoManager::ShowVideo() { engine::log_info("REWARDED Show Video called"); }

void RewardedVideoManager::Fail() { engine::log_info("REWARDED***** REWARDED FAIL*********"); }

void RewardedVideoManager::Failtoshow() { engine::log_info("REWARDED***** REWARDED FAIL TO SHOW *********"); }

// The revive depends on this call alone; no state from loading or showing is consulted, and the
// panel isn't hidden here.
void RewardedVideoManager::onComplete() {
    engine::log_info("REWARDED***** REWARDED COMPLETE*********");
    if (LM) LM->bringOutOfDeath();
}

void RewardedVideoManager::onLoaded() {
    engine::log_info("Rewarded video loaded");
    if (RegainHealth) RegainHealth->set_active(true);
}

void RewardedVideoManager::CloseRewardedVideoPanel() {
    if (RegainHealth) RegainHealth->set_active(false);
}
