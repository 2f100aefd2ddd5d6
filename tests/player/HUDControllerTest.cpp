// The HUD's own logic: the fading message line, the interaction prompt, the hidden controls
// help, and what it says about missing pieces.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/HUDController.h"
#include "player/PlayerTypes.h"
#include "support/TestWorld.h"

namespace {

// Drives a HUDController in frames of 0.05 s and reads the results from the text, image and button
// it was given. HudRig builds those widgets, assigns them and runs one frame, so each test begins
// with a HUD that has already hidden its message and logged what it lacks. The frame counts in the
// tests are times: 20 frames make one second.
constexpr float kFrame = 0.05f;

struct HudRig {
    engine::testing::TestWorld w;
    HUDController* hud = nullptr;
    // Stays null when the rig is built without a message line, so alpha() must not be called on
    // such a rig.
    engine::Text* message = nullptr;
    engine::Text* prompt = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* actionButton = nullptr;

    /// A HUD with a message line whose own colour is `colour`, a prompt, its icon and the touch
    /// controls' action button.
    explicit HudRig(engine::Color colour = {1.0f, 1.0f, 1.0f, 1.0f}, bool withMessage = true) {
        register_player_types();
        hud = &w.create("HUD").add<HUDController>();
        if (withMessage) {
            message = &w.create("Message").add<engine::Text>();
            message->color = colour;
            hud->fadeText = *message;
        }
        prompt = &w.create("Prompt").add<engine::Text>();
        icon = &w.create("PromptIcon").add<engine::Image>();
        hud->interactableText = *prompt;
        hud->interactableIcon = *icon;
        actionButton = &w.create("Action Button");
        hud->actionButton = *actionButton;
        // The widgets have to be assigned before this first frame, because that is when the HUD
        // hides them and reports the ones it lacks.
        step();
    }
    void step(int frames = 1) { w.step(frames, kFrame); }
    float alpha() const { return message->color.a; }
};

}  // namespace

TEST(HUDFadeText, FadesInStaysThenFadesOutAndStaysHidden) {
    HudRig rig;
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f);  // hidden from the start
    rig.hud->FadeText("You are Dead!", 2.0f, 0.5f);
    EXPECT_EQ(rig.message->text, "You are Dead!");
    // A quarter of a second into a half-second fade, so the alpha should be somewhere in the
    // middle.
    rig.step(5);
    EXPECT_GT(rig.alpha(), 0.3f);
    EXPECT_LT(rig.alpha(), 1.0f);
    rig.step(6);  // 0.55 s: fully in
    EXPECT_FLOAT_EQ(rig.alpha(), 1.0f);
    EXPECT_FALSE(rig.hud->fade);
    rig.step(38);  // the visible time counts only from here
    EXPECT_FLOAT_EQ(rig.alpha(), 1.0f);
    // The 38 frames above make 1.9 s, just under the 2 s of visible time. Had that time run from
    // the call to FadeText, 49 frames or 2.45 s would have passed and the fade-out would have
    // shown. Five more frames go past the limit, and the 20 after that outlast the 0.5 s fade-out.
    rig.step(5);
    EXPECT_LT(rig.alpha(), 1.0f);
    rig.step(20);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f);
    EXPECT_GE(rig.hud->timer, 1.0f);
    // Another second with no new message shows that the finished fade does not start over.
    rig.step(20);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f);
}

TEST(HUDFadeText, ATextThatIsNotOpaqueNeverStartsItsCountdown) {
    HudRig rig({1.0f, 0.8f, 0.2f, 0.6f});
    rig.hud->FadeText("Checkpoint", 1.0f, 0.25f);
    // Ten seconds, far beyond the 1 s of display and the 0.25 s fade. The countdown waits for full
    // opacity, and this colour's own alpha stops at 0.6, so the timer stays at 0 and the message
    // remains.
    rig.step(200);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.6f);
    EXPECT_FLOAT_EQ(rig.hud->durationTimer, 0.0f);
    EXPECT_TRUE(rig.hud->fade);
}

