// The level flow's events show in the log only when the analytics logger took them, so a run's
// printed lines are what the analytics service received.
#include "gamestate/GameEvents.h"

#include <gtest/gtest.h>

#include "platform/sdk/analytics/EventCapture.h"
#include "services/SdkSystem.h"
#include "support/TestWorld.h"

namespace {

TEST(GameEvents, TheLogLineAppearsOnlyForAnEventTheLoggerTook) {
    struct Case {
        const char* what;
        bool logger, ready;
    };
    const Case cases[] = {{"no logger", false, false}, {"logger not ready yet", true, false}, {"ready", true, true}};
    for (const Case& c : cases) {
        engine::testing::TestWorld w;
        SdkSystem& sdk = w->add_system<SdkSystem>(SdkSettings{}, w.data_dir());
        engine::sdk::EventCapture capture(sdk.analytics());
        if (c.logger) w.create_with<FbAnalytics>("FbAnalytics");
        if (c.ready) w.step();  // the dependency check answers at the next frame
        ASSERT_EQ(FbAnalytics::ins && FbAnalytics::ins->analyticsReady, c.ready) << c.what;

        LogGameEvent("GamePlay_Start");
        EXPECT_EQ(w.log().contains("event GamePlay_Start"), c.ready) << c.what;
        EXPECT_EQ(capture.names(), c.ready ? std::vector<std::string>{"GamePlay_Start"} : std::vector<std::string>{})
            << c.what;
    }
}

}  // namespace
