// Registration of the virtual input kit's components for scene data.
#pragma once

namespace engine {

/// Makes VirtualJoystick, VirtualButton and VirtualTouchpad known to scene data by name.
void register_virtual_input_types();

}  // namespace engine
