// The first-person shooter kit's component classes, known to scene data by name.
#pragma once

namespace engine {

void register_first_person_types();

}  // namespace engine
