// The consent screen asks once, stores the answer, starts the ads and moves on after its
// loading bar; the splash moves on after its time.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/UserConsentManager.h"

using frontend_test::FrontendWorld;

namespace {

// The first scene as the game builds it: the terms panel, the loading bar, a privacy button
// and the backdrop, all wired to the consent manager.
constexpr const char* consent_scene = R"({"objects": [
  {"id": "background", "name": "Background"},
  {"id": "terms", "name": "TermsPanel", "active": false},
  {"id": "loading", "name": "LoadingBar", "active": false},
  {"id": "privacy", "name": "PrivacyButton", "active": false},
  {"id": "consent", "name": "Consent", "components": [{"type": "UserConsentManager", "fields": {
    "TermsPanel": {"ref": "terms"}, "loading_Bar": {"ref": "loading"},
    "PrivacyButton": {"ref": "privacy"}, "Background": {"ref": "background"}}}]}
]})";

// Loads the consent scene from its JSON description and follows the stored answer, the ads and the
// timed scene change. Tests put the preferences and the optional ads manager in place before
// Start(), because the consent component acts on them from its first frame. Start() then keeps a
// pointer to that component so that a test can answer directly. Times are checked just before and
// just after the expected moment.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.add_scene("Consent", consent_scene);
        s.add_empty_scene("Splash");
        // The same objects as in "Consent", so a difference in behaviour comes from which scene is
        // loaded and not from its content.
        s.add_scene("Later", consent_scene);
    }
    void Start(const std::string& scene = "Consent") {
        ASSERT_TRUE(s.w.scenes().load_scene_now(scene));
        s.w.step();
        // Looked up only after the load and one frame, when the scene's objects exist.
        consent = s.find("Consent")->get<UserConsentManager>();
    }
    bool Active(std::string_view name) {
        for (engine::GameObject* o : s.w->objects())
            if (o->name() == name) return o->active_self();
        // Reports a failure as well as returning false; otherwise a mistyped name would satisfy
        // EXPECT_FALSE.
        ADD_FAILURE() << "no object " << name;
        return false;
    }

    FrontendWorld s;
    UserConsentManager* consent = nullptr;
};

TEST_F(ConsentTest, TheFirstRunShowsThePanelAndWaitsForTheAnswer) {
    s.ads_manager();
    Start();
    EXPECT_TRUE(Active("TermsPanel"));
    EXPECT_FALSE(Active("LoadingBar"));
    // Well beyond the 16 s after which an answered screen moves on, so it is the missing answer
    // that holds it here.
    s.w.step_seconds(30.0f);
    EXPECT_EQ(s.scene(), "Consent");
    EXPECT_FALSE(s.w.prefs().has_key("TermsShown"));
    EXPECT_FALSE(s.ads().is_initialized());
}

// Yes and No take the same road; only the stored answer differs.
class ConsentAnswerTest : public ConsentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConsentAnswerTest, TheAnswerIsStoredTheAdsStartAndTheSplashFollowsSixteenSecondsLater) {
    const bool yes = GetParam();
    AdsManagerWrapper& ads = s.ads_manager();
    Start();
    yes ? consent->OnClickYes() : consent->OnClickNo();
    EXPECT_EQ(s.w.prefs().get_int("TermsShown"), 1);
    // The default of -1 keeps a missing key apart from a stored no, which is 0.
    EXPECT_EQ(s.w.prefs().get_int("userConsent", -1), yes ? 1 : 0);
    EXPECT_EQ(consent->userConsent, yes);
    EXPECT_TRUE(s.w.log().contains(yes ? "userConsent True" : "userConsent False"));
    EXPECT_FALSE(Active("TermsPanel"));
    EXPECT_TRUE(Active("LoadingBar"));
    s.settle();
    EXPECT_TRUE(ads.InitSucceded);
    EXPECT_EQ(s.ads().has_user_consent(), yes) << "a no never reaches the ad SDK as a yes";

