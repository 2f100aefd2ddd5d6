// Small builders for physics tests: a test world with physics, boxes and balls placed in one
// line, and a behaviour that writes every trigger report it hears into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace engine::physics_test {

/// Exactly one physics step per frame.
constexpr float step_dt = 0.02f;

/// Writes "<label> enter|stay|exit <other object's name>" for every report.
class TriggerProbe : public Behaviour {
public:
    TriggerProbe() = default;
    TriggerProbe(std::vector<std::string>& journal, std::string label) : journal(&journal), label(std::move(label)) {}

    void on_trigger_enter(Collider& other) override { note("enter", other); }
    void on_trigger_stay(Collider& other) override { note("stay", other); }
    void on_trigger_exit(Collider& other) override { note("exit", other); }

    std::vector<std::string>* journal = nullptr;
    std::string label;

private:
    void note(const char* what, Collider& other) {
        if (journal) journal->push_back(label + " " + what + " " + other.game_object().name());
    }
};

class PhysicsTest : public ::testing::Test {
public:  // table cases reach the fixture through lambdas
    // Before the world: probes still write exits into it while the world is torn down.
    std::vector<std::string> journal;
    testing::TestWorld w;
    PhysicsWorld& physics = install_physics(w.world());

    GameObject& object_at(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject& o = w.create(name, parent);
        o.transform().set_position(position);
        return o;
    }
    BoxCollider& box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one(),
                     Transform* parent = nullptr) {
        BoxCollider& b = object_at(name, position, parent).add<BoxCollider>();
        b.size = size;
        return b;
    }
    BoxCollider& trigger_box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one()) {
        BoxCollider& b = box(name, position, size);
        b.is_trigger = true;
        return b;
    }
    SphereCollider& ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
        SphereCollider& s = object_at(name, position).add<SphereCollider>();
        s.radius = radius;
        return s;
    }
    /// A 200 x 200 floor whose top is at y = 0.
    BoxCollider& floor(int layer = 0) {
        BoxCollider& f = box("floor", Vector3{0, -0.5f, 0}, Vector3{200, 1, 200});
        f.game_object().set_layer(layer);
        return f;
    }
    TriggerProbe& probe(Component& on, const std::string& label) {
        return on.game_object().add<TriggerProbe>(journal, label);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
    void step(int frames = 1) { w.step(frames, step_dt); }
};

}  // namespace engine::physics_test
