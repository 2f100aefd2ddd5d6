/*
 * Forwards each lifecycle moment of its scene object to the event list wired for it and skips a
 * list with no entries. A wired event can also call back in to release pointers held on this
 * object.
 */
#include "services/OnEvent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"

void OnEvent::reflect(engine::Registry<OnEvent>& r) {
    r.field("onStart", &OnEvent::onStart)
        .field("onEnable", &OnEvent::onEnable)
        .field("onDisable", &OnEvent::onDisable)
        .field("onDestroy", &OnEvent::onDestroy)
        .op("OnButtonDeactive", &OnEvent::OnButtonDeactive);
}

// Found once here and kept; it stays null in a world without an event system, which
// OnButtonDeactive tests for.
void OnEvent::on_create() { events_ = world().system<engine::EventSystem>(); }

void OnEvent::on_start() {
    if (!onStart.empty()) onStart.invoke();
}

void OnEvent::on_enable() {
    if (!onEnable.empty()) onEnable.invoke();
}

void OnEvent::on_disable() {
    if (!onDisable.empty()) onDisable.invoke();
}

void OnEvent::on_destroy() {
    if (!onDestroy.empty()) onDestroy.invoke();
}

void OnEvent::OnButtonDeactive() {
    // Without an event system no press can be held.
    if (events_) events_->release_pointers_on(game_object());
}
