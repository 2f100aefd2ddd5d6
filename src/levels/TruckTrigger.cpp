#include "levels/TruckTrigger.h"

#include "gamestate/GameConstants.h"
#include "gamestate/LevelManager.h"
#include "levels/HeroineControls.h"
#include "levels/SceneRefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/waypoints/PathMover.h"
#include "platform/physics/Collider.h"

namespace {

constexpr float kHideHudSeconds = 1.0f;
constexpr float kStopSeconds = 50.0f;
constexpr float kGateOpenSeconds = 12.0f;
/// The gate's vertical scale: open at or below, closed at or above; the change per second.
constexpr float kGateOpenScale = 0.2f;
constexpr float kGateClosedScale = 0.9f;
constexpr float kGateSpeed = 0.9f;

/// The player's object behind a collider: the heroine (or the first-person player) it belongs to.
engine::GameObject& RiderOf(engine::Collider& other) {
    if (auto* kit = other.game_object().get_in_parent<engine::ThirdPersonController>()) return kit->game_object();
    return other.game_object();
}

}  // namespace

void TruckTrigger::on_start() {
    levels::require(*this, "spline", spline);
    levels::require(*this, "LM", LM);
}

void TruckTrigger::on_disable() { players_.clear(); }

void TruckTrigger::on_trigger_enter(engine::Collider& other) {
    if (!players_.enter(other)) return;
    if (onTruck && firstTime) {
        Board(other);
    } else if (!onTruck) {
        AtGate(other);
    }
}

void TruckTrigger::Board(engine::Collider& other) {
    engine::log_info("in Truck");
    engine::GameObject* rider = &RiderOf(other);
    if (GameConstants::isFps) {
        // She rides, not the first-person player.
        if (LM) LM->switchController();
        rider = GameConstants::currentPlayer.get();
    }
    if (rider) rider->transform().set_parent(&transform());
    rider_ = rider;
    firstTime = false;
    if (spline) spline->set_enabled(true);
    stillOnTruck = true;
    levels::set_frozen(rider, true);
    engine::log_info("Truck departs");
    engine::log_info("Controls taken");
    start_routine("HideHud", HideHudAfter(kHideHudSeconds));
}

void TruckTrigger::AtGate(engine::Collider& other) {
    engine::log_info("in door");
    // In first person the gate opens, but the truck keeps going and the controls stay as they are.
    if (!GameConstants::isFps) {
        engine::GameObject& rider = RiderOf(other);
        rider.transform().set_parent(nullptr);
        if (spline) spline->pause(0.0f);
        engine::log_info("Truck stops at the gate");
        ShowHud(true);
        levels::set_frozen(&rider, false);
        engine::log_info("Controls given back");
        start_routine("Resume", ResumeAfter(kStopSeconds));
    }
    openGate = true;
}

void TruckTrigger::on_trigger_exit(engine::Collider& other) {
    const bool last = players_.exit(other);
    if (!onTruck || !rider_ || &RiderOf(other) != rider_.get()) return;
    if (last && !StillAboard()) GetOff();
}

bool TruckTrigger::StillAboard() const {
    // Switched off and on by a revive, she is out of the volume for a step or two while she never
    // moved: a rider still carried by the truck whose body lies in its volume has not left.
    if (!rider_ || rider_->transform().parent() != &transform() || !rider_->active_in_hierarchy()) return false;
    const auto* volume = game_object().get<engine::Collider>();
    const auto* body = rider_->get_in_children<engine::Collider>();
    return volume && body && volume->bounds().intersects(body->bounds());
}

void TruckTrigger::GetOff() {
    engine::log_info("in Truck exit");
    engine::GameObject& rider = *rider_;
    // Getting off a truck that still carries her leaves her where she stands.
    if (rider.transform().parent() == &transform()) rider.transform().set_parent(nullptr);
    stillOnTruck = false;
    ShowHud(true);
    levels::set_frozen(&rider, false);
    engine::log_info("Controls given back");
}

void TruckTrigger::ShowHud(bool shown) {
    // Over a game-over panel the HUD stays away; the revive brings it back.
    if (!LM || (shown && GameConstants::GameOver)) return;
    levels::set_all_active(LM->TPS_UI_array, shown);
    levels::set_active(LM->Joystick, shown);
}

engine::Routine TruckTrigger::HideHudAfter(float seconds) {
    co_await engine::wait_seconds(seconds);
    ShowHud(false);
}

engine::Routine TruckTrigger::ResumeAfter(float seconds) {
    co_await engine::wait_seconds(seconds);
    if (spline) spline->resume();
    engine::log_info("Truck drives on");
}

engine::Routine TruckTrigger::CloseGateAfter(float seconds) {
    co_await engine::wait_seconds(seconds);
    openGate = false;
}

void TruckTrigger::on_update() {
    if (Gate) MoveGate(world().time().delta_time());
}

void TruckTrigger::MoveGate(float dt) {
    engine::Transform& gate = Gate->transform();
    engine::Vector3 scale = gate.local_scale();
    if (openGate) {
        if (scale.y > kGateOpenScale) {
            engine::log_debug("decreasing scale True");
            if (gate_ != GateState::opening) engine::log_info("Gate opening");
            gate_ = GateState::opening;
            scale.y -= kGateSpeed * dt;
            gate.set_local_scale(scale);
        } else {
            if (gate_ != GateState::open) engine::log_info("Gate open");
            gate_ = GateState::open;
            if (!flag) {
                start_routine("CloseGate", CloseGateAfter(kGateOpenSeconds));
                flag = true;
                engine::log_info("in false opengate");
            }
        }
    } else if (scale.y < kGateClosedScale) {
        engine::log_debug("increasing scale False");
        if (gate_ != GateState::closing) engine::log_info("Gate closing");
        gate_ = GateState::closing;
        scale.y += kGateSpeed * dt;
        gate.set_local_scale(scale);
        if (scale.y >= kGateClosedScale) {
            engine::log_info("Gate closed");
            gate_ = GateState::closed;
        }
    }
}

void TruckTrigger::reflect(engine::Registry<TruckTrigger>& r) {
    r.field("spline", &TruckTrigger::spline)
        .field("LM", &TruckTrigger::LM)
        .field("Gate", &TruckTrigger::Gate)
        .field("onTruck", &TruckTrigger::onTruck)
        .field("stillOnTruck", &TruckTrigger::stillOnTruck)
        .field("openGate", &TruckTrigger::openGate)
        .field("flag", &TruckTrigger::flag)
        .field("firstTime", &TruckTrigger::firstTime);
}