    // 15.8 s and then 16.1 s in total, one on each side of the 16 s limit.
    s.w.step_seconds(15.8f);
    EXPECT_EQ(s.scene(), "Consent");
    s.w.step_seconds(0.3f);
    EXPECT_EQ(s.scene(), "Splash");
}

// Names the cases Yes and No in the test output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(YesAndNo, ConsentAnswerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

TEST_F(ConsentTest, ALaterRunSkipsThePanelShowsTheAppOpenAdAndMovesOn) {
    // TermsShown marks the question as answered and userConsent holds a no; both must be stored
    // before Start().
    s.w.prefs().set_int("TermsShown", 1);
    s.w.prefs().set_int("userConsent", 0);
    AdsManagerWrapper& ads = s.ads_manager();
    Start();
    EXPECT_FALSE(Active("TermsPanel"));
    EXPECT_TRUE(Active("LoadingBar"));
    EXPECT_TRUE(s.w.log().contains("userConsent False"));
    EXPECT_FALSE(consent->userConsent);
    s.settle();
    ASSERT_TRUE(ads.InitSucceded);

    // The ad is due at about 13 s: nothing at 12.8 s, on screen at 13.1 s. The scene change keeps
    // its 16 s, checked at 15.9 s and 16.2 s. wait_idle() comes before each look at the ad screen.
    s.w.step_seconds(12.8f);
    s.ads().wait_idle();
    EXPECT_FALSE(s.ads().screen().fullscreen);
    s.w.step_seconds(0.3f);
    s.ads().wait_idle();
    ASSERT_TRUE(s.ads().screen().fullscreen);
    EXPECT_EQ(s.ads().screen().fullscreen->format, engine::sdk::AdFormat::app_open);
    s.w.step_seconds(2.8f);
    EXPECT_EQ(s.scene(), "Consent");
    s.w.step_seconds(0.3f);
    EXPECT_EQ(s.scene(), "Splash");
}

TEST_F(ConsentTest, WithoutAnAdsManagerTheAnswerIsStoredAndTheGameMovesOn) {
    // ads_manager() is not called here, so neither the answer nor the timer may depend on it.
    Start();
    consent->OnClickYes();
    s.w.step_seconds(16.1f);
    EXPECT_EQ(s.w.prefs().get_int("userConsent"), 1);
    EXPECT_EQ(s.scene(), "Splash");
}

TEST_F(ConsentTest, InALaterSceneOnlyThePrivacyButtonShowsAndAnAnswerStaysThere) {
    s.w.prefs().set_int("TermsShown", 1);
    s.w.prefs().set_int("userConsent", 0);
    Start("Later");
    EXPECT_FALSE(Active("Background"));
    EXPECT_TRUE(Active("PrivacyButton"));
    EXPECT_FALSE(Active("LoadingBar"));

    // Replaces the stored no with a yes. The following 20 s exceed the 16 s wait of the first
    // scene, so a timer started by this answer would show.
    consent->OnClickYes();
    EXPECT_EQ(s.w.prefs().get_int("userConsent"), 1);
    EXPECT_FALSE(Active("TermsPanel"));
    s.w.step_seconds(20.0f);
    EXPECT_EQ(s.scene(), "Later");
}

TEST(SplashTest, LoadsItsSceneWhenItsTimeIsOver) {
    FrontendWorld s;
    s.add_scene("Splash", R"({"objects": [{"id": "splash", "components": [
        {"type": "splashscreen", "fields": {"SceneName": "Mainmenue", "timeForSplash": 1.5}}]}]})");
    s.add_empty_scene("Mainmenue");
    ASSERT_TRUE(s.w.scenes().load_scene_now("Splash"));
    // timeForSplash is 1.5 s: still there at 1.45 s, gone at 1.55 s.
    s.w.step_seconds(1.45f);
    EXPECT_EQ(s.scene(), "Splash");
    s.w.step_seconds(0.1f);
    EXPECT_EQ(s.scene(), "Mainmenue");
}

}  // namespace
