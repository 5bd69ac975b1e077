// The particles' columns, and the blocks of memory that hold them.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/fast_turn.h"
#include "engine/base/vector.h"
#include "engine/particles/living_marks.h"
#include "engine/particles/particle_system.h"
#include "engine/render/draw_list.h"

namespace ParticleBlocks {

namespace {

constexpr size_t line = 64;
constexpr uint8_t powers = 32;

// The blocks given back, by the power of two that they hold lines times. Made once and never destroyed, so that the
// particles of statics destroyed at the end still have somewhere to give theirs.
struct Kept {
    std::mutex lock;
    std::array<std::vector<void*>, powers> blocks;
};

Kept& KeptBlocks() {
    static Kept& kept = *new Kept;
    return kept;
}

}  // namespace

std::pair<void*, uint8_t> Take(size_t bytes) {
    const size_t lines = std::max<size_t>((bytes + line - 1) / line, 1);
    const auto power = static_cast<uint8_t>(std::bit_width(lines - 1));
    if (power >= powers) throw std::bad_alloc();
    {
        Kept& kept = KeptBlocks();
        const std::scoped_lock held(kept.lock);
        std::vector<void*>& free = kept.blocks[power];
        if (!free.empty()) {
            void* const block = free.back();
            free.pop_back();
            return {block, power};
        }
    }
    void* const fresh = std::aligned_alloc(line, BytesOf(power));
    if (!fresh) throw std::bad_alloc();
    return {fresh, power};
}

void Give(void* block, uint8_t power) {
    Kept& kept = KeptBlocks();
    const std::scoped_lock held(kept.lock);
    kept.blocks[power].push_back(block);
}

}  // namespace ParticleBlocks

void ParticleList::Add(const Particle& particle) {
    Grow(1);
    Set(count - 1, particle);
}

void ParticleList::GrowInto(size_t added) {
    if (count == 0) some = {}, head = hued = 0;
    if (const size_t room = columns.Capacity(); head + count + added > room) {
        // A list whose oldest die as fast as the young are born, as a pool's, moves all its values down whenever it
        // reaches the end of its room: it grows instead while that would leave it less than half free, so that a
        // pool moves each of its particles down about once in its life rather than three times.
        const size_t wanted = count + added;
        columns.Reserve(wanted > room / 2 ? std::max(wanted, room + 1) : wanted, count, head);
        head = 0;
    }
    count += static_cast<uint32_t>(added);
}

void ParticleList::Set(size_t i, const Particle& particle) {
    const ParticleValues values = Values();
    values.lifetime[i] = particle.lifetime;
    values.remainingLife[i] = particle.remainingLife;
    values.color[i] = particle.color;
    values.size[i] = particle.size;
    values.rotation[i] = particle.rotation;
    values.spin[i] = particle.spin;
    values.axis[i] = particle.rotation != 0.0f && particle.spin == 0.0f ? FastTurn(-particle.rotation) : Vec2::Right;
    values.position[i] = particle.position.XY();
    values.velocity[i] = particle.velocity.XY();
    values.depth[i] = particle.position.z;
    values.sinking[i] = particle.velocity.z;
    values.drift[i] = {};
    values.driftVelocity[i] = {};
    values.height[i] = 0.0f;
    values.climb[i] = particle.climb;
    values.age[i] = 0.0f;
    values.luck[i] = particle.luck;
    values.row[i] = particle.row;
    values.local[i] = particle.local;
    values.mirrored[i] = particle.mirrored;
    some.hop |= particle.climb > 0.0f;
    some.spin |=
        std::bit_cast<uint32_t>(particle.spin) != 0 || std::bit_cast<uint32_t>(particle.rotation) == 0x80000000u;
    some.turn |= particle.rotation != 0.0f || particle.spin != 0.0f;
    some.local |= particle.local;
    some.depth |= HasDepth(particle.position.z, particle.velocity.z);
    // The first is born into an empty list, whose Grow forgot what the last particles had.
    some.hue |= i > 0 && std::memcmp(&particle.color, &values.color[0], sizeof(Color)) != 0;
}

const VertexHue* ParticleList::Hues() {
    const ParticleValues values = Values();
    const Color* const colors = values.color;
    VertexHue* const hues = values.hue;
    for (size_t i = hued; i < count; ++i) {
        std::array<uint16_t, 4> channels = DrawList::FixedColor(colors[i]);
        channels[3] = 0;
        hues[i] = {channels, colors[i].a};
    }
    hued = count;
    return hues;
}

void ParticleList::Append(const ParticleList& other) {
    if (other.Empty()) return;
    const size_t first = count;
    const bool othersHueDiffers =
        first > 0 && std::memcmp(&other.Values().color[0], &Values().color[0], sizeof(Color)) != 0;
    Grow(other.count);
    columns.CopyFrom(other.columns, other.head, other.count, head + first);
    // A column that one list holds to one value is the other's too only where that value is the same: a height, turn
    // or spin that none has is +0 in both, and the colour is told apart above.
    some.hop |= other.some.hop;
    some.spin |= other.some.spin;
    some.turn |= other.some.turn;
    some.local |= other.some.local;
    some.drift |= other.some.drift;
    some.depth |= other.some.depth;
    some.hue |= other.some.hue || othersHueDiffers;
}

