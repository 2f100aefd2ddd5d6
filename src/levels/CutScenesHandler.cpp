/*
 * Steps through a list of child objects, one visible at a time. on_start gathers the list,
 * nextCutScene only raises a flag, and on_update takes that flag and swaps the active object. That
 * is why several requests within one frame advance a single shot.
 */
#include "levels/CutScenesHandler.h"

#include "levels/SceneRefs.h"
#include "platform/core/Log.h"

void CutScenesHandler::on_start() {
    childScenes.clear();
    count = 0;
    // Without a parent `count` stays 0, so the limit test in on_update drops each request and the
    // empty list is never indexed.
    if (Scene1Parent.empty() || !Scene1Parent[0]) {
        levels::log_missing(*this, "Scene1Parent[0]");
        return;
    }
    engine::Transform& parent = Scene1Parent[0]->transform();
    count = parent.child_count();
    childScenes.reserve(count);
    for (int i = 0; i < count; ++i) childScenes.emplace_back(parent.child(i)->game_object());
}

void CutScenesHandler::on_update() {
    if (!nextScene) return;
    // Cleared before the limit test, so a request at the last shot is dropped instead of staying
    // pending. With 3 shots, index 2 gives 2 + 1 >= 3.
    nextScene = false;
    if (index + 1 >= count) return;
    index += 1;
    levels::set_active(childScenes[index], true);
    levels::set_active(childScenes[index - 1], false);
    if (childScenes[index]) engine::log_info("Cut-scene shot {}: {}", index, childScenes[index]->name());
}

void CutScenesHandler::nextCutScene() {
    engine::log_info("in func");
    nextScene = true;
}

void CutScenesHandler::reflect(engine::Registry<CutScenesHandler>& r) {
    r.field("Scene1Parent", &CutScenesHandler::Scene1Parent)
        .field("childScenes", &CutScenesHandler::childScenes)
        .field("nextScene", &CutScenesHandler::nextScene)
        .field("index", &CutScenesHandler::index)
        .field("count", &CutScenesHandler::count)
        .op("nextCutScene", &CutScenesHandler::nextCutScene);
}
