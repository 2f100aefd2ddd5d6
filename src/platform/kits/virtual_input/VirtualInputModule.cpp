/*
 * Instantiates component_type once for each of the kit's three components, so one call covers
 * joystick, button and touchpad together.
 */
#include "platform/kits/virtual_input/VirtualInputModule.h"

#include "platform/kits/virtual_input/VirtualButton.h"
#include "platform/kits/virtual_input/VirtualJoystick.h"
#include "platform/kits/virtual_input/VirtualTouchpad.h"

namespace engine {

void register_virtual_input_types() {
    component_type<VirtualJoystick>();
    component_type<VirtualButton>();
    component_type<VirtualTouchpad>();
}

}  // namespace engine
