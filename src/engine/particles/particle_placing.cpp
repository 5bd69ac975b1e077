// Placing a system's particles for the frame: where each stands, the frame it shows, how far it reaches and the
// bounds of them all, which the queue and the drawing read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"

namespace {

constexpr float pixel = 1.0f / Sprite::defaultPixelsPerUnit;
// Four floats worked on at once.
using Lanes = float __attribute__((vector_size(16)));

// Where placing a system finds the frame that each particle shows: the list only grows, since the systems placed in
// turn are of every size. Here rather than in the routine, whose own would be asked on every call whether it had
// been made yet.
std::vector<uint32_t> frameIndexList;

}  // namespace

Vec2 ParticleSystem::WorldPosition(size_t i) const {
    const ParticleValues values = particles.Values();
    const Vec2 position = values.local[i] ? Object().WorldMatrix().Point(values.Position(i)).XY() : values.position[i];
    return position + values.drift[i] + Vec2(0.0f, values.height[i]);
}

Vec2 ParticleSystem::WorldVelocity(size_t i) const {
    const ParticleValues values = particles.Values();
    Vec3 velocity = values.Velocity(i);
    if (orbit != 0.0f) {
        const Vec2 around = values.local[i] ? Vec2::Zero : isPool ? values.owner[i]->Position() : Position();
        const Vec2 arm = values.position[i] - around;
        velocity += arm.Perpendicular() * (orbit * Math::DegToRad);
    }
    if (values.local[i]) velocity = Object().WorldMatrix().Vector(velocity);
    return velocity.XY() + values.driftVelocity[i] + Vec2(0.0f, values.climb[i]);
}

int ParticleSystem::RowNearest(float width) const {
    const auto misfit = [=](const auto& frames) { return std::abs(frames.front()->Bounds().width - width); };
    return static_cast<int>(std::ranges::min_element(sprite.rows, {}, misfit) - sprite.rows.begin());
}

float ParticleSystem::EmitterScale() const {
    const Vec3 scale = Object().WorldScale();
    return std::max(std::abs(scale.x), std::abs(scale.y));
}

