// What the route of a level asks at one of its markers: the level's route markers are walked in
// step order, and each says what to do on the way to it or on reaching it. It sits on the marker the
// player sees, or on a child of it (a placed marker prefab), at the marker's place. The player sees the
// markers; the bot also reads what they ask (a crawl under a beam, a jump, a climb, a pick-up, a
// fight, a sneak, a switch of view, shooting, a ride, a swing).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"

class RouteMarker : public engine::Component {
public:
    enum class Action {
        walk,          // go there
        run,           // go there at a run
        crouch,        // crouch once there (and stay crouched)
        stand,         // stand up once there
        roll,          // roll once there
        jump,          // jump as she reaches it, running
        climb,         // the interact button at the action volume: up the ledge
        pickup,        // the interact button by an item
        fight,         // beat every fighter who comes near on the way
        sneak,         // crouched and slow
        snap,          // up behind the guard nearest the marker, crouched, and its neck snapped
        first_person,  // switch to the first-person view there
        shoot,         // shoot every enemy in sight on the way
        third_person,  // back to the heroine's own view
        ride,          // board and stay still until the ride lets her go
        wait,          // stand there for `seconds`
        slate,         // in first person: shoot the one whom bullets do not hurt, then his golden slate
    };

    int32_t levelNo = 1;
    int32_t step = 0;
    std::string action = "walk";
    /// How near counts as reached, metres (on the ground plane).
    float radius = 1.2f;
    /// wait: how long.
    float seconds = 0.0f;

    /// `action` read as an Action (set-up only: it compares names); walk for a name it does not know, which
    /// is logged when the marker is created.
    Action kind() const;

    void on_create() override;
    static void reflect(engine::Registry<RouteMarker>& r);
};
