#include "platform/kits/first_person/FPSPlayerComponent.h"

namespace engine {

void FPSPlayerComponent::reflect(Registry<FPSPlayerComponent>& r) {
    r.field("crosshairEnabled", &FPSPlayerComponent::crosshairEnabled);
}

}  // namespace engine
