/*
 * Connects the melee buttons, the animator and the carried weapon and shield of one character.
 * Each frame on_update() reads what is carried, settles the guard, then turns button presses into
 * messages to the character's own object, leaving the swinging, equipping and dropping to whoever
 * answers them. Trigger contacts keep a counted list of items within reach, which feeds both the
 * pick-up and the prompt. For incoming blows, blocks() tells whether the guard covers the attacker
 * and take_on_guard() works out what still gets through.
 */
#include "platform/kits/third_person/MeleeCombat.h"

#include "platform/kits/third_person/ThirdPersonController.h"
#include "platform/kits/third_person/ThirdPersonHud.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Hashed once at start-up, so the per-frame animator calls pass integers instead of strings.
const int kBlocking = Animator::string_to_hash("Blocking");
const int kMoveSet = Animator::string_to_hash("MoveSet_ID");
const int kRecoil = Animator::string_to_hash("Recoil");
const int kHitLevel = Animator::string_to_hash("HitLevel");
const int kIsGrounded = Animator::string_to_hash("IsGrounded");
const int kOnGround = Animator::string_to_hash("OnGround");
const int kBlockHit = Animator::string_to_hash("BlockHit");
constexpr const char* kItemTag = "Weapon";
constexpr const char* kEnemyTag = "Enemy";

struct Messages {
    MessageName attack{"AttackPressEvent"};
    MessageName weapon{"SetWeaponHandler"};
    MessageName shield{"SetShieldHandler"};
    MessageName dropWeapon{"DropWeapon"};
    MessageName dropShield{"DropShield"};
    MessageName recoil{"TriggerRecoil"};
};
const Messages& M() {
    // Built on the first call and shared by all instances of the component.
    static const Messages m;
    return m;
}

}  // namespace

void MeleeCombat::on_create() {
    animator_ = game_object().get<Animator>();
    // Button ids are looked up once here, so a button name changed later has no effect on a
    // component already created.
    if (Input* input = world().system<Input>()) {
        attack_ = input->button_id(attackButton);
        defense_ = input->button_id(defenseButton);
        interact_ = input->button_id(interactButton);
        drop_weapon_ = input->button_id(dropWeaponButton);
        drop_shield_ = input->button_id(dropShieldButton);
    }
    for (const auto& c : game_object().components())
        if (auto* carrier = dynamic_cast<IMeleeCarrier*>(c.get())) {
            carrier_ = carrier;
            // carrier_ is a plain pointer into this component, so the reference is kept beside it
            // to tell whether it may still be used.
            carrier_component_ = c.get();
            break;
        }
}

void MeleeCombat::set_bool(int id, bool value) {
    // Figures with different animator controllers share this code, so a parameter the controller
    // lacks is skipped.
    if (animator_ && animator_->has_parameter(id)) animator_->set_bool(id, value);
}

void MeleeCombat::set_int(int id, int value) {
    if (animator_ && animator_->has_parameter(id)) animator_->set_int(id, value);
}

void MeleeCombat::on_start() {
    hud_ = world().find_object_of_type<ThirdPersonHud>();
    // Stays null on a character without the full controller; the checks on kit_ then let the
    // attack, guard and interact buttons through unconditionally.
    kit_ = game_object().get<ThirdPersonController>();
}

void MeleeCombat::update_prompt() {
    // Once a frame, so that an item settling in the world (it leaves its sphere and enters it again
    // within a step) does not flicker the prompt.
    ICollectableMelee* item = nearby_item();
    Component* shown = item ? &item->collectable_component() : nullptr;
    if (shown == prompted_.get()) return;
    prompted_ = shown;
    if (!item) {
        if (hud_) hud_->DisableSprite();
        return;
    }
    const std::string text = melee_pickup_prompt(*item);
    log_info("{} by an item: {}", name(), text);
    if (hud_) hud_->EnableSprite(text);
}

