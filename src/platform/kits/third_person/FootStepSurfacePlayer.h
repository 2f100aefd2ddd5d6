// The kit's surface player, on a character whose feet carry foot volumes (FootSteps.h). Each
// reported step plays the first custom surface with a name that occurs in the step's name, or
// the default surface; a second step of the same foot in a row is ignored (a foot that stays
// on the ground reports again). A change of the surface walked on is written to the log as
// "footsteps: <character> on <surface>".
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/kits/third_person/FootSteps.h"

namespace engine {

class FootStepSurfacePlayer : public Behaviour {
public:
    AssetRef<StepSurface> defaultSurface;
    std::vector<AssetRef<StepSurface>> customSurfaces;

    /// A step on terrain (the name is the terrain texture's, empty when it has none).
    void StepOnTerrain(const FootStepObject& footStepObject) { play(footStepObject); }
    /// A step on a mesh (the name is its material's or texture's).
    void StepOnMesh(const FootStepObject& footStepObject) { play(footStepObject); }
    /// The surface the last played step chose (null before the first).
    const StepSurface* current_surface() const { return current_; }

    static void reflect(Registry<FootStepSurfacePlayer>& r);

private:
    void play(const FootStepObject& step);

    Ref<Transform> last_foot_;
    const StepSurface* current_ = nullptr;
};

}  // namespace engine
