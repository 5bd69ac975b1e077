// The particles' step: their passes down the lists, a newborn's first step, and the burial of the dead.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/fast_turn.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/living_marks.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world_place.h"

// What a step works out for a particle, and its passes, each down lists that none of the others is, so that the
// compiler asks no list whether it overlaps another before it works on several particles at once.
namespace {

void Hop(const ParticleValues& particles, size_t i, float seconds) {
    constexpr float pull = 30.0f, rebound = 0.4f, grip = 0.5f, leastRebound = 1.5f;
    float& climb = particles.climb[i];
    float& height = particles.height[i];
    climb -= pull * seconds;
    height += climb * seconds;
    if (height > 0.0f) return;
    height = 0.0f;
    climb *= -rebound;
    const bool rests = climb < leastRebound;
    particles.velocity[i] *= rests ? 0.0f : grip;
    particles.sinking[i] *= rests ? 0.0f : grip;
    particles.spin[i] *= rests ? 0.0f : grip;
    if (rests) climb = 0.0f;
}

// Rotates by the turn that FastTurn gives, as Vec2::Rotated does.
Vec2 Turned(Vec2 v, Vec2 turn) { return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x}; }

// Turns each of the places around its centre, and each speed, by the turn that FastTurn gives, as Turned does:
// four at a time, their x and y taken out of two loads of each list and put back as they lay.
void TurnAround(Vec2* __restrict places, Vec2* __restrict speeds, const Vec2* __restrict centers, size_t count,
                Vec2 turn) {
    using Lanes = float __attribute__((vector_size(16)));
    const auto load = [](const void* from) {
        Lanes lanes;
        std::memcpy(&lanes, from, sizeof(lanes));
        return lanes;
    };
    const auto turnFour = [&](Vec2* xy, Lanes aroundX, Lanes aroundY, bool arms) {
        const Lanes low = load(xy), high = load(xy + 2);
        Lanes x = __builtin_shufflevector(low, high, 0, 2, 4, 6), y = __builtin_shufflevector(low, high, 1, 3, 5, 7);
        if (arms) x = x - aroundX, y = y - aroundY;
        Lanes turnedX = x * turn.x - y * turn.y, turnedY = x * turn.y + y * turn.x;
        if (arms) turnedX = aroundX + turnedX, turnedY = aroundY + turnedY;
        const Lanes written[2] = {__builtin_shufflevector(turnedX, turnedY, 0, 4, 1, 5),
                                  __builtin_shufflevector(turnedX, turnedY, 2, 6, 3, 7)};
        std::memcpy(xy, written, sizeof(written));
    };
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const Lanes low = load(&centers[i]), high = load(&centers[i + 2]);
        const Lanes aroundX = __builtin_shufflevector(low, high, 0, 2, 4, 6);
        const Lanes aroundY = __builtin_shufflevector(low, high, 1, 3, 5, 7);
        turnFour(places + i, aroundX, aroundY, true);
        turnFour(speeds + i, aroundX, aroundY, false);
    }
    for (; i < count; ++i) {
        const Vec2 around = centers[i];
        places[i] = around + Turned(places[i] - around, turn);
        speeds[i] = Turned(speeds[i], turn);
    }
}

// Floored, by the cast to a whole number of anything whose magnitude lies below 2^23, less one where that cast went up
// from a negative; anything larger is whole already, and stays as it is. Without a branch, so that the sways of several
// particles are worked out at once. It gives what Floored gives but for -0, which it makes +0: a sway's turns are a sum
// with one half, which is never -0.
float FlooredTurns(float value) {
    constexpr float wholeFrom = 8388608.0f;
    const bool small = std::abs(value) < wholeFrom;
    const float inRange = small ? value : 0.0f;  // The cast of anything larger is undefined.
    const auto truncated = static_cast<float>(static_cast<int>(inRange));
    return small ? truncated - (truncated > inRange ? 1.0f : 0.0f) : value;
}

