// The third-person controller kit's component classes, known to scene data by name.
#pragma once

namespace engine {

void register_third_person_types();

}  // namespace engine
