// What the level-scripting tests add to the level controller's rig: the screen fade on its image.
#pragma once

#include "gamestate/LevelFlowWorld.h"
#include "gamestate/ScreenFadeScript.h"
#include "platform/core/World.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

namespace levels_test {

/// The screen fade of the gameplay scene, transparent.
inline ScreenFadeScript& fade(levelflow_test::LevelFlowWorld& w) {
    engine::GameObject& o = w.world().create_object("ScreenFade");
    auto& image = o.add<engine::Image>();
    image.color = engine::Color{0, 0, 0, 0};
    auto& script = o.add<ScreenFadeScript>();
    script.img = &image;
    return script;
}

}  // namespace levels_test