// A sine to within about a thousandth, which the eye cannot tell from the true one in a particle's sway. The library's
// sine and cosine for each particle in each frame were a good share of all that particles cost.
float Wave(float x) {
    constexpr float turn = 2.0f * Math::Pi;
    x -= turn * FlooredTurns(x / turn + 0.5f);
    const float rough = (4.0f / Math::Pi) * x - (4.0f / (Math::Pi * Math::Pi)) * x * std::abs(x);
    return rough + 0.225f * (rough * std::abs(rough) - rough);
}

Vec2 Sway(float phase, float pace, float age) {
    constexpr float quarterTurn = 0.5f * Math::Pi;
    return {Wave(phase + age * pace), 0.5f * Wave(2.0f * phase + age * pace * 0.7f + quarterTurn)};
}

// Four particles at a time where the compiler can: a build that cannot (one with sanitizers) keeps the loop as it is,
// which the warning of a hint not taken would fail.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wpass-failed"
#define PARTICLE_LANES _Pragma("clang loop vectorize_width(4) interleave_count(1)")

// Ages and lives, and whether each lives. The lanes after the `moved` are made to live first, so that none of them
// counts among the dead.
bool AgeAll(float* __restrict age, float* __restrict remainingLife, uint8_t* __restrict alive, size_t lanes,
            size_t moved, float seconds) {
    for (size_t i = moved; i < lanes; ++i) remainingLife[i] = std::numeric_limits<float>::infinity();
    bool anyDead = false;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        age[i] += seconds;
        remainingLife[i] -= seconds;
        alive[i] = !(remainingLife[i] <= 0.0f);
        anyDead |= !alive[i];
    }
    return anyDead;
}

// The speed is slowed and then carries the place, in one pass: each component is read and written once. Without drag
// it keeps each speed as it is, which a speed times one is, and is only read.
void Carry(float* __restrict places, float* __restrict speeds, size_t components, float keep, float seconds) {
    if (keep == 1.0f) {
        for (size_t i = 0; i < components; ++i) places[i] += speeds[i] * seconds;
    } else {
        for (size_t i = 0; i < components; ++i) {
            const float speed = speeds[i] * keep;
            speeds[i] = speed;
            places[i] += speed * seconds;
        }
    }
}

void Spin(float* __restrict rotation, const float* __restrict spin, size_t lanes, float seconds) {
    for (size_t i = 0; i < lanes; ++i) rotation[i] += spin[i] * seconds;
}

// What the drift's pass takes from the settings, the same for every particle.
struct Drifting {
    float pull = 0.0f, sway = 0.0f, seconds = 0.0f;
    Vec2 steady;  // The speed, where it does not change over life.
    // Where it rises over life: the speed across, and the two keys of the rise along.
    float across = 0.0f;
    Curve::Key from, to;
};

// The drift's speed from its curves (`x` and `y`, one for each), less what gravity has pulled since birth, and the
// sway, then the drift that it carries, in one pass that holds each speed in a register.
template <bool curved, bool swaying, bool kept>
void Drive(Vec2* __restrict drift, Vec2* __restrict driftVelocity, const float* __restrict x, const float* __restrict y,
           const float* __restrict age, const float* __restrict luck, size_t lanes, const Drifting& drifting) {
    const float pull = drifting.pull, sway = drifting.sway, seconds = drifting.seconds;
    const Vec2 steady = drifting.steady;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        float alongX = curved ? x[i] : steady.x;
        float alongY = (curved ? y[i] : steady.y) - pull * age[i];
        if constexpr (swaying) {
            // Worked out here from its luck, several particles at a time, rather than kept in lists of their own that
            // every birth and burial would write.
            const auto [across, along] = Sway(luck[i] * 100.0f, 3.0f + 3.0f * luck[i], age[i]);
            alongX += across * sway;
            alongY += along * sway;
        }
        if constexpr (kept) driftVelocity[i] = {alongX, alongY};
        drift[i].x += alongX * seconds;
        drift[i].y += alongY * seconds;
    }
}

