#include "services/ModePositionTest.h"

#include <cmath>

#include "services/RemoteValues.h"

void ModePositionTest::reflect(engine::Registry<ModePositionTest>& r) { r.field("Modes", &ModePositionTest::Modes); }

void ModePositionTest::on_start() { start_routine("ChangePosition", ChangePosition()); }

engine::Routine ModePositionTest::ChangePosition() {
    // The panel's layout settles during the first frame; reorder once it has.
    co_await engine::end_of_frame();
    if (!RemoteValues::Instance) co_return;
    const double position = std::trunc(RemoteValues::Instance->ModeNumberPos());
    // A remote value that names no entry leaves the panel as it was built.
    if (!(position >= 0 && position < static_cast<double>(Modes.size()))) co_return;
    if (engine::Transform* mode = Modes[static_cast<size_t>(position)].get()) mode->set_as_first_sibling();
}
