/*
 * Turns a Vector2 into two-decimal text.
 */
#include "platform/math/Vector2.h"

#include <cstdio>

namespace engine {

std::string to_string(const Vector2& v) {
    // Two -FLT_MAX components need 91 bytes, terminator included.
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

}  // namespace engine
