#include "platform/kits/third_person/Ragdoll.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "platform/kits/third_person/ICharacter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

/// The get-up states of the character's animator, by how it lies.
constexpr const char* get_up_back = "GetUp.Back";
constexpr const char* get_up_front = "GetUp.Front";
/// Seconds a get-up takes at most when the animator has no get-up state to follow.
constexpr float get_up_seconds = 1.7f;
/// InterpolatedMotion's: draw her where she stands, with no sweep from where she was.
const MessageName snap_message("Snap");

}  // namespace

void Ragdoll::reflect(Registry<Ragdoll>& r) {
    r.field("restSpeed", &Ragdoll::restSpeed)
        .field("restSeconds", &Ragdoll::restSeconds)
        .field("getUpDelay", &Ragdoll::getUpDelay)
        .field("hitPush", &Ragdoll::hitPush)
        .field("getUpBlend", &Ragdoll::getUpBlend)
        .op("ActivateRagdoll", &Ragdoll::ActivateRagdoll)
        .op("TakeDamage", &Ragdoll::TakeDamage);
}

void Ragdoll::on_start() { find_character(); }

bool Ragdoll::find_character() {
    if (!character_) character_ = game_object().get<ICharacter>();
    if (!figure_) figure_ = game_object().get<HumanoidFigure>();
    if (!animator_) animator_ = game_object().get_in_children<Animator>(true);
    return character_ && figure_ && figure_->built();
}

void Ragdoll::on_destroy() { end_bodies(); }

void Ragdoll::ActivateRagdoll() {
    if (phase_ == Phase::falling || phase_ == Phase::resting) return;
    // At the next physics step: the blow that asked for it is heard by every component first.
    requested_ = true;
}

void Ragdoll::TakeDamage(const Damage& damage) {
    if (!damage.sender) return;
    hit_from_ = damage.sender->position();
    hit_from_known_ = true;
}

PhysicsBody* Ragdoll::bone_body(std::string_view bone) const {
    if (!active()) return nullptr;
    for (const Part& p : parts_)
        if (p.bone == bone) return p.body.get();
    return nullptr;
}

// --- the bodies ------------------------------------------------------------------------------------

void Ragdoll::build_parts() {
    built_ = true;
    const Figure& figure = *figure_->figure;
    const float length = figure_->length_scale();
    for (const FigureBone& b : figure.bones) {
        if (b.body.shape == FigureShape::None) continue;
        Transform* bone = figure_->bone(b.name);
        if (!bone) continue;
        Part part;
        part.bone = b.name;
        part.bone_transform = bone;
        const float across = figure_->width_scale(b.name);
        part.center = b.body.center * length;
        // The body's object stands in the world, not under the character: its pose is the
        // simulation's, and the bone follows it.
        GameObject& o = world().create_object(name() + " ragdoll " + b.name);
        o.set_layer(game_object().layer());
        o.set_active(false);
        switch (b.body.shape) {
            case FigureShape::Box:
                o.add<BoxCollider>().size =
                    Vector3{b.body.size.x * across, b.body.size.y * length, b.body.size.z * across};
                break;
            case FigureShape::Sphere:
                o.add<SphereCollider>().radius = b.body.radius * across;
                break;
            case FigureShape::Capsule: {
                auto& c = o.add<CapsuleCollider>();
                c.radius = b.body.radius * across;
                c.height = b.body.height * length;
                c.direction = b.body.direction;
                break;
            }
            case FigureShape::None:
                break;
        }
        auto& body = o.add<PhysicsBody>();
        body.mass = b.body.mass;
        body.drag = 0.1f;
        body.angular_drag = 2.0f;
        part.body_object = &o;
        part.body = &body;
        // Joined to the nearest parent bone that has a body.
        for (std::string parent = b.parent; !parent.empty() && part.parent < 0;) {
            for (size_t i = 0; i < parts_.size(); ++i)
                if (parts_[i].bone == parent) part.parent = static_cast<int>(i);
            const FigureBone* pb = figure.find_bone(parent);
            parent = pb ? pb->parent : std::string();
        }
        if (part.parent >= 0) {
            auto& joint = o.add<CharacterJoint>();
            joint.connectedBody = parts_[static_cast<size_t>(part.parent)].body;
            joint.anchor = -part.center;  // the bone's own origin, where it turns
            joint.axis = b.body.direction == 0   ? Vector3::right()
                         : b.body.direction == 2 ? Vector3::forward()
                                                 : Vector3::down();
            joint.swingLimit = b.body.swing;
            joint.twistLimit = b.body.twist;
            joint.set_enabled(false);
        }
        parts_.push_back(std::move(part));
    }
}

