// Blows on the heroine: health and the HUD, blocking with a shield, death, the ragdoll that
// falls, rests and gets up, and the revive after a death as a ragdoll.
#include <gmock/gmock.h>

#include "KitFixture.h"
#include "platform/kits/third_person/MeleeCombat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace engine {
namespace {

using kit_test::KitTest;
using kit_test::RecordingCamera;
using kit_test::RecordingHud;

// Deals blows to the heroine and follows them through health, HUD, shield, hit reaction, death and
// ragdoll. This helper fills in a Damage record with a light recoil and no ragdoll unless told
// otherwise, and the tests hand it over by direct call or as a TakeDamage message. Health and the
// reaction flag change within the call, while the HUD flash, the animation and the ragdoll need
// world steps. The ragdoll tests move through falling, resting and getting up in that order,
// stepping until the phase they wait for.
Damage blow(int32_t value, Transform* from, int32_t recoil = Damage::low, bool ragdoll = false) {
    return Damage(value, false, ragdoll, from, recoil);
}

TEST_F(KitTest, ABlowCostsHealthAndFlashesTheHud) {
    floor();
    RecordingHud& screen = hud();
    auto& flash = w.create("Flash").add<Image>();
    auto& bar = w.create("Health").add<Slider>();
    screen.damageImage = &flash;
    screen.healthSlider = &bar;
    ThirdPersonController& kit = heroine();
    steps();
    kit.TakeDamage(blow(30, nullptr));
    // She starts with 100, and the 30 comes off before any step is taken.
    EXPECT_EQ(kit.current_health, 70.0f);
    EXPECT_TRUE(screen.damaged);
    EXPECT_EQ(bar.value, 70.0f);
    EXPECT_TRUE(kit.in_hit_reaction());
    // The blow only raises the HUD's damaged flag; this step paints the flash and lowers the flag
    // again, so one blow gives one flash.
    steps();
    EXPECT_EQ(flash.color, screen.flashColour);  // the step after the hit
    EXPECT_FALSE(screen.damaged);
    seconds(2.0f);
    EXPECT_LT(flash.color.a, 0.01f);  // faded out
    EXPECT_EQ(bar.max_value, kit.starting_health);
}

class RecoilLevelTest : public KitTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RecoilLevelTest, TheBlowsRecoilLevelPicksHerReactionAndAHardOneLasts) {
    floor();
    ThirdPersonController& kit = heroine({}, true);
    steps(5);
    kit.TakeDamage(blow(10, nullptr, GetParam()));
    auto* animator = kit.game_object().get<Animator>();
    EXPECT_EQ(animator->get_int("HitLevel"), GetParam());
    ASSERT_TRUE(kit.in_hit_reaction());
    steps(5);  // past the 0.05 s cross-fade
    // There are two reaction states for three levels: low and medium share the light one, and only
    // hard has its own.
    EXPECT_TRUE(animator->get_current_state_info(0).is_name(GetParam() == Damage::hard ? "HitReaction.Hard"
                                                                                       : "HitReaction.Light"))
        << animator->get_current_state_info(0).full_name;
    seconds(0.5f);
    // Compares two truths: half a second on, a hard blow still holds her while a low or medium one
    // is over.
    EXPECT_EQ(kit.in_hit_reaction(), GetParam() == Damage::hard) << "a hard blow staggers her longer";
    seconds(0.4f);
    // Even the hard reaction has ended by now, so she cannot be left stuck in it.
    EXPECT_FALSE(kit.in_hit_reaction());
}

INSTANTIATE_TEST_SUITE_P(Levels, RecoilLevelTest, ::testing::Values(Damage::low, Damage::medium, Damage::hard));

