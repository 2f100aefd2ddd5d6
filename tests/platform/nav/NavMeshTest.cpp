/*
 * Builds navigation meshes from small scenes and checks them from outside, through paths,
 * nearest-point lookups, raycasts and log lines. The table-driven suites share one pattern: a case
 * struct carries a name, a function that produces or alters something, and what to expect, and one
 * test body runs it. The obstacle suite changes a finished mesh and then undoes the change. The
 * cache suites build twice or more into a temporary folder, so the order of build, damage and
 * rebuild matters. Expected positions come from the scene's sizes and a 0.5 m agent radius, with
 * tolerances for the mesh's cell steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavScenes.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using test::floor_with_wall;
using test::open_floor;
using testing::TempFolder;

// Within 5 cm across (mesh edges are simplified, so test points keep clear of them by more) and
// half a metre up or down (mesh heights come in cell-height steps).
bool on_mesh(const NavMesh& mesh, const Vector3& p) { return mesh.find_nearest(p, {0.05f, 0.5f, 0.05f}).has_value(); }

// Walking the segments of a path, the largest |z| reached where the path crosses x = 0.
float crossing_offset(const NavPath& path) {
    // Stays 0 when no segment crosses x = 0, so a path that never gets past the wall fails a
    // minimum-offset check instead of passing it.
    float best = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // Exactly x = 0 counts as the positive side. A corner lying on the plane is therefore
        // counted once: in -5, 0, 5 the first segment crosses and the second does not.
        if ((a.x < 0) == (b.x < 0)) continue;
        // The ends lie on different sides, so a.x - b.x cannot be zero. From x = -5 to x = 5, t =
        // -5 / -10 = 0.5, the middle of the segment.
        const float t = a.x / (a.x - b.x);
        best = std::max(best, std::fabs(a.z + (b.z - a.z) * t));
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Building

struct BadInput {
    // Also becomes the suffix of the test's name, where GoogleTest accepts letters, digits and
    // underscores and requires each name in the suite to be unique.
    const char* name;
    std::function<NavMeshInput()> make;
    // A fragment that the error must contain, not the whole message, so the rest of the wording
    // may change freely.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class NavMeshBuildFailure : public ::testing::TestWithParam<BadInput> {};

// A failed build has to report the same text in two places: the caller's error string and exactly
// one error line in the log. The capture starts before the build so that it sees that line.
TEST_P(NavMeshBuildFailure, GivesNoMeshAndLogsWhy) {
    LogCapture log;
    std::string error;
    EXPECT_EQ(NavMesh::build(GetParam().make(), &error), nullptr);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    // ASSERT rather than EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(log.lines(LogLevel::error).size(), 1u);
    EXPECT_EQ(log.lines(LogLevel::error)[0], error);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshBuildFailure,
                         ::testing::Values(BadInput{"empty", [] { return NavMeshInput{}; }, "no triangles"},
                                           BadInput{"index_out_of_range",
                                                    [] {
                                                        NavMeshInput in = open_floor();
                                                        // One quad has far fewer than 100 vertices, so 99 is
                                                        // out of range. The message must name the offending
                                                        // index.
                                                        in.indices[4] = 99;
                                                        return in;
                                                    },
                                                    "99"},
                                           BadInput{"not_a_number",
                                                    [] {
                                                        NavMeshInput in = open_floor();
                                                        // A single bad coordinate is enough to refuse the
                                                        // input, and the message must say which vertex holds
                                                        // it.
                                                        in.vertices[1].y = NAN;
                                                        return in;
                                                    },
                                                    "vertex 1"},
                                           BadInput{"only_a_wall",
                                                    [] {
                                                        NavMeshInput in;
                                                        // The quad stands upright in the plane z = 0, 10 m
                                                        // long and 3 m high. The triangles are valid, but
                                                        // too steep to be walked on, so this fails later
                                                        // than the empty input does.
                                                        in.add_quad({0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 3, 0});
                                                        return in;
                                                    },
                                                    "nothing in the input is walkable"},
                                           BadInput{"floor_marked_not_walkable",
                                                    [] {
                                                        NavMeshInput in;
                                                        // Level ground that would be walkable by its slope;
                                                        // the area mark alone rules it out.
                                                        in.add_flat_quad({0, 0, 0}, 10, 10, NavArea::not_walkable);
                                                        return in;
                                                    },
                                                    "nothing in the input is walkable"},
                                           BadInput{"zero_cell_size",
                                                    [] {
                                                        NavMeshInput in = open_floor();
                                                        in.settings.cell_size = 0;
                                                        return in;
                                                    },
                                                    "cell_size"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cached entry point must pass a build failure on: null result, one logged reason, and no file
// left behind that a later call could load.
TEST(NavMeshBuild, EmptyInputFailsThroughTheCacheToo) {
    TempFolder folder;
    LogCapture log;
    EXPECT_EQ(NavMesh::build_cached(NavMeshInput{}, folder.path()), nullptr);
    EXPECT_EQ(log.count("no triangles"), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST(NavMeshQuery, PathGoesRoundTheWall) {
    auto mesh = NavMesh::build(floor_with_wall());
    ASSERT_NE(mesh, nullptr);
    const NavPath path = mesh->find_path({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(path.found());
    EXPECT_FALSE(path.partial);
    EXPECT_NEAR(path.corners.front().x, -5, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 5, 0.01f);
    // Past the wall's end (z = 4) by at least the agent radius.
    EXPECT_GE(crossing_offset(path), 4.4f);
    // The shortest way over a crossing point 4.4 m to the side is two slanted legs of sqrt(25 +
    // 19.36), about 6.66 m each. That makes 13.32 m, less 0.1 m of tolerance, against 10 m
    // straight through the wall.
    EXPECT_GT(path.length(), 2 * std::sqrt(25.0f + 4.4f * 4.4f) - 0.1f);
}

TEST(NavMeshQuery, PathOnAnOpenFloorIsStraight) {
    auto mesh = NavMesh::build(open_floor());
    ASSERT_NE(mesh, nullptr);
    const NavPath path = mesh->find_path({-5, 0, 1}, {5, 0, 1});
    // Start and end and nothing between: a corner left at a polygon or tile border would make it
    // three or more.
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.length(), 10, 0.01f);
}

TEST(NavMeshQuery, UnreachableEndGivesPartialPathToTheNearestReachablePoint) {
    NavMeshInput in = open_floor();
    // Covers x from 25 to 35, while the main floor ends at x = 10, leaving a 15 m gap.
    in.add_flat_quad({30, 0, 0}, 5, 5);  // an island with no way across
    auto mesh = NavMesh::build(in);
    ASSERT_NE(mesh, nullptr);
    const NavPath path = mesh->find_path({0, 0, 0}, {30, 0, 0});
    ASSERT_TRUE(path.found());
    // The result is both found and partial: a caller that tests found() alone would take this path
    // for one that reaches the island.
    EXPECT_TRUE(path.partial);
    EXPECT_NEAR(path.corners.back().x, 9.5f, 0.35f);  // the floor's edge less the agent radius
}

// Checks the misses first, then the hits. The floor is 3 m below (0, 3, 0), so a 1 m sample radius
// misses it and 3.5 m reaches it.
TEST(NavMeshQuery, PointsOffTheMeshFindNothing) {
    auto mesh = NavMesh::build(open_floor());
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->find_nearest({50, 0, 0}));
    EXPECT_FALSE(mesh->find_path({50, 0, 0}, {0, 0, 0}).found());
    EXPECT_FALSE(mesh->find_path({0, 0, 0}, {0, 30, 0}).found());
    EXPECT_FALSE(mesh->sample_position({0, 3, 0}, 1.0f));

    // Starts 1.5 m above the floor, inside the default search range. Snapping must move the point
    // down without shifting it sideways, hence the tight x and z tolerances and the loose one for
    // y.
    const auto snapped = mesh->find_nearest({2, 1.5f, 3});
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(snapped->x, 2, 1e-3f);
    EXPECT_NEAR(snapped->y, 0, 0.25f);
    EXPECT_NEAR(snapped->z, 3, 1e-3f);
    EXPECT_TRUE(mesh->sample_position({0, 3, 0}, 3.5f));
}

TEST(NavMeshQuery, RaycastStopsAtTheWallAndPassesOverOpenFloor) {
    auto mesh = NavMesh::build(floor_with_wall());
    ASSERT_NE(mesh, nullptr);
    const auto hit = mesh->raycast({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(hit);
    // The wall is 0.25 m thick on each side of x = 0, so the ray stops at -0.25 - 0.5 = -0.75.
    // From x = -5 that is the 4.25 m expected below.
    EXPECT_NEAR(hit->position.x, -0.75f, 0.35f);  // wall face less the agent radius
    EXPECT_NEAR(hit->normal.x, -1, 0.05f);
    EXPECT_NEAR(hit->distance, 4.25f, 0.35f);
    // At z = 6 the ray clears the wall's end at 4 plus the 0.5 m radius. An empty result means
    // nothing was hit.
    EXPECT_FALSE(mesh->raycast({-5, 0, 6}, {5, 0, 6}));
}

// ---------------------------------------------------------------------------------------------
// What the input helpers put in the mesh

struct Shape {
    const char* name;
    std::function<void(NavMeshInput&)> add;
    std::vector<Vector3> carved;  // points that must be off the mesh
    std::vector<Vector3> kept;    // points that must stay on it
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class NavMeshInputShape : public ::testing::TestWithParam<Shape> {};

// Each shape is added to the open floor before the build, so the cut comes from the input
// geometry, unlike the run-time obstacles further down.
TEST_P(NavMeshInputShape, CutsTheMeshWhereItStands) {
    NavMeshInput in = open_floor();
    GetParam().add(in);
    auto mesh = NavMesh::build(in);
    ASSERT_NE(mesh, nullptr);
    for (const Vector3& p : GetParam().carved) EXPECT_FALSE(on_mesh(*mesh, p)) << to_string(p);
    for (const Vector3& p : GetParam().kept) EXPECT_TRUE(on_mesh(*mesh, p)) << to_string(p);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshInputShape,
                         ::testing::Values(
                             // A platform a metre high: its top is floor (an island) unless marked otherwise. (Anything
                             // lower than max_climb is floor whatever its mark: Recast lets agents step onto it.)
                             Shape{"box_top_is_walkable",
                                   [](NavMeshInput& in) {
                                       // The top is at y = 1. A probe at y = 0 looks half a metre
                                       // up, so it does not mistake the top for the floor under
                                       // the box.
                                       in.add_box({0, 0.5f, 0}, {3, 0.5f, 3});
                                   },
                                   {{0, 0, 0}},
                                   {{0, 1, 0}, {5, 0, 0}}},
                             Shape{"box_marked_not_walkable",
                                   [](NavMeshInput& in) {
                                       // Same box as above, but the probe on its top must now
                                       // fail; the floor beneath is lost in both cases.
                                       in.add_box({0, 0.5f, 0}, {3, 0.5f, 3}, NavArea::not_walkable);
                                   },
                                   {{0, 1, 0}, {0, 0, 0}},
                                   {{5, 0, 0}}},
                             // A 6 x 0.5 m wall turned 45 degrees: its footprint runs along the diagonal x = z.
                             Shape{"turned_box",
                                   [](NavMeshInput& in) {
                                       // The point (0, 0, 2.5) would be inside the wall if the
                                       // turn were ignored, and is about 1.77 m from the diagonal
                                       // with it. The other kept point lies on the opposite
                                       // diagonal, which catches a turn in the wrong direction.
                                       in.add_box({0, 1, 0}, {0.25f, 1, 3}, Quaternion::euler(0, 45, 0));
                                   },
                                   {{1.5f, 0, 1.5f}, {-1.5f, 0, -1.5f}},
                                   {{0, 0, 2.5f}, {1.5f, 0, -1.5f}}},
                             Shape{"keep_out_marker",
                                   [](NavMeshInput& in) {
                                       // The marked region ends at x = 2 and the radius extends it
                                       // to 2.5, so 2.45 is cut while 3 stays.
                                       in.mark_not_walkable({-2, -1, -2}, {2, 1, 2});
                                   },
                                   // Inside, and within an agent radius of its edge, agents may not stand.
                                   {{0, 0, 0}, {2.45f, 0, 0}},
                                   {{3, 0, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Run-time obstacles

struct ObstacleCase {
    const char* name;
    std::function<NavObstacleId(NavMesh&)> add;
    std::vector<Vector3> carved;
    std::vector<Vector3> kept;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

class NavMeshObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(NavMeshObstacle, CutsTheMeshUntilRemoved) {
    auto mesh = NavMesh::build(open_floor());
    ASSERT_NE(mesh, nullptr);
    // Taken before the obstacle exists, as the reference for both the detour and the restored
    // path.
    const NavPath before = mesh->find_path({-5, 0, 0}, {5, 0, 0});

    const NavObstacleId id = GetParam().add(*mesh);
    // Zero is the id of a refused obstacle, as the limit test below shows. Stop here, since the
    // rest needs a valid id.
    ASSERT_NE(id, 0u);
    EXPECT_EQ(mesh->obstacle_count(), 1);
    for (const Vector3& p : GetParam().carved) EXPECT_FALSE(on_mesh(*mesh, p)) << to_string(p);
    for (const Vector3& p : GetParam().kept) EXPECT_TRUE(on_mesh(*mesh, p)) << to_string(p);
    const NavPath round = mesh->find_path({-5, 0, 0}, {5, 0, 0});
    // The obstacle sits across the straight line, so the path needs at least one corner between
    // its ends.
    EXPECT_GT(round.corners.size(), 2u);
    EXPECT_GT(round.length(), before.length() + 0.1f);

    EXPECT_TRUE(mesh->remove_obstacle(id));
    // An id is used up by its removal; giving it back again must return false and leave the count
    // at 0.
    EXPECT_FALSE(mesh->remove_obstacle(id));
    EXPECT_EQ(mesh->obstacle_count(), 0);
    for (const Vector3& p : GetParam().carved) EXPECT_TRUE(on_mesh(*mesh, p)) << to_string(p);
    // Compared exactly, not within a tolerance: removal must restore the mesh so that the same
    // query gives identical corners.
    EXPECT_EQ(mesh->find_path({-5, 0, 0}, {5, 0, 0}).corners, before.corners);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshObstacle,
                         ::testing::Values(
                             // Grown by the agent radius (0.5), like walls: points just outside the box are cut too.
                             ObstacleCase{"box",
                                          [](NavMesh& m) {
                                              // Half sizes 0.5 and 2 grow to 1.0 along x and 2.5
                                              // along z. So 0.8 and 2.2 are cut, and 2 and 3 are
                                              // kept.
                                              return m.add_box_obstacle({0, 1, 0}, {0.5f, 1, 2});
                                          },
                                          {{0, 0, 0}, {0, 0, 2.2f}, {0.8f, 0, 0}},
                                          {{0, 0, 3}, {2, 0, 0}}},
                             // The same door leaf turned a quarter: now it lies along x.
                             ObstacleCase{"turned_box",
                                          [](NavMesh& m) {
                                              // The reach is now 2.5 along x and 1.0 along z. The
                                              // kept point (0, 0, 2) would be cut if the yaw were
                                              // ignored.
                                              return m.add_box_obstacle({0, 1, 0}, {0.5f, 1, 2}, 90);
                                          },
                                          {{0, 0, 0}, {2.2f, 0, 0}, {-2.2f, 0, 0}},
                                          {{0, 0, 2}, {3, 0, 0}}},
                             ObstacleCase{"cylinder",
                                          [](NavMesh& m) {
                                              // The 1 m radius grows to 1.5 m, so points on the
                                              // cylinder's own rim are well inside the cut. The
                                              // point (2, 0, 2) is about 2.83 m out.
                                              return m.add_cylinder_obstacle({0, 0, 0}, 1.0f, 2.0f);
                                          },
                                          {{0, 0, 0}, {1.0f, 0, 0}, {0, 0, -1.0f}},
                                          {{0, 0, 2.5f}, {2, 0, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshObstacleLimit, IsReportedAndLeavesTheMeshAlone) {
    NavMeshInput in = open_floor();
    in.settings.max_obstacles = 1;
    auto mesh = NavMesh::build(in);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->add_cylinder_obstacle({-5, 0, -5}, 0.5f, 1), 0u);
    // Opened after the first obstacle was accepted, so the log holds just what the refused one
    // wrote.
    LogCapture log;
    EXPECT_EQ(mesh->add_cylinder_obstacle({5, 0, 5}, 0.5f, 1), 0u);
    EXPECT_EQ(log.count("max_obstacles is 1"), 1);
    EXPECT_EQ(mesh->obstacle_count(), 1);
    // The refused obstacle must leave no hole: the point at its centre is still on the mesh.
    EXPECT_TRUE(on_mesh(*mesh, {5, 0, 5}));
}

// ---------------------------------------------------------------------------------------------
// The disk cache

TEST(NavMeshCache, SecondBuildLoadsTheSameMeshFromTheCache) {
    TempFolder folder;
    const NavMeshInput in = floor_with_wall();
    LogCapture log;
    auto built = NavMesh::build_cached(in, folder.path());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(log.count("cached as"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / NavMesh::cache_file_name(in)));

    auto loaded = NavMesh::build_cached(in, folder.path());
    ASSERT_NE(loaded, nullptr);
    // The capture spans both calls, so a count of one also shows that the first call built the
    // mesh and did not load it.
    EXPECT_EQ(log.count("loaded"), 1);
    EXPECT_TRUE(log.lines(LogLevel::warning).empty());

    EXPECT_EQ(loaded->polygon_count(), built->polygon_count());
    EXPECT_EQ(loaded->tile_count(), built->tile_count());
    // The corners must match exactly, since a loaded mesh stands in for a built one. These
    // comparisons come before the obstacle below, which changes the loaded mesh.
    EXPECT_EQ(loaded->find_path({-5, 0, 0}, {5, 0, 0}).corners, built->find_path({-5, 0, 0}, {5, 0, 0}).corners);
    EXPECT_EQ(loaded->find_path({-8, 0, 3}, {7, 0, -6}).corners, built->find_path({-8, 0, 3}, {7, 0, -6}).corners);
    // The tile cache came back too: obstacles still work on a loaded mesh.
    ASSERT_NE(loaded->add_box_obstacle({-5, 1, 0}, {1, 1, 1}), 0u);
    EXPECT_FALSE(on_mesh(*loaded, {-5, 0, 0}));
}

// The file name is the cache key. If a change to the input left the name alone, build_cached would
// find the old file under it and could return a mesh for different input.
TEST(NavMeshCache, KeyCoversGeometryAreasAndSettings) {
    const NavMeshInput base = floor_with_wall();
    const std::string name = NavMesh::cache_file_name(base);
    // Checks the length alone: 8 characters of prefix, 16 of key and 4 of extension make 28.
    EXPECT_EQ(name.size(), std::string("navmesh-0123456789abcdef.bin").size());
    // A second, separately built copy of the scene must get the same name, so the key depends on
    // content and not on the object.
    EXPECT_EQ(NavMesh::cache_file_name(floor_with_wall()), name);

    const std::vector<std::pair<const char*, std::function<void(NavMeshInput&)>>> changes = {
        {"vertex moved", [](NavMeshInput& in) { in.vertices.back().x += 0.01f; }},
        {"triangle area", [](NavMeshInput& in) { in.triangle_areas.back() = NavArea::not_walkable; }},
        {"marker",
         [](NavMeshInput& in) {
             in.mark_not_walkable({1, 0, 1}, {2, 1, 2});
         }},
        {"agent radius", [](NavMeshInput& in) { in.settings.agent_radius = 0.4f; }},
        {"cell size", [](NavMeshInput& in) { in.settings.cell_size = 0.25f; }},
        {"max slope", [](NavMeshInput& in) { in.settings.max_slope_degrees = 30; }},
        {"tile size", [](NavMeshInput& in) { in.settings.tile_size = 64; }},
    };
    for (const auto& [what, change] : changes) {
        // A fresh copy for each change, so that one change is tested at a time and an ignored
        // field cannot hide behind an earlier one.
        NavMeshInput in = base;
        change(in);
        EXPECT_NE(NavMesh::cache_file_name(in), name) << what;
    }
}

struct Damage {
    const char* name;
    std::function<void(const std::filesystem::path&)> apply;
    const char* says;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

class NavMeshCacheDamage : public ::testing::TestWithParam<Damage> {};

// Runs three cached builds: the first writes the file that is then damaged, the second must warn
// and rebuild, and the third must load the rewritten file without a warning.
TEST_P(NavMeshCacheDamage, IsLoggedAndTheMeshRebuilt) {
    TempFolder folder;
    const NavMeshInput in = floor_with_wall();
    // Built without the cache, so the expected path does not depend on any file.
    const auto expected = NavMesh::build(in)->find_path({-5, 0, 0}, {5, 0, 0}).corners;
    ASSERT_NE(NavMesh::build_cached(in, folder.path()), nullptr);
    const auto file = folder.path() / NavMesh::cache_file_name(in);
    GetParam().apply(file);

    // Opened after the first build and the damage, so the single "cached as" below belongs to the
    // rewrite.
    LogCapture log;
    auto mesh = NavMesh::build_cached(in, folder.path());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(log.lines(LogLevel::warning).size(), 1u);
    EXPECT_NE(log.lines(LogLevel::warning)[0].find(GetParam().says), std::string::npos)
        << log.lines(LogLevel::warning)[0];
    EXPECT_EQ(log.count("cached as"), 1);
    EXPECT_EQ(mesh->find_path({-5, 0, 0}, {5, 0, 0}).corners, expected);

    // The rewritten file is whole again.
    log.clear();
    ASSERT_NE(NavMesh::build_cached(in, folder.path()), nullptr);
    EXPECT_EQ(log.count("loaded"), 1);
    EXPECT_TRUE(log.lines(LogLevel::warning).empty());
}

// Reads the whole file into memory, lets the edit change the bytes or their number, and writes the
// result back under the same name. Binary mode both ways keeps newline translation from altering
// bytes that the case did not mean to touch.
void rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& edit) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        // The empty braces make a default iterator, which marks the end of the stream. The
        // enclosing block closes the reader before the file is opened for writing.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    edit(bytes);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the next build reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Three cases shorten the file, down to nothing, and must all be called truncated. The flipped
// byte keeps the size, and XOR with a non-zero value is certain to change it, so the checksum has
// to notice. The last case replaces the content entirely and must be reported as the wrong kind of
// file.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshCacheDamage,
    ::testing::Values(
        Damage{"truncated", [](const auto& f) { rewrite(f, [](std::string& b) { b.resize(b.size() / 2); }); },
               "truncated"},
        Damage{"header_only", [](const auto& f) { rewrite(f, [](std::string& b) { b.resize(20); }); }, "truncated"},
        Damage{"empty", [](const auto& f) { rewrite(f, [](std::string& b) { b.clear(); }); }, "truncated"},
        Damage{"flipped_byte", [](const auto& f) { rewrite(f, [](std::string& b) { b[b.size() / 2] ^= 0x5a; }); },
               "checksum"},
        Damage{"not_a_cache_file", [](const auto& f) { rewrite(f, [](std::string& b) { b.assign(4096, 'x'); }); },
               "not a navigation mesh cache file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A cache that cannot be written costs a log line, not the mesh.
TEST(NavMeshCache, UnwritableFolderStillGivesTheMesh) {
    TempFolder folder;
    const auto blocker = folder.path() / "not-a-folder";
    // A regular file where a folder is needed: no directory can be created beneath it, whatever
    // rights the test runs with.
    std::ofstream(blocker) << "x";
    LogCapture log;
    auto mesh = NavMesh::build_cached(open_floor(), blocker / "cache");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(log.count("could not be saved"), 1);
}

// Uses the large level, with its 50 blocks, so that a result depending on anything but the input
// has room to show. Both meshes must agree on the polygon count and on every corner of a path from
// one end of the floor to the other.
TEST(NavMeshDeterminism, SameInputBuildsTheSameMesh) {
    const NavMeshInput in = test::big_level();
    auto a = NavMesh::build(in);
    auto b = NavMesh::build(in);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->polygon_count(), b->polygon_count());
    EXPECT_EQ(a->find_path({-95, 0, -95}, {95, 0, 95}).corners, b->find_path({-95, 0, -95}, {95, 0, 95}).corners);
}

}  // namespace
}  // namespace engine
