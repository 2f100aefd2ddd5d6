// Which point lights a picture takes: the few nearest the camera by the edge of their reach,
// of those it can see.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/PointLights.h"

namespace engine::desktop {
namespace {

PointLight light(float z, float range) { return {{0, 0, z}, range, Color::white()}; }

std::vector<float> taken(const std::vector<PointLight>& all, float hidden_beyond = 1e9f) {
    PointLightSet set;
    nearest_point_lights(
        all, Vector3::zero(), [&](const Vector3& c, float) { return c.z < hidden_beyond; }, set);
    std::vector<float> zs;
    for (int i = 0; i < set.count; ++i) zs.push_back(set.lights[static_cast<size_t>(i)].position.z);
    return zs;
}

TEST(PointLights, TheNearestFewAreTakenNearestFirst) {
    EXPECT_EQ(taken({light(30, 1), light(5, 1), light(50, 1), light(10, 1), light(20, 1), light(2, 1)}),
              (std::vector<float>{2, 5, 10, 20}));
    EXPECT_EQ(taken({light(5, 1), light(3, 1)}), (std::vector<float>{3, 5}));
    EXPECT_TRUE(taken({}).empty());
}

TEST(PointLights, NearnessIsToTheEdgeOfTheirReach) {
    // A lamp 12 m off that reaches 10 m lights the camera's surroundings more than a spark 4 m off.
    EXPECT_EQ(taken({light(4, 1), light(12, 10)}), (std::vector<float>{12, 4}));
}

TEST(PointLights, LightsTheCameraCannotSeeAreLeftOut) {
    EXPECT_EQ(taken({light(2, 1), light(40, 1), light(3, 1)}, 10.0f), (std::vector<float>{2, 3}));
}

TEST(PointLights, AMeshIsReachedWhenItsSphereMeetsALightsReach) {
    PointLightSet set;
    set.lights[0] = light(0, 3);
    set.count = 1;
    EXPECT_TRUE(set.reaches({0, 0, 3.5f}, 1.0f));
    EXPECT_FALSE(set.reaches({0, 0, 4.5f}, 1.0f));
    set.count = 0;
    EXPECT_FALSE(set.reaches({0, 0, 0}, 1.0f));
}

}  // namespace
}  // namespace engine::desktop