void MeleeCombat::on_update() {
    const Input* input = world().system<Input>();
    // Read again every frame, since the weapon or shield may have been swapped or dropped since
    // the last one.
    const IMeleeCarrier* carrier = carrier_component_ ? carrier_ : nullptr;
    const IMeleeShield* shield = carrier ? carrier->carried_shield() : nullptr;
    const IMeleeWeapon* weapon = carrier ? carrier->carried_weapon() : nullptr;

    // The melee enemies read "OnGround" for the kit's "IsGrounded".
    if (animator_ && animator_->has_parameter(kIsGrounded) && animator_->has_parameter(kOnGround))
        animator_->set_bool(kOnGround, animator_->get_bool(kIsGrounded));
    // A shield's move set wins over the weapon's, and empty hands give 0.
    set_int(kMoveSet, shield ? shield->shield_move_set() : weapon ? weapon->melee_move_set() : 0);
    // The kit's Defense and Interact records switch the guard and the pick-up on and off.
    const ActionsController* actions = kit_ ? &kit_->actionsController : nullptr;
    // The button must be held, not just pressed. Losing the shield or the input system also makes
    // this false, so the guard comes down in the next update even with the button held.
    const bool guard = input && shield && input->get_button(defense_) && (!actions || actions->Defense.use);
    if (guard != isBlocking) {
        // Runs on the change only, so she turns to an enemy once as the guard goes up and can be
        // steered freely while it stays up.
        if (guard) face_nearest_enemy();
        isBlocking = guard;
        set_bool(kBlocking, guard);
        log_info("{} {}", name(), guard ? "raises her guard" : "lowers her guard");
    }
    if (!input) {
        // Without input she can still move in and out of reach of items, so the prompt is kept up
        // to date.
        update_prompt();
        return;
    }
    // An attack press tells the fighter only when the kit can swing a blow now; a press it could
    // not play (in the air, in a roll, crouched under a ceiling) would open a combo that strikes
    // nothing while the fighter shrugs off the blows it takes.
    if (input->get_button_down(attack_) && (!kit_ || kit_->ready_to_attack())) {
        // Turned before the message goes out, so whoever starts the blow already finds her facing
        // the enemy.
        face_nearest_enemy();
        game_object().send_message(M().attack, Required::no);
    }
    if (input->get_button_down(interact_) && (!actions || actions->Interact.use)) {
        if (ICollectableMelee* item = nearby_item()) {
            const Ref<Component> request = &item->collectable_component();
            // Dropped from the list at once, so a second press does not ask for the same item
            // again and the prompt below moves on. The item comes back into the list through a new
            // trigger contact.
            forget(request.get());
            game_object().send_message(item->collectable_shield() ? M().shield : M().weapon, request, Required::no);
        }
    }
    if (input->get_button_down(drop_weapon_)) game_object().send_message(M().dropWeapon, Required::no);
    if (input->get_button_down(drop_shield_)) game_object().send_message(M().dropShield, Required::no);
    // Last, so the prompt reflects a pick-up made in this same frame.
    update_prompt();
}

ICollectableMelee* MeleeCombat::nearby_item() const {
    // The nearest item is offered first.
    ICollectableMelee* best = nullptr;
    // Has no meaning until best is set, which is why the comparison below tests best first.
    float best_distance = 0.0f;
    const Vector3 here = transform().position();
    for (const Nearby& n : nearby_) {
        // An entry can outlive its item, because a destroyed item need not report an exit; such
        // entries are passed over here.
        if (!n.item || n.overlaps <= 0) continue;
        const float d = (n.item->transform().position() - here).sqr_magnitude();
        if (best && d >= best_distance) continue;
        best = dynamic_cast<ICollectableMelee*>(n.item.get());
        best_distance = d;
    }
    return best;
}

void MeleeCombat::forget(const Component* item) {
    // Sweeps out entries of destroyed items along with the one asked for.
    std::erase_if(nearby_, [item](const Nearby& n) { return !n.item || n.item.get() == item; });
}

// Each of her colliders in an item's sphere reports on its own (her body, her hurt volumes that move
// with the animation), so an item is by her while any of them is in its sphere.
void MeleeCombat::on_trigger_enter(Collider& other) {
    if (!other.compare_tag(kItemTag)) return;
    auto* item = other.game_object().get_in_parent<ICollectableMelee>();
    if (!item) return;
    Component* c = &item->collectable_component();
    for (Nearby& n : nearby_)
        if (n.item.get() == c) {
            // With her body and one hurt volume inside the sphere the count is 2; when the hurt
            // volume swings out it falls to 1 and the item stays within reach.
            ++n.overlaps;
            return;
        }
    nearby_.push_back(Nearby{c, 1});
}

void MeleeCombat::on_trigger_exit(Collider& other) {
    if (!other.compare_tag(kItemTag)) return;
    auto* item = other.game_object().get_in_parent<ICollectableMelee>();
    if (!item) return;
    // An item already forgotten by a pick-up has no entry, so its late exits change nothing.
    for (Nearby& n : nearby_)
        if (n.item.get() == &item->collectable_component()) --n.overlaps;
    std::erase_if(nearby_, [](const Nearby& n) { return !n.item || n.overlaps <= 0; });
}

