#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace engine {

void RenderSystem::add_camera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderSystem::remove_camera(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace engine
