// How the window paints UI: sprites from their pictures (or their colour when a picture is
// missing), texts that stay readable when scene data leaves their colour open, scaled
// elements, and world-space canvases in the 3D view.
#include <gtest/gtest.h>

#include <algorithm>

#include "DesktopFixture.h"
#include "platform/core/Log.h"
#include "platform/desktop/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/TempFolder.h"

namespace engine::desktop::testing {
namespace {

const Color red{0.9f, 0.1f, 0.1f, 1.0f};
const Color green{0.1f, 0.8f, 0.1f, 1.0f};
const Color sky{0.10f, 0.12f, 0.40f, 1.0f};

/// Pixels (from the top-left) of the rows [y0, y1) and columns [x0, x1) of `p`.
std::vector<Color> block(const Pixels& p, int x0, int y0, int x1, int y1) {
    std::vector<Color> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(p.at(x, y));
    return out;
}

bool all_near(const std::vector<Color>& cs, const Color& c, float tolerance = 0.05f) {
    return std::all_of(cs.begin(), cs.end(), [&](const Color& x) { return near(x, c, tolerance); });
}

struct UiPaintTest : DesktopTest {
    engine::testing::TempFolder folder;
    GameObject* canvas = nullptr;

    void SetUp() override {
        DesktopTest::SetUp();
        canvas = &w.create("Canvas");
        canvas->add<RectTransform>();
        canvas->add<Canvas>();
    }

    /// A picture file: its left half red, its right half green (8 x 4 pixels).
    std::shared_ptr<Sprite> split_sprite(const char* name) {
        Pixels p;
        p.width = 8;
        p.height = 4;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const Color c = x < 4 ? red : green;
                for (float ch : {c.r, c.g, c.b, 1.0f}) p.rgba.push_back(static_cast<uint8_t>(std::lround(ch * 255)));
            }
        std::string error;
        EXPECT_TRUE(write_png(folder.path() / (std::string(name) + ".png"), p, error)) << error;
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->file = (folder.path() / (std::string(name) + ".png")).string();
        return s;
    }

    /// An element with its bottom-left corner at (x, y) from the screen's bottom-left.
    GameObject& element(const char* name, float x, float y, float width, float height, GameObject* parent = nullptr) {
        GameObject& o = w.create(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.add<RectTransform>();
        rt.pivot = {0, 0};
        rt.place({0, 0}, {x, y}, {width, height});
        return o;
    }

    /// The pixel at a point counted from the screen's bottom-left.
    Color at(const Pixels& p, float x, float y) {
        return p.at(static_cast<int>(x), view_height - 1 - static_cast<int>(y));
    }
};

struct SpriteCase {
    const char* name;
    ImageType type;
    float fill;
    Color tint;
    Color left, right;  // what the left and right quarter of the image show
};

void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

class SpritePictures : public UiPaintTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(SpritePictures, AnImageShowsItsSpritesPictureTintedByItsColour) {
    const SpriteCase& c = GetParam();
    Image& image = element("Banner", 40, 40, 160, 80).add<Image>();
    image.sprite = split_sprite("Split");
    image.type = c.type;
    image.fill_method = FillMethod::Horizontal;
    image.fill_amount = c.fill;
    image.color = c.tint;
    const Pixels& p = run(2);
    EXPECT_TRUE(near(at(p, 80, 80), c.left, 0.06f)) << to_string(at(p, 80, 80));
    EXPECT_TRUE(near(at(p, 160, 80), c.right, 0.06f)) << to_string(at(p, 160, 80));
    // Nothing is written on the picture: its top-left corner, where a name would go, is plain.
    EXPECT_TRUE(all_near(block(p, 42, view_height - 118, 110, view_height - 100), c.left, 0.08f));
}

const Color clear_grey{0.1f, 0.1f, 0.1f, 1.0f};  // the window without a camera

INSTANTIATE_TEST_SUITE_P(
    Images, SpritePictures,
    ::testing::Values(SpriteCase{"simple", ImageType::Simple, 1.0f, Color::white(), red, green},
                      SpriteCase{"tinted", ImageType::Simple, 1.0f, Color{0.5f, 0.5f, 0.5f, 1.0f},
                                 Color{0.45f, 0.05f, 0.05f, 1.0f}, Color{0.05f, 0.4f, 0.05f, 1.0f}},
                      SpriteCase{"half_filled", ImageType::Filled, 0.5f, Color::white(), red, clear_grey}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiPaintTest, ASlicedImageKeepsItsBorderWhileTheMiddleStretches) {
    // A border as wide as the red half: the left edge stays 4 units wide, red; the rest is the
    // green half stretched, however wide the image.
    auto sprite = split_sprite("Frame");
    sprite->border = {4, 0, 0, 0};
    Image& image = element("Panel", 40, 40, 200, 60).add<Image>();
    image.sprite = sprite;
    image.type = ImageType::Sliced;
    const Pixels& p = run(2);
    EXPECT_TRUE(near(at(p, 41, 70), red, 0.06f)) << to_string(at(p, 41, 70));
    EXPECT_TRUE(near(at(p, 120, 70), green, 0.06f)) << to_string(at(p, 120, 70));
    EXPECT_TRUE(near(at(p, 230, 70), green, 0.06f)) << to_string(at(p, 230, 70));
}

TEST_F(UiPaintTest, AMissingPictureLeavesTheColourAndIsReportedOnceByName) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "NoSuchPicture";
    sprite->file = (folder.path() / "NoSuchPicture.png").string();
    Image& image = element("Icon", 40, 40, 100, 60).add<Image>();
    image.sprite = sprite;
    image.color = green;
    const Pixels& p = run(3);
    EXPECT_TRUE(near(at(p, 90, 70), green)) << to_string(at(p, 90, 70));
    const auto warnings = w.log().lines(LogLevel::warning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& l) { return l.find("\"NoSuchPicture\"") != std::string::npos; }),
              1);
}

