// A heroine for the melee equipment tests: an animated root with the bones the equipment hangs
// on, an equipment manager, handlers on the hand and forearm, and items and targets to hit.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/kits/third_person/Damage.h"
#include "platform/kits/third_person/HitBox.h"
#include "platform/kits/third_person/MeleeKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "player/CollectableMelee.h"
#include "player/MeleeEquipmentManager.h"
#include "player/MeleeEquipmentTypes.h"
#include "player/MeleeShield.h"
#include "player/MeleeWeapon.h"
#include "support/TestWorld.h"

namespace melee_test {

/// Takes "TakeDamage" and "TriggerRecoil" the way the kit's characters do, and remembers them.
class Target : public engine::Behaviour {
public:
    // Copies in order of arrival, so a test can check how many hits landed as well as what each
    // one carried.
    std::vector<engine::Damage> taken;
    std::vector<int32_t> recoils;
    void TakeDamage(const engine::Damage& d) { taken.push_back(d); }
    void TriggerRecoil(int32_t level) { recoils.push_back(level); }
    // Messages find these methods by the registered names, so a changed string would leave the
    // lists empty without any error.
    static void reflect(engine::Registry<Target>& r) {
        r.op("TakeDamage", &Target::TakeDamage).op("TriggerRecoil", &Target::TriggerRecoil);
    }
};

/// One attack state of 1 s with the damage window 0.25..0.75, entered on "Attack".
inline constexpr const char* kSwing = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true,
     "transitions": [{"to": "Swing", "duration": 0, "conditions": [{"parameter": "Attack", "mode": "if"}]}]},
    {"name": "Swing", "length": 1.0,
     "behaviours": [{"type": "MeleeAttackBehaviour", "fields": {"startDamage": 0.25, "endDamage": 0.75, "recoilLevel": 1}}],
     "transitions": [{"to": "Idle", "duration": 0, "exitTime": 1}]}]}]})";

// GoogleTest builds a fresh fixture for each test, so every test gets its own world and nothing
// equipped or dropped carries over.
class MeleeWorld : public ::testing::Test {
protected:
    // Builds everything but takes no step, so a test can still change settings on the manager or
    // add components before anything starts.
    MeleeWorld() {
        // Types come first, because the controller text parsed below names its state behaviour by
        // type. This runs again for each test in the process, so registering twice has to be
        // harmless.
        register_melee_equipment_types();
        engine::register_third_person_melee_types();
        engine::install_physics(tw.world());
        engine::install_animation(tw.world());
        heroine = &tw.create("Heroine");
        heroine->set_tag("Player");
        animator = &heroine->add<engine::Animator>();
        std::string error;
        animator->controller = engine::parse_animator_controller(kSwing, "swing", &error);
        // Prints the parser's message on failure. It is an EXPECT because GoogleTest's ASSERT
        // macros cannot be used in a constructor.
        EXPECT_TRUE(animator->controller) << error;
        // Offsets are local and add up along the chain: the right hand ends at world (0.4, 1.2,
        // 0.3) and the forearm at (-0.4, 1.2, 0.2). Several tests place walls and enemies by these
        // numbers, so moving a bone moves what the blade touches.
        engine::GameObject& spine = bone("Spine", heroine->transform(), {0, 1.2f, 0});
        engine::GameObject& hand = bone("RightHand", spine.transform(), {0.4f, 0, 0.3f});
        engine::GameObject& forearm = bone("LeftLowerArm", spine.transform(), {-0.4f, 0, 0.2f});
        // An item finds its place by name: the handler string on the item has to equal the name of
        // one of these objects. They sit at zero offset, so a held item takes over the pose of the
        // bone.
        swordHandler = &bone("handler@Sword", hand.transform(), {});
        shieldHandler = &bone("handler@Shield", forearm.transform(), {});
        manager = &heroine->add<MeleeEquipmentManager>();
        manager->weaponHandlers = {&swordHandler->transform(), &shieldHandler->transform()};
    }