void ParticleList::KeepWhere(std::span<const uint8_t> keep, bool withDriftSpeeds, bool withOwners, uint32_t unread) {
    // The runs of those kept, from and to.
    thread_local std::vector<std::pair<size_t, size_t>> runs;
    runs.clear();
    const size_t total = count;
    size_t kept = 0;
    const uint8_t* const marks = keep.data();
    for (size_t i = 0; i < total;) {
        i = NextKept(marks, i, total);
        const size_t from = i;
        i = NextDropped(marks, i, total);
        if (i > from) runs.emplace_back(from, i), kept += i - from;
    }
    if (kept == total) return;
    // Those that die first are the oldest: where only they have, the list starts after them.
    if (runs.size() == 1 && runs.front().second == total) {
        const auto dropped = static_cast<uint32_t>(runs.front().first);
        head += dropped;
        count = static_cast<uint32_t>(kept);
        hued = hued > dropped ? hued - dropped : 0;
        return;
    }
    // A run at a time, down every column, so that its ends are read once for all of them. Where the list knows a
    // column to hold one value for every particle, it stays as it is: every colour is the first's where none differs,
    // every height is +0 where none hops, every drift +0 where none drifts, every turn and spin +0 where none spins or
    // is turned, every depth and sinking speed +0 where none has depth, and every particle in the world where none
    // lives in its emitter's space. So do the drift's speeds where no one reads them, the owners outside a pool, the
    // axes of turns where none is turned or some may spin, and the hues where none is written or every colour is the
    // first.
    constexpr uint32_t colors = 1u << colorColumn, turns = 1u << rotationColumn, spins = 1u << spinColumn,
                       drifts = 1u << driftColumn, driftSpeeds = 1u << driftVelocityColumn,
                       heights = 1u << heightColumn, owners = 1u << ownerColumn, axes = 1u << axisColumn,
                       hues = 1u << hueColumn, locals = 1u << localColumn,
                       depths = 1u << depthColumn | 1u << sinkingColumn;
    const uint32_t passed = (some.hue ? 0u : colors) | (some.hue && hued > 0 ? 0u : hues) | (some.hop ? 0u : heights) |
                            (some.drift ? 0u : drifts) | (some.spin || some.turn ? 0u : turns | spins) |
                            (withDriftSpeeds ? 0u : driftSpeeds) | (withOwners ? 0u : owners) |
                            (some.local ? 0u : locals) | (some.turn && !some.spin ? 0u : axes) |
                            (some.depth ? 0u : depths);
    if (kept == 0) {
        some = {}, head = count = hued = 0;
        return;
    }
    // Those kept whose hues were written, where the hues move with them: where every colour is the first's, they are
    // forgotten.
    size_t huedKept = 0;
    if (some.hue) {
        for (const auto& [from, end] : runs) {
            if (from >= hued) break;
            huedKept += std::min<size_t>(end, hued) - from;
        }
    }
    hued = static_cast<uint32_t>(huedKept);
    // Those kept close up around the longest run, which stays where it is: the runs before it move up to it and those
    // after it down. A pool's particles die among its older ones, each after a life of its own, while its young lie
    // mostly in one run at the end; but a warmed-up loop joins it with particles of every age, whose first to die
    // break that run up.
    size_t longest = 0;
    for (size_t k = 1; k < runs.size(); ++k) {
        if (runs[k].second - runs[k].first > runs[longest].second - runs[longest].first) longest = k;
    }
    // Where nothing is left unread but what the list knows, the compiler knows which columns always move.
    const auto closeUp = [&](uint32_t passing) __attribute__((always_inline)) {
        size_t to = runs[longest].first;
        for (size_t k = longest; k-- > 0;) {
            const auto [from, end] = runs[k];
            columns.ForEachRun([from = head + from, end = head + end,
                                to = head + to](auto* data) { std::copy_backward(data + from, data + end, data + to); },
                               passing);
            to -= end - from;
        }
        const size_t first = to;
        to = runs[longest].second;
        for (size_t k = longest + 1; k < runs.size(); ++k) {
            const auto [from, end] = runs[k];
            columns.ForEachRun([from = head + from, end = head + end,
                                to = head + to](auto* data) { std::copy(data + from, data + end, data + to); },
                               passing);
            to += end - from;
        }
        return first;
    };
    const size_t first = unread == 0 ? closeUp(passed) : closeUp(passed | (unread & (climbs | ages | lucks | rows)));
    head += static_cast<uint32_t>(first);
    count = static_cast<uint32_t>(kept);
}
