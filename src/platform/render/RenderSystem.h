// The render side of a world: the enabled cameras (for the main-camera lookup)
// and the place a desktop back end finds what to draw. Headless it draws nothing.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace engine {

class Camera;

class RenderSystem final : public System {
public:
    /// Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Called by cameras.
    void add_camera(Camera& camera);
    void remove_camera(Camera& camera);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace engine