    // `at` is relative to the parent, unlike the world positions taken by the item and enemy
    // helpers.
    engine::GameObject& bone(const char* name, engine::Transform& parent, const engine::Vector3& at) {
        engine::GameObject& b = tw.create(name, &parent);
        b.transform().set_local_position(at);
        return b;
    }

    /// A sword lying at `at`: a 1 m blade along its local z, with tip, centre and hilt volumes.
    CollectableMelee& sword(const engine::Vector3& at, int32_t baseDamage = 40, const char* name = "Sword") {
        engine::GameObject& o = tw.create(name);
        o.set_tag("Weapon");
        o.transform().set_position(at);
        o.add<engine::PhysicsBody>();
        o.add<engine::BoxCollider>().size = {0.1f, 0.1f, 1.0f};
        auto& sphere = o.add<engine::SphereCollider>();
        // The sphere marks the reach within which the item can be picked up; as a trigger it does
        // not push anything.
        sphere.is_trigger = true;
        sphere.radius = 1.0f;
        MeleeWeapon& w = o.add<MeleeWeapon>();
        w.damage.value = baseDamage;
        // Along the blade the volumes cover 0.7 to 1.0, 0.35 to 0.65 and -0.05 to 0.25. The gaps
        // let a small body touch a single volume, which keeps the expected damage unambiguous.
        w.top = &volume(o, "Tip", 0.85f);
        w.center = &volume(o, "Blade", 0.5f);
        w.bottom = &volume(o, "Hilt", 0.1f);
        CollectableMelee& c = o.add<CollectableMelee>();
        c.handler = "handler@Sword";
        return c;
    }
    // A child of the weapon, so it follows every move of the blade. It is a trigger, so it reports
    // touches without pushing bodies away.
    engine::BoxCollider& volume(engine::GameObject& weapon, const char* name, float z) {
        engine::GameObject& v = tw.create(name, &weapon.transform());
        v.transform().set_local_position({0, 0, z});
        auto& box = v.add<engine::BoxCollider>();
        box.is_trigger = true;
        box.size = {0.1f, 0.1f, 0.3f};
        return box;
    }
    CollectableMelee& shield(const engine::Vector3& at) {
        engine::GameObject& o = tw.create("Shield");
        o.set_tag("Weapon");
        o.transform().set_position(at);
        o.add<engine::PhysicsBody>();
        o.add<engine::BoxCollider>().size = {0.6f, 0.6f, 0.05f};
        auto& sphere = o.add<engine::SphereCollider>();
        sphere.is_trigger = true;
        sphere.radius = 1.0f;
        // This component makes collectable_shield() answer, and that is how equip() below tells a
        // shield from a weapon.
        o.add<MeleeShield>();
        CollectableMelee& c = o.add<CollectableMelee>();
        c.handler = "handler@Shield";
        c.message = "Pick up Shield";
        return c;
    }
    /// A body tagged "Enemy" that stands where it is put.
    Target& enemy(const char* name, const engine::Vector3& at, const engine::Vector3& size = {0.5f, 1.8f, 0.5f}) {
        engine::GameObject& o = tw.create(name);
        o.set_tag("Enemy");
        o.transform().set_position(at);
        auto& body = o.add<engine::PhysicsBody>();
        // Kinematic, so neither gravity nor the blade shifts it and the overlaps worked out in the
        // tests hold.
        body.is_kinematic = true;
        o.add<engine::BoxCollider>().size = size;
        return o.add<Target>();
    }
    /// Lets `item` start in the world, equips it and lets the world take its new pose.
    void equip(CollectableMelee& item) {
        // Together with the step at the end, each equip lets two frames pass. Tests that hold a
        // button or a window open across it have to allow for that.
        tw.step();
        if (item.collectable_shield())
            manager->SetShieldHandler(&item);
        else
            manager->SetWeaponHandler(&item);
        tw.step();
    }

    // Owns every object the pointers below refer to; they are valid only as long as this world and
    // until the object is destroyed.
    engine::testing::TestWorld tw;
    engine::GameObject* heroine = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* swordHandler = nullptr;
    engine::GameObject* shieldHandler = nullptr;
    MeleeEquipmentManager* manager = nullptr;
};

}  // namespace melee_test
