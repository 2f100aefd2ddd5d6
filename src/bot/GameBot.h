// The bot: plays the story from the stored level to the end of the game as a player would, through
// the named axes and buttons the player's devices and the on-screen controls set, and through
// clicks on the panels' buttons. It never moves the heroine or writes her health: it looks at
// the world (where she is, where the camera looks, the level's route markers and navigation mesh,
// the fighters and guards near her, the panels on screen) and sets the controls for the next frame.
//
// On each level it walks the route markers in order along paths of the navigation mesh, doing
// what each asks on the way (RouteMarker.h); it fights the brawlers who come near, presses continue
// on the level-complete panel, and after a death presses continue, which plays the stored level
// again. It prints one line per level reached and one per level completed:
//
//   bot: level 2 reached at 81.4 s of game time
//   bot: level 2 completed at 160.2 s of game time (78.8 s on it): deaths 0, revives 0, kills 4,
//        head shots 1, earnings 65
//
// With GS_BOT_TRACE set in the environment it also says twice a second where she is and where she
// is going. At the end it prints "bot: the story is complete: level 6 completed, stored levelNo 6, the final
// completion shown without a continue button", or, when a level takes more than
// ten minutes of game time, "bot: level N was not completed within 10 minutes of game time" and
// the run ends with exit_run_failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bot/RouteMarker.h"
#include "platform/app/RunDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/math/Vector3.h"

namespace engine {
class CharacterDamage;
class ThirdPersonController;
class World;
}  // namespace engine
class BrawlEnemyScripts;
class DestroySlate;
class DoneEnemyAI;
class LevelManager;

class GameBot final : public engine::RunDriver {
public:
    /// A level the bot cannot finish in this much game time fails the run.
    static constexpr double level_time_limit = 600.0;

    /// Plays until the story is complete, or until `last_level` is (a test's shorter run).
    explicit GameBot(engine::World& world, int last_level = 6);

    void before_frame(engine::World& world) override;
    bool finished() const override { return finished_; }
    int exit_status() const override { return status_; }

private:
    /// What the bot knows of one level across its runs (a death plays it again).
    struct LevelRecord {
        bool reached = false;
        bool completed = false;
        double reached_at = 0.0;
        int deaths = 0;
        int revives = 0;
        int kills = 0;
        int head_shots = 0;
        int32_t earnings_at_start = 0;
    };
    struct Marker {
        engine::Ref<engine::GameObject> object;
        RouteMarker::Action action = RouteMarker::Action::walk;
        float radius = 1.0f;
        float seconds = 0.0f;
    };

    // The level flow (GameBot.cpp).
    void begin_run(engine::World& world);
    void end_panel(engine::World& world);
    void report_reached(engine::World& world);
    void report_completed(engine::World& world);
    void fail(const std::string& why);
    int32_t stored(engine::World& world, const char* key, int32_t fallback = 0) const;
    bool click(engine::World& world, const char* button_object);

    // Playing a level (BotPilot.cpp).
    void play(engine::World& world);
    void follow_route(engine::World& world);
    bool arrive(engine::World& world, const Marker& m);
    bool fight_nearby(engine::World& world, float range);
    void steer_to(engine::World& world, const engine::Vector3& target, float speed);
    /// The next corner of the navigation path from `from` to `target` (kept and remade now and then).
    engine::Vector3 next_corner(engine::World& world, const engine::Vector3& from, const engine::Vector3& target);
    void move_world(const engine::Vector3& direction, float speed);
    void tap(engine::Input::ButtonId button);
    void hold(engine::Input::ButtonId button, bool down);
    void release_all();
    bool stuck(engine::World& world, const engine::Vector3& target);
    /// Nothing stands between her and `target`: she may go straight there.
    bool clear_way(engine::World& world, const engine::Vector3& her, const engine::Vector3& target) const;

    // First person, the view switch and the rope (BotGunner.cpp).
    bool in_first_person() const;
    /// Where the player in control stands: the heroine, or the first-person player.
    engine::Vector3 body_position() const;
    /// Presses the view switch until the view is the one asked for; true once it is.
    bool switch_view(engine::World& world, bool to_first_person);
    /// Turns the first-person view towards `point` by the look axes.
    void look_at(const engine::Vector3& point);
    void steer_first_person(engine::World& world, const engine::Vector3& target);
    /// Aims at and fires on the nearest guard or soldier in sight; false when there is none.
    bool shoot_nearby(engine::World& world);
    /// Up behind the living guard nearest `near`, crouched, and the interact button there; true once it is
    /// dead (or there is none).
    bool snap_neck(engine::World& world, const engine::Vector3& near);
    /// The last fight: a few shots at the one whom bullets do not hurt, then the slate until it breaks; true
    /// once it has.
    bool break_slate(engine::World& world, double spent);
    /// Fires at `point` once the view is on it.
    void fire_at(engine::World& world, const engine::Vector3& point);
    /// Level 6's opening: swings the rope; false once she is free (or there is no rope).
    bool swing(engine::World& world);

    engine::Input* input_ = nullptr;
    engine::Input::AxisId horizontal_, vertical_, mouse_x_, mouse_y_;
    engine::Input::ButtonId interact_, roll_, jump_, crouch_, attack_, block_, sprint_, fire_, reload_;
    std::vector<engine::Input::ButtonId> tapped_;  // pressed last frame, let go this one

    // The current level run.
    engine::Ref<LevelManager> lm_;
    engine::Ref<engine::ThirdPersonController> kit_;
    int level_ = 0;
    std::vector<Marker> route_;
    size_t next_marker_ = 0;
    double action_started_ = -1.0;  // the game time the marker's action began, or -1
    std::vector<engine::Ref<BrawlEnemyScripts>> brawlers_;
    std::vector<bool> brawler_down_;
    std::vector<bool> brawler_left_;  // fights she gave up: left be for the rest of the run
    size_t foe_ = SIZE_MAX;
    double foe_since_ = 0.0;
    std::vector<engine::Ref<DoneEnemyAI>> guards_;
    std::vector<engine::Ref<engine::CharacterDamage>> soldiers_;
    std::vector<bool> soldier_down_;
    engine::Ref<DestroySlate> slate_;
    double panel_seen_at_ = -1.0;
    // First person and the rope.
    double last_switch_ = -10.0;
    double last_shot_ = -10.0;
    float aim_error_ = 180.0f;
    float swing_tilt_ = 0.0f;
    double swing_seen_at_ = -1.0;
    bool ride_frozen_ = false;
    bool panel_handled_ = false;
    double last_attack_ = -10.0;
    double fight_started_ = -1.0;
    double last_action_tap_ = -10.0;
    // Paths and getting unstuck.
    std::vector<engine::Vector3> path_;
    size_t path_corner_ = 0;
    engine::Vector3 path_target_;
    double path_made_at_ = -10.0;
    engine::Vector3 progress_from_;
    double progress_since_ = 0.0;
    int unstick_tries_ = 0;

    std::vector<LevelRecord> levels_ = std::vector<LevelRecord>(7);
    int last_level_ = 6;
    /// GS_BOT_TRACE set: where she is and what she is after, twice a second of frames.
    bool trace_ = false;
    bool finished_ = false;
    int status_ = 0;
};

/// The bot as the runners take it (--bot).
std::unique_ptr<engine::RunDriver> make_game_bot(engine::World& world);
