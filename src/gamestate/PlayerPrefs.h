// The game's door to the engine's preference store: the typed reads with the
// game's defaults and the writes of the stored progress. A component makes one
// when it is created and keeps it; without a store in its world every read
// answers its default and every write is dropped (logged once per holder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class PrefStore;
class World;
}  // namespace engine

class PlayerPrefs {
public:
    PlayerPrefs() = default;
    /// The store of `world`; `owner` names the component in the one log line of a missing store.
    PlayerPrefs(engine::World& world, std::string_view owner);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);

    explicit operator bool() const { return store_ != nullptr; }

private:
    engine::PrefStore* store_ = nullptr;
};
