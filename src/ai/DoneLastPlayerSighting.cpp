/*
 * Finds the scene's shared sighting on first request and keeps it in a static reference, which the
 * registered reset empties.
 */
#include "ai/DoneLastPlayerSighting.h"

#include "platform/core/Statics.h"
#include "platform/core/World.h"

namespace {
const bool statics_registered =
    engine::register_statics_reset("DoneLastPlayerSighting", &DoneLastPlayerSighting::ResetStatics);
}

DoneLastPlayerSighting* DoneLastPlayerSighting::instance(const engine::World& world) {
    if (!_instance) {
        // When nothing is found the reference stays empty, so the caller gets null and the next
        // call searches again.
        if (auto* found = world.find_object_of_type<DoneLastPlayerSighting>()) _instance = *found;
    }
    return _instance.get();
}

void DoneLastPlayerSighting::reflect(engine::Registry<DoneLastPlayerSighting>& r) {
    r.field("position", &DoneLastPlayerSighting::position)
        .field("resetPosition", &DoneLastPlayerSighting::resetPosition);
}
