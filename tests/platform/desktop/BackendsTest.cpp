// The desktop back ends that need no window: the window events' queue, ad placement, the
// sound mixer, primitive meshes and PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/PrimitiveMeshes.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlAudioBackend.h"
#include "platform/desktop/SdlInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/ads/AdMediation.h"
#include "support/TestWorld.h"

namespace engine::desktop {
namespace {

using Kind = DeviceEvent::Kind;

// --- window events to devices -----------------------------------------------------------

struct InputQueueTest : ::testing::Test {
    engine::testing::TestWorld w;
    Input* input = nullptr;
    SdlInputBackend* backend = nullptr;

    // Both calls return references, so the fixture keeps plain pointers and must not delete them.
    // The back end is added before any step, because the tests push events into it and rely on the
    // next step to read them.
    void SetUp() override {
        input = &w->add_system<Input>();
        backend = &input->add_backend<SdlInputBackend>();
    }
    DeviceEvent key(KeyCode k, bool down) {
        DeviceEvent e;
        e.kind = Kind::key;
        e.key = k;
        e.down = down;
        return e;
    }
    // The id ties the events of one finger together, so the down and the up of a tap must be given
    // the same one.
    DeviceEvent finger(Kind kind, int id, Vector2 at) {
        DeviceEvent e;
        e.kind = kind;
        e.finger = id;
        e.position = at;
        return e;
    }
};

// A step takes one change of a given key and leaves later changes of that key queued. Down, up,
// down therefore needs three steps, with 2, then 1, then 0 events left. If the first step took all
// three, the release between the presses would be lost.
TEST_F(InputQueueTest, ATapWithinOneFrameIsSeenGoingDownThenUp) {
    backend->push(key(KeyCode::E, true));
    backend->push(key(KeyCode::E, false));
    backend->push(key(KeyCode::E, true));
    w.step();
    EXPECT_TRUE(input->get_key_down(KeyCode::E));
    EXPECT_EQ(backend->pending(), 2u);
    w.step();
    EXPECT_TRUE(input->get_key_up(KeyCode::E));
    w.step();
    EXPECT_TRUE(input->get_key_down(KeyCode::E));
    EXPECT_EQ(backend->pending(), 0u);
}

// Holding back applies to repeated changes of the same key, so two different keys must not delay
// each other: one step has to deliver both.
TEST_F(InputQueueTest, DifferentKeysInOneFrameAllArrive) {
    backend->push(key(KeyCode::W, true));
    backend->push(key(KeyCode::D, true));
    w.step();
    EXPECT_TRUE(input->get_key(KeyCode::W));
    EXPECT_TRUE(input->get_key(KeyCode::D));
    EXPECT_GT(input->get_axis_raw("Horizontal"), 0.5f);
}

// No release is queued for the key or the mouse button, so the single focus_lost event has to let
// go of both. Otherwise W would stay down for good if it was released while another window had the
// keyboard.
TEST_F(InputQueueTest, LosingTheFocusLetsGoOfEverythingHeld) {
    backend->push(key(KeyCode::W, true));
    DeviceEvent press;
    press.kind = Kind::mouse_button;
    press.button = 0;
    press.down = true;
    backend->push(press);
    w.step();
    // Without this the checks after the focus loss would pass even if the press had never arrived.
    ASSERT_TRUE(input->get_key(KeyCode::W));
    DeviceEvent lost;
    lost.kind = Kind::focus_lost;
    backend->push(lost);
    w.step();
    EXPECT_FALSE(input->get_key(KeyCode::W));
    EXPECT_FALSE(input->get_mouse_button(0));
}

// The touch stays listed in the frame in which it ends, so the count over three steps is 1, 1, 0.
// The 3 is the finger's id, while get_touch takes an index, which is why the lone touch is read at
// 0.
TEST_F(InputQueueTest, AFingerTappedWithinOneFrameBeginsThenEnds) {
    backend->push(finger(Kind::finger_down, 3, {10, 20}));
    backend->push(finger(Kind::finger_up, 3, {10, 20}));
    w.step();
    ASSERT_EQ(input->touch_count(), 1);
    EXPECT_EQ(input->get_touch(0).phase, TouchPhase::Began);
    w.step();
    ASSERT_EQ(input->touch_count(), 1);
    EXPECT_EQ(input->get_touch(0).phase, TouchPhase::Ended);
    w.step();
    EXPECT_EQ(input->touch_count(), 0);
}

// For pad_connected, down tells plugging in from unplugging. No axis event brings the stick back
// to the middle, so the final zero can come from nothing but the unplugging.
TEST_F(InputQueueTest, GamepadSticksAndUnplugging) {
    DeviceEvent plug;
    plug.kind = Kind::pad_connected;
    plug.down = true;
    DeviceEvent stick;
    stick.kind = Kind::pad_axis;
    stick.axis = GamepadAxis::LeftX;
    stick.value = -1.0f;
    backend->push(plug);
    backend->push(stick);
    w.step();
    EXPECT_TRUE(input->gamepad_connected());
    EXPECT_FLOAT_EQ(input->get_axis_raw("Horizontal"), -1.0f);
    plug.down = false;
    backend->push(plug);
    w.step();
    EXPECT_FALSE(input->gamepad_connected());
    EXPECT_FLOAT_EQ(input->get_axis_raw("Horizontal"), 0.0f);  // no stick stuck where it was
}

// --- ads --------------------------------------------------------------------------------

TEST(AdOverlayLayout, BannersAndRectanglesSitAtTheirPositionCodes) {
    const float w = 1280, h = 720;  // 2 dp per pixel: a banner is 640 x 100, a rectangle 600 x 500
    // Rectangles are x, y, width, height with y growing downwards. A bottom_center banner has x =
    // (1280 - 640) / 2 = 320 and y = 720 - 100 = 620; a centered rectangle has x = (1280 - 600) /
    // 2 = 340 and y = (720 - 500) / 2 = 110.
    struct Case {
        sdk::AdFormat format;
        sdk::AdPosition position;
        Rect expected;
    } cases[] = {
        {sdk::AdFormat::banner, sdk::AdPosition::top_center, {320, 0, 640, 100}},
        {sdk::AdFormat::banner, sdk::AdPosition::top_left, {0, 0, 640, 100}},
        {sdk::AdFormat::banner, sdk::AdPosition::bottom_center, {320, 620, 640, 100}},
        {sdk::AdFormat::banner, sdk::AdPosition::bottom_right, {640, 620, 640, 100}},
        {sdk::AdFormat::banner, sdk::AdPosition::center_left, {0, 310, 640, 100}},
        {sdk::AdFormat::mrec, sdk::AdPosition::centered, {340, 110, 600, 500}},
        {sdk::AdFormat::mrec, sdk::AdPosition::center_right, {680, 110, 600, 500}},
        {sdk::AdFormat::mrec, sdk::AdPosition::bottom_left, {0, 220, 600, 500}},
    };
    for (const Case& c : cases) {
        const Rect r = ad_view_rect(c.format, c.position, w, h);
        EXPECT_EQ(r.position(), c.expected.position()) << static_cast<int>(c.position);
        EXPECT_EQ(r.size(), c.expected.size()) << static_cast<int>(c.position);
    }
}

TEST(AdOverlayLayout, AnAdNeverLeavesANarrowScreen) {
    // A tall, narrow window: 1 dp per pixel, the banner's 320 dp is wider than the screen.
    const Rect r = ad_view_rect(sdk::AdFormat::banner, sdk::AdPosition::bottom_right, 300, 900);
    // Together the two x checks demand a width of at most 300, so moving the 320 wide banner is
    // not enough: it has to shrink.
    EXPECT_GE(r.x, 0.0f);
    EXPECT_LE(r.x_max(), 300.0f);
    EXPECT_LE(r.y_max(), 900.0f);
    const Rect close = ad_close_button_rect(300, 900);
    EXPECT_GE(close.x, 0.0f);
    EXPECT_LE(close.x_max(), 300.0f);
}

TEST(AdOverlayPress, OnlyShownAdsTakePresses) {
    sdk::AdsSettings s;
    // With both delays at zero, wait_idle has no simulated loading time to sit out, and the test
    // does not depend on timing.
    s.load_latency_seconds = 0;
    s.initialize_delay_seconds = 0;
    sdk::AdMediation ads(s);
    ads.initialize();
    ads.wait_idle();
    // The overlay is given a pointer to ads, so ads is declared first and is destroyed after it.
    AdOverlay overlay(&ads);
    const Rect banner = ad_view_rect(sdk::AdFormat::banner, sdk::AdPosition::top_center, 1280, 720);
    ads.create_banner("b", sdk::AdPosition::top_center);
    ads.wait_idle();
    EXPECT_FALSE(overlay.press(banner.center(), 1280, 720));  // created, not shown
    ads.show_banner("b");
    EXPECT_TRUE(overlay.press(banner.center(), 1280, 720));
    // The banner covers y from 0 to 100 and its centre is (640, 50). This point has the same x but
    // lies far below, so the press is left for whatever is under the overlay.
    EXPECT_FALSE(overlay.press({640, 600}, 1280, 720));
    ads.hide_banner("b");
    EXPECT_FALSE(overlay.press(banner.center(), 1280, 720));
}

// --- sound --------------------------------------------------------------------------------

AudioClip tone(float seconds, float hz, ToneShape shape = ToneShape::sine) {
    // The clip gets no samples, just a length, a frequency and a shape from which the mixer makes
    // the sound.
    AudioClip c;
    c.name = "Tone";
    c.length = seconds;
    c.tone_frequency = hz;
    c.tone_shape = shape;
    return c;
}

/// Peak level of each channel over `frames` frames.
std::pair<float, float> peaks(SdlAudioBackend& b, int frames) {
    // Two floats per frame, left then right, which is why the loop reads i * 2 and i * 2 + 1.
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    // Mixing also moves each playing voice forward by that many frames. Tests use this to skip
    // time by calling peaks and dropping the result.
    b.mix(buf.data(), frames);
    float l = 0, r = 0;
    for (int i = 0; i < frames; ++i) l = std::max(l, std::fabs(buf[i * 2])), r = std::max(r, std::fabs(buf[i * 2 + 1]));
    return {l, r};
}

TEST(SdlAudioMix, VoicesSoundAsTheirSettingsSay) {
    struct Case {
        const char* what;
        VoiceParams params;
        float listener;
        bool paused;
        bool left, right;
    };
    // Each case changes one thing from this audible default, so a silent channel can be put down
    // to that one setting.
    VoiceParams plain;
    VoiceParams left_pan = plain;
    left_pan.pan = -1.0f;
    VoiceParams muted = plain;
    muted.volume = 0.0f;
    const Case cases[] = {
        {"plain", plain, 1.0f, false, true, true},          {"panned left", left_pan, 1.0f, false, true, false},
        {"source muted", muted, 1.0f, false, false, false}, {"listener at zero", plain, 0.0f, false, false, false},
        {"paused", plain, 1.0f, true, false, false},
    };
    for (const Case& c : cases) {
        // A new mixer per case keeps voices from carrying over. 400 frames at 8000 a second are 50
        // ms, about 22 waves of 440 Hz, so the peak is sure to fall inside the buffer.
        SdlAudioBackend b(8000);
        b.listener_updated(c.listener, {}, Quaternion::identity());
        b.voice_started(1, tone(1.0f, 440), c.params, 0.0);
        b.voice_paused(1, c.paused);
        const auto [l, r] = peaks(b, 400);
        EXPECT_EQ(l > 0.01f, c.left) << c.what;
        EXPECT_EQ(r > 0.01f, c.right) << c.what;
    }
}

TEST(SdlAudioMix, AClipEndsAfterItsLengthUnlessItLoopsAndPitchShortensIt) {
    // At 8000 frames a second the 0.05 s clip is 400 frames long. The first two calls use up 200 +
    // 240 = 440 frames, so the third starts 40 frames after the end and must be silent.
    SdlAudioBackend b(8000);
    VoiceParams once, looped, fast;
    looped.loop = true;
    fast.pitch = 2.0f;
    b.voice_started(1, tone(0.05f, 200), once, 0.0);
    EXPECT_GT(peaks(b, 200).first, 0.01f);  // 0..25 ms
    peaks(b, 240);                          // 25..55 ms: the clip ends at 50
    EXPECT_LT(peaks(b, 400).first, 0.001f);
    b.voice_stopped(1);

    b.voice_started(2, tone(0.05f, 200), looped, 0.0);
    // 800 frames are two full rounds of the 400 frame clip, so sound after them proves that it
    // started again.
    peaks(b, 800);
    EXPECT_GT(peaks(b, 400).first, 0.01f);
    b.voice_stopped(2);

    b.voice_started(3, tone(0.1f, 200), fast, 0.0);
    // 440 frames at pitch 2 use up 880 frames of a clip that has 800.
    peaks(b, 440);  // 55 ms at twice the speed: past the end of a 100 ms clip
    EXPECT_LT(peaks(b, 400).first, 0.001f);
    EXPECT_EQ(b.voice_count(), 1u);  // ended, but only the audio system says when it stops
}

TEST(SdlAudioMix, ManyVoicesNeverClip) {
    SdlAudioBackend b(8000);
    // Equal square waves started together reach their peaks at the same moment, so a plain sum
    // would be 40 times the level of one voice. The mixer has to hold the total within 1.
    for (uint64_t v = 1; v <= 40; ++v) b.voice_started(v, tone(1.0f, 100, ToneShape::square), VoiceParams{}, 0.0);
    EXPECT_LE(peaks(b, 400).first, 1.0f);
}

TEST(SdlAudioDevice, OpensOnTheDummyDriver) {
    // The last argument, 0, keeps a driver already chosen in the environment. The variable must be
    // set before open, since SDL reads it when it starts its audio.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto b = SdlAudioBackend::open(error);
    ASSERT_TRUE(b) << error;
    EXPECT_GT(b->sample_rate(), 0);
}

// --- meshes and pictures --------------------------------------------------------------------

TEST(PrimitiveMeshes, EachFillsTheExtentsTheRendererDeclares) {
    for (MeshDetail detail : {MeshDetail::full, MeshDetail::low})
        for (PrimitiveMesh kind : {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                   PrimitiveMesh::Cylinder, PrimitiveMesh::Plane, PrimitiveMesh::Quad}) {
            const MeshData m = make_primitive_mesh(kind, detail);
            ASSERT_FALSE(m.indices.empty()) << static_cast<int>(kind);
            EXPECT_EQ(m.indices.size() % 3, 0u);
            // The bounds start inside out, so the first vertex replaces both of them.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (const MeshVertex& v : m.vertices) {
                lo = Vector3::min(lo, v.position);
                hi = Vector3::max(hi, v.position);
                EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
            }
            for (uint32_t i : m.indices) EXPECT_LT(i, m.vertices.size());
            const Vector3 e = MeshRenderer::local_extents(kind);
            // Extents are half sizes measured from the centre. The highest corner must equal e and
            // the lowest -e, so a mesh of the right size that sits off centre fails too.
            EXPECT_LT((hi - e).magnitude(), 1e-4f) << static_cast<int>(kind);
            EXPECT_LT((lo + e).magnitude(), 1e-4f) << static_cast<int>(kind);
        }
    EXPECT_TRUE(make_primitive_mesh(PrimitiveMesh::None).vertices.empty());
}

// The renderer culls the faces of closed meshes that turn away from the camera: a face wound the
// wrong way, or a gap between faces, would show as a hole.
TEST(PrimitiveMeshes, SolidsAreClosedAndEveryTriangleFacesOutward) {
    // Plane and Quad are flat sheets whose outer edges have no neighbour, so they get the winding
    // check but skip the edge check.
    struct Case {
        PrimitiveMesh kind;
        bool closed;
    } cases[] = {{PrimitiveMesh::Box, true},      {PrimitiveMesh::Sphere, true}, {PrimitiveMesh::Capsule, true},
                 {PrimitiveMesh::Cylinder, true}, {PrimitiveMesh::Plane, false}, {PrimitiveMesh::Quad, false}};
    // Vertices are split where normals differ: edges are matched by position.
    const auto key = [](const Vector3& p) {
        // Rounding to steps of 1/10000 lets corners computed in different ways share one map key;
        // 0.5 becomes 5000. Exact floats could differ in the last bit and make a closed mesh look
        // open.
        const auto q = [](float v) { return static_cast<long>(std::lround(v * 1e4f)); };
        return std::tuple{q(p.x), q(p.y), q(p.z)};
    };
    for (MeshDetail detail : {MeshDetail::full, MeshDetail::low, MeshDetail::tiny})
        for (const Case& c : cases) {
            const MeshData m = make_primitive_mesh(c.kind, detail);
            // Edges are stored with their direction, from the first corner to the second, so A to
            // B and B to A are separate entries.
            std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                const MeshVertex* v[3] = {&m.vertices[m.indices[t]], &m.vertices[m.indices[t + 1]],
                                          &m.vertices[m.indices[t + 2]]};
                // The cross product points to the side the winding makes the front, and its length
                // is twice the triangle's area. A triangle without area has no facing, so that is
                // checked first.
                const Vector3 face = Vector3::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
                EXPECT_GT(face.magnitude(), 1e-6f) << "a triangle of no area in mesh " << static_cast<int>(c.kind);
                EXPECT_GT(Vector3::dot(face, v[0]->normal + v[1]->normal + v[2]->normal), 0.0f)
                    << "triangle " << t / 3 << " of mesh " << static_cast<int>(c.kind) << " is wound inwards";
                // The remainder closes the loop: for e = 2 the edge runs from corner 2 back to
                // corner 0.
                for (int e = 0; e < 3; ++e) ++edges[{key(v[e]->position), key(v[(e + 1) % 3]->position)}];
            }
            if (!c.closed) continue;
            // Closed and consistently wound: each edge is walked once each way.
            for (const auto& [edge, count] : edges) {
                // A count of 2 means two triangles walk the edge in the same direction, as happens
                // when one is flipped or doubled. The reverse edge must come from the neighbouring
                // triangle.
                EXPECT_EQ(count, 1) << "mesh " << static_cast<int>(c.kind);
                EXPECT_EQ(edges.count({edge.second, edge.first}), 1u)
                    << "an open edge in mesh " << static_cast<int>(c.kind);
            }
        }
}

TEST(Screenshots, PngFilesHaveThePicturesSize) {
    Pixels p;
    p.width = 7;
    p.height = 3;
    // Four bytes per pixel, 84 in all. Width and height differ so that swapping them in the file
    // would show.
    p.rgba.assign(7 * 3 * 4, 200);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "gs_desktop_test.png";
    std::string error;
    ASSERT_TRUE(write_png(file, p, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // The signature, the chunk's length and its type take 16 bytes; width and height follow with 4
    // bytes each, so 24 bytes reach the end of both. Sizes this small sit in the last byte of
    // each, at 19 and 23.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[19], 7);  // IHDR width and height, big-endian
    EXPECT_EQ(head[23], 3);
    std::filesystem::remove(file);

    // A picture without pixels is refused, and so is a folder that does not exist. The error is
    // read after the second call and has to name the path.
    EXPECT_FALSE(write_png(file, Pixels{}, error));
    EXPECT_FALSE(write_png("/nonexistent-folder/x.png", p, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace engine::desktop
