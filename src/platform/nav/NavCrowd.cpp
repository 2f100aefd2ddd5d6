#include "platform/nav/NavCrowd.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshInternal.h"

namespace engine {
namespace {

// The crowd slows into its goal over two radii and never quite touches it.
constexpr float kArrivalSlack = 0.05f;
constexpr int kMaxStraightCorners = 256;
// dtCrowd's corridors hold 256 polygons and want fewer; longer paths are followed in parts.
constexpr int kMaxPathPolys = 255;

struct AgentRecord {
    uint32_t generation = 0;
    bool used = false;
    NavAgentParams params;
    bool has_destination = false;
    Vector3 destination;
    bool stopped = false;
    bool velocity_override = false;
    Vector3 override_velocity;
    Vector3 position_before_step;
    float applied_speed = -1;  // the max speed dtCrowd has now (braking and stop lower it)
};

dtCrowdAgentParams to_detour(const NavAgentParams& p, float speed) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.max_acceleration;
    d.maxSpeed = speed;
    const float reach = std::max(p.radius, 0.1f);
    d.collisionQueryRange = reach * 12.0f;
    d.pathOptimizationRange = reach * 30.0f;
    d.separationWeight = 2.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Avoidance steers round other agents. Separation is left off: it pushes across the whole
    // query range (6 m), so a walker whose goal lies near a standing agent would stop short of it
    // for good and never arrive.
    if (p.avoid_others) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

Vector3 vec(const float* p) { return {p[0], p[1], p[2]}; }

bool pending_state(const dtCrowdAgent& ag) {
    return (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
            ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
            ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) &&
           !ag.targetReplan;
}

}  // namespace

struct NavCrowd::Impl {
    NavMesh& mesh;
    dtCrowd* crowd = nullptr;
    std::vector<AgentRecord> agents;
    int count = 0;

    explicit Impl(NavMesh& m) : mesh(m) {}
    ~Impl() { dtFreeCrowd(crowd); }

    AgentRecord* find(NavAgentId id) {
        if (id.slot < 0 || id.slot >= static_cast<int>(agents.size())) return nullptr;
        AgentRecord& r = agents[id.slot];
        return r.used && r.generation == id.generation ? &r : nullptr;
    }
    const AgentRecord* find(NavAgentId id) const { return const_cast<Impl*>(this)->find(id); }
    dtCrowdAgent* agent(NavAgentId id) { return crowd->getEditableAgent(id.slot); }
    const dtCrowdAgent* agent(NavAgentId id) const { return crowd->getAgent(id.slot); }

    dtNavMeshQuery* query() const { return NavMeshAccess::query(mesh); }
    const dtQueryFilter* filter() const { return NavMeshAccess::filter(mesh); }

    // "On the mesh" means the same thing for agents as for NavMesh::find_nearest.
    dtPolyRef nearest(const Vector3& p, Vector3& on_mesh) const {
        return NavMeshAccess::nearest_poly(mesh, p, mesh.query_half_extents(), on_mesh);
    }

    // The whole path at once, rather than dtCrowd's twenty-node first guess finished later:
    // that guess can set off round the wrong side of a wall and the finished path keeps it.
    bool plan(int slot, dtPolyRef goal_ref, const Vector3& goal) {
        dtCrowdAgent* ag = crowd->getEditableAgent(slot);
        dtPolyRef path[kMaxPathPolys];
        int npath = 0;
        const dtStatus status = query()->findPath(ag->corridor.getFirstPoly(), goal_ref, ag->npos, &goal.x, filter(),
                                                  path, &npath, kMaxPathPolys);
        if (dtStatusFailed(status) || npath == 0) return false;
        Vector3 end = goal;
        const bool partial = path[npath - 1] != goal_ref;
        if (partial && dtStatusFailed(query()->closestPointOnPoly(path[npath - 1], &goal.x, &end.x, nullptr)))
            return false;
        ag->corridor.setCorridor(&end.x, path, npath);
        ag->boundary.reset();
        ag->partial = partial;
        ag->targetRef = goal_ref;
        dtVcopy(ag->targetPos, &goal.x);
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        // The corners the crowd would find on its next update, so the readings are right at once.
        ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                                DT_CROWDAGENT_MAX_CORNERS, query(), filter());
        return true;
    }