void Ragdoll::fall() {
    requested_ = false;
    if (!find_character()) {
        log_warning(
            "object \"{}\", Ragdoll: needs a character (ICharacter) and a built HumanoidFigure on its object; "
            "it does not fall",
            name());
        return;
    }
    if (!built_) build_parts();
    if (parts_.empty()) return;

    // How the character moved: its mover or its body.
    Vector3 velocity;
    if (auto* mover = game_object().get<CharacterMover>()) velocity = mover->velocity();
    if (auto* body = game_object().get<PhysicsBody>()) velocity = body->velocity();
    if (hit_from_known_) {
        Vector3 away = transform().position() - hit_from_;
        away.y = 0.0f;
        velocity += away.normalized() * hitPush + Vector3::up() * (hitPush * 0.4f);
    }
    hit_from_known_ = false;

    character_->EnableRagdoll();
    character_->set_ragdolled(true);
    if (animator_) animator_->set_enabled(false);
    // The bodies start where the bones stand, parents first, then the joints take those poses.
    for (Part& p : parts_) {
        Transform& bone = *p.bone_transform;
        GameObject& o = *p.body_object;
        o.transform().set_position(bone.position() + bone.rotation() * p.center);
        o.transform().set_rotation(bone.rotation());
        p.body->set_velocity(velocity);
        o.set_active(true);
    }
    for (Part& p : parts_)
        if (auto* joint = p.body_object->get<CharacterJoint>()) joint->set_enabled(true);
    phase_ = Phase::falling;
    still_for_ = rest_for_ = 0.0f;
    log_info("{}: ragdoll", name());
}

void Ragdoll::follow_bodies() {
    // Parents first (the figure's order): each bone takes its body's pose in the world.
    for (Part& p : parts_)
        if (p.body && p.bone_transform) pose_at_body(p);
}

void Ragdoll::pose_at_body(Part& p) {
    const Transform& b = p.body_object->transform();
    const Quaternion r = b.rotation();
    p.bone_transform->set_rotation(r);
    p.bone_transform->set_position(b.position() - r * p.center);
}

void Ragdoll::end_bodies() {
    for (Part& p : parts_) {
        if (!p.body_object) continue;
        if (auto* joint = p.body_object->get<CharacterJoint>()) joint->set_enabled(false);
        p.body_object->set_active(false);
    }
}

// --- each step -----------------------------------------------------------------------------------

void Ragdoll::on_physics_step() {
    const float dt = world().time().delta_time();
    // The bones take the poses the last simulation gave their bodies; moving only in the steps,
    // they are drawn between steps in the window like everything the steps move.
    if (active()) follow_bodies();
    if (requested_) fall();
    switch (phase_) {
        case Phase::off:
            return;
        case Phase::falling: {
            float fastest = 0.0f;
            for (const Part& p : parts_)
                if (p.body) fastest = std::max(fastest, p.body->velocity().magnitude());
            still_for_ = fastest < restSpeed ? still_for_ + dt : 0.0f;
            if (still_for_ >= restSeconds) {
                phase_ = Phase::resting;
                rest_for_ = 0.0f;
                log_info("{}: ragdoll at rest", name());
            }
            return;
        }
        case Phase::resting:
            // Knocked again while lying: it falls on from where it lies.
            rest_for_ += dt;
            if (character_ && character_->is_alive() && rest_for_ >= getUpDelay) get_up();
            return;
        case Phase::getting_up: {
            get_up_for_ += dt;
            bool done = get_up_for_ >= get_up_seconds + 0.5f;
            if (animator_ && animator_->is_active_and_enabled() && get_up_for_ > 0.1f) {
                const AnimatorStateInfo& s = animator_->get_current_state_info(0);
                const bool getting_up = s.is_name(get_up_back) || s.is_name(get_up_front);
                done = done || (!getting_up && !animator_->is_in_transition(0));
            } else if (!animator_) {
                done = get_up_for_ >= get_up_seconds;
            }
            if (done) {
                phase_ = Phase::off;
                if (character_) {
                    character_->ResetRagdoll();
                    character_->set_ragdolled(false);
                }
                log_info("{}: standing", name());
            }
            return;
        }
    }
}

