/*
 * Adds each frame's time to the fill and writes it to the horizontal scale, starting over whenever
 * the component is enabled.
 */
#include "frontend/Filler.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/core/World.h"

void Filler::reflect(engine::Registry<Filler>& r) { r.field("i", &Filler::i); }

void Filler::on_enable() {
    // Every showing of the bar starts from empty.
    transform().set_local_scale({0.0f, 1.0f, 1.0f});
    i = 0.0f;
}

void Filler::on_update() {
    // The cap keeps the bar from growing past full width: 0.98 plus a frame of 0.03 gives 1, not
    // 1.01.
    i = std::min(i + world().time().delta_time(), 1.0f);
    transform().set_local_scale({i, 1.0f, 1.0f});
}
