// Trigger volumes: after each step every trigger looks for what overlaps it (a contact test of
// its own, so sleeping bodies and static triggers are seen alike), and the overlaps of this step
// against those of the last one give the enter, stay and exit reports.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

constexpr int collider_object = 1;

Ref<GameObject> body_object_of(const ColliderRec& rec) {
    if (!rec.body) return {};
    GameObject& body = rec.body->body->game_object();
    return &body == &rec.collider->game_object() ? Ref<GameObject>() : Ref<GameObject>(&body);
}

struct TriggerContacts final : btCollisionWorld::ContactResultCallback {
    TriggerContacts(PhysicsScene& scene, ColliderRec& trigger) : scene(scene), trigger(trigger) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // A trigger that moves with nothing only sees colliders that do.
        if (trigger.owned()) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != collider_object) return true;  // a body
        return static_cast<const ColliderRec*>(object->getUserPointer())->owned();
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const bool trigger_first = w0->getCollisionObject() == trigger.object.get();
        const btCollisionObject* other_object = trigger_first ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* other = scene.collider_of(other_object, trigger_first ? index1 : index0);
        if (!other || other == &trigger) return 0;
        if (!trigger.owned() && !other->owned()) return 0;
        if ((trigger.body && trigger.body == other->body) || (trigger.mover && trigger.mover == other->mover)) return 0;
        if (!scene.layers_collide(trigger.layer, other->layer)) return 0;
        const ColliderRec& a = trigger.serial < other->serial ? trigger : *other;
        const ColliderRec& b = trigger.serial < other->serial ? *other : trigger;
        // Several contact points of one pair come in a row; keep one.
        if (!scene.found_.empty() && scene.found_.back().serial_a == a.serial &&
            scene.found_.back().serial_b == b.serial)
            return 0;
        scene.found_.push_back(PhysicsScene::Pair{a.serial, b.serial, Ref<Collider>(a.collider),
                                                  Ref<Collider>(b.collider), a.order_key, b.order_key,
                                                  body_object_of(a), body_object_of(b)});
        return 0;
    }

    PhysicsScene& scene;
    ColliderRec& trigger;
};

TriggerEvent event_of(const PhysicsScene::Pair& p, TriggerEvent::Kind kind) {
    TriggerEvent e;
    e.kind = kind;
    const bool a_first = p.key_a <= p.key_b;
    e.a = a_first ? p.a : p.b;
    e.b = a_first ? p.b : p.a;
    e.body_a = a_first ? p.body_a : p.body_b;
    e.body_b = a_first ? p.body_b : p.body_a;
    e.key_a = a_first ? p.key_a : p.key_b;
    e.key_b = a_first ? p.key_b : p.key_a;
    return e;
}

bool delivery_order(const TriggerEvent& x, const TriggerEvent& y) {
    if (x.key_a != y.key_a) return x.key_a < y.key_a;
    if (x.key_b != y.key_b) return x.key_b < y.key_b;
    return x.kind < y.kind;
}

// Trigger volumes along a fast body's path in the last step: every one its collider's shape
// touches on the way, not only the nearest.
struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(PhysicsScene& scene, ColliderRec& mover, std::vector<PhysicsScene::Pair>& out)
        : scene(scene), mover(mover), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != collider_object) return false;
        const auto* rec = static_cast<const ColliderRec*>(object->getUserPointer());
        return rec->shape.trigger && rec->place == ColliderRec::Place::own;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        auto* trigger = static_cast<ColliderRec*>(result.m_hitCollisionObject->getUserPointer());
        if ((trigger->body && trigger->body == mover.body) || !scene.layers_collide(trigger->layer, mover.layer))
            return m_closestHitFraction;
        const ColliderRec& a = trigger->serial < mover.serial ? *trigger : mover;
        const ColliderRec& b = trigger->serial < mover.serial ? mover : *trigger;
        out.push_back(PhysicsScene::Pair{a.serial, b.serial, Ref<Collider>(a.collider), Ref<Collider>(b.collider),
                                         a.order_key, b.order_key, body_object_of(a), body_object_of(b)});
        return m_closestHitFraction;  // unchanged: look on for the others
    }

    PhysicsScene& scene;
    ColliderRec& mover;
    std::vector<PhysicsScene::Pair>& out;
};

