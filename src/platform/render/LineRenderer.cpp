/*
 * Gives index-checked access to a line's points, and puts the line on or off the render system's
 * list through its inherited slot.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void LineRenderer::reflect(Registry<LineRenderer>& r) {
    r.base<Renderer>()
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::start_width)
        .field("endWidth", &LineRenderer::end_width)
        .field("startColor", &LineRenderer::start_color)
        .field("endColor", &LineRenderer::end_color)
        .field("useWorldSpace", &LineRenderer::use_world_space);
}

void LineRenderer::enlist(RenderSystem& system, bool join) {
    join ? system.add(*this, render_slot_) : system.remove(*this, render_slot_);
}

void LineRenderer::set_position(int index, const Vector3& p) {
    // With 3 points, indices 0 to 2 pass. Writing never grows the list.
    if (index < 0 || index >= position_count()) {
        log_error("object \"{}\": LineRenderer.set_position({}) outside its {} points; set the count first",
                  game_object().name(), index, position_count());
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::get_position(int index) const {
    // Unlike set_position(), a bad index is not logged; it reads as zero.
    if (index < 0 || index >= position_count()) return Vector3::zero();
    return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::world_position(int index) const {
    Vector3 p = get_position(index);
    // A bad index therefore gives the world origin in world space, but the object's own origin
    // otherwise, because the zero point is transformed too.
    return use_world_space ? p : transform().transform_point(p);
}

}  // namespace engine
