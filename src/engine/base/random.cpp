/*
 * Derives every generator from a seed and a name by hashing. A run's seed gives the tier order's
 * stream and, mixed with a floor's key, the floor's seed, which in turn gives the other rules'
 * streams. Seeding replaces all of it, while beginning a run or a floor leaves the looks'
 * generator running.
 */
#include "engine/base/random.h"

#include <array>

#include "engine/base/math.h"
#include "engine/base/stable_hash.h"
#include "engine/base/vector.h"

namespace {

// In the order of Purpose, which indexes it. The text itself goes into the seeds, so renaming an
// entry changes that stream's numbers.
constexpr std::array<std::string_view, purposeCount> purposeNames = {
    "TierOrder", "Layout", "Dressing", "People",  "ExitRoom", "Loot",   "Combat", "Relics",
    "Services",  "Versus", "Casts",    "Enemies", "Pieces",   "Chests", "Stores",
};

constexpr uint64_t Derive(uint64_t seed, std::string_view name) { return Rng::Mix(StableHash(name, Rng::Mix(seed))); }

struct Streams {
    uint64_t runSeed = 1, floorSeed = 1;
    std::array<Rng, purposeCount> rules{};
    Rng looks{3};

    constexpr void BeginRun(uint64_t seed) {
        runSeed = seed;
        rules[static_cast<size_t>(Purpose::TierOrder)] = Rng(Derive(seed, "TierOrder"));
        BeginFloor(0);
    }
    // The key is mixed first, so neighbouring keys give unrelated floors.
    constexpr void BeginFloor(uint64_t key) { ShareFloor(runSeed ^ Rng::Mix(key)); }
    constexpr void ShareFloor(uint64_t seed) {
        floorSeed = Rng::Mix(seed);
        for (size_t i = 0; i < rules.size(); ++i) {
            // The tier order must run on from floor to floor, so only BeginRun restarts it.
            if (static_cast<Purpose>(i) != Purpose::TierOrder) rules[i] = Rng(Derive(floorSeed, purposeNames[i]));
        }
    }
    static constexpr Streams Of(uint64_t seed) {
        Streams seeded;
        seeded.looks = Rng(Derive(seed, "Looks"));
        seeded.BeginRun(seed);
        return seeded;
    }
};

// Built at compile time, so constructors of other statics may already draw.
constinit Streams streams = Streams::Of(1);

}  // namespace

std::string_view PurposeName(Purpose purpose) { return purposeNames.at(static_cast<size_t>(purpose)); }

float Rng::Range(float low, float high) { return Math::LerpUnclamped(low, high, Value()); }

Vec2 Rng::InsideUnitCircle() {
    const Vec2 direction = Direction();
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    return direction * std::sqrt(Value());
}

Vec2 Rng::Direction() { return Vec2::FromAngle(Range(0.0f, 360.0f)); }

uint64_t Rng::Rank(uint64_t salt, std::string_view id) { return Mix(StableHash(id, Mix(salt))); }

void Random::Seed(uint64_t seed) { streams = Streams::Of(seed); }

void Random::BeginRun() { streams.BeginRun(Rng::Mix(streams.runSeed + 0x9e3779b97f4a7c15)); }

uint64_t Random::RunSeed() { return streams.runSeed; }

void Random::BeginFloor(uint64_t key) { streams.BeginFloor(key); }

void Random::ShareFloor(uint64_t seed) { streams.ShareFloor(seed); }

uint64_t Random::FloorSeed() { return streams.floorSeed; }

Rng& Random::Of(Purpose purpose) { return streams.rules.at(static_cast<size_t>(purpose)); }

Rng Random::For(Purpose purpose, uint64_t name) {
    // Draws nothing from the purpose's stream, so the result does not depend on when or how often
    // it is asked for.
    return Rng(Rng::Mix(Derive(streams.floorSeed, PurposeName(purpose)) ^ Rng::Mix(name)));
}

Rng& Random::Looks() { return streams.looks; }

uint64_t Random::RulesDigest() {
    uint64_t digest = stableHashBasis;
    // Each stream is copied, so taking the digest moves none of them.
    for (Rng rule : streams.rules) digest = Rng::Mix(digest ^ rule.Next());
    return digest;
}
