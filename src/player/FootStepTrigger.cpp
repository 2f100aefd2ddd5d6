/*
 * Turns a contact of the foot's volume into a step for the surface player. FootContact reports
 * terrain with an empty name and a mesh under the name of one of its materials or that material's
 * texture. A contact that yields no material is dropped without a step.
 */
#include "player/FootStepTrigger.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/FootStepHandler.h"

namespace {
constexpr const char* kTerrainTag = "Terrain";
}  // namespace

void FootStepTrigger::on_start() {
    // Both lookups run only for references that scene data left empty.
    if (!_trigger) _trigger = game_object().get<engine::Collider>();
    if (!_fT) _fT = game_object().get_in_parent<engine::FootStepSurfacePlayer>();
    if (!_fT) game_object().set_active(false);
}

void FootStepTrigger::FootContact(engine::Collider& other) {
    engine::log_debug("Foot Trigger{}", other.game_object().name());
    if (!_fT) return;
    if (other.compare_tag(kTerrainTag)) {
        _fT->StepOnTerrain(engine::FootStepObject("", transform()));
        return;
    }
    const auto* renderer = other.game_object().get<engine::Renderer>();
    if (!renderer || renderer->materials.empty()) return;
    const auto* handler = other.game_object().get<FootStepHandler>();
    // No handler, or an index of 0 or below, selects the first material. An index past the end
    // drops the step instead of falling back: with two materials, -1 gives 0 and 2 gives no step.
    size_t index = handler && handler->material_ID() > 0 ? static_cast<size_t>(handler->material_ID()) : 0;
    if (index >= renderer->materials.size()) return;
    const engine::AssetRef<engine::Material>& material = renderer->materials[index];
    if (!material) return;
    std::string stepped;
    if (!handler || handler->stepHandleType == StepHandleType::materialName) {
        stepped = material->name;
    } else if (handler->stepHandleType == StepHandleType::textureName) {
        stepped = material->main_texture;
    }
    _fT->StepOnMesh(engine::FootStepObject(std::move(stepped), transform()));
}
