/*
 * Turns the names of a loaded controller into integer ids and sorted tables, so that parameters
 * and states are found by binary search on a hash. finish() has to run once the data is in place:
 * until then the lookups by hash find nothing and state_offset() has no offsets to read. It fills
 * each table unsorted, looking for clashing ids as it goes, and sorts it last, because find_in()
 * relies on that order. The tables hold indices into the parameter and state lists, so adding,
 * removing or reordering entries calls for another finish().
 */
#include "platform/animation/AnimatorController.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimatorHash.h"

namespace engine {
namespace {

// Stored indices are never negative, so (hash, -1) sorts before every entry with that hash and
// lower_bound lands on the first of them, if there is one.
int find_in(const std::vector<std::pair<int, int>>& index, int hash) {
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(hash, -1));
    return it != index.end() && it->first == hash ? it->second : -1;
}

// Serves finish() while a table is still growing and has no order for find_in() to search by.
int find_unsorted(const std::vector<std::pair<int, int>>& index, int hash) {
    for (const auto& [h, i] : index)
        if (h == hash) return i;
    return -1;
}

}  // namespace

float AnimatorState::duration() const {
    // The sign of the speed does not matter: length 1 at speed -2 lasts 0.5 seconds. Near zero the
    // division would blow up, so the plain length stands in.
    const float s = std::fabs(speed);
    return s > 1e-6f ? length / s : length;
}

int AnimatorController::find_parameter(int hash) const { return find_in(parameter_index_, hash); }

int AnimatorController::find_state(int layer, int hash) const {
    if (layer < 0 || static_cast<size_t>(layer) >= state_index_.size()) return -1;
    return find_in(state_index_[static_cast<size_t>(layer)], hash);
}

int AnimatorController::find_layer(std::string_view layer_name) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layer_name) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::finish() {
    parameter_index_.clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        AnimatorParameter& p = parameters[i];
        p.hash = animator_name_hash(p.name);
        for (const auto& [h, j] : parameter_index_)
            if (h == p.hash)
                return fmt::format("parameters \"{}\" and \"{}\" have the same id; rename one",
                                   parameters[static_cast<size_t>(j)].name, p.name);
        parameter_index_.emplace_back(p.hash, static_cast<int>(i));
    }
    std::sort(parameter_index_.begin(), parameter_index_.end());

    state_index_.assign(layers.size(), {});
    layer_offsets_.clear();
    total_states_ = 0;
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorLayer& layer = layers[li];
        // Layers of 3, 2 and 4 states get the offsets 0, 3 and 5, and a total of 9.
        layer_offsets_.push_back(total_states_);
        total_states_ += static_cast<int>(layer.states.size());
        auto& index = state_index_[li];
        layer.curve_parameters.clear();
        for (size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& s = layer.states[si];
            s.full_name = layer.name + "." + s.name;
            // "Action.SnapNeck" has the short name "SnapNeck"; without a dot the short name is the
            // name itself.
            const size_t dot = s.name.rfind('.');
            s.full_path_hash = animator_name_hash(s.full_name);
            s.name_hash = animator_name_hash(s.name);
            s.short_name_hash = animator_name_hash(dot == std::string::npos ? std::string_view(s.name)
                                                                            : std::string_view(s.name).substr(dot + 1));
            // Both ids share one table, so a state's name may not match another state's full name
            // either.
            for (int h : {s.full_path_hash, s.name_hash}) {
                const int other = find_unsorted(index, h);
                if (other >= 0 && other != static_cast<int>(si))
                    return fmt::format("states \"{}\" and \"{}\" have the same id; rename one",
                                       layer.states[static_cast<size_t>(other)].full_name, s.full_name);
            }
            index.emplace_back(s.full_path_hash, static_cast<int>(si));
            if (s.name_hash != s.full_path_hash) index.emplace_back(s.name_hash, static_cast<int>(si));
            for (const StateParameterCurve& c : s.curves)
                if (std::find(layer.curve_parameters.begin(), layer.curve_parameters.end(), c.parameter) ==
                    layer.curve_parameters.end())
                    layer.curve_parameters.push_back(c.parameter);
        }
        // Short names come after every full name and name inside the layer, so that two groups
        // with a "Roll" never hide a longer name; the first state with a short name keeps it.
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorState& s = layer.states[si];
            // A name without a dot is already in the table under the same hash and is not added
            // twice.
            if (find_unsorted(index, s.short_name_hash) < 0)
                index.emplace_back(s.short_name_hash, static_cast<int>(si));
        }
        std::sort(index.begin(), index.end());
    }
    return {};
}

}  // namespace engine
