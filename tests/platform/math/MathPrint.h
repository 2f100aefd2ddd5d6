// Readable failure messages and tolerant comparisons for the math tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) { *os << to_string(v); }
inline void PrintTo(const Vector3& v, std::ostream* os) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(%.7g, %.7g, %.7g)", v.x, v.y, v.z);
    *os << buf;
}
inline void PrintTo(const Quaternion& q, std::ostream* os) { *os << to_string(q); }
inline void PrintTo(const Color& c, std::ostream* os) { *os << to_string(c); }

}  // namespace engine

namespace math_test {

inline bool finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

inline testing::AssertionResult near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b)
                                       << " (tolerance " << tol << ")";
}

}  // namespace math_test
