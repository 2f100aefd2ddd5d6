/*
 * Takes the audio source at start, then scans the whole list on each request, so clips sharing a
 * name sound together; without a source the request is dropped.
 */
#include "melee/MeeleeSounds.h"

#include "platform/core/GameObject.h"

void MeeleeSounds::on_start() { aud = game_object().get<engine::AudioSource>(); }

void MeeleeSounds::PlaySound(std::string_view name) {
    if (!aud) return;
    for (const SoundType& s : audioClips)
        if (s.name == name && s.clip) aud->play_one_shot(s.clip);
}

void MeeleeSounds::reflect(engine::Registry<MeeleeSounds>& r) {
    r.field("aud", &MeeleeSounds::aud)
        .field("audioClips", &MeeleeSounds::audioClips)
        .op_fn<std::string>("PlaySound", [](MeeleeSounds& s, const std::string& name) { s.PlaySound(name); });
}
