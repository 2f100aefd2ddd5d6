// Layers as the physics queries see them: 32 of them, each a bit of a mask.
// Layer 2 ("Ignore Raycast") is left out of every query that keeps the default mask.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Reflect.h"

namespace engine {

struct LayerMask {
    int32_t value = 0;

    static constexpr int layer_count = 32;
    static constexpr int ignore_raycast_layer = 2;
    static constexpr int32_t everything = -1;
    /// Every layer but the ignore-ray-cast layer: the default of every query.
    static constexpr int32_t default_raycast_layers = ~(1 << ignore_raycast_layer);

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t bits) : value(bits) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool contains(int layer) const { return layer >= 0 && layer < layer_count && (value >> layer) & 1; }

    /// The mask of the named layers; a name with no layer is logged and left out.
    static int32_t get_mask(std::initializer_list<std::string_view> layer_names);
    /// The layer of a name, or -1.
    static int name_to_layer(std::string_view layer_name);
    /// The name of a layer, or "" when it has none (or is outside 0..31).
    static std::string layer_to_name(int layer);
    /// Names a layer for the whole run (the game does it at start-up); "" clears the name.
    /// The built-in names are 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
    static void set_layer_name(int layer, std::string layer_name);

    static void reflect(RecordRegistry<LayerMask>& r) { r.field("value", &LayerMask::value); }
};

/// Every layer but the ignore-ray-cast layer (2): the default mask of every query.
inline constexpr int32_t default_raycast_layers = LayerMask::default_raycast_layers;

}  // namespace engine
