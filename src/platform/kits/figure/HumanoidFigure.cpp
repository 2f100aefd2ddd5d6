/*
 * Turns a figure asset into a hierarchy of objects under the character. On creation it walks the
 * bones in order, making one object for each and hanging its scaled, coloured parts below it, then
 * places the attachments. The list of built bones is the shared state: build looks up parents in
 * it, outside callers find bones through it, and reset_pose restores positions from it.
 */
#include "platform/kits/figure/HumanoidFigure.h"

#include <cmath>

#include "platform/core/AssetCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void FigureMaterial::reflect(RecordRegistry<FigureMaterial>& r) {
    r.field("slot", &FigureMaterial::slot).field("material", &FigureMaterial::material);
}

void FigureAttachment::reflect(RecordRegistry<FigureAttachment>& r) {
    r.field("bone", &FigureAttachment::bone)
        .field("prefab", &FigureAttachment::prefab)
        .field("name", &FigureAttachment::name);
}

void HumanoidFigure::reflect(Registry<HumanoidFigure>& r) {
    r.field("figure", &HumanoidFigure::figure)
        .field("height", &HumanoidFigure::height)
        .field("shoulderWidth", &HumanoidFigure::shoulderWidth)
        .field("girth", &HumanoidFigure::girth)
        .field("headSize", &HumanoidFigure::headSize)
        .field("materials", &HumanoidFigure::materials)
        .field("attachments", &HumanoidFigure::attachments);
}

void HumanoidFigure::on_create() { build(); }

// Searches the built bones, not the asset, so during build it finds only the bones made so far.
Transform* HumanoidFigure::bone(std::string_view name) const {
    for (const BuiltBone& b : bones_)
        if (b.name == name) return b.transform.get();
    return nullptr;
}

const FigureBone* HumanoidFigure::bone_data(std::string_view name) const {
    return figure ? figure->find_bone(name) : nullptr;
}

// Must stay in step with the factor build uses across the parts. With height 1.1 and girth 0.9 an
// ordinary bone gives 0.99; a head bone uses headSize in place of girth. A name the figure lacks
// is treated as an ordinary bone.
float HumanoidFigure::width_scale(std::string_view bone) const {
    const FigureBone* b = bone_data(bone);
    return height * (b && b->head ? headSize : girth);
}

void HumanoidFigure::reset_pose() {
    for (const BuiltBone& b : bones_) {
        if (!b.transform) continue;
        b.transform->set_local_position(b.local_position);
        // build places bones by position alone and gives them no rotation, so identity is the
        // built rotation.
        b.transform->set_local_rotation(Quaternion::identity());
    }
}

// Looks in three places in turn: this character's own materials, the figure's slot table, then the
// catalogue under the slot text itself. So "skin" may become "HeroineSkin", while a part that
// names a material directly passes through unchanged. An override with no material set is skipped
// and falls through to the figure's choice.
AssetRef<Material> HumanoidFigure::material_for(const std::string& slot) const {
    for (const FigureMaterial& m : materials)
        if (m.slot == slot && m.material) return m.material;
    std::string name = slot;
    if (figure)
        for (const FigureMaterialSlot& s : figure->materials)
            if (s.slot == slot) name = s.material;
    AssetCatalog* catalog = world().system<AssetCatalog>();
    return catalog ? catalog->get<Material>(name) : nullptr;
}

void HumanoidFigure::build() {
    if (!figure) {
        log_error("object \"{}\", HumanoidFigure.figure: no figure, so the character has no body", name());
        return;
    }
    // Bones already exist, so a second call must not create another set.
    if (!bones_.empty()) return;
    const int layer = game_object().layer();
    // The arms hang from the shoulders: their joints move out with the shoulder width.
    auto is_shoulder = [](const FigureBone& b) { return b.name == "LeftUpperArm" || b.name == "RightUpperArm"; };
    for (const FigureBone& b : figure->bones) {
        Transform* parent = &transform();
        if (!b.parent.empty()) {
            parent = bone(b.parent);
            if (!parent) {
                log_error(
                    "object \"{}\", HumanoidFigure, figure \"{}\": bone \"{}\" names parent \"{}\", which comes "
                    "later or not at all; the bone is left out",
                    name(), figure->name, b.name, b.parent);
                // Children of a bone left out here are left out too, since their own parent lookup
                // then fails.
                continue;
            }
        }
        GameObject& bone_object = world().create_object(b.name, parent);
        bone_object.set_layer(layer);
        // Joint offsets follow height on all three axes, so Hips at 0.95 stands at 1.045 with
        // height 1.1. The shoulder factor then applies to x on top of that.
        Vector3 p = b.position * height;
        if (is_shoulder(b)) p.x *= shoulderWidth;
        bone_object.transform().set_local_position(p);
        // Recorded before the next bone is handled, because a child finds its parent through this
        // list. The scaled position is what reset_pose puts back.
        bones_.push_back(BuiltBone{b.name, Ref<Transform>(&bone_object.transform()), p});

        const float across = height * (b.head ? headSize : girth);
        for (size_t i = 0; i < b.parts.size(); ++i) {
            const FigurePart& part = b.parts[i];
            GameObject& shape = world().create_object(
                b.parts.size() == 1 ? b.name + " Mesh" : b.name + " Mesh " + std::to_string(i + 1),
                &bone_object.transform());
            shape.set_layer(layer);
            Transform& st = shape.transform();
            // Girth is left out of the offset, so a thicker body does not move its parts apart.
            // Head parts move with the head size, which keeps them together as the head grows.
            st.set_local_position(part.position * (b.head ? height * headSize : height));
            st.set_local_euler_angles(part.rotation);
            // Outside the head, y is taken as the bone's length and follows height, while x and z
            // follow girth. With height 1.1 and girth 0.9, a scale of 0.3, 0.16, 0.19 becomes
            // 0.297, 0.176, 0.1881. Head parts scale evenly on all axes.
            st.set_local_scale(
                Vector3{part.scale.x * across, part.scale.y * (b.head ? across : height), part.scale.z * across});
            auto& renderer = shape.add<MeshRenderer>();
            renderer.mesh = part.mesh;
            if (AssetRef<Material> m = material_for(part.material)) renderer.materials.push_back(std::move(m));
        }
    }

    // Runs after the bone loop so that an attachment can name any built bone. A bad entry is
    // logged and skipped, and the rest are still placed.
    for (size_t i = 0; i < attachments.size(); ++i) {
        const FigureAttachment& a = attachments[i];
        Transform* on = bone(a.bone);
        if (!on || !a.prefab) {
            log_error("object \"{}\", HumanoidFigure.attachments[{}]: {}; nothing is placed", name(), i,
                      on ? "no prefab" : "no bone \"" + a.bone + "\" in the figure");
            continue;
        }
        if (GameObject* placed = instantiate(world(), *a.prefab, on)) {
            if (!a.name.empty()) placed->set_name(a.name);
        }
    }
}

}  // namespace engine
