// The navigation of one world: the mesh of the current scene, built from its static colliders
// marked NavMeshStatic when the scene has loaded (and on demand), the crowd that walks its
// agents, and the obstacles that cut it.
//
// A build reads the disk cache first (a file per distinct geometry and settings), since a big
// level takes a good part of a second to build and a cached one a few milliseconds. A build that
// fails is logged; the scene then has no mesh and its agents stay off it.
//
// Before the frame's updates the crowd is stepped by the frame's (scaled) time, and each agent's
// position, and heading where it turns its object, is written back to its transform. An object
// that someone else moved (a teleport, a moving parent) takes its agent with it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/nav/NavMeshInput.h"

namespace engine {

class NavCrowd;
class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;
class World;

struct NavigationSettings {
    /// How the mesh is built; the agents' radius and height are the ones it is made for.
    NavMeshSettings mesh;
    /// Agents and non-carving obstacles that may walk or stand in the crowd at once (a level may hold
    /// a few hundred guards).
    int max_agents = 1024;
    /// Sizes the crowd's neighbour search; larger agents work but cost more to avoid.
    float max_agent_radius = 2.0f;
};

class NavigationSystem final : public System {
public:
    /// `cache_dir` holds the built meshes (made when needed); empty for no disk cache.
    NavigationSystem(World& world, std::filesystem::path cache_dir, NavigationSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    /// Builds the mesh from the scene as it stands now and puts every enabled agent and obstacle
    /// on it afresh (agents at their transforms' positions, without their old paths). False, with
    /// the reason logged and in build_error(), when no mesh came of it.
    bool rebuild();
    /// Drops the mesh; agents stay registered, off the mesh, until the next build.
    void clear();

    /// The current mesh and crowd, or nullptr while there is no mesh.
    NavMesh* mesh() const { return mesh_.get(); }
    NavCrowd* crowd() const { return crowd_.get(); }
    /// Why the last build gave no mesh; empty after a build that worked.
    const std::string& build_error() const { return build_error_; }
    const std::filesystem::path& cache_dir() const { return cache_dir_; }
    const NavigationSettings& settings() const { return settings_; }
    /// Enabled agents on active objects, in the order they were enabled.
    int agent_count() const { return static_cast<int>(agents_.size()); }

    void before_update(World& world) override;
    void scene_unloaded(World& world) override;
    void scene_loaded(World& world) override;

    // --- called by the components -----------------------------------------------------------
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    void add_obstacle(NavMeshObstacle& obstacle);
    void remove_obstacle(NavMeshObstacle& obstacle);

private:
    void place_agent(NavMeshAgent& agent);
    void place_obstacle(NavMeshObstacle& obstacle);
    void lift_obstacle(NavMeshObstacle& obstacle);
    void follow_obstacles();
    void sync_agent_before_step(NavMeshAgent& agent);
    void write_back(NavMeshAgent& agent, float dt);

    World& world_;
    std::filesystem::path cache_dir_;
    NavigationSettings settings_;
    std::string build_error_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;  // declared after the mesh: it goes first
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
};

/// Makes NavMeshAgent, NavMeshObstacle and NavMeshStatic known to scene data by name.
void register_nav_types();

/// Adds the navigation system to the world (once; a second call answers the first one). The
/// application passes a folder of its data folder for the mesh cache; tests a temporary one.
/// Install it before creating objects: agents and obstacles look for it when they are created.
NavigationSystem& install_navigation(World& world, const std::filesystem::path& cache_dir,
                                     const NavigationSettings& settings = {});

}  // namespace engine