TEST(HUDFadeText, AFadeOfNoLengthIsOverAtOnce) {
    HudRig rig;
    rig.hud->FadeText("Now", 0.1f, 0.0f);
    // With no length to spread the fade over, full alpha has to be there within two frames. Six
    // more frames take it past the 0.1 s of visible time, and it must vanish with no half-faded
    // stage to wait for.
    rig.step(2);
    EXPECT_FLOAT_EQ(rig.alpha(), 1.0f);
    rig.step(6);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f);
}

TEST(HUDFadeText, WithoutAMessageLineItSaysSoAndTheRestWorks) {
    HudRig rig({}, false);
    // The first line comes from the frame run in the rig's constructor, the second from the call
    // to FadeText, which reports the gap and carries on.
    EXPECT_EQ(rig.w.log().count("Please assign a Text object on the field Fade Text"), 1);
    rig.hud->FadeText("You are Dead!", 2.0f, 0.5f);
    EXPECT_EQ(rig.w.log().count("Please assign a Text object on the field Fade Text"), 2);
    rig.hud->EnableSprite("Climb");
    EXPECT_EQ(rig.prompt->text, "Climb");
}

// The three fields are ones the rig leaves unassigned, and they must appear together on one line
// in this order. displayControls is unassigned too, yet it is not reported.
TEST(HUDMissingPieces, OneLineNamesTheObjectAndWhatIsMissing) {
    HudRig rig;
    EXPECT_EQ(
        rig.w.log().count("object \"HUD\", HUDController: not assigned: healthSlider, staminaSlider, damageImage"), 1);
}

struct PromptCase {
    const char* name;
    bool controllerInput;
    bool gamepadIcon;
};

class HUDPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(HUDPrompt, ShowsTheTextWithTheIconOfTheInputAndHidesAgain) {
    HudRig rig;
    // The sprites can be blank because they are compared by identity, not by content.
    auto pad = std::make_shared<engine::Sprite>();
    auto keys = std::make_shared<engine::Sprite>();
    rig.hud->joystickButton = pad;
    rig.hud->keyboardButton = keys;
    // Set after the rig's first frame and with no frame before the prompt, so the icon has to be
    // chosen when EnableSprite is called, not at start-up.
    rig.hud->controllerInput = GetParam().controllerInput;
    EXPECT_FALSE(rig.prompt->enabled());  // hidden before the first frame
    EXPECT_FALSE(rig.actionButton->active_self());

    rig.hud->EnableSprite("Jump Over");
    EXPECT_TRUE(rig.hud->showInteractiveText);
    EXPECT_TRUE(rig.prompt->enabled());
    EXPECT_TRUE(rig.icon->enabled());
    EXPECT_EQ(rig.prompt->text, "Jump Over");
    EXPECT_EQ(rig.icon->sprite, GetParam().gamepadIcon ? pad : keys);
    EXPECT_TRUE(rig.actionButton->active_self());

    // No frame is run between the calls and the checks, so both showing and hiding must take
    // effect at once.
    rig.hud->DisableSprite();
    EXPECT_FALSE(rig.hud->showInteractiveText);
    EXPECT_FALSE(rig.prompt->enabled());
    EXPECT_FALSE(rig.icon->enabled());
    EXPECT_FALSE(rig.actionButton->active_self());
    EXPECT_EQ(rig.prompt->text, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HUDPrompt,
                         ::testing::Values(PromptCase{"Keyboard", false, false}, PromptCase{"Gamepad", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HUDControlsHelp, StaysHidden) {
    HudRig rig;
    auto& help = rig.w.create("Help").add<engine::Image>();
    rig.hud->displayControls = help;
    rig.step();
    EXPECT_FALSE(help.enabled());
    // Switching it on by hand and seeing it go again shows that hiding is repeated in later
    // frames, not done once at start.
    help.set_enabled(true);
    rig.step();
    EXPECT_FALSE(help.enabled());
}