float thickness_of(const ColliderRec& rec) {
    switch (rec.shape.kind) {
        case ShapeDesc::Kind::box:
            return std::min({rec.half_extents.x, rec.half_extents.y, rec.half_extents.z});
        case ShapeDesc::Kind::sphere:
        case ShapeDesc::Kind::capsule:
            return rec.radius;
        case ShapeDesc::Kind::mesh:
            break;
    }
    return 0.0f;
}

btTransform bt_pose(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       btVector3(p.position.x, p.position.y, p.position.z));
}

}  // namespace

void PhysicsScene::find_crossings() {
    crossings_.clear();
    for (auto& owned : bodies_) {
        const BodyRec& body = *owned;
        if (!body.in_world || body.kinematic) continue;
        // Slower than its thinnest part, a body cannot skip a volume: the overlap test sees it.
        const float moved = Vector3::distance(body.previous_step.position, body.current_step.position);
        if (moved == 0.0f) continue;
        const btTransform from = bt_pose(body.previous_step), to = bt_pose(body.current_step);
        for (ColliderRec* child : body.children) {
            if (child->shape.kind == ShapeDesc::Kind::mesh || moved <= thickness_of(*child)) continue;
            const btTransform local = body.single ? btTransform::getIdentity() : bt_pose(child->pose);
            TriggerSweep sweep(*this, *child, crossings_);
            world_->convexSweepTest(static_cast<const btConvexShape*>(child->bt_shape.get()), from * local, to * local,
                                    sweep);
        }
    }
}

void PhysicsScene::find_trigger_pairs() {
    found_.clear();
    for (auto& rec : colliders_) {
        if (rec->place != ColliderRec::Place::own || !rec->shape.trigger) continue;
        TriggerContacts contacts(*this, *rec);
        world_->contactTest(rec->object.get(), contacts);
    }
    // A volume crossed within the step counts as entered now (and left at the next step). One the
    // body was already in and has left on the way is an exit, as the overlap test finds.
    find_crossings();
    for (const Pair& p : crossings_)
        if (!std::binary_search(pairs_.begin(), pairs_.end(), p)) found_.push_back(p);
    std::sort(found_.begin(), found_.end());
    found_.erase(
        std::unique(found_.begin(), found_.end(),
                    [](const Pair& x, const Pair& y) { return x.serial_a == y.serial_a && x.serial_b == y.serial_b; }),
        found_.end());

    for (const Pair& p : waiting_exits_) events_.push_back(event_of(p, TriggerEvent::Kind::exit));
    waiting_exits_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < found_.size()) {
        if (j == found_.size() || (i < pairs_.size() && pairs_[i] < found_[j])) {
            events_.push_back(event_of(pairs_[i++], TriggerEvent::Kind::exit));
        } else if (i == pairs_.size() || found_[j] < pairs_[i]) {
            events_.push_back(event_of(found_[j++], TriggerEvent::Kind::enter));
        } else {
            events_.push_back(event_of(found_[j], TriggerEvent::Kind::stay));
            ++i, ++j;
        }
    }
    pairs_.swap(found_);
    std::stable_sort(events_.begin(), events_.end(), delivery_order);
}

void PhysicsScene::collider_destroyed(Collider& c) {
    remove_collider(c);
    // While reports are being delivered the exits wait for the next report phase; their
    // collider is gone by then and the report is dropped.
    if (reporting) return;
    std::vector<TriggerEvent> now;
    std::erase_if(waiting_exits_, [&](const Pair& p) {
        if (p.a.get() != &c && p.b.get() != &c) return false;
        now.push_back(event_of(p, TriggerEvent::Kind::exit));
        return true;
    });
    std::stable_sort(now.begin(), now.end(), delivery_order);
    reporting = true;
    for (const TriggerEvent& e : now) deliver_trigger_event(e, true);
    reporting = false;
}

}  // namespace engine::detail
