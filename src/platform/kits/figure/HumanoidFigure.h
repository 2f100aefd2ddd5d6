// An articulated character built from a figure asset (Figure.h): when created it makes one
// child object per bone, named as the bone ("Hips", "Spine", "LeftUpperArm", ...), in the
// figure's hierarchy, and under each bone one object per part with a primitive MeshRenderer.
// The animator on the character (or a parent) finds the bones by name and poses them; the
// kit's ragdoll gives them bodies.
//
// Every humanoid of the game uses it with its own looks: `materials` puts a material in a slot
// of the figure (skin, top, bottom, shoes, hair, ...), and small proportion changes scale the
// whole skeleton (`height`), the shoulders (`shoulderWidth`), the thickness of the limbs and
// torso (`girth`) and the head (`headSize`). `attachments` place prefabs on bones (the foot
// volumes on the feet, a weapon handler on the hand), named as asked.
//
// The bones of a standard humanoid: Hips, Spine, Chest, Neck, Head, LeftUpperArm, LeftLowerArm,
// LeftHand, RightUpperArm, RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, LeftFoot,
// RightUpperLeg, RightLowerLeg, RightFoot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/kits/figure/Figure.h"
#include "platform/render/Material.h"

namespace engine {

class Transform;

struct FigureMaterial {
    std::string slot;
    AssetRef<Material> material;

    static void reflect(RecordRegistry<FigureMaterial>& r);
};

struct FigureAttachment {
    std::string bone;
    AssetRef<Prefab> prefab;
    /// The placed object's name (the prefab root's when empty).
    std::string name;

    static void reflect(RecordRegistry<FigureAttachment>& r);
};

class HumanoidFigure : public Component {
public:
    AssetRef<Figure> figure;
    float height = 1.0f;
    float shoulderWidth = 1.0f;
    float girth = 1.0f;
    float headSize = 1.0f;
    std::vector<FigureMaterial> materials;
    std::vector<FigureAttachment> attachments;

    /// A built bone by name (null when the figure has none of that name, or is not built).
    Transform* bone(std::string_view name) const;
    /// The figure's data of a bone, or null.
    const FigureBone* bone_data(std::string_view name) const;
    /// Whether the bones have been built.
    bool built() const { return !bones_.empty(); }
    /// The factor a bone's lengths (joint offsets, bodies) were built with.
    float length_scale() const { return height; }
    /// The factor across the body (girth) a bone's parts and bodies were built with.
    float width_scale(std::string_view bone) const;
    /// Puts every bone back in the pose it was built in (after a ragdoll left them anywhere).
    void reset_pose();

    void on_create() override;

    static void reflect(Registry<HumanoidFigure>& r);

private:
    void build();
    AssetRef<Material> material_for(const std::string& slot) const;

    struct BuiltBone {
        std::string name;
        Ref<Transform> transform;
        Vector3 local_position;
    };
    std::vector<BuiltBone> bones_;
};

}  // namespace engine