TEST_F(KitTest, SheDiesOnceAtNoHealth) {
    floor();
    RecordingCamera& cam = camera();
    RecordingHud& screen = hud();
    ThirdPersonController& kit = heroine();
    steps();
    kit.TakeDamage(blow(60, nullptr));
    kit.TakeDamage(blow(60, nullptr));
    // 100 - 60 - 60 = -20: health is not held at zero, so a third blow that counted would show as
    // -80.
    kit.TakeDamage(blow(60, nullptr));  // a dead heroine takes no more
    steps(10);
    EXPECT_TRUE(kit.is_dead);
    EXPECT_EQ(kit.current_health, -20.0f);
    // The second blow kills her and the third changes nothing, so the camera, the HUD and the log
    // each hear of the death once.
    EXPECT_EQ(cam.clears, 1);
    EXPECT_EQ(screen.faded, std::vector<std::string>{"You are Dead!"});
    EXPECT_EQ(w.log().count("Heroine: dead"), 1);
    // A dead heroine goes nowhere.
    stick(0, 1);
    // Taken with the stick already pushed; the later comparison is exact, so even a small drift
    // would fail.
    const Vector3 at = kit.transform().position();
    seconds(0.5f);
    EXPECT_EQ(kit.transform().position(), at);
}

/// A shield on her arm that guards everything in front of her.
class Shield : public Behaviour, public IMeleeCarrier, public IMeleeShield {
public:
    const IMeleeWeapon* carried_weapon() const override { return nullptr; }
    // One component plays both parts, the carrier that is asked for a shield and the shield it
    // hands out.
    const IMeleeShield* carried_shield() const override { return this; }
    bool AttackInDefenseRange(const Transform& from) const override {
        // In her own space z points forward, so a blow from z 2 is guarded and one from z -2 is
        // not, wherever she stands or faces.
        return transform().inverse_transform_point(from.position()).z > 0.0f;
    }
    // The hardest recoil the shield absorbs; a blow at this level or below causes no hit reaction
    // while she blocks.
    int32_t shield_recoil_id() const override { return Damage::medium; }
    // A percentage: 80 of every 100 points are stopped and the rest reaches her.
    float shield_defense_rate() const override { return 80.0f; }
    bool shield_breaks_attack() const override { return false; }
    int32_t shield_move_set() const override { return 2; }
    float shield_stamina_recovery_delay() const override { return 1.0f; }
    static void reflect(Registry<Shield>&) {}
};

TEST_F(KitTest, ARaisedShieldStopsItsShareOfABlowFromTheFrontOnly) {
    floor();
    ThirdPersonController& kit = heroine();
    // The shield and the melee part are added while she is off, so both are in place when she
    // starts again.
    kit.game_object().set_active(false);
    kit.game_object().add<Shield>();
    kit.game_object().add<MeleeCombat>();
    kit.game_object().set_active(true);
    GameObject& front = w.create("Front");
    front.transform().set_position({0, 0, 2});
    GameObject& back = w.create("Back");
    back.transform().set_position({0, 0, -2});
    hold("LB");
    // The guard goes up in a step after the button is down, not at the press itself.
    steps(2);
    ASSERT_TRUE(kit.is_blocking);
    kit.TakeDamage(blow(50, &front.transform(), Damage::medium));
    // The shield stops 80 percent of 50, so 10 get through and 100 becomes 90.
    EXPECT_EQ(kit.current_health, 90.0f);
    EXPECT_FALSE(kit.in_hit_reaction());  // no harder than the shield takes
    kit.TakeDamage(blow(50, &back.transform()));
    // From behind the full 50 count although the guard is still up: 90 - 50 = 40.
    EXPECT_EQ(kit.current_health, 40.0f);
    // Down, the shield guards nothing.
    hold("LB", false);
    // Gives her time to lower the guard; the 10 that follow then count in full, from 40 to 30.
    steps(30);
    kit.TakeDamage(blow(10, &front.transform()));
    EXPECT_EQ(kit.current_health, 30.0f);
}

TEST_F(KitTest, WithTheDefenseRecordOffTheButtonRaisesNoGuard) {
    floor();
    ThirdPersonController& kit = heroine();
    kit.game_object().set_active(false);
    kit.game_object().add<Shield>();
    auto& combat = kit.game_object().add<MeleeCombat>();
    // Set before she is switched on, so the record is already off when the melee part starts.
    kit.actionsController.Defense.use = false;
    kit.game_object().set_active(true);
    hold("LB");
    steps(2);
    EXPECT_FALSE(combat.isBlocking);
    // The button is still held, so the guard rises at the next step without a new press: the
    // record is read as she goes and not only at the start.
    kit.actionsController.Defense.use = true;
    steps();
    EXPECT_TRUE(combat.isBlocking);
}

