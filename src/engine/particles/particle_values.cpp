#include "engine/particles/particle_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace {

template <class T>
T ReadAs(const Data& value, FieldReader& reader) {
    T result{};
    FieldTraits<T>::Read(result, value, reader);
    return result;
}

bool IsPairOfNumbers(const Data& value) {
    return value.Items().size() == 2 && value[0].IsNumber() && value[1].IsNumber();
}

// Red, green and blue as numbers, rather than a list of colours whose hex digits happen to read as numbers.
bool IsOneColor(const Data& value) {
    constexpr float brightestTint = 16.0f;
    const auto isChannel = [](const Data& item) { return item.IsNumber() && item.Float() <= brightestTint; };
    return !value.IsList() || std::all_of(value.Items().begin(), value.Items().end(), isChannel);
}

// Up to so many keys, a curve works each of many times out without a search.
constexpr size_t mostKeysAtOnce = 6;

// Curve::Interpolate for each of a curve of `n` keys, to the bit, without a branch: the piece of the curve between each
// two keys is worked out for every time, and the one that Interpolate would find taken, from the first key whose time
// is not at or before the time given, as its search stops there.
template <size_t n>
void AtEachOf(const Curve::Key* keys, const float* at, float* value, size_t count) {
    std::array<Curve::Key, n> key;
    std::copy_n(keys, n, key.begin());
    for (size_t i = 0; i < count; ++i) {
        const float time = at[i];
        float found = key[n - 1].value;
        for (size_t k = n - 1; k > 0; --k) {
            const float piece =
                Math::Lerp(key[k - 1].value, key[k].value, Math::InverseLerp(key[k - 1].time, key[k].time, time));
            found = key[k].time <= time ? found : piece;
        }
        value[i] = key[0].time <= time ? found : key[0].value;
    }
}

}  // namespace

Curve Curve::Through(const std::vector<float>& evenlySpaced) {
    if (evenlySpaced.size() < 2) return evenlySpaced.empty() ? 0.0f : evenlySpaced[0];
    std::vector<Key> keys;
    const auto last = static_cast<float>(evenlySpaced.size() - 1);
    for (float value : evenlySpaced) keys.push_back({static_cast<float>(keys.size()) / last, value});
    return Curve(std::move(keys));
}

void Curve::AtEach(std::span<const float> times, std::span<float> values) const {
    const size_t count = std::min(times.size(), values.size());
    const float* const at = times.data();
    float* const value = values.data();
    if (IsConstant()) {
        std::fill_n(value, count, constant);
    } else if (keys.size() == 2 && keys.front().time < keys.back().time) {
        // What Interpolate finds between two keys in order, without a branch, so that several are worked out at once.
        // Between them the share of the way is in 0..1 already, where a clamp gives it back to the bit. Most such
        // curves run from 0 to 1, where the share is the time itself, (time - 0) / (1 - 0), without a division.
        const Key from = keys.front(), to = keys.back();
        const auto each = [&](auto share) {
            for (size_t i = 0; i < count; ++i) {
                const float time = at[i];
                const float between = Math::LerpUnclamped(from.value, to.value, share(time));
                value[i] = time >= to.time ? to.value : time >= from.time ? between : from.value;
            }
        };
        const float span = to.time - from.time;
        if (from.time == 0.0f && !std::signbit(from.time) && to.time == 1.0f) {
            each([](float time) { return time; });
        } else {
            each([&](float time) { return (time - from.time) / span; });
        }
    } else if (keys.size() == 2) {
        // Keys out of order, or at one time: as Interpolate finds them, without a branch.
        const Key from = keys.front(), to = keys.back();
        for (size_t i = 0; i < count; ++i) {
            const float time = at[i];
            const bool pastFrom = from.time <= time, pastTo = pastFrom && to.time <= time;
            const float between = Math::Lerp(from.value, to.value, Math::InverseLerp(from.time, to.time, time));
            value[i] = pastTo ? to.value : pastFrom ? between : from.value;
        }
    } else if (keys.size() <= mostKeysAtOnce) {
        // A fade or a growth of a few keys, [0, 1, 0] or the like, that a crowd's flames and clouds ask of every
        // particle: each is worked out in a loop of its own for that many keys, several particles at once.
        constexpr auto each = []<size_t... n>(std::index_sequence<n...>) {
            return std::array{&AtEachOf<n + 3>...};
        }(std::make_index_sequence<mostKeysAtOnce - 2>{});
        each[keys.size() - 3](keys.data(), at, value, count);
    } else {
        for (size_t i = 0; i < count; ++i) value[i] = Interpolate(at[i]);
    }
}

