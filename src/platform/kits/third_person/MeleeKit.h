// The melee pieces of the controller kit, known to scene data by name.
#pragma once

namespace engine {

void register_third_person_melee_types();

}  // namespace engine
