// A hint on a walkable object for footsteps: which of its renderer's materials counts, and
// whether the step is named after that material or after its main texture.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

enum class StepHandleType : int32_t { materialName = 0, textureName = 1 };

class FootStepHandler : public engine::Component {
public:
    /// Which of the renderer's materials to use; a negative index counts as 0.
    int32_t materialIndex = 0;
    StepHandleType stepHandleType = StepHandleType::materialName;

    int32_t material_ID() const { return materialIndex; }

    static void reflect(engine::Registry<FootStepHandler>& r) {
        r.field("materialIndex", &FootStepHandler::materialIndex)
            .field("stepHandleType", &FootStepHandler::stepHandleType);
    }
};