    // Plans at once; should that fail, dtCrowd's own request tries again over the next updates.
    void send(int slot, dtPolyRef goal_ref, const Vector3& goal) {
        if (!plan(slot, goal_ref, goal)) crowd->requestMoveTarget(slot, goal_ref, &goal.x);
    }

    // What dtCrowd::addAgent does, minus its own search box: puts the agent at p, at rest.
    void place(int slot, dtPolyRef ref, const Vector3& p) {
        dtCrowdAgent* ag = crowd->getEditableAgent(slot);
        ag->corridor.reset(ref, &p.x);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0;
        ag->targetReplanTime = 0;
        ag->nneis = 0;
        ag->ncorners = 0;
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->disp, 0, 0, 0);
        dtVcopy(ag->npos, &p.x);
        ag->desiredSpeed = 0;
        ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        crowd->resetMoveTarget(slot);
    }

    void apply_speed(int slot, AgentRecord& r, float speed, bool force = false) {
        if (!force && speed == r.applied_speed) return;
        const dtCrowdAgentParams p = to_detour(r.params, speed);
        crowd->updateAgentParameters(slot, &p);
        r.applied_speed = speed;
    }

    // Sum along the agent's corners (the crowd keeps up to four), the last one being the
    // destination when the path ends among them. `complete` tells whether it does.
    float corner_distance(const dtCrowdAgent& ag, bool& complete) const {
        Vector3 from = vec(ag.npos);
        float sum = 0;
        complete = false;
        if (ag.ncorners == 0) {
            complete = true;
            return Vector3::distance(from, vec(ag.corridor.getTarget()));
        }
        for (int i = 0; i < ag.ncorners; ++i) {
            Vector3 corner = vec(&ag.cornerVerts[i * 3]);
            if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) {
                corner = vec(ag.corridor.getTarget());  // the target may have moved since
                complete = true;
            }
            sum += Vector3::distance(from, corner);
            from = corner;
            if (complete) break;
        }
        return sum;
    }

    // Along the whole corridor: for paths that turn more than four times before the end.
    float corridor_distance(const dtCrowdAgent& ag) const {
        float corners[kMaxStraightCorners * 3];
        int n = 0;
        query()->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(),
                                  corners, nullptr, nullptr, &n, kMaxStraightCorners);
        if (n == 0) return Vector3::distance(vec(ag.npos), vec(ag.corridor.getTarget()));
        float sum = Vector3::distance(vec(ag.npos), vec(corners));
        for (int i = 1; i < n; ++i) sum += Vector3::distance(vec(&corners[(i - 1) * 3]), vec(&corners[i * 3]));
        // A path longer than the buffer ends short of the target: count the rest as the crow flies.
        sum += Vector3::distance(vec(&corners[(n - 1) * 3]), vec(ag.corridor.getTarget()));
        return sum;
    }

    float remaining(const dtCrowdAgent& ag) const {
        bool complete = false;
        const float near = corner_distance(ag, complete);
        return complete ? near : corridor_distance(ag);
    }

    // The speed that still stops the agent at its stopping distance with its acceleration as
    // brake, so it arrives like a person rather than overshooting and turning back.
    float braking_speed(const dtCrowdAgent& ag, const AgentRecord& r) const {
        const NavAgentParams& p = r.params;
        if (p.stopping_distance <= 0 || !r.has_destination || ag.targetState != DT_CROWDAGENT_TARGET_VALID)
            return p.max_speed;
        bool complete = false;
        float left = corner_distance(ag, complete);
        const float reach = p.max_speed * p.max_speed / (2.0f * std::max(p.max_acceleration, 1e-3f));
        if (!complete) {
            if (left - p.stopping_distance > reach) return p.max_speed;  // far off: no need for the full sum
            left = corridor_distance(ag);
        }
        const float room = std::max(0.0f, left - p.stopping_distance);
        return std::min(p.max_speed, std::sqrt(2.0f * p.max_acceleration * room));
    }
};

NavCrowd::NavCrowd(NavMesh& mesh, int max_agents, float max_agent_radius) : impl_(std::make_unique<Impl>(mesh)) {
    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd ||
        !impl_->crowd->init(std::max(1, max_agents), max_agent_radius, NavMeshAccess::detour_mesh(mesh))) {
        log_error("navigation crowd: could not be made for {} agents (out of memory?)", max_agents);
        dtFreeCrowd(impl_->crowd);
        impl_->crowd = nullptr;
        return;
    }
    impl_->agents.resize(static_cast<size_t>(std::max(1, max_agents)));
    *impl_->crowd->getEditableFilter(0) = *NavMeshAccess::filter(mesh);
    // Seven directions, two rings, three refinements: smooth enough for soldiers in corridors
    // at a fraction of the default's cost.
    dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 7;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 3;
    impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
}

