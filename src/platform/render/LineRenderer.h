// A line through a list of points (the guards' visible shot).
#pragma once

#include <vector>

#include "platform/core/Registry.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    float start_width = 1.0f;
    float end_width = 1.0f;
    Color start_color = Color::white();
    Color end_color = Color::white();
    /// Positions are world points; otherwise they are in the object's own space.
    bool use_world_space = true;

    int position_count() const { return static_cast<int>(positions.size()); }
    void set_position_count(int count) { positions.resize(count < 0 ? 0 : static_cast<size_t>(count)); }
    /// Sets point `index`; an index outside the list is reported and ignored.
    void set_position(int index, const Vector3& p);
    Vector3 get_position(int index) const;
    /// Point `index` in world space, whatever use_world_space says.
    Vector3 world_position(int index) const;

    static void reflect(Registry<LineRenderer>& r);

protected:
    void enlist(RenderSystem& system, bool join) override;
};

}  // namespace engine
