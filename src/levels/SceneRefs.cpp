/*
 * Builds the shared warning from the holder's object name and type name.
 */
#include "levels/SceneRefs.h"

namespace levels {

void log_missing(const engine::Component& holder, std::string_view field) {
    engine::log_warning("object \"{}\", {}.{}: not set; its step is skipped", holder.name(), holder.type().name, field);
}

}  // namespace levels
