// What a health bar reads of the melee fighter that carries it: which side it fights on and its
// fight health. The heroine's fighter and the melee enemies (game code of the fighting subsystem,
// which builds on this one) implement it, so the bar needs no knowledge of either class.
#pragma once

#include <cstdint>

class FighterHealth {
public:
    enum class Side { Player, Enemy };

    virtual ~FighterHealth() = default;
    virtual Side FighterSide() const = 0;
    /// The fight health now (the heroine's `health`, an enemy's `enemyHealth`).
    virtual int32_t FighterHealthNow() const = 0;
};
