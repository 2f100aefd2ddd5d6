/*
 * Drops a copy of the attack points onto the target, then places the player by it. on_start makes
 * the copy, keeps it in newPlayerAttackPointsObject and schedules PlacePlayer, which reads that
 * reference a second later. Both share AT_POS and the references as scene fields, registered in
 * reflect.
 */
#include "ai/TKDemo.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

void TKDemo::on_start() {
    // 1.
    if (playerAttackPointsObject) {
        engine::GameObject& copy = engine::instantiate(playerAttackPointsObject->game_object());
        newPlayerAttackPointsObject = copy.transform();
        if (target) copy.transform().set_parent(target.get());
        // Zeroed after the parenting, so the copy sits exactly on the target with its rotation.
        copy.transform().set_local_position(engine::Vector3::zero());
        copy.transform().set_local_rotation(engine::Quaternion::identity());
    } else {
        engine::log_warning("TKDemo on {}: no playerAttackPointsObject; the player stays where she is",
                            game_object().name());
    }
    invoke("PlacePlayer", 1.0f);
}

void TKDemo::PlacePlayer() {
    // 2.
    engine::Transform* points = newPlayerAttackPointsObject.get();
    // With four children, AT_POS may be 0 to 3. Missing points return silently, since on_start has
    // already warned.
    if (!points || AT_POS < 0 || AT_POS >= points->child_count()) {
        if (points)
            engine::log_warning("TKDemo on {}: the attack points have no child {}", game_object().name(), AT_POS);
        return;
    }
    engine::Transform& point = *points->child(AT_POS);
    engine::log_info("Point = {}", point.game_object().name());
    const engine::Vector3 e = point.euler_angles();
    engine::log_info("({:.1f}, {:.1f}, {:.1f})", e.x, e.y, e.z);
    if (!player) return;
    const engine::Vector3 p = point.position();
    // A point at (2, 5, 3) and a player at height 1 give (2, 1, 3).
    player->set_position({p.x, player->position().y, p.z});
    player->set_rotation(point.rotation());
}

void TKDemo::reflect(engine::Registry<TKDemo>& r) {
    r.field("player", &TKDemo::player)
        .field("target", &TKDemo::target)
        .field("playerAttackPointsObject", &TKDemo::playerAttackPointsObject)
        .field("newPlayerAttackPointsObject", &TKDemo::newPlayerAttackPointsObject)
        .field("AT_POS", &TKDemo::AT_POS)
        .op("PlacePlayer", &TKDemo::PlacePlayer);
}
