/*
 * Works out the point an NPC sees from and the point it aims at, each measured along the up axis
 * of the transform concerned, so that they tilt with it. Nothing is cached: every call reads the
 * current transforms.
 */
#include "platform/kits/first_person/NPCBase.h"

#include "platform/core/Transform.h"
#include "platform/kits/first_person/WaypointGroup.h"

namespace engine {

Vector3 NPCBase::eye_position() const { return transform().position() + transform().up() * eyeHeight; }

// With no target this gives the NPC's own position, which is no useful aim; callers check target
// first, as NPCAttack::Fire does, or set it just before, as the NPC registry does.
Vector3 NPCBase::target_aim_point() const {
    const Transform* t = target.get();
    return t ? t->position() + t->up() * targetEyeHeight : transform().position();
}

void NPCBase::reflect(Registry<NPCBase>& r) {
    r.field("spawned", &NPCBase::spawned)
        .field("factionNum", &NPCBase::factionNum)
        .field("ignoreFriendlyFire", &NPCBase::ignoreFriendlyFire)
        .field("playerAttacked", &NPCBase::playerAttacked)
        .field("attackedTime", &NPCBase::attackedTime)
        .field("huntPlayer", &NPCBase::huntPlayer)
        .field("walkOnPatrol", &NPCBase::walkOnPatrol)
        .field("waypointGroup", &NPCBase::waypointGroup)
        .field("firstWaypoint", &NPCBase::firstWaypoint)
        .field("eyeHeight", &NPCBase::eyeHeight)
        .field("target", &NPCBase::target)
        .field("targetEyeHeight", &NPCBase::targetEyeHeight)
        .field("TargetAIComponent", &NPCBase::TargetAIComponent)
        .field("lastVisibleTargetPosition", &NPCBase::lastVisibleTargetPosition)
        .field("damaged", &NPCBase::damaged)
        .field("damagedState", &NPCBase::damagedState);
}

}  // namespace engine
