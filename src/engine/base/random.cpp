#include "engine/base/random.h"

namespace {

constinit Rng game(1), shuffles(2), looks(3);

}  // namespace

int Rng::Range(int low, int top) {
    const int64_t span = int64_t{top} - low;
    const auto steps = static_cast<int64_t>(uint64_t{Next()} * static_cast<uint64_t>(span < 0 ? -span : span) >> 32);
    return static_cast<int>(span < 0 ? low - steps : low + steps);
}

float Rng::Range(float low, float high) { return Math::LerpUnclamped(low, high, Value()); }

Vec2 Rng::InsideUnitCircle() {
    const Vec2 direction = Direction();
    return direction * std::sqrt(Value());
}

Vec2 Rng::Direction() { return Vec2::FromAngle(Range(0.0f, 360.0f)); }

Rng& Random::Game() { return game; }
Rng& Random::Shuffles() { return shuffles; }
Rng& Random::Looks() { return looks; }

void Random::Seed(uint64_t seed) {
    Rng seeds(seed);
    for (Rng* generator : {&game, &shuffles, &looks}) *generator = Rng(seeds.Next());
}
