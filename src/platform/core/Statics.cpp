/*
 * Keeps one list of reset functions, created on first use so that static initialisers in other
 * files can register in any order, and runs them in sequence.
 */
#include "platform/core/Statics.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

std::vector<std::pair<std::string, std::function<void()>>>& resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> list;
    return list;
}

}  // namespace

bool register_statics_reset(std::string owner, std::function<void()> reset) {
    resets().emplace_back(std::move(owner), std::move(reset));
    return true;
}

void reset_process_statics() {
    for (auto& [owner, reset] : resets()) reset();
}

}  // namespace engine