// Drive for a speed across that stays and one along that rises by two keys over life, worked out to the bit as
// Curve::AtEach gives it.
template <bool swaying, bool kept>
void DriveRising(Vec2* __restrict drift, Vec2* __restrict driftVelocity, const float* __restrict remainingLife,
                 const float* __restrict lifetime, const float* __restrict age, const float* __restrict luck,
                 size_t lanes, const Drifting& drifting) {
    const float pull = drifting.pull, sway = drifting.sway, seconds = drifting.seconds, across = drifting.across;
    const Curve::Key from = drifting.from, to = drifting.to;
    PARTICLE_LANES
    for (size_t i = 0; i < lanes; ++i) {
        const float time = Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]);
        const float between = Math::LerpUnclamped(from.value, to.value, time);
        float alongX = across;
        float alongY = (time >= to.time ? to.value : time >= from.time ? between : from.value) - pull * age[i];
        if constexpr (swaying) {
            const auto [swayAcross, swayAlong] = Sway(luck[i] * 100.0f, 3.0f + 3.0f * luck[i], age[i]);
            alongX += swayAcross * sway;
            alongY += swayAlong * sway;
        }
        if constexpr (kept) driftVelocity[i] = {alongX, alongY};
        drift[i].x += alongX * seconds;
        drift[i].y += alongY * seconds;
    }
}

#undef PARTICLE_LANES
#pragma clang diagnostic pop

}  // namespace

