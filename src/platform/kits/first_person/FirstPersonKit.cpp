#include "platform/kits/first_person/FirstPersonKit.h"

#include "platform/kits/first_person/FPSPlayerComponent.h"

namespace engine {

void register_first_person_types() { component_type<FPSPlayerComponent>(); }

}  // namespace engine
