/*
 * Logs what happens on the shooting range by comparing the weapon, the player's aim, the targets
 * and the stored earnings with what it remembered from the frame before. Watch follows the weapon
 * in hand and notes its latest shot; on_late_update then reports that shot's hits as they arrive,
 * in the same frame or later. It changes none of the weapons or targets it watches, but it does
 * clear the DestroySlate signal.
 */
#include "firearms/RangeReport.h"

#include <algorithm>

#include "firearms/WeaponBehavior.h"
#include "gamestate/GameConstants.h"
#include "gamestate/PlayerPrefs.h"
#include "gamestate/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kits/first_person/CharacterDamage.h"
#include "platform/kits/first_person/FPSPlayerComponent.h"
#include "platform/kits/first_person/IronsightsComponent.h"
#include "platform/kits/first_person/PlayerWeaponsComponent.h"

namespace {
// semiAuto is tested first, so it wins when both flags are set.
const char* FireMode(const WeaponBehavior& w) {
    if (w.semiAuto) return "semi-automatic";
    return w.burstFire ? "burst" : "automatic";
}
}  // namespace

void RangeReport::on_start() {
    // An empty target still gets an entry, which keeps both lists matched by index. The target
    // list must not grow afterwards, since the later loop reads both with one index.
    for (const auto& t : targets) targetHitPoints_.push_back(t ? t->hitPoints : 0.0f);
}

void RangeReport::on_late_update() {
    // Watch runs before the hits are reported, so a shot found in this frame has its count reset
    // first and its hits logged straight away. An empty hand or a weapon of another class is
    // skipped.
    if (weapons)
        if (auto* weapon = dynamic_cast<WeaponBehavior*>(weapons->CurrentWeaponBehaviorComponent.get())) Watch(*weapon);
    if (player && player->zoomed != zoomed_) {
        zoomed_ = player->zoomed;
        engine::log_info("{}", zoomed_ ? "aiming down the sights" : "aiming from the hip");
    }
    // A melee swing hits after its wait: its hits are reported when they come.
    if (const WeaponBehavior* w = shotReported_.get(); w && w->hitCount > reportedHits_) {
        // hitCount may exceed the number of hits kept, so the loop stops at kShotHitsKept; the
        // full count is remembered below, and the surplus is not visited again.
        for (int i = reportedHits_; i < std::min(w->hitCount, WeaponBehavior::kShotHitsKept); ++i)
            if (const engine::GameObject* hit = w->shotHits[static_cast<size_t>(i)].get())
                engine::log_info("  hit {} ({}), damage {}", hit->name(), hit->tag(), w->damage);
        reportedHits_ = w->hitCount;
    }
    if (GameConstants::DestroySlate) {
        // The range has no slate set piece: the report takes the signal in its place.
        GameConstants::DestroySlate = false;
        engine::log_info("the slate took its third hit");
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        const engine::CharacterDamage* t = targets[i].get();
        if (!t || t->hitPoints == targetHitPoints_[i]) continue;
        // Remembering the new value gives one line per change, not one per frame.
        targetHitPoints_[i] = t->hitPoints;
        engine::log_info("target {} hit: {} hit points left", t->name(), static_cast<int>(t->hitPoints));
    }
    const int32_t earnings = PlayerPrefs(world(), "RangeReport").GetInt(StoredKeys::TotalEarning, 0);
    if (earnings != earnings_) {
        // While earnings_ is negative the value is taken as a starting point without a line.
        if (earnings_ >= 0) engine::log_info("earnings {}", earnings);
        earnings_ = earnings;
    }
}

void RangeReport::Watch(WeaponBehavior& w) {
    const bool reloading = w.IronsightsComponent && w.IronsightsComponent->reloading;
    if (seen_.weapon != &w) {
        engine::log_info("weapon {} drawn: {}, magazine {}/{}, reserve {}", w.name(), FireMode(w), w.bulletsLeft,
                         w.bulletsPerClip, w.ammo);
        // After a weapon change only the snapshot is taken. Comparing on would read the difference
        // between two weapons' magazines as a reload, say 5 rounds in one and 30 in the next.
        seen_ = {&w, w.bulletsLeft, w.ammo, reloading, w.canShoot, w.semiAuto, w.burstFire, w.shootStartTime};
        return;
    }
    // shooting can stay true over several frames; the changed start time is what makes a shot
    // count once.
    if (w.shooting && w.shootStartTime != seen_.shootStartTime && w.shootStartTime >= 0.0f) {
        if (w.is_gun()) {
            engine::log_info("shot {}: {} ray(s), {} hit(s), magazine {}/{}, reserve {}", w.name(), w.projectileCount,
                             w.hitCount, w.bulletsLeft, w.bulletsPerClip, w.ammo);
        } else {
            engine::log_info("swing {}", w.name());
        }
        // The shot's weapon is held apart from seen_, so a swing's late hits are still reported
        // after another weapon is drawn.
        shotReported_ = &w;
        reportedHits_ = 0;
    } else if (w.bulletsLeft > seen_.bulletsLeft) {
        // Reached only without a new shot in this frame: any rise of the magazine, such as 5 to 6,
        // is logged as a reload step.
        engine::log_info("reload {}: magazine {}/{}, reserve {}", w.name(), w.bulletsLeft, w.bulletsPerClip, w.ammo);
    }
    if (reloading && !seen_.reloading) engine::log_info("reload {} started", w.name());
    if (!reloading && seen_.reloading)
        engine::log_info("reload {} ended: magazine {}/{}, reserve {}", w.name(), w.bulletsLeft, w.bulletsPerClip,
                         w.ammo);
    if (w.canShoot != seen_.canShoot) engine::log_info("{} {}", w.name(), w.canShoot ? "raised" : "lowered");
    if (w.semiAuto != seen_.semiAuto || w.burstFire != seen_.burstFire)
        engine::log_info("fire mode {}: {}", w.name(), FireMode(w));
    // Taken last, because every comparison above needs the previous frame's values.
    seen_ = {&w, w.bulletsLeft, w.ammo, reloading, w.canShoot, w.semiAuto, w.burstFire, w.shootStartTime};
}

void RangeReport::reflect(engine::Registry<RangeReport>& r) {
    r.field("weapons", &RangeReport::weapons)
        .field("player", &RangeReport::player)
        .field("targets", &RangeReport::targets);
}