// Each value in a pass of its own, down the lists, so that several particles are worked on at once. A particle's sums
// are the same, in the same order, as one particle at a time would make them.
//
// The passes take four particles at a time to the end: where the room after the last allows, the lanes that round the
// count up to four are worked out too, on whatever they hold, so that no pass ends on one particle at a time. That room
// holds nothing that is read: a birth writes every value of a newborn there. A pass that ended one particle at a time
// cost a small system, as a crowd's bursts are, more than its particles did.
bool ParticleSystem::Move(size_t first, float seconds, uint8_t* living) {
    const size_t count = particles.Size();
    if (first >= count) return false;
    const size_t moved = count - first;
    // The passes' lanes: those moved, rounded up to four where the room allows (`living` holds marks for them too).
    const size_t rounded = (moved + 3) & ~size_t{3};
    const size_t lanes = rounded - moved <= particles.RoomAfterLast() ? rounded : moved;
    // What is the same for every particle.
    const float keep = 1.0f / (1.0f + drag * seconds);
    const bool orbits = orbit != 0.0f;
    const Vec2 turn = orbits ? FastTurn(orbit * seconds) : Vec2::Right;
    const Vec2 center = orbits && !isPool ? Position() : Vec2::Zero;
    const bool driftChanges = !velocityX.IsConstant() || !velocityY.IsConstant();
    Drifting drifting{.pull = gravity, .sway = wander, .seconds = seconds};
    drifting.steady = driftChanges ? Vec2::Zero : Vec2(velocityX.At(0.0f), velocityY.At(0.0f));

    // Found once, from the first that moves: as the values are written, the compiler cannot tell that the lists stay
    // put.
    const ParticleValues values = particles.Values();
    float* const age = values.age + first;
    float* const remainingLife = values.remainingLife + first;
    const float* const lifetime = values.lifetime + first;
    Vec2* const position = values.position + first;
    Vec2* const velocity = values.velocity + first;
    const float* const height = values.height + first;
    const float* const climb = values.climb + first;
    Vec2* const drift = values.drift + first;
    const float* const luck = values.luck + first;
    const uint8_t* const local = values.local + first;

    // The dead are marked as their lives run out, in the pass that reads them.
    const bool anyDead = AgeAll(age, remainingLife, living + first, lanes, moved, seconds);
    // A list of vectors as one list of all their components, which the compiler works out several at a time: over
    // whole vectors, or their components in turn, it works on one particle at a time.
    static_assert(sizeof(Vec2) == 2 * sizeof(float));
    Carry(&position[0].x, &velocity[0].x, 2 * lanes, keep, seconds);
    // Most lists have no depth, whose +0s a step would leave as they are.
    if (particles.MayHaveDepth()) Carry(values.depth + first, values.sinking + first, lanes, keep, seconds);
    if (particles.MaySpin()) Spin(values.rotation + first, values.spin + first, lanes, seconds);
    if (orbits && isPool) {
        // Each turns around its own emitter, where that stands now, as its own system's step would have turned it. A
        // pool's emitters give birth in turn, so that its particles' owners change at nearly every one: where each
        // stands is asked once a step and kept with it, and read for each of its particles into a list, which the
        // turn then reads four at a time. It is found from its parent's matrix, as its run finds it: a twister's rings
        // ride on their shot, and the matrix of each, worked out for this alone, is mostly read by nothing else before
        // the shot moves again.
        static uint32_t orbitSteps = 0;
        if (++orbitSteps == 0) ++orbitSteps;  // 0 is no step's: an emitter that has never been asked holds it.
        const uint32_t step = orbitSteps;
        thread_local std::vector<Vec2> centers;
        if (centers.size() < moved) centers.resize(moved);
        Vec2* const around = centers.data();
        ParticleSystem* const* const owner = values.owner + first;
        for (size_t i = 0; i < moved; ++i) {
            ParticleSystem& emitter = *owner[i];
            if (emitter.orbitStep != step)
                emitter.orbitStep = step, emitter.orbitCenter = PlaceWithoutMatrix(emitter.Object());
            around[i] = emitter.orbitCenter;
        }
        TurnAround(position, velocity, around, moved, turn);
    } else if (orbits) {
        for (size_t i = 0; i < moved; ++i) {
            const Vec2 origin = local[i] ? Vec2::Zero : center;
            const Vec2 arm = Turned(position[i] - origin, turn);
            position[i] = origin + arm;
            velocity[i] = Turned(velocity[i], turn);
        }
    }
    // Most systems have no hopping particle, which the list knows. Where one may, all are asked at once, without a
    // branch for each, before any hops; a step of them all that finds none tells the list.
    if (particles.MayHop()) {
        bool anyHops = false;
        for (size_t i = 0; i < moved; ++i) anyHops |= (height[i] > 0.0f) | (climb[i] > 0.0f);
        if (anyHops) {
            for (size_t i = first; i < count; ++i) {
                if (values.height[i] > 0.0f || values.climb[i] > 0.0f) Hop(values, i, seconds);
            }
        } else if (first == 0) {
            particles.NoneHops();
        }
    }

    // The drift's speed, and the drift that it carries, in one pass: a pass for each read and wrote the speeds again.
    const float* x = nullptr;
    const float* y = nullptr;
    // Most drifts that change keep one speed across and rise by two keys from a life's start to its end, as a blast's
    // embers: the rise is worked out in the pass that carries it, to the bit as AtEach gives it, with no lists between.
    const Curve::Key* const rise = driftChanges && velocityX.IsConstant() ? velocityY.TwoInOrder() : nullptr;
    const bool risesOverLife = rise && rise[0].time == 0.0f && !std::signbit(rise[0].time) && rise[1].time == 1.0f;
    if (driftChanges && !risesOverLife) {
        // Each curve looked up for all of them at once, into lanes that the drift's pass reads to their end. The lists
        // only grow: a resize up fills what it adds.
        thread_local std::vector<float> progresses, alongX, alongY;
        for (auto* values : {&progresses, &alongX, &alongY}) {
            if (values->size() < lanes) values->resize(lanes);
        }
        float* const progress = progresses.data();
        for (size_t i = 0; i < moved; ++i) progress[i] = Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]);
        velocityX.AtEach({progress, moved}, {alongX.data(), moved});
        velocityY.AtEach({progress, moved}, {alongY.data(), moved});
        x = alongX.data(), y = alongY.data();
    }
    // Only a sprite aligned with its motion or stretched by it reads the drift's speed once the step is done, so only
    // its system writes the speeds down the list.
    Vec2* const driftVelocity = align || stretch > 0.0f ? values.driftVelocity + first : nullptr;
    // A drift of no speed, pull or sway adds +0 to each drift, which leaves it as it is: a drift is never -0, as a
    // birth writes +0 and a sum comes out -0 only where both of its terms are. Its pass is left out, and the list
    // knows that none has drifted.
    if (!driftChanges && !driftVelocity && drifting.steady.x == 0.0f && drifting.steady.y == 0.0f &&
        drifting.pull == 0.0f && drifting.sway == 0.0f)
        return anyDead;
    particles.Noted().drift = true;
    if (risesOverLife) {
        drifting.across = velocityX.At(0.0f), drifting.from = rise[0], drifting.to = rise[1];
        const auto withKept = [&](auto swaying) {
            constexpr bool sways = decltype(swaying)::value;
            driftVelocity
                ? DriveRising<sways, true>(drift, driftVelocity, remainingLife, lifetime, age, luck, lanes, drifting)
                : DriveRising<sways, false>(drift, driftVelocity, remainingLife, lifetime, age, luck, lanes, drifting);
        };
        drifting.sway != 0.0f ? withKept(std::true_type{}) : withKept(std::false_type{});
        return anyDead;
    }
    const auto withKept = [&](auto curved, auto swaying) {
        constexpr bool curves = decltype(curved)::value, sways = decltype(swaying)::value;
        driftVelocity ? Drive<curves, sways, true>(drift, driftVelocity, x, y, age, luck, lanes, drifting)
                      : Drive<curves, sways, false>(drift, driftVelocity, x, y, age, luck, lanes, drifting);
    };
    const auto withSway = [&](auto curved) {
        drifting.sway != 0.0f ? withKept(curved, std::true_type{}) : withKept(curved, std::false_type{});
    };
    driftChanges ? withSway(std::true_type{}) : withSway(std::false_type{});
    return anyDead;
}

