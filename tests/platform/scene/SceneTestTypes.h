// Component classes for the scene tests: one field of every kind scene data can spell,
// a receiver of calls, and a journal of the moments they get.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/Prefab.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"

namespace engine::scenetest {

/// Every moment any probe gets, as "<label>:<moment>".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

enum class Mood { Calm = 0, Alert = 5, Hunting = 6 };

struct Damage {
    int32_t amount = 0;
    float force = 0.0f;
    std::vector<std::string> tags;
    static void reflect(RecordRegistry<Damage>& r) {
        r.field("amount", &Damage::amount).field("force", &Damage::force).field("tags", &Damage::tags);
    }
};

/// Receives calls from event lists and messages.
class Target : public Behaviour {
public:
    std::string label = "target";
    std::vector<std::string> got;
    void Hit(int32_t amount) { got.push_back("hit " + std::to_string(amount)); }
    void Ping() { got.push_back("ping"); }
    void Say(const std::string& s) { got.push_back("say " + s); }
    void Aim(Ref<GameObject> at) { got.push_back("aim " + (at ? at->name() : std::string("nothing"))); }
    void on_create() override { journal().push_back(label + ":create"); }
    void on_enable() override { journal().push_back(label + ":enable"); }
    void on_disable() override { journal().push_back(label + ":disable"); }
    void on_destroy() override { journal().push_back(label + ":destroy"); }
    static void reflect(Registry<Target>& r) {
        r.field("label", &Target::label)
            .op("Hit", &Target::Hit)
            .op("Ping", &Target::Ping)
            .op("Say", &Target::Say)
            .op("Aim", &Target::Aim);
    }
};

/// A kind of Target: data naming "Target" reaches it.
class LoudTarget : public Target {
public:
    int32_t volume = 11;
    static void reflect(Registry<LoudTarget>& r) { r.base<Target>().field("volume", &LoudTarget::volume); }
};

/// A field of every kind.
class SceneProbe : public Behaviour {
public:
    bool flag = false;
    int32_t count = 7;
    int64_t big = 0;
    float speed = 1.0f;
    double precise = 0.0;
    std::string text = "default";
    Vector2 size;
    Vector3 offset;
    Quaternion turn;
    Color tint = Color::white();
    Color shade = Color::white();
    Mood mood = Mood::Calm;
    std::vector<Mood> moods;
    Ref<GameObject> buddy;
    Ref<Target> target;
    Ref<Transform> anchor;
    Ref<Component> any;
    AssetRef<Material> material;
    AssetRef<AudioClip> clip;
    AssetRef<Prefab> spawn;
    std::vector<Ref<GameObject>> waypoints;
    std::vector<int32_t> numbers;
    Damage damage;
    std::vector<Damage> hits;
    EventList on_hit;

    // What on_create saw: scene data is complete before the first on_create of the scene.
    bool target_at_create = false;
    std::vector<std::string> waypoint_names_at_create;

    void on_create() override {
        target_at_create = static_cast<bool>(target);
        for (const auto& w : waypoints) waypoint_names_at_create.push_back(w ? w->name() : "-");
        journal().push_back(text + ":create");
    }

    static void reflect(Registry<SceneProbe>& r) {
        r.field("flag", &SceneProbe::flag)
            .field("count", &SceneProbe::count)
            .field("big", &SceneProbe::big)
            .field("speed", &SceneProbe::speed)
            .field("precise", &SceneProbe::precise)
            .field("text", &SceneProbe::text)
            .field("size", &SceneProbe::size)
            .field("offset", &SceneProbe::offset)
            .field("turn", &SceneProbe::turn)
            .field("tint", &SceneProbe::tint)
            .field("shade", &SceneProbe::shade)
            .field("mood", &SceneProbe::mood)
            .field("moods", &SceneProbe::moods)
            .field("buddy", &SceneProbe::buddy)
            .field("target", &SceneProbe::target)
            .field("anchor", &SceneProbe::anchor)
            .field("any", &SceneProbe::any)
            .field("material", &SceneProbe::material)
            .field("clip", &SceneProbe::clip)
            .field("spawn", &SceneProbe::spawn)
            .field("waypoints", &SceneProbe::waypoints)
            .field("numbers", &SceneProbe::numbers)
            .field("damage", &SceneProbe::damage)
            .field("hits", &SceneProbe::hits)
            .field("on_hit", &SceneProbe::on_hit);
    }
};

/// A component without an enabled flag.
class Marker : public Component {
public:
    int32_t value = 0;
    static void reflect(Registry<Marker>& r) { r.field("value", &Marker::value); }
};

/// Makes the classes above known to scene data by name.
inline void register_scene_test_types() {
    component_type<Target>();
    component_type<LoudTarget>();
    component_type<SceneProbe>();
    component_type<Marker>();
    component_type<Transform>();
    reflect_enum<Mood>({{"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Hunting", Mood::Hunting}});
}

/// Two assets of different classes under one name, and a material.
inline constexpr const char* test_catalogue = R"({
    "Material": {"Stone": {"color": "#808080", "main_texture": "stone_diffuse"}, "Guard": {"color": [1, 0, 0]}},
    "AudioClip": {"Guard": {"length": 1.5}, "Click": {"length": 0.1}}
})";

}  // namespace engine::scenetest