// Value by value, each in a loop of its own that the compiler works out several particles at a time where it can, with
// the sums that one particle at a time would make.
void ParticleSystem::Place() const {
    const uint32_t frameNow = RenderFrame::FrameBeingBuilt();
    const size_t count = particles.Size();
    if (frameNow != 0 && placed.inFrame == frameNow && placed.count == count) return;
    placed.inFrame = frameNow;
    placed.Resize(count);
    // Found once: as the placements are written, the compiler cannot tell that the lists stay put.
    const ParticleValues values = particles.Values();
    const Placed places = placed.Values();
    const float* const lifetime = values.lifetime;
    const float* const remainingLife = values.remainingLife;
    const float* const size = values.size;
    const uint8_t* const local = values.local;
    const Sprite** const frame = places.frame;
    float* const scale = places.scale;
    float* const progress = places.progress;
    Vec2* const position = places.position;
    float* const reach = places.reach;

    for (size_t i = 0; i < count; ++i) progress[i] = Math::Clamp01(1.0f - remainingLife[i] / lifetime[i]);

    // A sheet of single frames shows each particle its row's, whatever its age.
    const bool stills = std::ranges::all_of(sprite.rows, [](const auto& frames) { return frames.size() == 1; });
    const Sprite* const only = stills && sprite.rows.size() == 1 ? sprite.rows.front().front() : nullptr;
    // One row played over the particles' lives: a frame for each share of a life, whose reach is looked up by it.
    std::vector<uint32_t>& frameIndex = frameIndexList;
    const bool byAge = sprite.rows.size() == 1 && !only && !(fps > 0.0f) && !randomFrame;
    if (sprite.rows.empty() || only) {
        std::fill_n(frame, count, only);
    } else if (byAge) {
        const SheetRow& frames = sprite.rows.front();
        // It only grows: a resize up fills what it adds, and the systems placed in turn are of every size.
        if (frameIndex.size() < count) frameIndex.resize(count);
        const auto frameCount = static_cast<float>(frames.size());
        const auto lastFrame = static_cast<uint32_t>(frames.size() - 1);
        // Found once: as the frames are written, the compiler cannot tell that the lists stay put.
        uint32_t* const index = frameIndex.data();
        const Sprite* const* const sheet = frames.data();
        // A share of a life times the frames lies well within a signed whole number, whose cast is worked out
        // several at a time, where the cast to an unsigned one is not.
        for (size_t i = 0; i < count; ++i)
            index[i] = std::min(static_cast<uint32_t>(static_cast<int32_t>(progress[i] * frameCount)), lastFrame);
        // Otherwise each is written with its reach, from the number read once for both.
        if (sizeInUnits) {
            for (size_t i = 0; i < count; ++i) frame[i] = sheet[index[i]];
        }
    } else {
        // Several rows, or frames that loop or start at random, as a blast of licks and flames or a burst of rubble
        // shows: each particle's row is read from the sheet's, which every copy of the system shares, and its frame's
        // reach beside the row, to be scaled once the scale is known. A division for each particle is dear, and the
        // index is mostly in range already.
        const int* const rowOf = values.row;
        const SheetRow* const rows = sprite.rows.data();
        const size_t rowCount = sprite.rows.size();
        const auto rowAt = [&](size_t i) -> const SheetRow& {
            const auto at = static_cast<size_t>(rowOf[i]);
            return rows[at < rowCount ? at : at % rowCount];
        };
        if (!(fps > 0.0f) && !randomFrame) {
            // Played once over a life. Within a whole number's range: the cast to one is cheaper than to a size.
            for (size_t i = 0; i < count; ++i) {
                const SheetRow& row = rowAt(i);
                const size_t at = std::min(
                    static_cast<size_t>(static_cast<uint32_t>(progress[i] * row.CountAsNumber())), row.size() - 1);
                frame[i] = row[at];
                reach[i] = row.Reaches()[at];
            }
        } else {
            const float* const luck = values.luck;
            const float* const age = values.age;
            const float rate = fps;
            const bool fromRandom = randomFrame;
            for (size_t i = 0; i < count; ++i) {
                const SheetRow& row = rowAt(i);
                const float start = fromRandom ? luck[i] * row.CountAsNumber() : 0.0f;
                const auto played = static_cast<size_t>(start + age[i] * rate);
                const size_t at = played < row.size() ? played : played % row.size();
                frame[i] = row[at];
                reach[i] = row.Reaches()[at];
            }
        }
    }

    // Where one of them may be local, each is placed as one may be, which for one in the world comes out the same.
    const bool anyLocal = particles.MayBeLocal();
    if (rowBySize) {
        grow.AtEach({progress, count}, {scale, count});
    } else {
        // Without a local particle each would be scaled by one, which leaves a number as it is.
        const float emitterScale = anyLocal ? EmitterScale() : 1.0f;
        if (grow.IsConstant()) {
            const float growth = grow.At(0.0f);
            if (anyLocal) {
                for (size_t i = 0; i < count; ++i) scale[i] = size[i] * growth * (local[i] ? emitterScale : 1.0f);
            } else {
                for (size_t i = 0; i < count; ++i) scale[i] = size[i] * growth;
            }
        } else {
            grow.AtEach({progress, count}, {scale, count});
            if (anyLocal) {
                for (size_t i = 0; i < count; ++i) scale[i] = size[i] * scale[i] * (local[i] ? emitterScale : 1.0f);
            } else {
                for (size_t i = 0; i < count; ++i) scale[i] = size[i] * scale[i];
            }
        }
        if (sizeInUnits) {
            for (size_t i = 0; i < count; ++i) scale[i] /= frame[i] ? frame[i]->Bounds().width : pixel;
        }
        if (sprite.rows.empty()) {
            for (size_t i = 0; i < count; ++i) scale[i] = Math::Round(scale[i]);
        }
    }

    if (anyLocal) {
        for (size_t i = 0; i < count; ++i) position[i] = WorldPosition(i);
    } else {
        const Vec2* const from = values.position;
        const Vec2* const drift = values.drift;
        const float* const height = values.height;
        // Four at a time: the places' x and y, and the drifts', out of two loads of each list, as the placed positions
        // lie. Every height is +0 where none hops, and every drift where none drifts,
        // which adds nothing to a sum with a lift, +0 or a height: only a place of -0 comes out otherwise, as +0
        // whether or not the drift is added first.
        const bool hops = particles.MayHop(), drifts = particles.MayDrift();
        const auto load = [](const void* at) {
            Lanes lanes;
            std::memcpy(&lanes, at, sizeof(lanes));
            return lanes;
        };
        const auto placeFours = [&](auto drifting) {
            size_t i = 0;
            for (; i + 4 <= count; i += 4) {
                const Lanes low = load(&from[i]), high = load(&from[i + 2]);
                const Lanes lowLift = hops ? Lanes{0.0f, height[i], 0.0f, height[i + 1]} : Lanes{} + 0.0f;
                const Lanes highLift = hops ? Lanes{0.0f, height[i + 2], 0.0f, height[i + 3]} : Lanes{} + 0.0f;
                Lanes placedLow = low + lowLift, placedHigh = high + highLift;
                if constexpr (decltype(drifting)::value)
                    placedLow = low + load(&drift[i]) + lowLift, placedHigh = high + load(&drift[i + 2]) + highLift;
                std::memcpy(&position[i], &placedLow, sizeof(placedLow));
                std::memcpy(&position[i + 2], &placedHigh, sizeof(placedHigh));
            }
            return i;
        };
        size_t i = drifts ? placeFours(std::true_type{}) : placeFours(std::false_type{});
        for (; i < count; ++i)
            position[i] = {from[i].x + drift[i].x + 0.0f, from[i].y + drift[i].y + (hops ? height[i] : 0.0f)};
    }
    const bool needsVelocity = stretch > 0.0f || align;
    if (needsVelocity && (anyLocal || orbit != 0.0f)) {
        for (size_t i = 0; i < count; ++i) places.velocity[i] = WorldVelocity(i);
    } else if (needsVelocity) {
        // WorldVelocity's sums for a particle in the world that does not orbit, several at a time.
        const Vec2* const velocity = values.velocity;
        const Vec2* const driftVelocity = values.driftVelocity;
        const float* const climb = values.climb;
        Vec2* const placedVelocity = places.velocity;
        for (size_t i = 0; i < count; ++i)
            placedVelocity[i] = {velocity[i].x + driftVelocity[i].x + 0.0f,
                                 velocity[i].y + driftVelocity[i].y + climb[i]};
    }

    // Where each one's frame and reach come from the frames' reaches by its share of its life, as a flame's do, and
    // nothing lengthens them, both are found as the reaches are bounded, in one pass rather than two.
    const bool reachedAsBounded = byAge && !sizeInUnits && !(stretch > 0.0f);
    if (sprite.rows.empty() || only) {
        const float extent = only ? only->Bounds().width + only->Bounds().height : pixel;
        for (size_t i = 0; i < count; ++i) reach[i] = extent * scale[i];
    } else if (byAge) {
        const float* const extent = sprite.rows.front().Reaches();
        const uint32_t* const index = frameIndex.data();
        if (sizeInUnits) {
            for (size_t i = 0; i < count; ++i) reach[i] = extent[index[i]] * scale[i];
        } else if (!reachedAsBounded) {
            const Sprite* const* const sheet = sprite.rows.front().data();
            for (size_t i = 0; i < count; ++i) {
                const uint32_t at = index[i];
                frame[i] = sheet[at];
                reach[i] = extent[at] * scale[i];
            }
        }
    } else {
        for (size_t i = 0; i < count; ++i) reach[i] *= scale[i];
    }
    if (stretch > 0.0f) {
        const float stretchBy = stretch;
        for (size_t i = 0; i < count; ++i) reach[i] += places.velocity[i].Length() * stretchBy;
    }

    // Two particles at a time, the x and y of each in lanes of their own, as the places lie in their list: the least
    // and the most come out the same in any order.
    Lanes low = Lanes{} + Math::Infinity, high = Lanes{} - Math::Infinity;
    const auto take = [&](Lanes place, Lanes far) {
        const Lanes from = place - far, to = place + far;
        low = from < low ? from : low;
        high = high < to ? to : high;
    };
    size_t i = 0;
    if (reachedAsBounded) {
        const float* const extent = sprite.rows.front().Reaches();
        const uint32_t* const index = frameIndex.data();
        const Sprite* const* const sheet = sprite.rows.front().data();
        const auto reachOf = [&](size_t at) {
            const uint32_t shown = index[at];
            frame[at] = sheet[shown];
            return reach[at] = extent[shown] * scale[at];
        };
        for (; i + 2 <= count; i += 2) {
            Lanes place;
            std::memcpy(&place, position + i, sizeof(place));
            const float first = reachOf(i), second = reachOf(i + 1);
            take(place, Lanes{first, first, second, second});
        }
        if (i < count) take(Lanes{position[i].x, position[i].y, position[i].x, position[i].y}, Lanes{} + reachOf(i));
    } else {
        for (; i + 2 <= count; i += 2) {
            Lanes place;
            std::memcpy(&place, position + i, sizeof(place));
            take(place, Lanes{reach[i], reach[i], reach[i + 1], reach[i + 1]});
        }
        if (i < count) take(Lanes{position[i].x, position[i].y, position[i].x, position[i].y}, Lanes{} + reach[i]);
    }
    placedLow = {std::min(low[0], low[2]), std::min(low[1], low[3])};
    placedHigh = {std::max(high[0], high[2]), std::max(high[1], high[3])};
}

Rect ParticleSystem::Bounds() const {
    if (particles.Empty()) return Rect::FromCenter(Position(), {});
    Place();
    return Rect::FromCorners(placedLow, placedHigh);
}
