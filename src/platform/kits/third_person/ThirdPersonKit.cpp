#include "platform/kits/third_person/ThirdPersonKit.h"

#include "platform/kits/third_person/ThirdPersonController.h"

namespace engine {

void register_third_person_types() { component_type<ThirdPersonController>(); }

}  // namespace engine