TEST_F(UiPaintTest, ATextWithoutAColourOfItsOwnReadsOnWhatLiesBehindIt) {
    // The same label, no colour set, on a white button and on a dark panel: dark ink on the one,
    // light on the other. A colour the scene sets is kept.
    struct Case {
        Color behind;
        bool set_colour;
        bool expect_dark;
    };
    for (const Case& c : {Case{Color::white(), false, true}, Case{Color{0.1f, 0.1f, 0.15f, 1}, false, false},
                          Case{Color::white(), true, false}}) {
        GameObject& b = element("Button", 40, 40, 240, 80);
        b.add<Image>().color = c.behind;
        b.add<Button>();
        GameObject& label = element("Label", 0, 0, 240, 80, &b);
        label.get<RectTransform>()->stretch();
        Text& t = label.add<Text>();
        t.text = "MMMMMM";
        t.font_size = 32;
        t.alignment = TextAnchor::MiddleCenter;
        if (c.set_colour) t.color = Color{1.0f, 0.85f, 0.0f, 1.0f};
        const Pixels& p = run(2);
        float darkest = 1.0f, lightest = 0.0f;
        for (const Color& px : block(p, 60, view_height - 110, 260, view_height - 50)) {
            const float l = (px.r + px.g + px.b) / 3.0f;
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
        if (c.expect_dark) {
            EXPECT_LT(darkest, 0.3f);
        } else if (c.set_colour) {
            // Yellow ink on white: some pixels are yellow, none black.
            bool yellow = false;
            for (const Color& px : block(p, 60, view_height - 110, 260, view_height - 50))
                yellow = yellow || (px.b < 0.4f && px.r > 0.8f && px.g > 0.6f);
            EXPECT_TRUE(yellow);
        } else {
            EXPECT_GT(lightest, 0.8f);
        }
        b.set_active(false);
    }
}

TEST_F(UiPaintTest, AWhiteButtonWithoutAPictureStandsOutOnAWhitePanel) {
    GameObject& panel = element("Panel", 20, 20, 280, 200);
    panel.add<Image>();
    GameObject& b = element("Button", 60, 60, 160, 60, &panel);
    b.add<Image>();
    b.add<Button>();
    const Pixels& p = run(2);
    // Along the button's bottom edge (80 pixels up) something darker than the white panel is drawn.
    float darkest = 1.0f;
    for (const Color& c : block(p, 120, view_height - 84, 200, view_height - 76)) darkest = std::min(darkest, c.r);
    EXPECT_LT(darkest, 0.75f);
    EXPECT_TRUE(near(at(p, 150, 110), Color::white(), 0.08f));  // and its middle is white
}

TEST_F(UiPaintTest, AScaledElementIsDrawnAndPressedAtItsScale) {
    // A loading bar grows by its horizontal scale about its left edge (pivot at the left).
    GameObject& bar = element("Bar", 40, 100, 200, 40);
    bar.add<Image>().color = green;
    bar.add<Button>();
    bar.transform().set_local_scale({0.5f, 1.0f, 1.0f});
    const Pixels& p = run(2);
    EXPECT_TRUE(near(at(p, 100, 120), green, 0.08f)) << to_string(at(p, 100, 120));
    EXPECT_FALSE(near(at(p, 180, 120), green, 0.2f)) << to_string(at(p, 180, 120));
    EventSystem* events = w->system<EventSystem>();
    EXPECT_EQ(events->raycast({100, 120}), &bar);
    EXPECT_EQ(events->raycast({180, 120}), nullptr);
}

struct WorldCanvasTest : UiPaintTest {
    GameObject* bar = nullptr;

    /// The camera looks along +Z at a 200 x 50 unit canvas 6 m ahead, 2 m wide, red: about 70 x 17
    /// pixels of this 60-degree view.
    void SetUp() override {
        UiPaintTest::SetUp();
        canvas->set_active(false);
        camera({0, 0, -6}, {0, 0, 0}, sky);
        bar = &w.create("Health Bar");
        bar->transform().set_local_scale({0.01f, 0.01f, 0.01f});
        auto& rt = bar->add<RectTransform>();
        rt.size_delta = {200, 50};
        bar->add<Canvas>().render_mode = CanvasRenderMode::WorldSpace;
        GameObject& fill = w.create("Fill", &bar->transform());
        fill.add<RectTransform>().stretch();
        fill.add<Image>().color = red;
    }
};

TEST_F(WorldCanvasTest, AWorldSpaceCanvasIsDrawnAtItsTransformInTheView) {
    const Pixels& p = run(2);
    const Vector2 centre{view_width / 2.0f, view_height / 2.0f};
    EXPECT_TRUE(mostly(at(p, centre.x, centre.y), 'r')) << to_string(at(p, centre.x, centre.y));
    EXPECT_TRUE(mostly(at(p, centre.x - 28, centre.y), 'r'));
    EXPECT_TRUE(near(at(p, centre.x - 45, centre.y), sky));
    EXPECT_TRUE(near(at(p, centre.x, centre.y + 15), sky));
    // Moving the bar up 1.5 m moves the picture up 52 pixels.
    bar->transform().set_position({0, 1.5f, 0});
    const Pixels& q = run(1);
    EXPECT_TRUE(near(at(q, centre.x, centre.y), sky));
    EXPECT_TRUE(mostly(at(q, centre.x, centre.y + 52), 'r'));
}

TEST_F(WorldCanvasTest, WhatStandsInFrontHidesIt) {
    mesh("Wall", PrimitiveMesh::Box, {0, 0, -3}, {0.3f, 0.3f, 0.3f}, green);
    const Pixels& p = run(2);
    EXPECT_TRUE(mostly(at(p, view_width / 2.0f, view_height / 2.0f), 'g'));
    EXPECT_TRUE(mostly(at(p, view_width / 2.0f - 28, view_height / 2.0f), 'r'));
}

TEST_F(WorldCanvasTest, TurnedEdgeOnItVanishesUnlessItFacesTheCamera) {
    bar->transform().set_euler_angles({0, 90, 0});
    const Pixels& p = run(2);
    EXPECT_FALSE(mostly(at(p, view_width / 2.0f - 28, view_height / 2.0f), 'r'));
    bar->get<Canvas>()->face_camera = true;
    const Pixels& q = run(1);
    EXPECT_TRUE(mostly(at(q, view_width / 2.0f - 28, view_height / 2.0f), 'r'));
}

TEST_F(WorldCanvasTest, ItsFillShrinksWithTheFillsScale) {
    // The fighters' bars scale their fill along x about its left edge.
    GameObject* fill = w->find("Fill");
    fill->get<RectTransform>()->pivot = {0, 0.5f};
    fill->transform().set_local_scale({0.25f, 1.0f, 1.0f});
    const Pixels& p = run(2);
    EXPECT_TRUE(mostly(at(p, view_width / 2.0f - 28, view_height / 2.0f), 'r'));
    EXPECT_TRUE(near(at(p, view_width / 2.0f + 10, view_height / 2.0f), sky));
}

}  // namespace
}  // namespace engine::desktop::testing
