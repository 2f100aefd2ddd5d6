// Costs of the math calls that per-frame code makes most: composing transforms, rotating
// directions, turning towards targets and drawing random numbers.
#include <benchmark/benchmark.h>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

void BM_RotateVector(benchmark::State& state) {
    Quaternion q = Quaternion::euler(10, 20, 30);
    Vector3 v{1, 2, 3};
    for (auto _ : state) {
        // The result feeds the next turn, so each product waits for the one before and the loop
        // times a dependent chain; a unit quaternion keeps the length, so v stays bounded.
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_RotateVector);

void BM_EulerToQuaternion(benchmark::State& state) {
    float a = 0;
    for (auto _ : state) {
        Quaternion q = Quaternion::euler(a, a * 2, a * 3);
        benchmark::DoNotOptimize(q);
        // A new angle each pass keeps the conversion from being computed once and reused.
        a += 0.1f;
    }
}
BENCHMARK(BM_EulerToQuaternion);

void BM_EulerAngles(benchmark::State& state) {
    Quaternion q = Quaternion::euler(10, 20, 30);
    for (auto _ : state) {
        // q never changes, so it is made opaque first; otherwise the compiler could lift the
        // conversion out of the loop.
        benchmark::DoNotOptimize(q);
        Vector3 e = q.euler_angles();
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_EulerAngles);

void BM_LookRotation(benchmark::State& state) {
    Vector3 dir{0.3f, -0.2f, 0.9f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(dir);
        Quaternion q = Quaternion::look_rotation(dir);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_LookRotation);

void BM_Slerp(benchmark::State& state) {
    Quaternion a = Quaternion::euler(0, 10, 0), b = Quaternion::euler(20, 100, 5);
    float t = 0;
    for (auto _ : state) {
        Quaternion q = Quaternion::slerp(a, b, t);
        benchmark::DoNotOptimize(q);
        // The test sees the t just used, so t climbs from 0 by 0.01 and one value slightly above 1
        // reaches slerp before the restart.
        t = t > 1 ? 0 : t + 0.01f;
    }
}
BENCHMARK(BM_Slerp);

void BM_TrsTimesParent(benchmark::State& state) {
    Matrix4x4 parent = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 45, 0), Vector3::one());
    Quaternion r = Quaternion::euler(10, 20, 30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(r);
        // The parent is built once outside, so a pass costs one trs and one product; the opaque r
        // forces the local matrix to be rebuilt.
        Matrix4x4 m = parent * Matrix4x4::trs({4, 5, 6}, r, {2, 2, 2});
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_TrsTimesParent);

void BM_MatrixInverse(benchmark::State& state) {
    // No scale is zero (the determinant is 1 * 2 * 3 = 6), so an inverse exists.
    Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 2, 3});
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        Matrix4x4 inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_MatrixInverse);

void BM_RandomRange(benchmark::State& state) {
    engine::Random rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(rng.range(0.0f, 10.0f));
}
BENCHMARK(BM_RandomRange);

void BM_RandomOnUnitSphere(benchmark::State& state) {
    // Seeded once outside the loop, so passes draw successive values of one sequence.
    engine::Random rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(rng.on_unit_sphere());
}
BENCHMARK(BM_RandomOnUnitSphere);

}  // namespace
// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
