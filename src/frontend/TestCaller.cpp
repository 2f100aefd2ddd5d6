/*
 * Looks the event hub up once, at creation, and passes each CallBack request on to its OnHit list
 * if one was found.
 */
#include "frontend/TestCaller.h"

#include "melee/EventManager.h"
#include "platform/core/World.h"

void TestCaller::reflect(engine::Registry<TestCaller>& r) {
    r.field("eventManger", &TestCaller::eventManger).op("CallBack", &TestCaller::CallBack).op("Hit", &TestCaller::Hit);
}

void TestCaller::on_create() { eventManger = world().find_object_of_type<EventManager>(); }

void TestCaller::CallBack() {
    if (eventManger) eventManger->OnHit.call();
}
