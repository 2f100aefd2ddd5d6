/*
 * Keeps one table of 32 layer names for the program and translates between names, layer numbers
 * and mask bits. Lookups and renames go through names(), and a registered reset puts the built-in
 * names back.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace engine {
namespace {

using Names = std::array<std::string, LayerMask::layer_count>;

Names built_in_names() {
    Names n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

Names& names() {
    // Built on first use, so the table is ready even when another file's static initialiser asks
    // for it.
    static Names table = built_in_names();
    return table;
}

// User layer names are set at start-up and last the run; a new run (or test world) starts from the built-ins.
const bool names_reset_registered = register_statics_reset("LayerMask", [] { names() = built_in_names(); });

}  // namespace

int32_t LayerMask::get_mask(std::initializer_list<std::string_view> layer_names) {
    int32_t mask = 0;
    for (std::string_view n : layer_names) {
        int layer = name_to_layer(n);
        if (layer < 0) {
            log_error("LayerMask::get_mask: no layer is named \"{}\"; it is left out of the mask", n);
            continue;
        }
        // The shift is unsigned so that layer 31 can reach the top bit. "Water" and "UI" give 16 |
        // 32 = 48.
        mask |= int32_t(1u << layer);
    }
    return mask;
}

int LayerMask::name_to_layer(std::string_view layer_name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 in the built-in table.
    if (layer_name.empty()) return -1;
    const Names& table = names();
    // Names are not kept unique; when two layers share one, the lowest number wins.
    for (int i = 0; i < layer_count; ++i)
        if (table[i] == layer_name) return i;
    return -1;
}

std::string LayerMask::layer_to_name(int layer) {
    if (layer < 0 || layer >= layer_count) return {};
    return names()[layer];
}

void LayerMask::set_layer_name(int layer, std::string layer_name) {
    (void)names_reset_registered;
    if (layer < 0 || layer >= layer_count) {
        log_error("LayerMask::set_layer_name: layer {} is outside 0..31", layer);
        return;
    }
    names()[layer] = std::move(layer_name);
}

}  // namespace engine
