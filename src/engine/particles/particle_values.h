#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/scene/fields.h"

class Sprite;

// Where particles live once they are born: with their emitter, or left behind in the world.
NAMED_ENUM(SimulationSpace, Local, World);

// A number that each particle draws for itself. In a template: `2` or `[1, 3]`.
struct FloatRange {
    constexpr FloatRange(float constant = 0.0f) : min(constant), max(constant) {}
    constexpr FloatRange(float min, float max) : min(min), max(max) {}

    constexpr bool IsConstant() const { return min == max; }
    float Draw(Rng& rng) const { return IsConstant() ? max : Math::LerpUnclamped(min, max, rng.Value()); }
    bool operator==(const FloatRange&) const = default;

    float min, max;
};

// Values that stay as they were made, held once for every copy: a crowd's systems are copies of their templates, and
// the keys of each one's fade and the colours of each one's tint, in lists of their own, were lines apart that its
// drawing and births read cold. As large as a vector, so that what holds them keeps its layout.
template <class T>
class SharedValues {
public:
    SharedValues() = default;
    // So many values from where `block` points, which keeps them.
    SharedValues(std::shared_ptr<const T[]> block, size_t count) : block(std::move(block)), count(count) {}
    explicit SharedValues(std::span<const T> values) : count(values.size()) {
        if (values.empty()) return;
        const std::shared_ptr<T[]> made = std::make_shared<T[]>(count);
        std::ranges::copy(values, made.get());
        block = made;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T* data() const { return block.get(); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    const T& operator[](size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[count - 1]; }
    // By the values, as lists of them compare.
    bool operator==(const SharedValues& other) const {
        return block == other.block || std::ranges::equal(*this, other);
    }

private:
    std::shared_ptr<const T[]> block;
    size_t count = 0;
};

// A number that changes over a particle's life, from 0 at birth to 1 at death, in straight lines between keys.
// In a template: `2`, evenly spaced values `[0, 1, 1, 0]`, or keys `[[0, 0], [0.1, 1], [1, 0]]`.
class Curve {
public:
    struct Key {
        bool operator==(const Key&) const = default;

        float time, value;
    };

    // A curve of one number keeps no keys: a crowd's shots each copy the curves of their trails, and most are one.
    Curve(float constant = 0.0f) : constant(constant) {}
    // In order of time; a curve of one key or none is that key's number, or 0, throughout.
    explicit Curve(const std::vector<Key>& keys)
        : keys(keys.size() > 1 ? SharedValues<Key>(keys) : SharedValues<Key>()),
          constant(keys.empty() ? 0.0f : keys.front().value) {}
    static Curve Through(const std::vector<float>& evenlySpaced);

    // Most curves are one number, asked for by every particle at every step.
    float At(float time) const { return IsConstant() ? constant : Interpolate(time); }
    // At for each of `times`, into as many `values`, the same to the bit in fewer steps than one at a time.
    void AtEach(std::span<const float> times, std::span<float> values) const;
    bool IsConstant() const { return keys.empty(); }
    // Its two keys, where it has two in order of time, for a pass that works out what AtEach would give itself.
    const Key* TwoInOrder() const { return keys.size() == 2 && keys[0].time < keys[1].time ? keys.data() : nullptr; }
    // Where its keys lie, for a walk to ask for them ahead; null for a curve of one number.
    const Key* KeysAt() const { return keys.data(); }
    bool operator==(const Curve&) const = default;

private:
    // Here rather than out of line, so that a particle's step that asks it keeps its sums in registers across it.
    // The keys' ends are read once: in a loop that stores, the compiler cannot tell that they stay put.
    float Interpolate(float time) const {
        const Key* const first = keys.data();
        const Key* const end = first + keys.size();
        const Key* next = first;
        while (next != end && next->time <= time) ++next;
        if (next == first) return first->value;
        if (next == end) return end[-1].value;
        return Math::Lerp(next[-1].value, next->value, Math::InverseLerp(next[-1].time, next->time, time));
    }

    // Two or more, or none for a curve of one number; a copy's are the curve's own.
    SharedValues<Key> keys;
    // The first key's value, what a curve of one number gives without a read of keys from afar.
    float constant;
};

// Evenly spaced colours from 0 to 1, blended or in equal steps.
// In a template: `ffb238`, `[fff3c2, f0641e]`, `[1, 1, 1, 0.5]` (one colour), or `{steps: [fff3c2, ffb238, f0641e]}`.
class Gradient {
public:
    // A gradient of one colour keeps no list of them, as a curve of one number keeps no keys.
    Gradient(Color color = Color::White) : first(color) {}
    Gradient(Color from, Color to) : colors(std::array{from, to}), first(from) {}
    // Of at least one colour.
    static Gradient Blend(const std::vector<Color>& colors) { return {colors, false}; }
    static Gradient Steps(const std::vector<Color>& colors) { return {colors, true}; }

    Color At(float position) const { return IsConstant() ? first : Blend(position); }
    // At for each of `positions`, into as many `values`.
    void AtEach(std::span<const float> positions, std::span<Color> values) const;
    bool IsConstant() const { return colors.empty(); }
    bool operator==(const Gradient&) const = default;

private:
    Gradient(const std::vector<Color>& colors, bool stepped)
        : colors(colors.size() > 1 ? SharedValues<Color>(colors) : SharedValues<Color>()),
          first(colors.front()),
          stepped(stepped) {}
    Color Blend(float position) const;

    // Two or more, or none for a gradient of one colour; a copy's are the gradient's own.
    SharedValues<Color> colors;
    Color first;  // Which a gradient of one colour gives without a read of its colours from afar.
    bool stepped = false;
};

// So many particles at once, at a time in the emitter's cycle. In a template: `[0.25, 12]`.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// One of a sheet's rows: its frames in the order they play, their count also as a number, which a share of a life
// is multiplied by to find the frame, and each frame's reach, its bounds' width plus their height: placing a crowd's
// particles reads that beside the row rather than from each frame's sprite, which lies apart from the others.
class SheetRow {
public:
    SheetRow() = default;
    SheetRow(const Sprite* const* frames, const float* reaches, size_t count)
        : frames(frames), reaches(reaches), count(count), countAsNumber(static_cast<float>(count)) {}

    size_t size() const { return count; }
    float CountAsNumber() const { return countAsNumber; }
    const Sprite* const* data() const { return frames; }
    const Sprite* const* begin() const { return frames; }
    const Sprite* const* end() const { return frames + count; }
    const Sprite* operator[](size_t i) const { return frames[i]; }
    const Sprite* front() const { return frames[0]; }
    // The width plus the height of each frame's bounds, in the frames' order.
    const float* Reaches() const { return reaches; }
    bool operator==(const SheetRow& other) const { return std::ranges::equal(*this, other); }

private:
    const Sprite* const* frames = nullptr;
    const float* reaches = nullptr;
    size_t count = 0;
    float countAsNumber = 0.0f;
};

// The pictures that particles may have: rows of frames. In a template: a sprite's id, which may name a run of frames,
// or a list of ids, one for each row. A copy's rows and their frames are the sheet's own, as its curves' keys are: the
// placing of a crowd's copies of one template reads one list of them, not one for each.
struct ParticleSheet {
    ParticleSheet() = default;
    // Each of at least one frame.
    explicit ParticleSheet(const std::vector<std::vector<const Sprite*>>& frames);

    SharedValues<SheetRow> rows;
};

DECLARE_FIELD_TYPE(FloatRange);
DECLARE_FIELD_TYPE(Curve);
DECLARE_FIELD_TYPE(Gradient);
DECLARE_FIELD_TYPE(ParticleBurst);
DECLARE_FIELD_TYPE(ParticleSheet);
