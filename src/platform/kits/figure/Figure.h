// A figure asset: the skeleton of an articulated character and the primitives that dress it.
// Each bone has a name (the animator's clips pose bones by name), a parent bone, its joint
// position relative to the parent in metres (the figure's root bone relative to the character's
// own position, which stands at its feet), the parts drawn on it, and the body it falls with
// when the character becomes a ragdoll. The character faces +Z, +X is its right.
//
// A figure file (assets/figures/, named in the catalogue under "Figure"; see assets/README.md):
//   {"materials": [{"slot": "skin", "material": "HeroineSkin"}, ...],
//    "bones": [{"name": "Hips", "position": [0, 0.95, 0],
//               "parts": [{"mesh": "Box", "position": [0, 0.03, 0], "scale": [0.3, 0.16, 0.19],
//                          "material": "bottom"}],
//               "body": {"shape": "Box", "center": [0, 0.03, 0], "size": [0.3, 0.2, 0.2], "mass": 12}},
//              {"name": "Spine", "parent": "Hips", "position": [0, 0.1, 0],
//               "body": {"shape": "Capsule", ..., "swing": 20, "twistMin": -15, "twistMax": 15}}, ...]}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Reflect.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

/// One primitive drawn on a bone, placed in the bone's own space.
struct FigurePart {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale = Vector3::one();
    /// A material slot of the figure ("skin", "top", ...), or a material's own name.
    std::string material;

    static void reflect(RecordRegistry<FigurePart>& r);
};

enum class FigureShape { None, Box, Sphere, Capsule };

/// The bone's physics body as a ragdoll, and its joint with the parent bone's body.
struct FigureBody {
    FigureShape shape = FigureShape::None;
    Vector3 center;
    Vector3 size = Vector3::one();  // Box
    float radius = 0.1f;            // Sphere, Capsule
    float height = 0.3f;            // Capsule, ends included
    int32_t direction = 1;          // Capsule axis: 0 X, 1 Y, 2 Z
    float mass = 1.0f;
    /// Degrees the bone may swing away from its rest direction against the parent.
    float swing = 30.0f;
    /// Degrees it may twist about its own length.
    float twist = 20.0f;

    static void reflect(RecordRegistry<FigureBody>& r);
};

struct FigureBone {
    std::string name;
    /// Empty for the root bone.
    std::string parent;
    Vector3 position;
    std::vector<FigurePart> parts;
    FigureBody body;
    /// The parts scale with the head size rather than the girth.
    bool head = false;

    static void reflect(RecordRegistry<FigureBone>& r);
};

struct FigureMaterialSlot {
    std::string slot;
    std::string material;

    static void reflect(RecordRegistry<FigureMaterialSlot>& r);
};

class Figure : public Asset {
public:
    std::vector<FigureMaterialSlot> materials;
    /// Parents come before their children.
    std::vector<FigureBone> bones;

    const FigureBone* find_bone(std::string_view bone) const;

    static void reflect(RecordRegistry<Figure>& r);
};

}  // namespace engine
