// A headless world for tests: fixed frame time, process statics reset, and the
// log captured, so a test reads like the behaviour it checks.
#pragma once

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/World.h"

namespace engine::testing {

class TestWorld {
public:
    static constexpr float default_dt = 1.0f / 60.0f;

    explicit TestWorld(uint64_t seed = 0) {
        reset_process_statics();
        world_ = std::make_unique<World>(WorldSettings{seed});
    }

    World& world() { return *world_; }
    World* operator->() { return world_.get(); }
    LogCapture& log() { return log_; }

    GameObject& create(std::string name = "GameObject", Transform* parent = nullptr) {
        return world_->create_object(std::move(name), parent);
    }
    /// A new object with one component of type T; answers the component.
    template <class T, class... Args>
    T& create_with(std::string name, Args&&... args) {
        return create(std::move(name)).add<T>(std::forward<Args>(args)...);
    }

    void step(int frames = 1, float dt = default_dt) { world_->step_frames(frames, dt); }
    void step_seconds(float seconds, float dt = default_dt) { world_->step_seconds(seconds, dt); }

private:
    LogCapture log_;  // outlives the world so its closing lines are captured too
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