NavCrowd::~NavCrowd() = default;

NavAgentId NavCrowd::add_agent(const Vector3& position, const NavAgentParams& params) {
    if (!impl_->crowd) return {};
    const dtCrowdAgentParams dp = to_detour(params, params.max_speed);
    const int slot = impl_->crowd->addAgent(&position.x, &dp);
    if (slot < 0) {
        log_error("navigation crowd: full ({} agents); agent at {} not added", impl_->agents.size(),
                  to_string(position));
        return {};
    }
    AgentRecord& r = impl_->agents[slot];
    const uint32_t generation = r.generation;
    r = AgentRecord{};
    r.generation = generation;
    r.used = true;
    r.params = params;
    r.applied_speed = params.max_speed;
    Vector3 on_mesh;
    const dtPolyRef ref = impl_->nearest(position, on_mesh);
    impl_->place(slot, ref, ref ? on_mesh : position);
    ++impl_->count;
    return {slot, generation};
}

void NavCrowd::remove_agent(NavAgentId id) {
    AgentRecord* r = impl_->find(id);
    if (!r) return;
    impl_->crowd->removeAgent(id.slot);
    r->used = false;
    ++r->generation;
    --impl_->count;
}

bool NavCrowd::contains(NavAgentId id) const { return impl_->find(id) != nullptr; }

int NavCrowd::agent_count() const { return impl_->count; }

const NavAgentParams& NavCrowd::params(NavAgentId id) const {
    static const NavAgentParams none{};
    const AgentRecord* r = impl_->find(id);
    return r ? r->params : none;
}

void NavCrowd::set_params(NavAgentId id, const NavAgentParams& params) {
    AgentRecord* r = impl_->find(id);
    if (!r) return;
    r->params = params;
    impl_->apply_speed(id.slot, *r, r->stopped ? 0.0f : params.max_speed, true);
}

void NavCrowd::set_max_speed(NavAgentId id, float speed) {
    AgentRecord* r = impl_->find(id);
    if (!r || r->params.max_speed == speed) return;
    r->params.max_speed = std::max(0.0f, speed);
    if (!r->stopped) impl_->apply_speed(id.slot, *r, r->params.max_speed);
}

bool NavCrowd::set_destination(NavAgentId id, const Vector3& target) {
    AgentRecord* r = impl_->find(id);
    if (!r) return false;
    dtCrowdAgent* ag = impl_->agent(id);
    Vector3 goal;
    const dtPolyRef ref = ag->state == DT_CROWDAGENT_STATE_INVALID ? 0 : impl_->nearest(target, goal);
    if (!ref) {
        reset_path(id);
        return false;
    }
    if (r->has_destination && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef == ref &&
        ag->corridor.getLastPoly() == ref) {
        // The AI calls this every step while chasing; a goal that stays in the same polygon only
        // slides the end of the path instead of searching anew.
        if (goal == r->destination) return true;
        if (ag->corridor.moveTargetPosition(&goal.x, impl_->query(), impl_->filter())) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            r->destination = vec(ag->corridor.getTarget());
            return true;
        }
    }
    impl_->send(id.slot, ref, goal);
    r->has_destination = true;
    r->destination = goal;
    return true;
}

std::optional<Vector3> NavCrowd::destination(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    if (!r || !r->has_destination) return std::nullopt;
    return r->destination;
}

void NavCrowd::reset_path(NavAgentId id) {
    AgentRecord* r = impl_->find(id);
    if (!r) return;
    impl_->crowd->resetMoveTarget(id.slot);
    r->has_destination = false;
}

void NavCrowd::stop(NavAgentId id) {
    AgentRecord* r = impl_->find(id);
    if (!r) return;
    r->stopped = true;
    impl_->apply_speed(id.slot, *r, 0.0f);
}

void NavCrowd::resume(NavAgentId id) {
    AgentRecord* r = impl_->find(id);
    if (!r || !r->stopped) return;
    r->stopped = false;
    impl_->apply_speed(id.slot, *r, r->params.max_speed);
}