TEST_F(KitTest, ARagdollFallsComesToRestAndGetsUpWhileSheLives) {
    floor();
    RecordingCamera& cam = camera();
    ThirdPersonController& kit = heroine({}, true);
    GameObject& attacker = w.create("Attacker");
    attacker.transform().set_position({0, 1, 1});
    steps(5);
    // The last argument asks for the ragdoll; the recoil level alone would only stagger her.
    kit.game_object().send_message("TakeDamage", blow(10, &attacker.transform(), Damage::hard, true));
    steps(2);
    auto* ragdoll = kit.game_object().get<Ragdoll>();
    ASSERT_TRUE(ragdoll->active());
    EXPECT_TRUE(kit.ragdolled());
    EXPECT_TRUE(ragdoll->bone_body("Hips"));
    // While she is a ragdoll the camera follows the hips bone; once she stands it goes back to her
    // root, which the recorder shows as null.
    EXPECT_EQ(cam.followed, kit.game_object().get<HumanoidFigure>()->bone("Hips"));
    // Thrown back, away from the attacker, and down.
    for (int i = 0; i < 400 && ragdoll->phase() == Ragdoll::Phase::falling; ++i) steps();
    ASSERT_EQ(ragdoll->phase(), Ragdoll::Phase::resting);
    Transform* hips = kit.game_object().get<HumanoidFigure>()->bone("Hips");
    // Standing hips are above 0.8, as checked once she is up, so below 0.4 she is lying.
    EXPECT_LT(hips->position().y, 0.4f);
    // The attacker is at z 1, so away from him means towards negative z.
    EXPECT_LT(hips->position().z, -0.2f);
    for (int i = 0; i < 400 && kit.ragdolled(); ++i) steps();
    EXPECT_FALSE(kit.ragdolled());
    EXPECT_EQ(ragdoll->phase(), Ragdoll::Phase::off);
    EXPECT_EQ(cam.followed, nullptr);  // her root again
    // She stands where she lay, on her feet, and walks on.
    EXPECT_NEAR(kit.transform().position().y, 0.0f, 0.1f);
    EXPECT_GT(hips->position().y, 0.8f);
    for (const char* line : {"Heroine: ragdoll at rest", "Heroine: getting up", "Heroine: standing"})
        EXPECT_EQ(w.log().count(line), 1) << line;
    stick(0, 1);
    seconds(1.0f);
    // Moving at speed shows that the mover and the controls work again, not just that the flags
    // were reset.
    EXPECT_GT(kit.velocity().magnitude(), 3.0f);
}

// Getting up: the bones start from where the ragdoll left them and ease into the get-up clip for
// how she lies, knocked down from the front (onto her back) or from behind (onto her front), and
// the clip plays through.
struct GetUpCase {
    const char* name;
    // Where the blow comes from: in front at z 1 throws her onto her back, behind at z -1 onto her
    // front.
    Vector3 attacker;
    // The state that must be playing from the first frame of getting up until after the blend.
    const char* clip;
};

struct GettingUp : KitTest, ::testing::WithParamInterface<GetUpCase> {};

