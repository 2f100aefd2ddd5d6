/*
 * Turns each reported footstep into a sound by choosing one surface and handing it the step. Steps
 * on terrain and on meshes both go through play(), which drops repeats of the same foot, picks a
 * surface and remembers it so that a change is logged once.
 */
#include "platform/kits/third_person/FootStepSurfacePlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

void FootStepSurfacePlayer::play(const FootStepObject& step) {
    if (step.sender && last_foot_ == step.sender) return;
    // Set before a surface is looked for, so a step that finds none still counts as this foot's
    // turn. A step without a sender gets past the check and clears the memory, so either foot may
    // sound next.
    last_foot_ = step.sender;
    StepSurface* surface = nullptr;
    // List order decides: with entries matching "Wood" and "WoodWet", a step on "WoodWet_01" takes
    // whichever comes first.
    for (const AssetRef<StepSurface>& custom : customSurfaces)
        if (custom && custom->matches(step.name)) {
            surface = custom.get();
            break;
        }
    if (!surface) surface = defaultSurface.get();
    if (!surface) return;
    if (surface != current_) {
        current_ = surface;
        log_info("footsteps: {} on {}", name(), surface->name);
    }
    surface->PlayRandomClip(step);
}

void FootStepSurfacePlayer::reflect(Registry<FootStepSurfacePlayer>& r) {
    r.field("defaultSurface", &FootStepSurfacePlayer::defaultSurface)
        .field("customSurfaces", &FootStepSurfacePlayer::customSurfaces)
        .op("StepOnTerrain", &FootStepSurfacePlayer::StepOnTerrain)
        .op("StepOnMesh", &FootStepSurfacePlayer::StepOnMesh);
}

}  // namespace engine