void Ragdoll::get_up() {
    const Part* hips = parts_.empty() ? nullptr : &parts_.front();
    const Part* chest = hips;
    for (const Part& p : parts_)
        if (p.bone == "Chest") chest = &p;
    follow_bodies();
    // Lying on her back the chest's front faces the sky.
    const Vector3 chest_front = chest->body_object->transform().forward();
    const bool face_up = chest_front.y >= 0.0f;
    // She stands where her hips lie, facing along her body: her legs point ahead of her when
    // she lies on her back (she sits up toward them), her head when she lies on her front.
    const Vector3 hips_at = hips->body_object->transform().position();
    const Vector3 up_body = hips->body_object->transform().up();
    Vector3 facing = face_up ? -up_body : up_body;
    facing.y = 0.0f;
    if (facing.sqr_magnitude() < 1e-6f) facing = transform().forward();
    float ground = hips_at.y - 1.0f;
    if (PhysicsWorld* physics = world().system<PhysicsWorld>()) {
        for (const RaycastHit& hit : physics->raycast_all(hips_at + Vector3::up() * 0.5f, Vector3::down(), 3.0f)) {
            const GameObject& o = hit.collider->game_object();
            const bool own =
                std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return p.body_object.get() == &o; });
            if (own || o.transform().is_child_of(transform())) continue;
            ground = hit.point.y;
            break;
        }
    }
    end_bodies();
    transform().set_position(Vector3{hips_at.x, ground, hips_at.z});
    transform().set_rotation(Quaternion::look_rotation(facing.normalized()));
    if (figure_) figure_->reset_pose();
    if (animator_) {
        // The bones the animator poses stay where the bodies left them, and the animator eases
        // them from there into the get-up clip rather than snapping to its first frame.
        const bool blend = getUpBlend > 0.0f;
        if (blend) {
            Vector3 rest_position;
            Quaternion rest_rotation;
            for (Part& p : parts_)
                if (p.body_object && p.bone_transform &&
                    animator_->bone_rest_pose(p.bone, rest_position, rest_rotation))
                    pose_at_body(p);
        }
        animator_->set_enabled(true);
        // A blow that knocked her down asked for a hit reaction the animator never played; it
        // would cut the get-up short.
        animator_->reset_triggers();
        const int state = Animator::string_to_hash(face_up ? get_up_back : get_up_front);
        if (animator_->has_state(0, state)) animator_->play(state, 0, 0.0f);
        animator_->blend_from_current_pose(blend ? getUpBlend : 0.0f);
    }
    // Her root has jumped to her hips while the bones stayed put: drawn between steps, the two
    // would sweep apart for a step.
    game_object().send_message(snap_message, Required::no);
    if (character_) character_->RagdollGettingUp();
    phase_ = Phase::getting_up;
    get_up_for_ = 0.0f;
    log_info("{}: getting up", name());
}

void Ragdoll::reset() {
    requested_ = false;
    if (phase_ == Phase::off) return;
    end_bodies();
    if (figure_) figure_->reset_pose();
    phase_ = Phase::off;
    if (character_) character_->set_ragdolled(false);
}

}  // namespace engine
