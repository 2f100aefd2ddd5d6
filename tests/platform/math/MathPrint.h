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

// Double-precision references for checking float results: the float inputs are exact in
// double, so these measure what the float code should have produced.
struct DVec {
    double x, y, z;
};
inline DVec to_double(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
inline DVec dcross(const DVec& a, const DVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double ddot(const DVec& a, const DVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
/// The angle in degrees between two directions, computed in double.
inline double exact_angle(const engine::Vector3& a, const engine::Vector3& b) {
    DVec da = to_double(a), db = to_double(b), c = dcross(da, db);
    return std::atan2(std::sqrt(ddot(c, c)), ddot(da, db)) * (180.0 / 3.14159265358979323846);
}
/// v turned by q (normalised first), computed in double.
inline engine::Vector3 exact_rotate(const engine::Quaternion& q, const engine::Vector3& v) {
    double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    DVec u{q.x / n, q.y / n, q.z / n}, dv = to_double(v);
    double w = q.w / n;
    // v + 2w (u x v) + 2 u x (u x v)
    DVec t = dcross(u, dv);
    t = {2 * t.x, 2 * t.y, 2 * t.z};
    DVec ut = dcross(u, t);
    return {float(dv.x + w * t.x + ut.x), float(dv.y + w * t.y + ut.y), float(dv.z + w * t.z + ut.z)};
}

}  // namespace math_test
