/*
 * Registers the names that audio uses in scene and asset data, and gives a world its audio system,
 * filling the world's asset catalogue on the way when it has one.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"

namespace engine {

void register_audio_types() {
    reflect_enum<AudioRolloffMode>({{"Logarithmic", AudioRolloffMode::Logarithmic},
                                    {"Linear", AudioRolloffMode::Linear},
                                    {"Custom", AudioRolloffMode::Custom}});
    reflect_enum<AudioVelocityUpdateMode>({{"Auto", AudioVelocityUpdateMode::Auto},
                                           {"Fixed", AudioVelocityUpdateMode::Fixed},
                                           {"Dynamic", AudioVelocityUpdateMode::Dynamic}});
    component_type<AudioSource>();
    component_type<AudioListener>();
}

void register_audio_assets(AssetCatalog& catalog) {
    // Clip assets spell their tone by name, wherever the catalogue is read.
    reflect_enum<ToneShape>({{"sine", ToneShape::sine}, {"square", ToneShape::square}, {"noise", ToneShape::noise}});
    // The lambda runs once, inside this call, to fill the field table; an entry read later makes a
    // fresh AudioClip and sets these fields on it.
    catalog.register_kind<AudioClip>("AudioClip", [](RecordRegistry<AudioClip>& r) {
        r.field("length", &AudioClip::length)
            .field("tone_frequency", &AudioClip::tone_frequency)
            .field("tone_shape", &AudioClip::tone_shape);
    });
}

AudioSystem& install_audio(World& world, std::unique_ptr<AudioBackend> backend) {
    // This comes before the early return, so a second call still registers the clip kind in a
    // catalogue added since the first. On such a call the existing system is kept and the
    // `backend` passed in is dropped.
    if (AssetCatalog* catalog = world.system<AssetCatalog>()) register_audio_assets(*catalog);
    if (AudioSystem* existing = world.system<AudioSystem>()) return *existing;
    return world.add_system<AudioSystem>(std::move(backend));
}

}  // namespace engine
