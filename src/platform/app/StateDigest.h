// A digest of a world's state, so that two runs can be compared with one line: a replay of a
// recording ends in the state the recorded run ended in exactly when the digests agree.
//
// It covers the clock (frames and game time), every object in scene order (name, tag, layer,
// active flag, local position, rotation and scale, parent), every component's enabled flag and
// the values of its registered fields (numbers bit for bit, texts, vectors, enums, the names of
// the objects its references point at, arrays and records of these), and every key of the
// preference store with its value.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class World;

struct StateDigest {
    uint64_t objects = 0;     // transforms, names, active flags
    uint64_t components = 0;  // enabled flags and field values (health, ammunition, timers...)
    uint64_t store = 0;       // the preference store
    int64_t frames = 0;
    double time = 0.0;

    /// All of it in one number.
    uint64_t total() const;
    /// "state digest 0123456789abcdef after 600 frames (10.00 s): objects ..., components ..., store ..."
    std::string line() const;
    bool operator==(const StateDigest& other) const = default;
};

/// Walks the world (set-up cost: every object and field; meant for the end of a run and for
/// checks every few seconds, not for every frame).
StateDigest digest_state(World& world);

}  // namespace engine
