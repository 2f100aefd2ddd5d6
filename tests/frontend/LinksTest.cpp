// Outside links: a tapped link of a rich text, the privacy button and the menu's three
// links open http(s) pages only, named in the game's links file or written in scene data.
#include <gtest/gtest.h>

#include "FrontendWorld.h"
#include "frontend/ConsentAvailability.h"
#include "frontend/HrefManager.h"
#include "frontend/MainMenu_Script.h"
#include "gamestate/OutsideLinks.h"
#include "platform/app/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiActions.h"

using frontend_test::FrontendWorld;

namespace {

// Follows a link from the tap or button to the application and reads the outcome from its log,
// because a headless run opens no page. A target may be a name looked up in the links file or a
// full address, and only web addresses get through. The fixture supplies its own small links file
// and a text with an HrefManager; the parameterised cases call that component directly, and the
// next test goes through the UI's tap. The last test uses a world without the fixture, so that the
// game's own addresses are the ones checked.
constexpr const char* opened = "application: open URL ";
constexpr const char* refused = "application: refused to open";

class LinksTest : public ::testing::Test {
protected:
    // Loads two test links into the catalogue and builds the text the taps land on. A load error
    // stops the test here, since named links could not be resolved after it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(s.w.assets().load_text(
            R"({"OutsideLink": {"PrivacyPolicy": {"url": "https://pages.test/privacy"},
                               "TermsOfUse": {"url": "https://pages.test/terms"}}})",
            "links.json", error))
            << error;
        text = &s.w.create("Terms").add<engine::Text>();
        text->text = R"(Read the <link="privacy">privacy policy</link> and <link="terms">terms</link>.)";
        href = &text->game_object().add<HrefManager>();
        // Each pair is a link id and its target. Order matters for the two "terms" entries, and
        // "Shop" has a capital so that a tap on "shop" finds nothing.
        href->hyperLinkDetails = {{"privacy", "PrivacyPolicy"},
                                  {"terms", "https://pages.test/own-terms"},
                                  {"terms", "https://pages.test/second-terms"},
                                  {"Shop", "https://pages.test/shop"},
                                  {"ftp", "ftp://pages.test/file"},
                                  {"script", "javascript:alert(1)"},
                                  {"nothing", "NoSuchLink"}};
        // One frame runs before the log is cleared, so start-up lines don't upset the tests that
        // count every line.
        s.w.step();
        s.w.log().clear();
    }

    FrontendWorld s;
    // Both point at components held by the world in s; they are null until SetUp has run and are
    // not deleted here.
    engine::Text* text = nullptr;
    HrefManager* href = nullptr;
};

// The refusal count tells the two ways of opening nothing apart: an id without an entry gives 0,
// an entry with an unusable target gives 1.
struct TapCase {
    const char* link;
    const char* page;  // nullptr: nothing is opened
    int refusals;
};

class LinkTapTest : public LinksTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LinkTapTest, OpensTheFirstEntryOfThatNameAndOnlyWebPages) {
    const TapCase& c = GetParam();
    href->OnHrefClick(c.link);
    EXPECT_EQ(s.w.log().count(std::string("Click on the ") + c.link), 1);
    EXPECT_EQ(s.w.log().count(refused), c.refusals);
    if (c.page) {
        EXPECT_EQ(s.w.log().count(std::string(opened) + c.page), 1);
    } else {
        EXPECT_EQ(s.w.log().count(opened), 0);
    }
    // The total catches stray lines that the counts above would miss: "privacy" and "ftp" give two
    // lines each, "missing" gives one.
    EXPECT_EQ(s.w.log().lines().size(), 1u + (c.page || c.refusals ? 1u : 0u)) << "one line for the tap, one at most";
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTapTest,
    ::testing::Values(TapCase{"privacy", "https://pages.test/privacy", 0},  // named in the links file
                      TapCase{"terms", "https://pages.test/own-terms", 0},  // the first of two wins
                      TapCase{"shop", nullptr, 0},                          // letter case counts
                      TapCase{"missing", nullptr, 0},                       // no entry: the log line only
                      TapCase{"ftp", nullptr, 1}, TapCase{"script", nullptr, 1},
                      TapCase{"nothing", nullptr, 1}),  // neither a link name nor a web page
    [](const auto& info) { return std::string(info.param.link); });

// The first tap shows that the text and the component are connected; after disabling, the same tap
// must not even log the click.
TEST_F(LinksTest, ATapOnTheTextReachesTheLinkComponentUntilItIsDisabled) {
    EXPECT_TRUE(engine::ui::tap_link(s.w.world(), "Terms", "privacy"));
    EXPECT_TRUE(s.w.log().contains("https://pages.test/privacy"));
    href->set_enabled(false);
    s.w.log().clear();
    engine::ui::tap_link(s.w.world(), "Terms", "privacy");
    EXPECT_FALSE(s.w.log().contains("Click on the"));
}

TEST_F(LinksTest, ThePrivacyButtonOpensItsPage) {
    // The field holds a name from the links file, not an address. The whole log is compared, so
    // one extra line fails the test.
    auto& button = s.w.create_with<ConsentAvailability>("Privacy");
    button.PrivacyPolicyURL = "PrivacyPolicy";
    button.PrivacyStatusChange();
    EXPECT_EQ(s.w.log().lines(),
              (std::vector<std::string>{"To Load", std::string(opened) + "https://pages.test/privacy (headless: "
                                                                         "not opened)"}));
}

// Each menu function is paired with the link name it should open, and the expected address is
// looked up rather than written out, so the test holds when the links file changes.
TEST(GameLinksTest, TheMenusLinksOpenTheAddressesOfTheGamesLinksFile) {
    FrontendWorld s;
    auto& menu = s.w.create_with<MainMenu_Script>("Menu");
    for (auto [name, open] :
         {std::pair<std::string_view, void (MainMenu_Script::*)()>{OutsideLinks::StorePage, &MainMenu_Script::rateUs},
          {OutsideLinks::DeveloperPage, &MainMenu_Script::moreAppsLink},
          {OutsideLinks::PrivacyPolicy, &MainMenu_Script::PP_fun}}) {
        const std::string address = OutsideLinks::address_of(s.w.world(), name);
        // Checked first because an empty address would leave only the common prefix to look for,
        // and a line for a wrong page would then pass.
        ASSERT_TRUE(engine::is_web_url(address)) << name << " is missing from assets/links.json";
        // Cleared on each round, so a page opened by an earlier button can't satisfy the check for
        // this one.
        s.w.log().clear();
        (menu.*open)();
        EXPECT_TRUE(s.w.log().contains(std::string(opened) + address)) << name;
    }
}

}  // namespace
