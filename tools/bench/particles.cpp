// Particles: what a frame full of them costs before it reaches the graphics device.

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_frame.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

namespace {

// 100 emitters in view, with 10,000 particles alive among them.
void Particles(benchmark::State& state) {
    Random::Seed(1);
    SceneObject::Create("Camera")->Add<Camera>();
    for (int i = 0; i < 100; ++i) {
        const Ref<ParticleSystem> emitter = SceneObject::Create("Emitter")->Add<ParticleSystem>();
        emitter->SetPosition(Random::Looks().InsideUnitCircle() * 6.0f);
        emitter->rate = 100.0f;
        emitter->lifetime = 1.0f;
        emitter->prewarm = true;
    }
    RenderFrame frame;
    for ([[maybe_unused]] auto iteration : state) {
        Engine::RunFrame();
        frame.Build();
    }
    state.counters["quads"] = static_cast<double>(frame.List().QuadCount());
    state.counters["batches"] = static_cast<double>(frame.List().Batches().size());
    Engine::Reset();
}
BENCHMARK(Particles)->Unit(benchmark::kMillisecond);

}  // namespace