void MeleeCombat::face_nearest_enemy() {
    auto* physics = world().system<PhysicsWorld>();
    // A range of zero or less turns the assist off.
    if (!physics || attackAssistRange <= 0.0f) return;
    const Vector3 here = transform().position();
    const Vector3 facing = transform().forward();
    Vector3 best;
    // Compared as squares throughout. Starting at the full range also rejects an enemy whose arm
    // reaches into the sphere but whose root is outside: with a range of 3, a root 3.5 away gives
    // 12.25 against 9.
    float best_distance = attackAssistRange * attackAssistRange;
    bool found = false;
    for (Collider* c :
         physics->overlap_sphere(here, attackAssistRange, LayerMask::everything, QueryTriggers::collide)) {
        if (!c->compare_tag(kEnemyTag)) continue;
        // Measured to the root, so several colliders of one enemy give the same answer. Height is
        // removed so that she turns about the vertical axis without tilting.
        Vector3 to = c->transform().root().position() - here;
        to.y = 0.0f;
        const float d = to.sqr_magnitude();
        // Below 1e-4, a flat distance of under 0.01, the direction is too short to turn by.
        if (d < 1e-4f || d >= best_distance) continue;
        // Only enemies she half faces already: a blow is not a turn on the spot.
        if (Vector3::angle(Vector3{facing.x, 0.0f, facing.z}, to) > attackAssistAngle) continue;
        // Stored only after the angle test, so a close enemy behind her does not shut out a
        // farther one in front.
        best = to;
        best_distance = d;
        found = true;
    }
    if (found) transform().set_forward(best);
}

bool MeleeCombat::blocks(const Transform& attacker, bool ignoreDefense) const {
    // isBlocking is the state the last update left; the carrier component is checked before
    // carrier_ is followed.
    if (!isBlocking || ignoreDefense || !carrier_component_) return false;
    const IMeleeShield* shield = carrier_->carried_shield();
    return shield && shield->AttackInDefenseRange(attacker);
}

int32_t MeleeCombat::take_on_guard(const Transform& attacker, int32_t damage) {
    // Neither the guard nor the attacker's direction is checked here, so the caller has to ask
    // blocks() first. Without a shield the damage passes unchanged.
    const IMeleeShield* shield = carrier_component_ ? carrier_->carried_shield() : nullptr;
    if (!shield) return damage;
    if (animator_ && animator_->has_parameter(kBlockHit)) animator_->set_trigger(kBlockHit);
    // The defense rate is the percentage held back, and the cast drops the fraction: 25 damage at
    // a rate of 70 gives 7.5, so 7 gets through, and a rate of 100 lets nothing through.
    const auto through = static_cast<int32_t>(damage * (100.0f - shield->shield_defense_rate()) / 100.0f);
    log_info("{} blocks {}: {} of {} damage gets through", name(), attacker.game_object().name(), through, damage);
    // Sent to the attacker's object, where a MeleeCombat answers it with TriggerRecoil().
    if (shield->shield_breaks_attack())
        attacker.game_object().send_message(M().recoil, int32_t{shield->shield_recoil_id()}, Required::no);
    return through;
}

void MeleeCombat::TriggerRecoil(int32_t recoilId) {
    // The level is set before the trigger, so the animator already has the right strength when the
    // recoil starts.
    set_int(kHitLevel, recoilId);
    if (animator_ && animator_->has_parameter(kRecoil)) animator_->set_trigger(kRecoil);
}

void MeleeCombat::reflect(Registry<MeleeCombat>& r) {
    // The op name has to stay equal to the "TriggerRecoil" message that take_on_guard() sends.
    r.field("attackButton", &MeleeCombat::attackButton)
        .field("defenseButton", &MeleeCombat::defenseButton)
        .field("interactButton", &MeleeCombat::interactButton)
        .field("dropWeaponButton", &MeleeCombat::dropWeaponButton)
        .field("dropShieldButton", &MeleeCombat::dropShieldButton)
        .field("attackAssistRange", &MeleeCombat::attackAssistRange)
        .field("attackAssistAngle", &MeleeCombat::attackAssistAngle)
        .field("isBlocking", &MeleeCombat::isBlocking)
        .op("TriggerRecoil", &MeleeCombat::TriggerRecoil);
}

}  // namespace engine
