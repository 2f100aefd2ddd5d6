// Marks the colliders of an object as level geometry for the navigation mesh: floors, walls,
// crates and buildings that never move. The mesh is built from the enabled, solid colliders of
// every active object that carries this marker when the scene loads (NavigationSystem).
#pragma once

#include "platform/core/Component.h"

namespace engine {

class NavMeshStatic : public Component {
public:
    /// Agents may stand on top of it. A wall or roof that agents must not walk on says false;
    /// its sides keep agents out either way.
    bool walkable = true;

    static void reflect(Registry<NavMeshStatic>& r) { r.field("walkable", &NavMeshStatic::walkable); }
};

}  // namespace engine
