/*
 * Turns foot contacts into step sounds. A contact is matched by tag against the ground table, a
 * clip index is drawn from that ground's range, and the clip plays only while canPlay is set.
 * Playing closes that gate, and the delayed canPlaySound opens it again.
 */
#include "melee/Brawl_FootStepScript.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace {

struct Ground {
    std::string_view tag;
    int first, end;  // clip indices first .. end - 1
};
// Indices 5 and 10 lie in no range, so clips put there are not picked.
constexpr Ground kGrounds[] = {{"Terrain", 0, 5}, {"Tunnel", 6, 10}, {"Metal", 11, 14}};

}  // namespace

void Brawl_FootStepScript::on_start() { audSource = game_object().get<engine::AudioSource>(); }

void Brawl_FootStepScript::on_trigger_enter(engine::Collider& other) {
    for (const Ground& g : kGrounds) {
        if (!other.compare_tag(g.tag)) continue;
        const int clip = world().random().range(g.first, g.end);
        if (canPlay) {
            if (audSource && clip < static_cast<int>(clips.size()) && clips[static_cast<size_t>(clip)])
                audSource->play_one_shot(clips[static_cast<size_t>(clip)]);
            // A missing or empty clip makes the step silent, yet it still uses up its turn.
            clipNo = clip;
            canPlay = false;
        }
        invoke("canPlaySound", delay);
        return;
    }
}

void Brawl_FootStepScript::canPlaySound() { canPlay = true; }

void Brawl_FootStepScript::reflect(engine::Registry<Brawl_FootStepScript>& r) {
    r.field("audSource", &Brawl_FootStepScript::audSource)
        .field("clips", &Brawl_FootStepScript::clips)
        .field("clipNo", &Brawl_FootStepScript::clipNo)
        .field("canPlay", &Brawl_FootStepScript::canPlay)
        .field("delay", &Brawl_FootStepScript::delay)
        .op("canPlaySound", &Brawl_FootStepScript::canPlaySound);
}
