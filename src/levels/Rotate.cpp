/*
 * Turns the referenced transform each frame in proportion to the frame's length.
 */
#include "levels/Rotate.h"

#include "levels/SceneRefs.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

void Rotate::on_start() { levels::require(*this, "Object", Object); }

void Rotate::on_update() {
    if (!Object) return;
    // At speed 90 a frame of 0.02 s gives -1.8 degrees.
    Object->rotate(engine::Vector3::forward(), -static_cast<float>(speed) * world().time().delta_time(),
                   engine::Space::self);
}

void Rotate::reflect(engine::Registry<Rotate>& r) { r.field("Object", &Rotate::Object).field("speed", &Rotate::speed); }
