/*
 * Hangs the object it sits on from a named bone, once, when it is created. The search for the
 * figure starts at the object's parent, and the figure's built bones are then looked up by name.
 */
#include "platform/kits/figure/BoneSocket.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/figure/HumanoidFigure.h"

namespace engine {

void BoneSocket::on_create() {
    Transform* up = transform().parent();
    HumanoidFigure* figure = up ? up->game_object().get_in_parent<HumanoidFigure>() : nullptr;
    Transform* on = figure ? figure->bone(bone) : nullptr;
    if (!on) {
        log_error("object \"{}\", BoneSocket.bone: {}, so it stays where it is", name(),
                  figure ? "no bone \"" + bone + "\" in the figure" : std::string("no figure above it"));
        return;
    }
    transform().set_parent(on, false);
}

}  // namespace engine
