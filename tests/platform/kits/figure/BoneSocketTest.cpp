// Objects of scene data that ride on a figure's bones.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/AssetCatalog.h"
#include "platform/core/World.h"
#include "platform/kits/figure/BoneSocket.h"
#include "platform/kits/figure/FigureModule.h"
#include "platform/kits/figure/HumanoidFigure.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

class BoneSocketTest : public ::testing::Test {
protected:
    // The figure asset kind is registered before the catalogue is read, since the text has a
    // Figure section. EXPECT is used because GoogleTest's ASSERT macros cannot return from a
    // constructor.
    BoneSocketTest() {
        register_figure_assets(w.assets());
        std::string error;
        EXPECT_TRUE(w.assets().load_text(R"({"Figure": {"Humanoid": {"file": "figures/humanoid.json"}}})",
                                         "test catalogue", error))
            << error;
    }
    /// A fighter whose socket child asks for `bone`, all created at once as scene data is.
    BoneSocket& fighter_with_socket(const char* bone, bool with_figure = true) {
        // Stays open until the function returns, so the bone name can be set after the component
        // is added and is still in place when the objects are created.
        World::CreationBatch batch(w.world());
        GameObject& o = w.create("Fighter");
        if (with_figure) o.add<HumanoidFigure>().figure = w.assets().get<Figure>("Humanoid");
        GameObject& fist = w.create("RighteHand", &o.transform());
        fist.transform().set_local_position({0, -0.1f, 0.02f});
        BoneSocket& s = fist.add<BoneSocket>();
        s.bone = bone;
        return s;
    }

    testing::TestWorld w;
};

// The socket moves from the fighter to the bone. Its local position is kept as written, so it now
// acts as an offset from the hand.
TEST_F(BoneSocketTest, TheObjectRidesOnItsBoneWithItsOffset) {
    BoneSocket& s = fighter_with_socket("RightHand");
    Transform* hand = s.game_object().transform().parent();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->game_object().name(), "RightHand");
    EXPECT_EQ(s.transform().local_position(), (Vector3{0, -0.1f, 0.02f}));
}

// In both cases the object stays a child of the fighter. The two causes have different messages,
// so each count remains 1 although both fighters share one world and one log.
TEST_F(BoneSocketTest, AMissingBoneOrFigureLeavesTheObjectWhereItIsWithOneLine) {
    BoneSocket& missing = fighter_with_socket("Tail");
    EXPECT_EQ(missing.transform().parent()->game_object().name(), "Fighter");
    EXPECT_EQ(w.log().count("object \"RighteHand\", BoneSocket.bone: no bone \"Tail\" in the figure"), 1);
    BoneSocket& bare = fighter_with_socket("RightHand", false);
    EXPECT_EQ(bare.transform().parent()->game_object().name(), "Fighter");
    EXPECT_EQ(w.log().count("BoneSocket.bone: no figure above it"), 1);
}

}  // namespace
}  // namespace engine
