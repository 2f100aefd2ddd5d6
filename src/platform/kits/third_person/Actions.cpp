/*
 * Registers the fields of the action records under the names scene data uses, and turns button
 * values into the names the kit polls. A shared template registers what the records have in
 * common, and each record adds its own costs and options. The button names appear twice, in the
 * lookup array and in the enum registration, so a new button has to be added to both as well as to
 * the enum.
 */
#include "platform/kits/third_person/Actions.h"

namespace engine {
namespace {

// Indexed by the numeric value of InputName, so the order must follow the enum: LB is 5 and finds
// the sixth entry.
constexpr const char* button_names[] = {
    "A", "B", "X", "Y", "RB", "LB", "RT", "LT", "LeftStickClick", "RightStickClick", "Start", "Back", "UnlockDoor"};

// A template because input is declared in each record, with its own default, and not in the shared
// base; a type without that member does not compile here.
template <class T>
void action_fields(RecordRegistry<T>& r) {
    r.field("use", &T::use).field("options", &T::options).field("input", &T::input);
}

}  // namespace

const char* input_button_name(InputName input) {
    const auto i = static_cast<int32_t>(input);
    // Both bounds are tested because an enum can hold a number outside its named values: 13 or -1
    // gives "" rather than a read beyond the array.
    return i >= 0 && i < static_cast<int32_t>(std::size(button_names)) ? button_names[i] : "";
}

// This record and the next three have no settings beyond the common ones.
void Interact::reflect(RecordRegistry<Interact>& r) { action_fields(r); }
void Attack::reflect(RecordRegistry<Attack>& r) { action_fields(r); }
void Defense::reflect(RecordRegistry<Defense>& r) { action_fields(r); }
void LockOn::reflect(RecordRegistry<LockOn>& r) { action_fields(r); }

void Jump::reflect(RecordRegistry<Jump>& r) {
    // The common fields are registered first, then those that only this action has.
    action_fields(r);
    r.field("jumpAirControl", &Jump::jumpAirControl)
        .field("jumpForward", &Jump::jumpForward)
        .field("jumpForce", &Jump::jumpForce)
        .field("staminaCost", &Jump::staminaCost)
        .field("recoveryDelay", &Jump::recoveryDelay);
}

void Roll::reflect(RecordRegistry<Roll>& r) {
    action_fields(r);
    r.field("staminaCost", &Roll::staminaCost).field("recoveryDelay", &Roll::recoveryDelay);
}

void Crouch::reflect(RecordRegistry<Crouch>& r) {
    action_fields(r);
    r.field("pressToCrouch", &Crouch::pressToCrouch);
}

void Sprint::reflect(RecordRegistry<Sprint>& r) {
    action_fields(r);
    r.field("staminaCost", &Sprint::staminaCost).field("recoveryDelay", &Sprint::recoveryDelay);
}

void UnlockDoorAction::reflect(RecordRegistry<UnlockDoorAction>& r) { action_fields(r); }

// Each record is registered as a nested field, so its own reflect supplies the names inside it.
void ActionsController::reflect(RecordRegistry<ActionsController>& r) {
    r.field("Interact", &ActionsController::Interact)
        .field("Attack", &ActionsController::Attack)
        .field("Defense", &ActionsController::Defense)
        .field("LockOn", &ActionsController::LockOn)
        .field("Jump", &ActionsController::Jump)
        .field("Roll", &ActionsController::Roll)
        .field("Crouch", &ActionsController::Crouch)
        .field("Sprint", &ActionsController::Sprint)
        .field("UnlockDoor", &ActionsController::UnlockDoor);
}

void reflect_action_enums() {
    // These spellings match button_names, so a button has the same name in scene data and when
    // polled.
    reflect_enum<InputName>({{"A", InputName::A},
                             {"B", InputName::B},
                             {"X", InputName::X},
                             {"Y", InputName::Y},
                             {"RB", InputName::RB},
                             {"LB", InputName::LB},
                             {"RT", InputName::RT},
                             {"LT", InputName::LT},
                             {"LeftStickClick", InputName::LeftStickClick},
                             {"RightStickClick", InputName::RightStickClick},
                             {"Start", InputName::Start},
                             {"Back", InputName::Back},
                             {"UnlockDoor", InputName::UnlockDoor}});
}

}  // namespace engine