bool NavCrowd::is_stopped(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    return r && r->stopped;
}

Vector3 NavCrowd::position(NavAgentId id) const { return impl_->find(id) ? vec(impl_->agent(id)->npos) : Vector3{}; }

Vector3 NavCrowd::velocity(NavAgentId id) const { return impl_->find(id) ? vec(impl_->agent(id)->vel) : Vector3{}; }

void NavCrowd::set_velocity(NavAgentId id, const Vector3& velocity) {
    AgentRecord* r = impl_->find(id);
    if (!r) return;
    r->velocity_override = true;
    r->override_velocity = velocity;
}

Vector3 NavCrowd::desired_velocity(NavAgentId id) const {
    return impl_->find(id) ? vec(impl_->agent(id)->dvel) : Vector3{};
}

float NavCrowd::remaining_distance(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    if (!r || !r->has_destination) return 0.0f;
    const dtCrowdAgent& ag = *impl_->agent(id);
    // While a new path is searched the distance is unknown; while an old one is only being
    // refreshed, the old corridor still tells.
    const bool searching = ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    if (searching ? !ag.targetReplan : ag.targetState != DT_CROWDAGENT_TARGET_VALID) return mathf::infinity;
    return impl_->remaining(ag);
}

bool NavCrowd::path_pending(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    return r && r->has_destination && pending_state(*impl_->agent(id));
}

bool NavCrowd::path_partial(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    return r && r->has_destination && impl_->agent(id)->partial;
}

bool NavCrowd::has_arrived(NavAgentId id) const {
    const AgentRecord* r = impl_->find(id);
    if (!r || !r->has_destination || path_pending(id)) return false;
    return remaining_distance(id) <= r->params.stopping_distance + kArrivalSlack;
}

bool NavCrowd::is_on_mesh(NavAgentId id) const {
    if (!impl_->find(id)) return false;
    const dtCrowdAgent& ag = *impl_->agent(id);
    return ag.state != DT_CROWDAGENT_STATE_INVALID &&
           NavMeshAccess::detour_mesh(impl_->mesh)->isValidPolyRef(ag.corridor.getFirstPoly());
}

bool NavCrowd::warp(NavAgentId id, const Vector3& position) {
    AgentRecord* r = impl_->find(id);
    if (!r) return false;
    Vector3 on_mesh;
    const dtPolyRef ref = impl_->nearest(position, on_mesh);
    impl_->place(id.slot, ref, ref ? on_mesh : position);
    r->velocity_override = false;
    if (!ref) return false;
    if (r->has_destination) {
        // Found again: an obstacle may have rebuilt the tile under the old goal since.
        Vector3 goal;
        const dtPolyRef goal_ref = impl_->nearest(r->destination, goal);
        if (goal_ref) {
            impl_->send(id.slot, goal_ref, goal);
            r->destination = goal;
        } else {
            r->has_destination = false;
        }
    }
    return true;
}

void NavCrowd::update(float dt) {
    if (!impl_->crowd || !(dt > 0)) return;
    const int n = static_cast<int>(impl_->agents.size());
    for (int i = 0; i < n; ++i) {
        AgentRecord& r = impl_->agents[i];
        if (!r.used) continue;
        const dtCrowdAgent& ag = *impl_->crowd->getAgent(i);
        impl_->apply_speed(i, r, r.stopped ? 0.0f : impl_->braking_speed(ag, r));
        if (r.velocity_override) r.position_before_step = vec(ag.npos);
    }

    impl_->crowd->update(dt, nullptr);

    // Root motion: the crowd has steered and planned as usual (so the desired velocity still
    // follows the path), but the agent ends up where the given velocity takes it.
    for (int i = 0; i < n; ++i) {
        AgentRecord& r = impl_->agents[i];
        if (!r.used || !r.velocity_override) continue;
        r.velocity_override = false;
        dtCrowdAgent* ag = impl_->crowd->getEditableAgent(i);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        const Vector3 want = r.position_before_step + r.override_velocity * dt;
        ag->corridor.movePosition(&want.x, impl_->query(), impl_->filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
        dtVcopy(ag->vel, &r.override_velocity.x);
        dtVcopy(ag->nvel, &r.override_velocity.x);
    }
}

}  // namespace engine
