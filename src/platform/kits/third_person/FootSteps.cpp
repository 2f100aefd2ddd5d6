/*
 * Decides whether a kind of ground answers to a name, by a case-sensitive substring search that
 * stops at the first hit.
 */
#include "platform/kits/third_person/FootSteps.h"

namespace engine {

bool StepSurface::matches(const std::string& name) const {
    for (const std::string& entry : TextureOrMaterialNames)
        if (name.find(entry) != std::string::npos) return true;
    // An empty list ends here, so such a surface can serve only as a default.
    return false;
}

}  // namespace engine
