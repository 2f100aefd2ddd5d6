// A first-person rig for the weapon tests, built in code: the player (mover, walker, input, iron
// sights), the look and the main camera with its kick, the weapon holder with its two sound
// sources and weapon list, and weapons added to it. Frames are 1/50 s, so that one frame holds
// one physics step. The level clock starts with the world: reloads need 2 s first (settle()).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "firearms/CameraKick.h"
#include "firearms/WeaponBehavior.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/FPSWalkerComponent.h"
#include "platform/kits/first_person/InputComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/MouseLookComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"
#include "platform/kits/first_person/WeaponEffectsComponent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "support/TestWorld.h"

namespace firearms_test {

using engine::testing::TestWorld;

inline constexpr float kFrame = 1.0f / 50.0f;

class WeaponRig {
public:
    explicit WeaponRig(TestWorld& w) : w_(w) {
        engine::install_physics(w.world());
        engine::install_render(w.world());
        engine::install_animation(w.world());
        engine::install_audio(w.world());
        input = &engine::install_input(w.world());
        w.prefs();

        engine::GameObject& ground = w.create("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add<engine::BoxCollider>().size = {40, 1, 40};

        rig = &w.create("FPS Rig");
        rig->set_active(false);  // everything is in place before the first creation
        player = &w.create("FPS Player", &rig->transform());
        player->transform().set_position({0, 0.95f, 0});
        player->set_tag("Player");
        mover = &player->add<engine::CharacterMover>();
        mover->height = 1.8f;
        mover->radius = 0.4f;
        inputs = &player->add<engine::InputComponent>();
        fps = &player->add<engine::FPSPlayerComponent>();
        walker = &player->add<engine::FPSWalkerComponent>();
        sights = &player->add<engine::IronsightsComponent>();

        engine::GameObject& root = w.create("Camera Root", &rig->transform());
        look = &root.add<engine::MouseLookComponent>();
        look->playerObj = player;
        camera = &w.create("Main Camera", &root.transform());
        camera->set_tag(engine::Camera::main_camera_tag);
        camera->add<engine::Camera>();
        cameraClips = &camera->add<engine::ClipPlayer>();
        kick = &camera->add<CameraKick>();
        kick->dampOriginY = 0.7f;
        holder = &w.create("Weapon Holder", &camera->transform());
        holder->add<engine::AudioSource>().play_on_awake = false;
        holder->add<engine::AudioSource>().play_on_awake = false;
        weapons = &holder->add<engine::PlayerWeaponsComponent>();
        weapons->inputComponent = inputs;
        weapons->switchTime = 0.1f;
        effects = &w.create("Effects", &rig->transform()).add<engine::WeaponEffectsComponent>();
        kick->playerObj = player;
        kick->weaponObj = holder;
        fps->cameraObj = camera;
        fps->WeaponEffectsComponent = effects;
        fps->MouseLookComponent = look;
        fps->PlayerWeaponsComponent = weapons;
        fps->autoFireTags.clear();  // the aim assist has a test of its own
    }

    /// A weapon under the holder (added in list order), with a model whose clip player has the
    /// weapon clips. Set its fields, then start().
    WeaponBehavior& add_weapon(const std::string& name) {
        engine::GameObject& o = w_.create(name, &holder->transform());
        WeaponBehavior& weapon = o.add<WeaponBehavior>();
        engine::GameObject& model = w_.create(name + " Model", &o.transform());
        engine::ClipPlayer& clips = model.add<engine::ClipPlayer>();
        clips.play_automatically = false;
        for (const char* clip : {"Fire", "Reload", "Ready", "Neutral"}) {
            engine::AnimationClip c;
            c.name = clip;
            c.length = 0.5f;
            clips.add_clip(c);
        }
        weapon.weaponMesh = &model;
        weapon.haveWeapon = true;
        weapon.fireRate = 0.1f;
        weapon.bulletsPerClip = 30;
        weapon.bulletsToReload = 30;
        weapon.bulletsLeft = 30;
        weapon.ammo = 90;
        weapon.readyTime = 0.0f;
        weapon.kickUp = 0.0f;
        weapon.kickSide = 0.0f;
        return weapon;
    }

    /// Creates everything and draws weapon `selected` (the list's first weapon by default).
    void start(int selected = 0) {
        weapons->firstWeapon = selected;
        rig->set_active(true);
        step(1);
    }
    /// Past the first 2 s of the level, where reloads are refused.
    void settle() { w_.step_seconds(2.1f, kFrame); }
    void step(int frames = 1) { w_.step(frames, kFrame); }
    void seconds(float s) { w_.step_seconds(s, kFrame); }
    void trigger(bool down) { input->set_virtual_button("Fire1", down); }
    void press(const char* button) { input->set_virtual_button(button, true); }
    void release(const char* button) { input->set_virtual_button(button, false); }
    float now() const { return w_.world().time().time(); }

    engine::Input* input = nullptr;
    engine::GameObject* rig = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* holder = nullptr;
    engine::CharacterMover* mover = nullptr;
    engine::InputComponent* inputs = nullptr;
    engine::FPSPlayerComponent* fps = nullptr;
    engine::FPSWalkerComponent* walker = nullptr;
    engine::IronsightsComponent* sights = nullptr;
    engine::MouseLookComponent* look = nullptr;
    engine::ClipPlayer* cameraClips = nullptr;
    CameraKick* kick = nullptr;
    engine::PlayerWeaponsComponent* weapons = nullptr;
    engine::WeaponEffectsComponent* effects = nullptr;

private:
    TestWorld& w_;
};

}  // namespace firearms_test
