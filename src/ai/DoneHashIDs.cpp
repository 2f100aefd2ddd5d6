/*
 * Fills a table of animator hashes that other components fetch from this object. The fields are 0
 * until on_create has run, so a reader must not use them earlier.
 */
#include "ai/DoneHashIDs.h"

#include "platform/animation/AnimatorHash.h"

void DoneHashIDs::on_create() {
    constexpr auto string_to_hash = engine::animator_name_hash;
    // State names carry their layer as a prefix, while parameter names stand alone. The spelling
    // must match the animator controller exactly, because a changed letter gives another hash.
    dyingState = string_to_hash("Base Layer.Dying");
    locomotionState = string_to_hash("Base Layer.Locomotion");
    shoutState = string_to_hash("Shouting.Shout");
    deadBool = string_to_hash("Dead");
    speedFloat = string_to_hash("Speed");
    sneakingBool = string_to_hash("Sneaking");
    // A parameter that shares its name with the layer in "Shouting.Shout"; the two hashes differ.
    shoutingBool = string_to_hash("Shouting");
    playerInSightBool = string_to_hash("PlayerInSight");
    shotFloat = string_to_hash("Shot");
    aimWeightFloat = string_to_hash("AimWeight");
    angularSpeedFloat = string_to_hash("AngularSpeed");
    openBool = string_to_hash("Open");
}

void DoneHashIDs::reflect(engine::Registry<DoneHashIDs>& r) {
    r.field("dyingState", &DoneHashIDs::dyingState)
        .field("locomotionState", &DoneHashIDs::locomotionState)
        .field("shoutState", &DoneHashIDs::shoutState)
        .field("deadBool", &DoneHashIDs::deadBool)
        .field("speedFloat", &DoneHashIDs::speedFloat)
        .field("sneakingBool", &DoneHashIDs::sneakingBool)
        .field("shoutingBool", &DoneHashIDs::shoutingBool)
        .field("playerInSightBool", &DoneHashIDs::playerInSightBool)
        .field("shotFloat", &DoneHashIDs::shotFloat)
        .field("aimWeightFloat", &DoneHashIDs::aimWeightFloat)
        .field("angularSpeedFloat", &DoneHashIDs::angularSpeedFloat)
        .field("openBool", &DoneHashIDs::openBool);
}
