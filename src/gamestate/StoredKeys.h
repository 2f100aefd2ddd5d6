// Every preference-store key of the game, with its value type and the default a
// read answers when the key is absent. All ints are 32-bit signed. Nothing calls
// the store's explicit save: the engine commits the frame's writes itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace StoredKeys {

/// int 1..6, default 1: highest level reached (the start event alone reads it with 0).
/// Raised by save points, set to 6 by the arrest, back to 1 by a new game.
inline constexpr std::string_view levelNo = "levelNo";
inline constexpr int32_t levelNoDefault = 1;
/// int 0/1, default 0: the heroine carries the gun in the stored progress.
inline constexpr std::string_view Gun = "Gun";
/// "enemy" + guard ID: int 0 alive, 1 killed since the last save, 2 killed and saved; default 0.
inline constexpr std::string_view enemyPrefix = "enemy";
/// int, default 0: kills / head-shot kills in the current level run.
inline constexpr std::string_view EnemyCount = "EnemyCount";
inline constexpr std::string_view HeadshootCount = "HeadshootCount";
/// int, default 0: the player's money, kept across levels and runs.
inline constexpr std::string_view TotalEarning = "TotalEarning";
/// int 2..6, default 0: the gun chosen for play.
inline constexpr std::string_view Selected_GUN = "Selected_GUN";
/// "Gun_No" + slot 0..4: string "unlocked" / "locked", default empty.
inline constexpr std::string_view GunNoPrefix = "Gun_No";
inline constexpr std::string_view locked = "locked";
inline constexpr std::string_view unlocked = "unlocked";
/// "TryWeapon" + k, k 0..3: int, default 0 (a trial of gun slot k + 1 still to be taken back), 1 taken back.
inline constexpr std::string_view TryWeaponPrefix = "TryWeapon";
inline constexpr int TryWeaponSlots = 4;
/// int 0/1, default 0: the player opened the rating page; the rate-us panel never comes again.
inline constexpr std::string_view rateus = "rateus";
/// int, default 0: melee enemies' level filter; nothing writes it.
inline constexpr std::string_view Level = "Level";
/// int 0/1, default 0: the consent question was answered / the answer.
inline constexpr std::string_view TermsShown = "TermsShown";
inline constexpr std::string_view userConsent = "userConsent";
/// int, default 0: the application has started before.
inline constexpr std::string_view FirstTime = "FirstTime";

/// "enemy" followed by the guard's ID in decimal.
inline std::string enemy(int32_t id) { return std::string(enemyPrefix) + std::to_string(id); }
/// "Gun_No" followed by the slot digit.
inline std::string GunNo(int32_t slot) { return std::string(GunNoPrefix) + std::to_string(slot); }
/// "TryWeapon" followed by k.
inline std::string TryWeapon(int32_t k) { return std::string(TryWeaponPrefix) + std::to_string(k); }

}  // namespace StoredKeys
