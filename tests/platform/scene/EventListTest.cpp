// Event lists run their calls in order and report calls that reach nobody, as messages do.
#include <gtest/gtest.h>

#include "platform/core/EventList.h"
#include "platform/scene/SceneTestTypes.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using namespace scenetest;
using testing::TestWorld;

TEST(EventListTest, CallsRunInOrderWithTheirArguments) {
    TestWorld w;
    GameObject& menu = w.create("Menu");
    Target& t = menu.add<Target>();
    menu.set_active(false);  // a button's wiring reaches panels that are hidden
    EventList list;
    list.add(Ref<GameObject>(&menu), "Target", "Say", "first");
    // The argument's C++ type is stored with the call and must match the operation's; the next
    // test shows Hit refusing a float.
    list.add(Ref<GameObject>(&menu), "Target", "Hit", int32_t{2});
    list.add(Ref<GameObject>(&menu), "Target", "Ping");
    list.invoke();
    // The second run shows that invoking does not use up the list.
    list.invoke();
    EXPECT_EQ(t.got, (std::vector<std::string>{"say first", "hit 2", "ping", "say first", "hit 2", "ping"}));
    EXPECT_TRUE(w.log().lines(LogLevel::error).empty());
}

// Each case puts one failing call at index 0 and a good one at index 1, on another object, so a
// list that stopped at the first failure would leave the second Target without its ping.
TEST(EventListTest, CallsThatReachNobodyAreReportedAndTheRestStillRun) {
    struct Case {
        const char* what;
        const char* component;
        const char* operation;
        int argument;  // < 0: none; else an int32, or a float when `as_float`
        bool as_float;
        bool destroy_target;
        const char* logged;
    };
    // A class that is registered but absent from the object and a class nobody registered give the
    // same "has no receiver" wording.
    const Case cases[] = {
        {"target destroyed", "Target", "Ping", -1, false, true,
         "event list call 0 (Target.Ping): its target object is gone"},
        {"no component of the class", "Marker", "Ping", -1, false, false,
         "event list call 0: Marker.Ping has no receiver on object \"Menu\""},
        {"unregistered class", "Nothing", "Ping", -1, false, false,
         "event list call 0: Nothing.Ping has no receiver on object \"Menu\""},
        {"no such operation", "Target", "Pong", -1, false, false,
         "event list call 0 to object \"Menu\": Target has no operation \"Pong\""},
        {"argument of another type", "Target", "Hit", 3, true, false,
         "event list call 0 to object \"Menu\": Target.Hit takes int, the call carries float"},
        {"argument missing", "Target", "Hit", -1, false, false,
         "event list call 0 to object \"Menu\": Target.Hit takes int, the call carries no argument"},
    };
    register_scene_test_types();
    for (const Case& c : cases) {
        // A new world gives an empty log, so the single error counted below belongs to this case.
        TestWorld w;
        GameObject& menu = w.create("Menu");
        GameObject& other = w.create("Other");
        // This Target sits on the other object, so the reference stays valid when menu is
        // destroyed.
        Target& after = other.add<Target>();
        menu.add<Target>();
        EventList list;
        // The branches differ in the C++ type handed to add: with 3 and as_float the call carries
        // 3.0f, which Hit must refuse even though the value is whole.
        if (c.argument < 0) {
            list.add(Ref<GameObject>(&menu), c.component, c.operation);
        } else if (c.as_float) {
            list.add(Ref<GameObject>(&menu), c.component, c.operation, static_cast<float>(c.argument));
        } else {
            list.add(Ref<GameObject>(&menu), c.component, c.operation, int32_t{c.argument});
        }
        list.add(Ref<GameObject>(&other), "Target", "Ping");
        // The list already holds its reference to menu here, so the loss has to be noticed at
        // invoke time, a frame later.
        if (c.destroy_target) {
            w->destroy(menu);
            w.step();
        }
        list.invoke();
        auto errors = w.log().lines(LogLevel::error);
        // This must be an ASSERT, because errors[0] on an empty list would be out of bounds.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0], c.logged) << c.what;
        EXPECT_EQ(after.got, std::vector<std::string>{"ping"}) << c.what;
    }
}

}  // namespace
}  // namespace engine
