// A prefab: a scene fragment with one root object, stored as assets/prefabs/NAME.json
// in the scene format. Scene data places it ("prefab": "Guard"); code clones it with
// instantiate(). Fields hold prefabs as AssetRef<Prefab> ({"asset": "Guard"} or "Guard").
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace engine {

namespace scene {
struct ScenePlan;
}

class Prefab : public Asset {
public:
    /// The file (or fixture name) it was read from.
    const std::string& source() const { return source_; }
    /// Its checked content; nullptr only while it is still being read (a prefab placing itself).
    const scene::ScenePlan* plan() const { return plan_.get(); }

private:
    friend class AssetCatalog;
    std::string source_;
    std::shared_ptr<const scene::ScenePlan> plan_;
};

}  // namespace engine
