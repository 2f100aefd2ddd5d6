// Per-frame costs of audio, input and UI: what every frame pays for sounding
// sources and named input, and what one press on a crowded screen costs.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace {

using namespace engine;

/// One frame's audio upkeep with `range(0)` sources each playing a looping clip and a one-shot.
void BM_AudioFrame(benchmark::State& state) {
    set_log_echo(false);
    World world;
    AudioSystem& audio = install_audio(world);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "loop";
    clip->length = 2.0f;
    for (int i = 0; i < state.range(0); ++i) {
        AudioSource& s = world.create_object("speaker").add<AudioSource>();
        s.loop = true;
        s.clip = clip;
        s.play();
        s.play_one_shot(clip);
    }
    world.step_frame(1.0f / 60.0f);
    for (auto _ : state) audio.sample_input(world);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AudioFrame)->Arg(16)->Arg(256);

/// One frame's input sampling with the built-in table (a key held, a stick moved, a finger down).
void BM_InputSample(benchmark::State& state) {
    set_log_echo(false);
    World world;
    Input& input = install_input(world);
    auto& script = input.add_backend<ScriptedInput>();
    script.at(1).press(KeyCode::D).set_gamepad_axis(GamepadAxis::RightX, 0.5f).touch_down(0, {100, 100});
    world.step_frame(1.0f / 60.0f);
    const Input::AxisId h = input.axis_id("Horizontal");
    for (auto _ : state) {
        input.sample_input(world);
        benchmark::DoNotOptimize(input.get_axis(h));
    }
}
BENCHMARK(BM_InputSample);

/// Reading a named axis by its name (one hash of the name) against reading it by id.
void BM_AxisByName(benchmark::State& state) {
    World world;
    Input& input = install_input(world);
    for (auto _ : state) benchmark::DoNotOptimize(input.get_axis("Horizontal"));
}
BENCHMARK(BM_AxisByName);

/// One press and release on a canvas of `range(0)` buttons (the hit test walks them all).
void BM_UiPress(benchmark::State& state) {
    set_log_echo(false);
    World world;
    install_render(world);
    install_input(world);
    EventSystem& events = install_ui(world);
    GameObject& canvas = world.create_object("Canvas");
    canvas.add<RectTransform>();
    canvas.add<Canvas>();
    int clicks = 0;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = world.create_object("button", &canvas.transform());
        RectTransform& rt = o.add<RectTransform>();
        rt.pivot = {0, 0};
        rt.place({0, 0}, {static_cast<float>((i % 20) * 60), static_cast<float>((i / 20) * 40)}, {50, 30});
        o.add<Image>();
        o.add<Button>().add_on_click(nullptr, [&] { ++clicks; });
    }
    for (auto _ : state) {
        events.pointer_down({10, 10});
        events.pointer_up({10, 10});
    }
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_UiPress)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
