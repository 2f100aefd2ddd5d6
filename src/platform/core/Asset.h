// Assets are shared, named data loaded from assets/: audio clips, materials,
// sprites, animator controllers. Components hold them as AssetRef<T>.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace engine