void Gradient::AtEach(std::span<const float> positions, std::span<Color> values) const {
    const size_t count = std::min(positions.size(), values.size());
    if (IsConstant()) {
        std::fill_n(values.data(), count, first);
    } else {
        for (size_t i = 0; i < count; ++i) values[i] = Blend(positions[i]);
    }
}

Color Gradient::Blend(float position) const {
    const size_t last = colors.size() - 1;
    const float place = Math::Clamp01(position) * static_cast<float>(stepped ? colors.size() : last);
    const size_t index = std::min(static_cast<size_t>(place), last);
    if (stepped || index == last) return colors[index];
    return Lerp(colors[index], colors[index + 1], place - static_cast<float>(index));
}

void FieldTraits<FloatRange>::Read(FloatRange& field, const Data& value, FieldReader& reader) {
    if (!value.IsNumber() && !IsPairOfNumbers(value)) return reader.Fail("expected a number or [least, most]");
    field = value.IsNumber() ? FloatRange(value.Float()) : FloatRange(value[0].Float(), value[1].Float());
}

void FieldTraits<Curve>::Read(Curve& field, const Data& value, FieldReader& reader) {
    if (!value.IsList()) {
        field = ReadAs<float>(value, reader);
    } else if (!value[0].IsList()) {
        field = Curve::Through(ReadAs<std::vector<float>>(value, reader));
    } else {
        std::vector<Curve::Key> keys;
        for (Vec2 key : ReadAs<std::vector<Vec2>>(value, reader)) keys.push_back({key.x, key.y});
        field = Curve(std::move(keys));
    }
}

void FieldTraits<Gradient>::Read(Gradient& field, const Data& value, FieldReader& reader) {
    if (!value.IsMap() && IsOneColor(value)) {
        field = ReadAs<Color>(value, reader);
        return;
    }
    std::vector<Color> colors = ReadAs<std::vector<Color>>(value.IsMap() ? value["steps"] : value, reader);
    if (colors.empty()) return reader.Fail("expected a colour, a list of them, or {steps: [colours]}");
    field = value.IsMap() ? Gradient::Steps(std::move(colors)) : Gradient::Blend(std::move(colors));
}

void FieldTraits<ParticleBurst>::Read(ParticleBurst& field, const Data& value, FieldReader& reader) {
    if (!IsPairOfNumbers(value)) return reader.Fail("expected [time, count]");
    field = {value[0].Float(), value[1].Int()};
}

ParticleSheet::ParticleSheet(const std::vector<std::vector<const Sprite*>>& frames) {
    if (frames.empty()) return;
    // The rows, every row's frames and their reaches, in one block that the copies keep.
    struct Made {
        std::vector<const Sprite*> frames;
        std::vector<float> reaches;
        std::vector<SheetRow> rows;
    };
    const auto made = std::make_shared<Made>();
    for (const std::vector<const Sprite*>& row : frames)
        made->frames.insert(made->frames.end(), row.begin(), row.end());
    made->reaches.reserve(made->frames.size());
    for (const Sprite* frame : made->frames)
        made->reaches.push_back(frame ? frame->Bounds().width + frame->Bounds().height : 0.0f);
    made->rows.reserve(frames.size());
    size_t next = 0;
    for (const std::vector<const Sprite*>& row : frames) {
        made->rows.emplace_back(made->frames.data() + next, made->reaches.data() + next, row.size());
        next += row.size();
    }
    rows = {std::shared_ptr<const SheetRow[]>(made, made->rows.data()), frames.size()};
}

void FieldTraits<ParticleSheet>::Read(ParticleSheet& field, const Data& value, FieldReader& reader) {
    field = {};
    if (value.IsNull()) return;
    std::vector<std::vector<const Sprite*>> rows;
    for (const Data& id : value.IsList() ? value.Items() : std::vector<Data>(1, value)) {
        std::vector<const Sprite*> frames = Sprite::FindFrames(id.String());
        frames.empty() ? reader.Fail(Format("there is no Sprite {}", id.Json())) : rows.push_back(std::move(frames));
    }
    field = ParticleSheet(rows);
}