void ParticleSystem::MoveNewborn(const ParticleValues& values, size_t i, float seconds, bool maySpin, Vec2 emitter) {
    values.age[i] += seconds;
    values.remainingLife[i] -= seconds;
    Vec2& position = values.position[i];
    Vec2& velocity = values.velocity[i];
    float& depth = values.depth[i];
    float& sinking = values.sinking[i];
    if (const float keep = 1.0f / (1.0f + drag * seconds); keep == 1.0f) {
        position.x += velocity.x * seconds, position.y += velocity.y * seconds, depth += sinking * seconds;
    } else {
        velocity.x *= keep, velocity.y *= keep, sinking *= keep;
        position.x += velocity.x * seconds, position.y += velocity.y * seconds, depth += sinking * seconds;
    }
    if (maySpin) values.rotation[i] += values.spin[i] * seconds;
    if (orbit != 0.0f) {
        const Vec2 turn = FastTurn(orbit * seconds);
        const Vec2 origin = values.local[i] ? Vec2::Zero : emitter;
        const Vec2 arm = Turned(position - origin, turn);
        position = origin + arm;
        velocity = Turned(velocity, turn);
    }
    // A newborn stands on the floor, and hops where it climbs; one that does not leaves its list as it was.
    if (values.climb[i] > 0.0f) Hop(values, i, seconds);
    // Moved for no time, it keeps the drift of +0 that its birth wrote, whatever the finite speeds of its drift: unless
    // its sprite reads the speed, that is all that there is to work out. So it does where its drift has no speed, pull
    // or sway, as Move finds it.
    const bool keepsSpeed = align || stretch > 0.0f;
    if (seconds == 0.0f && !keepsSpeed) return;
    if (!keepsSpeed && velocityX.IsConstant() && velocityY.IsConstant() && velocityX.At(0.0f) == 0.0f &&
        velocityY.At(0.0f) == 0.0f && gravity == 0.0f && wander == 0.0f)
        return;
    particles.Noted().drift = true;
    const float age = values.age[i];
    float alongX = velocityX.At(0.0f), alongY = velocityY.At(0.0f);
    if (!velocityX.IsConstant() || !velocityY.IsConstant()) {
        const float progress = Math::Clamp01(1.0f - values.remainingLife[i] / values.lifetime[i]);
        alongX = velocityX.At(progress), alongY = velocityY.At(progress);
    }
    alongY -= gravity * age;
    if (wander != 0.0f) {
        const float luck = values.luck[i];
        const auto [across, along] = Sway(luck * 100.0f, 3.0f + 3.0f * luck, age);
        alongX += across * wander;
        alongY += along * wander;
    }
    if (keepsSpeed) values.driftVelocity[i] = {alongX, alongY};
    values.drift[i].x += alongX * seconds;
    values.drift[i].y += alongY * seconds;
}

