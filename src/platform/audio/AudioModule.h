// Registration of the audio module: component types for scene data, and the system.
#pragma once

#include <memory>

namespace engine {

class World;
class AssetCatalog;
class AudioBackend;
class AudioSystem;

/// Makes AudioSource and AudioListener known to scene data by name.
void register_audio_types();
/// The "AudioClip" asset kind: {"length": 0.42, "tone_frequency": 440, "tone_shape": "sine"}.
void register_audio_assets(AssetCatalog& catalog);
/// Adds the audio system; without a back end it runs on the null one (headless). When the
/// world already has its asset catalogue, the audio asset kinds are registered in it.
AudioSystem& install_audio(World& world, std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace engine
