/*
 * Keeps the logging handler subscribed to OnHit between enable and disable; the non-zero handler_
 * stops a repeated enable from adding it twice.
 */
#include "melee/EventManager.h"

#include "platform/core/Log.h"

void EventManager::on_enable() {
    if (handler_ == 0) handler_ = OnHit.add(this, [this] { OnHitHandler(); });
}

void EventManager::on_disable() {
    OnHit.remove(handler_);
    handler_ = 0;
}

void EventManager::OnHitHandler() { engine::log_info("On Hit Called 4rm Event Manager"); }

void EventManager::reflect(engine::Registry<EventManager>& r) {
    r.op_fn("OnHit", [](EventManager& m) { m.OnHit.call(); });
}
