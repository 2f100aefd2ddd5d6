// Camera triggers hand their request to the heroine who walks in, and only to her.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/third_person/CameraStateRequest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerTypes.h"
#include "player/TriggerChangeCameraState.h"
#include "support/TestWorld.h"

using engine::Vector3;

namespace {

/// Keeps the camera requests that reach its object, as the kit's controller does.
class RequestKeeper : public engine::Behaviour {
public:
    std::vector<engine::CameraStateRequest> requests;
    void SetCameraStateRequest(const engine::CameraStateRequest& r) { requests.push_back(r); }
    // TriggerChangeCameraState cannot name this class, which sits in an unnamed namespace, so a
    // request has to arrive through the operation name registered here.
    static void reflect(engine::Registry<RequestKeeper>& r) {
        r.op("SetCameraStateRequest", &RequestKeeper::SetCameraStateRequest);
    }
};

struct TriggerRig {
    engine::testing::TestWorld w;
    TriggerRig() {
        register_player_types();
        engine::install_physics(w.world());
    }
    // With no scale or offset set, the box reaches 1 unit either way from `at`, and the walker's
    // 0.4 sphere touches it within 1.4 units. At z = 5 she is therefore clear of both boxes in the
    // first test, which span -1 to 1 and 9 to 11.
    TriggerChangeCameraState& trigger(const char* name, Vector3 at, const char* state, const char* point = "") {
        engine::GameObject& o = w.create(name);
        o.transform().set_position(at);
        auto& box = o.add<engine::BoxCollider>();
        box.is_trigger = true;
        box.size = {2.0f, 2.0f, 2.0f};
        auto& t = o.add<TriggerChangeCameraState>();
        t.cameraState = state;
        t.customCameraPoint = point;
        return t;
    }
    // Starts at z = -20, outside the triggers of these tests, so that the first walk is a real
    // entry. Being kinematic and free of gravity, the body stays where walk_to puts it.
    RequestKeeper& walker(const char* tag) {
        engine::GameObject& o = w.create("Walker");
        o.set_tag(tag);
        o.transform().set_position({0.0f, 0.0f, -20.0f});
        auto& body = o.add<engine::PhysicsBody>();
        body.is_kinematic = true;
        body.use_gravity = false;
        o.add<engine::SphereCollider>().radius = 0.4f;
        return o.add<RequestKeeper>();
    }
    // Jumps straight to the spot, then steps three times so that physics can report the overlap.
    void walk_to(RequestKeeper& k, Vector3 at) {
        k.transform().set_position(at);
        w.step(3);
    }
};

}  // namespace

TEST(TriggerChangeCameraState, AsksForItsStateUntilAnEmptyTriggerEndsIt) {
    TriggerRig rig;
    auto& gallery = rig.trigger("GalleryTrigger", {0.0f, 0.0f, 0.0f}, "Gallery", "Balcony");
    gallery.smoothTransition = false;
    rig.trigger("EndTrigger", {0.0f, 0.0f, 10.0f}, "");
    RequestKeeper& heroine = rig.walker("Player");

    rig.walk_to(heroine, {0.0f, 0.0f, 0.0f});
    ASSERT_EQ(heroine.requests.size(), 1u);
    // Refers into the vector, so it must not be read after the next request, whose push_back may
    // move the elements.
    const engine::CameraStateRequest& in = heroine.requests[0];
    EXPECT_EQ(in.cameraState, "Gallery");
    EXPECT_EQ(in.customCameraPoint, "Balcony");
    EXPECT_TRUE(in.changeCameraState);
    EXPECT_FALSE(in.smoothTransition);
    EXPECT_TRUE(in.keepDirection);

    rig.walk_to(heroine, {0.0f, 0.0f, 5.0f});  // leaving changes nothing
    EXPECT_EQ(heroine.requests.size(), 1u);
    rig.walk_to(heroine, {0.0f, 0.0f, 10.0f});
    ASSERT_EQ(heroine.requests.size(), 2u);
    // An empty cameraState still sends a request, told apart by this flag being false.
    EXPECT_FALSE(heroine.requests[1].changeCameraState);
    EXPECT_TRUE(rig.w.log().contains("camera trigger GalleryTrigger: Gallery"));
}

// The guard has the same body, collider and receiver as the heroine above, so the tag alone
// accounts for the missing request.
TEST(TriggerChangeCameraState, IgnoresBodiesThatAreNotThePlayer) {
    TriggerRig rig;
    rig.trigger("GalleryTrigger", {0.0f, 0.0f, 0.0f}, "Gallery");
    RequestKeeper& guard = rig.walker("Enemy");
    rig.walk_to(guard, {0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(guard.requests.empty());
}
