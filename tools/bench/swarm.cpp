// Swarm: one physics step of the whole engine, with 1,000 shots flying among 100 targets. The target is 0.30 ms.

#include <benchmark/benchmark.h>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float fieldSize = 64.0f;

// Flies straight, and turns round at the edges of the field.
class Flyer : public Component {
public:
    void FixedUpdate() override {
        const Vec2 next = Position() + velocity * Time::Delta();
        if (next.x < 0.0f || next.x > fieldSize) velocity.x = -velocity.x;
        if (next.y < 0.0f || next.y > fieldSize) velocity.y = -velocity.y;
        SetPosition(next);
    }

    Vec2 velocity;
};

class Shot : public Flyer {
public:
    void OnTriggerEnter(Collider&) override { ++enters; }

    static inline int64_t enters = 0;
};

template <class T>
void Release(int count, Layer layer, float radius, float speed) {
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> object = SceneObject::Create("Flyer");
        object->SetLayer(layer);
        object->SetPosition(Vec2{Random::Looks().Range(0.0f, fieldSize), Random::Looks().Range(0.0f, fieldSize)});
        object->Add<T>()->velocity = Random::Looks().Direction() * speed;
        const Ref<CircleCollider> circle = object->Add<CircleCollider>();
        circle->SetRadius(radius);
        circle->SetTrigger(true);
    }
}

void Swarm(benchmark::State& state) {
    Random::Seed(1);
    // Two layers that meet each other but not themselves.
    Release<Shot>(1000, "PlayerDetector", 0.25f, 10.0f);
    Release<Flyer>(100, "Player", 0.5f, 3.0f);
    Engine::RunPhysicsStep();
    Shot::enters = 0;

    for ([[maybe_unused]] auto iteration : state) Engine::RunPhysicsStep();

    state.counters["contacts_per_step"] = {static_cast<double>(Shot::enters), benchmark::Counter::kAvgIterations};
    Engine::Reset();
}
BENCHMARK(Swarm)->Unit(benchmark::kMillisecond);

// A step in which one trigger flies over the 16,384 that make up a floor's minimap.
void RestingTriggers(benchmark::State& state) {
    constexpr int side = 128;
    constexpr float spacing = fieldSize / side;
    for (int i = 0; i < side * side; ++i) {
        const Ref<SceneObject> section = SceneObject::Create("Section");
        section->SetLayer("Minimap");
        section->SetPosition(Vec2(static_cast<float>(i % side), static_cast<float>(i / side)) * spacing);
        section->SetLocalScale(Vec2::One * spacing);
        section->Add<BoxCollider>()->SetTrigger(true);
    }
    Release<Flyer>(1, "MinimapRevealer", 1.5f, 1.0f);
    Engine::RunPhysicsStep();
    for ([[maybe_unused]] auto iteration : state) Engine::RunPhysicsStep();
    Engine::Reset();
}
BENCHMARK(RestingTriggers)->Unit(benchmark::kMillisecond);

}  // namespace
