// Costs of the engine's hot paths: named messages, the frame loop and delayed calls.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using namespace engine;

// Compares ways of reaching the same small handler, and the cost of a world frame filled with one
// kind of behaviour. Target registers Hit under the name "TakeDamage", so the direct call and both
// message forms end in the same addition and differ only in how they get there. The frame
// benchmarks populate a world, step it once untimed and then time step_frame alone.
class Target : public Behaviour {
public:
    int32_t total = 0;
    virtual void Hit(int32_t amount) { total += amount; }
    static void reflect(Registry<Target>& r) { r.op("TakeDamage", &Target::Hit); }
};

// Overrides nothing, which makes it the baseline the other two BM_Frame behaviours are read
// against.
class Idle : public Behaviour {};

class EmptyUpdate : public Behaviour {
public:
    // Empty on purpose: the difference from Idle is the price of calling an update at all.
    void on_update() override {}
};

class Waiter : public Behaviour {
public:
    // A billion seconds cannot pass during a run, so the routine stays suspended and the frame
    // bears only the cost of having it wait.
    Routine Wait() { co_await wait_seconds(1e9f); }
    void on_create() override { start_routine("Wait", Wait()); }
};

void BM_DirectVirtualCall(benchmark::State& state) {
    World world;
    Target& t = world.create_object("t").add<Target>();
    // The pointer itself is volatile, so it is reloaded on each pass and the compiler cannot
    // resolve the virtual call in advance.
    Target* volatile target = &t;
    for (auto _ : state) target->Hit(1);
    benchmark::DoNotOptimize(t.total);
}
BENCHMARK(BM_DirectVirtualCall);

void BM_NamedMessageByString(benchmark::State& state) {
    World world;
    GameObject& o = world.create_object("t");
    Target& t = o.add<Target>();
    for (auto _ : state) o.send_message("TakeDamage", int32_t{1});
    benchmark::DoNotOptimize(t.total);
}
BENCHMARK(BM_NamedMessageByString);

void BM_NamedMessageInterned(benchmark::State& state) {
    World world;
    GameObject& o = world.create_object("t");
    Target& t = o.add<Target>();
    // Built once outside the loop, which leaves the name's construction out of the timing.
    const MessageName take_damage("TakeDamage");
    for (auto _ : state) o.send_message(take_damage, int32_t{1});
    benchmark::DoNotOptimize(t.total);
}
BENCHMARK(BM_NamedMessageInterned);

// A repeating delayed call once a second, the behaviours' phases spread over the second.
class Ticker : public Behaviour {
public:
    int64_t ticks = 0;
    void Tick() { ++ticks; }
    static void reflect(Registry<Ticker>& r) { r.op("Tick", &Ticker::Tick); }
};

template <class B>
void BM_Frame(benchmark::State& state) {
    set_log_echo(false);
    World world;
    for (int i = 0; i < state.range(0); ++i) world.create_object("b").add<B>();
    world.step_frame(1.0f / 60);  // first frame merges and starts them
    for (auto _ : state) world.step_frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_TEMPLATE(BM_Frame, Idle)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Frame, EmptyUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Frame, Waiter)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Thousands of pending delayed calls, about a sixtieth of them due in each frame.
void BM_FrameWithDelayedCalls(benchmark::State& state) {
    set_log_echo(false);
    World world;
    const auto n = static_cast<int>(state.range(0));
    // The first delays run from 0 to just under 1 s: with n = 1000, object 250 first ticks after
    // 0.25 s and then once a second.
    for (int i = 0; i < n; ++i)
        world.create_object("t").add<Ticker>().invoke_repeating("Tick", static_cast<float>(i) / n, 1.0f);
    world.step_frame(1.0f / 60);
    for (auto _ : state) world.step_frame(1.0f / 60);
    // Counts calls due, not objects. Multiplying before dividing keeps the fraction: 600
    // iterations with n = 1000 give 10,000, where 1000 / 60 taken first would be cut to 16.
    state.SetItemsProcessed(state.iterations() * n / 60);
}
BENCHMARK(BM_FrameWithDelayedCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
