/*
 * Forwards typed reads and writes to a preference store that is looked up once, at construction. A
 * null store is a valid state that each call checks for. A default-constructed object is also in
 * that state but logs nothing, so a holder must assign a real one before relying on stored values.
 */
#include "gamestate/PlayerPrefs.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsSystem.h"

PlayerPrefs::PlayerPrefs(engine::World& world, std::string_view owner) : store_(engine::prefs(world)) {
    if (!store_)
        engine::log_warning("{}: the world has no preference store (PrefsSystem); progress is neither read nor kept",
                            owner);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) const {
    return store_ ? store_->get_int(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key) const {
    return store_ ? store_->get_string(key) : std::string();
}

bool PlayerPrefs::HasKey(std::string_view key) const { return store_ && store_->has_key(key); }

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    if (store_) store_->set_int(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (store_) store_->set_string(key, value);
}
