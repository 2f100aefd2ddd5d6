// Footsteps that sound like the ground: a volume on each foot reports what it touched, and the
// kit's surface player on the character picks the surface whose names occur in the name of the
// material (or texture) stepped on, or its default surface, and lets it play.
//
// The surfaces are game data (clips, shuffles, step marks), which the kit cannot name, so the
// game's surface asset derives from StepSurface. The foot volumes are trigger spheres named
// "LeftFootVolume" and "RightFootVolume" on the figure's "LeftFoot" and "RightFoot" bones (the
// figure places them, see HumanoidFigure); the game's foot component on each volume calls the
// player's StepOnMesh / StepOnTerrain with a FootStepObject.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace engine {

/// One step: the name of the texture or material stepped on (empty for terrain) and the foot.
struct FootStepObject {
    std::string name;
    Ref<Transform> sender;

    FootStepObject() = default;
    FootStepObject(std::string name, Ref<Transform> sender) : name(std::move(name)), sender(sender) {}

    static void reflect(RecordRegistry<FootStepObject>& r) {
        r.field("name", &FootStepObject::name).field("sender", &FootStepObject::sender);
    }
};

/// A kind of ground as the kit's surface player sees it.
class StepSurface : public Asset {
public:
    /// Names that select this surface: a step selects it when one of them occurs inside the
    /// name of what was stepped on.
    std::vector<std::string> TextureOrMaterialNames;

    virtual void PlayRandomClip(const FootStepObject& footStepObject) = 0;

    /// Whether an entry of TextureOrMaterialNames occurs in `name`.
    bool matches(const std::string& name) const;
};

}  // namespace engine
