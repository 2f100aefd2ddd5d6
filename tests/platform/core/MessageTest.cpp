/*
 * Tests calls made by name: messages sent to an object, up its ancestors or down its children, and
 * calls scheduled for later. The test behaviours register methods under a name in reflect(); the
 * sends and invoke() look them up by that name, and the methods leave a trace in a string or
 * vector. Delayed calls fire while the test steps the world's frames, and they follow scaled game
 * time. Mistakes such as a missing receiver or a wrong argument type show up as lines in the
 * world's log, which the tests read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

class Receiver : public Behaviour {
public:
    std::vector<std::string> got;
    void TakeDamage(int32_t amount) { got.push_back("damage " + std::to_string(amount)); }
    void Ping() { got.push_back("ping"); }
    void Say(const std::string& s) { got.push_back("say " + s); }
    // Notes the game time at which the call arrives. std::to_string prints six decimals, so 0.25
    // reads "0.250000".
    void BannerAdd() { got.push_back("banner at " + std::to_string(world().time().time())); }
    static void reflect(Registry<Receiver>& r) {
        r.op("TakeDamage", &Receiver::TakeDamage)
            .op("Ping", &Receiver::Ping)
            .op("Say", &Receiver::Say)
            .op("BannerAdd", &Receiver::BannerAdd);
    }
};

class DerivedReceiver : public Receiver {
public:
    // Hides the base method instead of overriding it, since neither is virtual. A message reaches
    // this one because it is registered again under the same name, on top of what base<Receiver>()
    // brings in.
    void Ping() { got.push_back("derived ping"); }
    static void reflect(Registry<DerivedReceiver>& r) { r.base<Receiver>().op("Ping", &DerivedReceiver::Ping); }
};

struct MessageTest : ::testing::Test {
    TestWorld w;
};

TEST_F(MessageTest, ReachesEveryComponentInOrder) {
    GameObject& o = w.create("guard");
    Receiver& a = o.add<Receiver>();
    Receiver& b = o.add<Receiver>();
    // The argument's type travels with the message and is compared with the parameter's type,
    // hence the explicit int32_t.
    o.send_message("TakeDamage", int32_t{25});
    EXPECT_EQ(a.got, std::vector<std::string>{"damage 25"});
    EXPECT_EQ(b.got, std::vector<std::string>{"damage 25"});
}

TEST_F(MessageTest, Errors) {
    struct Case {
        const char* message;
        int arg;  // < 0: send without an argument
        Required required;
        const char* logged;  // nullptr: no error expected
    };
    const Case cases[] = {
        {"Nobody", -1, Required::yes, "message \"Nobody\" has no receiver on object \"guard\""},
        {"Nobody", -1, Required::no, nullptr},
        {"Say", 5, Required::yes, "Receiver.Say takes string, the message carries int"},
        {"TakeDamage", -1, Required::yes, "Receiver.TakeDamage takes int, the message carries no argument"},
        {"Ping", 7, Required::yes, nullptr},  // an operation without a parameter takes any message of its name
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps its log free of errors from the cases before it.
        TestWorld tw;
        GameObject& o = tw.create("guard");
        o.add<Receiver>();
        if (c.arg < 0) {
            o.send_message(c.message, c.required);
        } else {
            o.send_message(c.message, int32_t{c.arg}, c.required);
        }
        auto errors = tw.log().lines(LogLevel::error);
        if (c.logged) {
            // An ASSERT, because errors[0] is read next and must exist.
            ASSERT_EQ(errors.size(), 1u) << c.message;
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty()) << c.message << ": " << (errors.empty() ? "" : errors[0]);
        }
    }
}

TEST_F(MessageTest, InactiveObjectsReachNobody) {
    GameObject& o = w.create("guard");
    Receiver& r = o.add<Receiver>();
    o.set_active(false);
    // The component is there, but on an inactive object it does not count as a receiver, so a
    // required message is logged as undelivered.
    o.send_message("Ping", Required::yes);
    EXPECT_TRUE(r.got.empty());
    EXPECT_TRUE(w.log().contains("has no receiver"));
}

TEST_F(MessageTest, UpwardsWalksTheAncestors) {
    GameObject& root = w.create("root");
    Receiver& top = root.add<Receiver>();
    GameObject& mid = w.create("mid", &root.transform());
    GameObject& head = w.create("head", &mid.transform());
    // Neither `head` nor `mid` has a receiver. The walk passes both without logging an error and
    // delivers at the root.
    head.send_message_upwards("TakeDamage", int32_t{10});
    EXPECT_EQ(top.got, std::vector<std::string>{"damage 10"});
    EXPECT_TRUE(w.log().lines(LogLevel::error).empty());
}

TEST_F(MessageTest, StringLiteralsTravelAsStrings) {
    GameObject& o = w.create("x");
    Receiver& r = o.add<Receiver>();
    // The literal is a const char array, yet it must match an operation that takes a std::string.
    o.send_message("Say", "hello");
    EXPECT_EQ(r.got, std::vector<std::string>{"say hello"});
}

TEST_F(MessageTest, DerivedClassOverridesAnOperationAndKeepsTheRest) {
    GameObject& o = w.create("x");
    auto& d = o.add<DerivedReceiver>();
    o.send_message("Ping");
    o.send_message("TakeDamage", int32_t{1});
    EXPECT_EQ(d.got, (std::vector<std::string>{"derived ping", "damage 1"}));
}

TEST_F(MessageTest, DelayedCallRunsWhileInactiveAndDiesWithItsComponent) {
    GameObject& o = w.create("x");
    Receiver& r = o.add<Receiver>();
    r.invoke("BannerAdd", 0.25f);
    o.set_active(false);
    // 0.125 and 0.25 are exact in binary, so two such frames land precisely on the due time and
    // the first one stays short of it.
    w.step(1, 0.125f);
    EXPECT_TRUE(r.got.empty());
    w.step(1, 0.125f);
    EXPECT_EQ(r.got, std::vector<std::string>{"banner at 0.250000"});

    GameObject& o2 = w.create("y");
    Receiver& r2 = o2.add<Receiver>();
    r2.invoke("BannerAdd", 0.25f);
    // Destroys only the component; its object stays. The pending call must vanish with it, and the
    // four frames after this reach 0.5 s, well past the due time of 0.25 s.
    w->destroy(r2);
    w.step(4, 0.125f);
    EXPECT_TRUE(w.log().lines(LogLevel::error).empty());
}

TEST_F(MessageTest, DelayedCallsStopAtTimeScaleZeroAndCanBeCancelled) {
    Receiver& r = w.create_with<Receiver>("x");
    r.invoke("BannerAdd", 0.1f);
    // The first number is the delay before the first call, the second the gap between calls, so
    // Ping is due at 0.1, 0.2, 0.3 and so on.
    r.invoke_repeating("Ping", 0.1f, 0.1f);
    w->time().set_time_scale(0.0f);
    // Game time stands still at scale zero, so however many frames pass, nothing falls due.
    w.step(30);
    EXPECT_TRUE(r.got.empty());
    w->time().set_time_scale(1.0f);
    w.step(1, 0.1f);
    w.step(1, 0.1f);
    // The first frame reaches 0.1 s and runs both calls, BannerAdd first because it was scheduled
    // first; the second reaches 0.2 s and runs Ping again.
    EXPECT_EQ(r.got, (std::vector<std::string>{"banner at 0.100000", "ping", "ping"}));
    r.cancel_invokes("Ping");
    EXPECT_FALSE(r.is_invoking("Ping"));
    // Three more Pings would have come in these frames if the cancel had not removed the
    // repetition.
    w.step(3, 0.1f);
    EXPECT_EQ(r.got.size(), 3u);
}

class Sequencer : public Behaviour {
public:
    std::string order;
    void A() { order += "A"; }
    void B() { order += "B"; }
    void C() {
        order += "C";
        // With the calls scheduled in the test below, the sixth letter is the C due at 0.9 s, so
        // the one due at 1.2 s never runs.
        if (order.size() >= 6) cancel_invokes("C");  // a repeating call may cancel itself
    }
    static void reflect(Registry<Sequencer>& r) {
        r.op("A", &Sequencer::A).op("B", &Sequencer::B).op("C", &Sequencer::C);
    }
};

TEST_F(MessageTest, DelayedCallsDueInOneFrameRunInTheOrderTheyFallDue) {
    Sequencer& s = w.create_with<Sequencer>("x");
    s.invoke("A", 0.5f);
    // Scheduled after A but due earlier: it runs alone in the first frame, which ends at 0.25 s.
    s.invoke("B", 0.2f);
    s.invoke_repeating("C", 0.3f, 0.3f);
    s.invoke("B", 0.5f);  // due with the first A: scheduled later, runs after it
    w.step(2, 0.25f);     // the second frame runs C at 0.3, A and B at 0.5
    EXPECT_EQ(s.order, "BCAB");
    w.step(2, 0.25f);  // C at 0.6 and 0.9
    EXPECT_EQ(s.order, "BCABCC");
    w.step(4, 0.25f);
    EXPECT_EQ(s.order, "BCABCC") << "C cancelled itself";
    // Without a name the question covers any pending call: A and both Bs have run, and C is
    // cancelled.
    EXPECT_FALSE(s.is_invoking());
}

// A receiver that does something drastic to the world while the message is delivered.
class Drastic : public Behaviour {
public:
    enum class Act { load_scene_now, deactivate, disable_self };
    Act act = Act::deactivate;
    void TakeDamage(int32_t) {
        switch (act) {
            case Act::load_scene_now:
                // Replaces the scene while the message is still being delivered, so this
                // component's own object is unloaded during its call.
                world().system<SceneManager>()->load_scene_now("Next");
                break;
            case Act::deactivate:
                game_object().set_active(false);
                break;
            case Act::disable_self:
                set_enabled(false);
                break;
        }
    }
    static void reflect(Registry<Drastic>& r) { r.op("TakeDamage", &Drastic::TakeDamage); }
};

TEST_F(MessageTest, DeliverySurvivesWhatAReceiverDoes) {
    struct Case {
        const char* name;
        Drastic::Act act;
        bool later_receiver_gets_it;
    };
    const Case cases[] = {
        {"a scene loaded at once frees nothing the delivery still reads", Drastic::Act::load_scene_now, false},
        {"a deactivated object's remaining components do not get the message", Drastic::Act::deactivate, false},
        {"a receiver that disables itself does not stop the others", Drastic::Act::disable_self, true},
    };
    for (const Case& c : cases) {
        for (int how = 0; how < 3; ++how) {  // send, send upwards from a child, broadcast from the parent
            SCOPED_TRACE(std::string(c.name) + (how == 0 ? " (send)" : how == 1 ? " (upwards)" : " (broadcast)"));
            TestWorld t;
            t.scenes().add_scene("Next", R"({"objects": [{"id": "n"}]})");
            GameObject& parent = t.create("parent");
            GameObject& child = t.create("child", &parent.transform());
            // The object that ends up receiving: the child for a direct send, the parent for a
            // send upwards from the child, and the child again for a broadcast from the parent.
            GameObject& target = how == 0 ? child : how == 1 ? parent : child;
            // Added before the Receiver so that it gets the message first and can affect what the
            // Receiver still gets.
            target.add<Drastic>().act = c.act;
            Receiver& later = target.add<Receiver>();
            Ref<Receiver> later_ref(&later);
            if (how == 0) child.send_message("TakeDamage", int32_t{5});
            if (how == 1) child.send_message_upwards("TakeDamage", int32_t{5});
            if (how == 2) parent.broadcast_message("TakeDamage", int32_t{5});
            if (c.act == Drastic::Act::load_scene_now) {
                EXPECT_FALSE(later_ref) << "the old scene is gone";
                EXPECT_NE(t->find("n"), nullptr);
                t.step();
                EXPECT_EQ(t->object_count(), 1u);
                // Skips the check below, because `later` refers to a component that went away with
                // the old scene. Only later_ref may be asked about it.
                continue;
            }
            EXPECT_EQ(!later.got.empty(), c.later_receiver_gets_it);
        }
    }
}

TEST_F(MessageTest, InvokeOfAnUnknownOperationIsLogged) {
    Receiver& r = w.create_with<Receiver>("x");
    r.invoke("Nope", 1.0f);
    // The name is checked when the call is scheduled: the line is in the log although no frame has
    // run.
    EXPECT_TRUE(w.log().contains("object \"x\", Receiver: no operation \"Nope\" to call later"));
}

}  // namespace
}  // namespace engine
