// On the mode selection panel: lists first the mode entry that the remote value
// "OpenWorldModeTest" names, so the mode order can be tried out without a release.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class ModePositionTest : public engine::Behaviour {
public:
    /// The mode entries, in their index order (scene data).
    std::vector<engine::Ref<engine::Transform>> Modes;

    void on_start() override;

    static void reflect(engine::Registry<ModePositionTest>& r);

private:
    engine::Routine ChangePosition();
};