void ParticleSystem::BuryTheDead(std::vector<uint8_t>& living) {
    const size_t count = particles.Size();
    if (ParticleSystem* heir = onDeath; heir && heir != this && heir->IsActiveAndEnabled()) {
        for (size_t i = 0; i < count; ++i) {
            if (living[i]) continue;
            const Vec3 place = WorldPosition(i);
            heir->Emit(1, {.position = heir->space == SimulationSpace::Local ? heir->Object().ToLocal(place) : place});
        }
        // An heir above that shares its births with this one has added some, who live.
        if (living.size() < particles.Size()) living.resize(particles.Size());
        std::fill(living.begin() + static_cast<std::ptrdiff_t>(count),
                  living.begin() + static_cast<std::ptrdiff_t>(particles.Size()), uint8_t{1});
    }
    if (isPool) {
        // Each of the dead lets its owner know, and its owner closes up with the list: most of a pool's dead lie among
        // its older particles, and its young in one run at the end, which stays where it is. A trail's dead lie side
        // by side, a burst's of many lives one here and one there among the living: they are listed first, eight
        // marks at a time where all eight live, and the owners, which lie apart, are asked for some of the dead
        // ahead, so that the waits for their lines overlap.
        DeadOfPool(living.data(), count);
    }
    particles.KeepWhere(living, align || stretch > 0.0f, isPool, isPool ? UnreadOfPool() : 0u);
}

void ParticleSystem::DeadOfPool(const uint8_t* marks, size_t count) {
    // Room that only grows, never cleared: main thread only, as the scene is.
    static std::unique_ptr<uint32_t[]> listed;
    static size_t room = 0;
    if (room < count) room = std::max(count, 2 * room), listed = std::make_unique_for_overwrite<uint32_t[]>(room);
    uint32_t* const dead = listed.get();
    size_t found = 0;
    size_t i = 0;
    // A mark is 1 where it lives: a byte of 1 in each lane where all eight live.
    constexpr uint64_t ones = 0x0101010101010101u;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, marks + i, sizeof word);
        for (uint64_t gone = ~word & ones; gone != 0; gone &= gone - 1)
            dead[found++] = static_cast<uint32_t>(i + static_cast<size_t>(std::countr_zero(gone)) / 8);
    }
    for (; i < count; ++i) dead[found] = static_cast<uint32_t>(i), found += !marks[i];
    constexpr size_t ownersAhead = 8;
    ParticleSystem* const* const owner = particles.Owners();
    for (size_t k = 0; k < std::min(ownersAhead, found); ++k) __builtin_prefetch(&owner[dead[k]]->pooledCount, 1);
    for (size_t k = 0; k < found; ++k) {
        if (k + ownersAhead < found) __builtin_prefetch(&owner[dead[k + ownersAhead]]->pooledCount, 1);
        ParticleSystem* const mine = owner[dead[k]];
        if (--mine->pooledCount == 0) mine->Rouse();
    }
}

// A pool's settings are its first system's, and never change. Where nothing pulls or sways its particles and no frame
// follows their ages, their ages and luck are never read (a pull of 0 times any age that one of them has is 0); a sheet
// of one row shows it whatever the row; where none may hop, none climbs above 0, which is all that its step asks of a
// climb where no sprite follows their motion.
uint32_t ParticleSystem::UnreadOfPool() const {
    const bool steady = gravity == 0.0f && wander == 0.0f && !(fps > 0.0f) && !randomFrame;
    return (steady ? ParticleList::ages : 0u) | (wander == 0.0f && !randomFrame ? ParticleList::lucks : 0u) |
           (sprite.rows.size() <= 1 ? ParticleList::rows : 0u) |
           (!particles.MayHop() && !align && !(stretch > 0.0f) ? ParticleList::climbs : 0u);
}