TEST_P(GettingUp, StartsFromTheRagdollsLastPoseInTheClipOfHowSheLies) {
    floor();
    ThirdPersonController& kit = heroine({}, true);
    auto* figure = kit.game_object().get<HumanoidFigure>();
    auto* ragdoll = kit.game_object().get<Ragdoll>();
    auto* animator = kit.game_object().get<Animator>();
    GameObject& attacker = w.create("Attacker");
    attacker.transform().set_position(GetParam().attacker);
    steps(5);
    kit.game_object().send_message("TakeDamage", blow(10, &attacker.transform(), Damage::hard, true));

    const char* bones[] = {"Hips", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"};
    Vector3 lying[std::size(bones)];
    for (int i = 0; i < 600 && ragdoll->phase() != Ragdoll::Phase::getting_up; ++i) {
        // The pose is recorded before every step, so when the loop ends `lying` holds the last one
        // before getting up began.
        for (size_t b = 0; b < std::size(bones); ++b) lying[b] = figure->bone(bones[b])->position();
        steps();
    }
    // The loop also ends when its 600 steps run out, so the phase has to be confirmed before the
    // poses are compared.
    ASSERT_EQ(ragdoll->phase(), Ragdoll::Phase::getting_up);
    Vector3 chest_front = figure->bone("Chest")->forward();
    EXPECT_TRUE(animator->get_current_state_info(0).is_name(GetParam().clip))
        << "chest front " << chest_front.x << " " << chest_front.y << " " << chest_front.z;
    // At the first frame of getting up each of these bones may be at most 2 cm from where it lay;
    // a clip started without the blend would make them jump.
    for (size_t b = 0; b < std::size(bones); ++b)
        EXPECT_LT(Vector3::distance(figure->bone(bones[b])->position(), lying[b]), 0.02f) << bones[b];

    // Within the blend the clip takes over, and it plays on: the hit reaction the blow asked for
    // before she fell does not cut it short. She stands at its end.
    seconds(ragdoll->getUpBlend);
    // Nothing of the ragdoll's pose is left in the mix, so from here the bones show the clip
    // alone.
    EXPECT_EQ(animator->pose_blend_left(), 0.0f);
    seconds(0.5f);
    EXPECT_TRUE(animator->get_current_state_info(0).is_name(GetParam().clip));
    for (int i = 0; i < 400 && kit.ragdolled(); ++i) steps();
    EXPECT_FALSE(kit.ragdolled());
    EXPECT_GT(figure->bone("Hips")->position().y, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GettingUp,
                         ::testing::Values(GetUpCase{"KnockedOntoHerBack", {0, 1, 1}, "GetUp.Back"},
                                           GetUpCase{"KnockedOntoHerFront", {0, 1, -1}, "GetUp.Front"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, ReviveAfterADeathAsARagdollStandsHerUpWhole) {
    floor();
    ThirdPersonController& kit = heroine({}, true);
    auto* figure = kit.game_object().get<HumanoidFigure>();
    steps(5);
    // Taken relative to the parent bone before she falls, so it can be compared after the revive
    // wherever she ends up lying.
    const Vector3 foot_rest = figure->bone("LeftFoot")->local_position();
    // 150 against 100 health kills her with the same blow that makes her a ragdoll.
    kit.game_object().send_message("TakeDamage", blow(150, nullptr, Damage::hard, true));
    seconds(4.0f);
    auto* ragdoll = kit.game_object().get<Ragdoll>();
    ASSERT_EQ(ragdoll->phase(), Ragdoll::Phase::resting);  // dead: she stays down
    ASSERT_TRUE(kit.is_dead);

    // The revive goes straight from lying to standing, with no getting-up phase, which is why the
    // checks follow without a step.
    kit.revive(100.0f);
    EXPECT_FALSE(kit.is_dead);
    EXPECT_FALSE(kit.ragdolled());
    EXPECT_EQ(ragdoll->phase(), Ragdoll::Phase::off);
    // The bodies on the bones have to be gone, and the animator and the mover on again, before she
    // can be driven as usual.
    EXPECT_FALSE(ragdoll->bone_body("Hips"));
    EXPECT_TRUE(kit.game_object().get<Animator>()->enabled());
    EXPECT_TRUE(kit.game_object().get<CharacterMover>()->enabled());
    // The ragdoll moves bones apart from the animation, so the foot must be put back exactly where
    // it was against its parent.
    EXPECT_EQ(figure->bone("LeftFoot")->local_position(), foot_rest);
    steps(5);
    stick(0, 1);
    seconds(1.0f);
    EXPECT_GT(kit.velocity().magnitude(), 3.0f);
}

}  // namespace
}  // namespace engine
