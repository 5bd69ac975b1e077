// Drawing: a placed system's particles in the view, gathered into the draw list's quads, upright, turned or blocks.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/fast_turn.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

constexpr float pixel = 1.0f / Sprite::defaultPixelsPerUnit;
// Four floats worked on at once.
using Lanes = float __attribute__((vector_size(16)));
// Room for an outline and for snapping to the surface's pixels.
constexpr float cullMargin = 0.25f;
// Below it a speed's square may round to nothing, and its direction is found by its angle.
constexpr float shortestSpeed = 1e-18f;
using IntLanes = int32_t __attribute__((vector_size(16)));

// The four values from `from` on.
template <class Four = Lanes>
Four LanesAt(const void* from) {
    Four lanes;
    std::memcpy(&lanes, from, sizeof(lanes));
    return lanes;
}

// For each of the sixteen ways that four particles in a row may lie in the view or not, bit j for the j-th: which of
// the four lie in it, in their order, and how many.
struct FourWays {
    std::array<std::array<int32_t, 4>, 16> seen;
    std::array<uint8_t, 16> count;
};
constexpr FourWays fourWays = [] {
    FourWays ways{};
    for (size_t way = 0; way < 16; ++way) {
        for (int32_t j = 0; j < 4; ++j) {
            if (way >> j & 1u) ways.seen[way][ways.count[way]++] = j;
        }
    }
    return ways;
}();

// A particle without a sprite: a block of whole pixels on the grid.
constexpr Rect blockArea = Rect::FromCenter({}, {pixel, pixel});

// The axis of a particle turned by `rotation`, as FastTurn(-rotation) gives it, where its list does not keep it
// (ParticleValues::axis): in a list that may spin, and for the sprites that align or are blocks. A crowd's spinning
// streams turn theirs alike from alike starts, so that many share a turn, and a cosine and sine in every frame were a
// good part of what one costs to draw: the axes are kept by their turns' bits, one in each slot, a turn that meets
// another in its slot worked out again.
Vec2 TurnedAxis(float rotation) {
    struct Kept {
        uint32_t turn;  // 0 for none: a particle of no turn is never turned.
        Vec2 axis;
    };
    constexpr int slotBits = 13;
    static std::array<Kept, size_t{1} << slotBits> kept{};
    const auto turn = std::bit_cast<uint32_t>(rotation);
    Kept& slot = kept[(turn * 0x9e3779b1u) >> (32 - slotBits)];
    if (slot.turn != turn) slot = {turn, FastTurn(-rotation)};
    return slot.axis;
}

// What the quads of sprites that turn by their own turns are gathered from: the k-th of those seen is particle
// seen[k], or k where all are seen, and its fade the k-th; a colour or tint that is the same for all is given once.
struct TurnedGathering {
    size_t count;
    const uint32_t* seen;
    const Sprite* const* frames;
    const Vec2* positions;
    const float* scales;
    const float* rotations;
    const Vec2* axes;  // Of the turns, as their list keeps them where none spins; null for them to be looked up.
    const uint8_t* mirrored;
    const Color* colors;  // Null for all of `firstColor`.
    const Color* tints;   // By k; null for all of `steadyTint`.
    const float* fades;   // By particle, as `scales`.
    Color firstColor, steadyTint;
    // Each one's colour in the vertices' form but its opacity (ParticleList::Hues), where each has its own colour, the
    // tint is white and the list takes that form; null otherwise.
    const VertexHue* hues;
};

// The quads of those drawn, as a turned system's DrawInto gathers them, into the lists given; gives how many. Each
// choice of colour, tint, seeing and axes kept has a loop of its own that reads only what changes, and those drawn are
// gathered without a branch, each written where the next one drawn goes. Where `fixed`, the colours are written in the
// vertices' form, and only those whose opacity is above 0 are drawn, as the list would show no others. In a function
// of its own, where the compiler keeps what it needs in registers.
template <bool eachColor, bool eachTint, bool everyOne, bool fixed, bool keptAxes>
[[gnu::noinline]] size_t GatherTurnedOf(const TurnedGathering& from, const Sprite** sprites, Vec2* origins,
                                        Vec2* rights, Vec2* ups, Color* colors, std::array<uint16_t, 4>* fixedColors) {
    const auto channels = [](const Color& color) {
        Lanes lanes;
        std::memcpy(&lanes, &color, sizeof(lanes));
        return lanes;
    };
    // Read once: as far as the compiler knows, a sprite written could change them.
    const size_t count = from.count;
    const uint32_t* const seen = from.seen;
    const Sprite* const* const frames = from.frames;
    const Vec2* const positions = from.positions;
    const float* const scales = from.scales;
    const float* const rotations = from.rotations;
    const Vec2* const axes = from.axes;
    const uint8_t* const mirrored = from.mirrored;
    const Color* const ownColors = from.colors;
    const Color* const tints = from.tints;
    const float* const fades = from.fades;
    const Lanes steadyColor = channels(from.firstColor), steadyTinted = channels(from.steadyTint);
    const VertexHue* const hues = from.hues;
    // Of one colour and one tint only the opacity changes, by the fade, and the other channels' vertices' form is
    // worked out once; under a tint of white each one's own channels were worked out once in its life. The opacity's
    // form is then worked out as FixedColor works out each channel.
    const Lanes steadyShade = steadyColor * steadyTinted;
    uint64_t steadyChannels = 0;
    if constexpr (fixed && !eachColor && !eachTint) {
        Color color;
        std::memcpy(&color, &steadyShade, sizeof(color));
        std::array<uint16_t, 4> steady = DrawList::FixedColor(color);
        steady[3] = 0;
        steadyChannels = std::bit_cast<uint64_t>(steady);
    }
    const auto fixedOf = [](uint64_t others, float opacity) {
        const float scaled = opacity * DrawList::colorOne;
        const auto fixedOpacity =
            static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, scaled) + 0.5f, 65535.0f)));
        return others | uint64_t{fixedOpacity} << 48;
    };
    size_t drawn = 0;
    // The colour of each as its hue gives it, or as it and the tint do.
    const auto gather = [&](auto fromHues) {
        for (size_t k = 0; k < count; ++k) {
            const uint32_t i = everyOne ? static_cast<uint32_t>(k) : seen[k];
            const float scale = scales[i];
            Vec2 axis;
            if constexpr (keptAxes) {
                axis = axes[i];
            } else {
                const float rotation = rotations[i];
                axis = rotation != 0.0f ? TurnedAxis(rotation) : Vec2::Right;
            }
            // Mirrored or not as a toss of a coin, which a branch would guess wrong half the time.
            constexpr float mirroredBy[2] = {1.0f, -1.0f};
            const float length = scale * mirroredBy[mirrored[i] != 0];
            sprites[drawn] = frames[i];
            origins[drawn] = positions[i];
            rights[drawn] = axis * length, ups[drawn] = axis.Perpendicular() * scale;
            if constexpr (decltype(fromHues)::value || (fixed && !eachColor && !eachTint)) {
                // Only the opacity is worked out: the shade of the others was worked out before, and a colour times a
                // tint of white is the colour to the bit.
                float opacity;
                uint64_t others;
                if constexpr (decltype(fromHues)::value) {
                    const VertexHue hue = hues[i];
                    opacity = hue.opacity * fades[i];
                    others = std::bit_cast<uint64_t>(hue.channels);
                } else {
                    opacity = steadyShade[3] * fades[i];
                    others = steadyChannels;
                }
                const uint64_t shade = fixedOf(others, opacity);
                std::memcpy(&fixedColors[drawn], &shade, sizeof(shade));
                drawn += static_cast<size_t>(!(scale <= 0.0f) & (opacity > 0.0f));
                continue;
            }
            const Lanes color = eachColor ? channels(ownColors[i]) : steadyColor;
            const Lanes tinted = eachTint ? channels(tints[k]) : steadyTinted;
            // The colour times the tint, and its opacity times the fade; the others times 1, which leaves them.
            const Lanes shade = color * tinted * Lanes{1, 1, 1, fades[i]};
            if constexpr (fixed) {
                Color color;
                std::memcpy(&color, &shade, sizeof(color));
                fixedColors[drawn] = DrawList::FixedColor(color);
                drawn += static_cast<size_t>(!(scale <= 0.0f) & (shade[3] > 0.0f));
            } else {
                std::memcpy(&colors[drawn], &shade, sizeof(shade));
                drawn += static_cast<size_t>(!(scale <= 0.0f) & !(shade[3] <= 0.0f));
            }
        }
    };
    if constexpr (fixed && eachColor && !eachTint) {
        if (hues) {
            gather(std::true_type{});
            return drawn;
        }
    }
    gather(std::false_type{});
    return drawn;
}

// GatherTurnedOf for the choices given: colours are written to `fixedColors` where it is not null, else to `colors`.
size_t GatherTurned(const TurnedGathering& from, const Sprite** sprites, Vec2* origins, Vec2* rights, Vec2* ups,
                    Color* colors, std::array<uint16_t, 4>* fixedColors) {
    using Gather =
        size_t (*)(const TurnedGathering&, const Sprite**, Vec2*, Vec2*, Vec2*, Color*, std::array<uint16_t, 4>*);
    const auto choices = []<size_t... which>(std::index_sequence<which...>) {
        return std::array<Gather, sizeof...(which)>{
            GatherTurnedOf<(which & 16) != 0, (which & 8) != 0, (which & 4) != 0, (which & 2) != 0,
                           (which & 1) != 0>...};
    };
    static constexpr std::array<Gather, 32> each = choices(std::make_index_sequence<32>{});
    const size_t which = (from.colors ? 16 : 0) + (from.tints ? 8 : 0) + (from.seen ? 0 : 4) + (fixedColors ? 2 : 0) +
                         (from.axes ? 1 : 0);
    return each[which](from, sprites, origins, rights, ups, colors, fixedColors);
}

}  // namespace

namespace {

// The quads of turned or aligned systems that follow each other and look alike, given to the list in one call, as each
// one's call would have added them: what a call cost before its first quad was a good part of what a small system's
// quads cost. Their colours are in the vertices' form or not for all.
struct TurnedRun {
    // Whether a system's quads under `look`, in the form given, join those gathered.
    bool Takes(const Material& look, bool fixedForm) const {
        return material && DrawList::SameLook(*material, look) && material->givesWay == look.givesWay &&
               fixed == fixedForm;
    }
    // Gives the list what has been gathered.
    void Flush(DrawList& list) {
        if (material && quads.count > 0) {
            quads.fixedColors = fixed ? fixedColors.data() : nullptr;
            list.AddSprites(quads, *material);
        }
        quads.Clear();
        material = nullptr;
    }

    DrawList::SpriteQuads quads;
    std::vector<std::array<uint16_t, 4>> fixedColors;  // In the vertices' form, where the list takes them so.
    const Material* material = nullptr;                // Of those gathered, which all look alike under it.
    bool fixed = false;
};

}  // namespace

// What DrawInto gathers, value by value as the list takes them: quad k shows the k-th sprite, and so on.
struct ParticleSystem::UprightRun {
    // Room for `more` after those gathered. The lists only grow, since a resize up fills what it adds.
    void Reserve(size_t more) {
        const size_t wanted = count + more;
        if (wanted <= sprites.size()) return;
        const size_t room = std::max(wanted, sprites.size() * 2);
        sprites.resize(room), origins.resize(room), scales.resize(room), flips.resize(room);
        fixed ? fixedShades.resize(room) : shades.resize(room);
    }
    // Starts a run of those that look as they do under `look`, in the colours' form that the list takes under it.
    void Open(const DrawList& list, const Material& look) {
        material = &look;
        fixed = list.TakesFixedColors(look);
        // The form not taken since the lists last grew is shorter than they are.
        if (fixed && fixedShades.size() < sprites.size()) fixedShades.resize(sprites.size());
        if (!fixed && shades.size() < sprites.size()) shades.resize(sprites.size());
    }
    // Gives the list what has been gathered.
    void Flush(DrawList& list) {
        if (material) {
            list.AddSprites(
                DrawList::UprightSprites{count, sprites.data(), origins.data(), scales.data(), flips.data(),
                                         fixed ? nullptr : shades.data(), fixed ? fixedShades.data() : nullptr},
                *material);
        }
        count = 0;
        material = nullptr;
    }

    std::vector<const Sprite*> sprites;
    std::vector<Vec2> origins;
    std::vector<float> scales;
    std::vector<uint8_t> flips;
    std::vector<Color> shades;
    std::vector<std::array<uint16_t, 4>> fixedShades;  // In the vertices' form, where the list takes them so.
    size_t count = 0;
    const Material* material = nullptr;  // Of those gathered, which all look alike under it.
    bool fixed = false;                  // Whether the shades are written in the vertices' form.
    // The turned quads gathered, which the upright ones never follow unsent, nor they the upright ones.
    TurnedRun turned;
};

void ParticleSystem::Draw(DrawList& list) {
    Renderer* const self = this;
    DrawRun(list, {&self, 1});
}

// A crowd's effects are mostly small systems of one look that follow each other in the queue: the list is given their
// upright quads in one call, as each one's call would have added them: what a call cost before its first quad was a
// good part of what a small system's quads cost.
void ParticleSystem::DrawRun(DrawList& list, std::span<Renderer* const> systems) {
    // Only one run is drawn at a time. One that a failure cut short left its quads unsent, which go with it.
    static UprightRun run;
    run.count = 0;
    run.material = nullptr;
    run.turned.quads.Clear();
    run.turned.material = nullptr;
    // What a system's particles are coloured lies on a line that neither their step nor their placing reads: it is
    // asked for as the system before is drawn, and as the system's own drawing begins, and read once those in view
    // are found.
    for (size_t at = 0; at < systems.size(); ++at) {
        if (at + 1 < systems.size()) static_cast<const ParticleSystem*>(systems[at + 1])->AskForColors();
        static_cast<ParticleSystem*>(systems[at])->DrawInto(list, run);
    }
    run.Flush(list);
    run.turned.Flush(list);
}

void ParticleSystem::AskForColors() const {
    if (!particles.Empty()) __builtin_prefetch(particles.Values().color);
}

void ParticleSystem::DrawInto(DrawList& list, UprightRun& run) {
    if (particles.Empty()) return;
    AskForColors();
    const bool blocks = sprite.rows.empty();
    if (blocks) {
        run.Flush(list);
        run.turned.Flush(list);
        list.SetBrush(Texture::White(), material);
    }
    const size_t count = particles.Size();
    // Mostly placed already, as the frame asked for the system's bounds: the call is left out.
    if (const uint32_t frameNow = RenderFrame::FrameBeingBuilt();
        frameNow == 0 || placed.inFrame != frameNow || placed.count != count)
        Place();
    const Placed places = placed.Values();
    const ParticleValues values = particles.Values();
    const Sprite* const* const frames = places.frame;
    const float* const scales = places.scale;
    const float* const progresses = places.progress;
    const Vec2* const positions = places.position;
    const Vec2* const velocities = places.velocity;
    const float* const reaches = places.reach;
    const Color* const colors = values.color;
    // Most systems' particles are all of one colour, which is read once.
    const bool ownColors = particles.MayDifferInColor();
    const float* const rotations = values.rotation;
    const uint8_t* const mirrored = values.mirrored;

    // A long trail crosses the edge of the view, and what lies wholly beyond it adds nothing to the picture: only those
    // that reach into it go on, and their tints are looked up together. Only one system is drawn at a time. The lists
    // only grow, since a resize up fills what it adds, and the systems drawn in turn are of every size; the seen have
    // room for four more, which the gathering of four at a time may write past the last.
    static std::vector<uint32_t> seenList;
    static std::vector<float> progressList, fadeList;
    static std::vector<Color> tintList;
    // Each one's shade in the vertices' form, where all are of one colour and only their fades tell them apart.
    static std::vector<uint64_t> shadeList;
    const bool aligned = align, tintChanges = !tint.IsConstant(), fadeChanges = !fade.IsConstant();
    if (fadeList.size() < count)
        seenList.resize(count + 4), progressList.resize(count), fadeList.resize(count), shadeList.resize(count);
    if (tintChanges && tintList.size() < count) tintList.resize(count);
    // Found once: as the values are written, the compiler cannot tell that the lists stay put.
    uint32_t* const seen = seenList.data();
    float* const seenProgress = progressList.data();
    float* const fades = fadeList.data();
    Color* const tints = tintList.data();

    // Where all that the system reaches lies in the view, so does each particle's reach, and each is seen: most
    // systems, which are small. Otherwise four are tested at a time, and those in view written down by a table of the
    // sixteen ways that four may lie, without a branch for each: about half are, which a branch would guess wrong. A
    // particle of no size or less, whose reach may fall outside where its place lies, is not drawn either way, and one
    // whose place or reach is not a number is seen either way.
    const Rect view = Grown(list.View(), cullMargin);
    const Vec2 low = view.Min(), high = view.Max();
    const bool allSeen =
        placedLow.x >= low.x && placedLow.y >= low.y && placedHigh.x <= high.x && placedHigh.y <= high.y;
    size_t seenCount = count;
    if (!allSeen) {
        seenCount = 0;
        size_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const Lanes first = LanesAt(&positions[i]), second = LanesAt(&positions[i + 2]);
            const Lanes x = __builtin_shufflevector(first, second, 0, 2, 4, 6);
            const Lanes y = __builtin_shufflevector(first, second, 1, 3, 5, 7);
            const Lanes reach = LanesAt(&reaches[i]);
            const IntLanes beyond =
                (x + reach < low.x) | (x - reach > high.x) | (y + reach < low.y) | (y - reach > high.y);
            const IntLanes within = ~beyond & IntLanes{1, 2, 4, 8};
            const auto way = static_cast<uint32_t>(within[0] | within[1] | within[2] | within[3]);
            const IntLanes found = LanesAt<IntLanes>(&fourWays.seen[way]) + static_cast<int32_t>(i);
            std::memcpy(&seen[seenCount], &found, sizeof(found));
            seenCount += fourWays.count[way];
        }
        for (; i < count; ++i) {
            const Vec2 position = positions[i];
            const float reach = reaches[i];
            seen[seenCount] = static_cast<uint32_t>(i);
            seenCount += static_cast<size_t>(!((position.x + reach < low.x) | (position.x - reach > high.x) |
                                               (position.y + reach < low.y) | (position.y - reach > high.y)));
        }
        if (seenCount == 0) return;
    }
    const Color firstColor = colors[0];
    // The k-th of those seen.
    const auto seenAt = [allSeen, seen](size_t k) { return allSeen ? static_cast<uint32_t>(k) : seen[k]; };
    bool anyTurned = false;
    if (particles.MayBeTurned()) {
        for (size_t i = 0; i < count; ++i) anyTurned |= rotations[i] != 0.0f;
    }
    // Upright quads of one colour, one tint and one fade, in the colours' form of the vertices, as most of a fire's
    // licks and embers are: every one drawn is of one shade.
    const bool oneShade = !(anyTurned || aligned || blocks) && !ownColors && !tintChanges && !fadeChanges &&
                          list.TakesFixedColors(material);
    // Each one's fade, seen or not, which costs less than gathering the shares of the lives of those seen. A fade of
    // one value fills the list with it, which the gathering of upright quads then reads without a choice for each.
    if (!oneShade) fade.AtEach({progresses, count}, {fades, count});
    if (tintChanges) {
        const float* seenProgresses = progresses;
        if (!allSeen) {
            for (size_t k = 0; k < seenCount; ++k) seenProgress[k] = progresses[seen[k]];
            seenProgresses = seenProgress;
        }
        tint.AtEach({seenProgresses, seenCount}, {tints, seenCount});
    }

    const Color steadyTint = tint.At(0.0f);
    const float steadyFade = fade.At(0.0f);
    // Most systems neither turn nor align their particles, nor draw them as blocks: the list places their sprites
    // straight from where they were placed, and takes only which are drawn and in what colour, in the order seen.
    if (!(anyTurned || aligned || blocks)) {
        run.turned.Flush(list);
        if (run.material && !DrawList::SameLook(*run.material, material)) run.Flush(list);
        if (!run.material) run.Open(list, material);
        run.Reserve(seenCount);
        const size_t from = run.count;
        const Sprite** const runSprites = run.sprites.data() + from;
        Vec2* const runOrigins = run.origins.data() + from;
        float* const runScales = run.scales.data() + from;
        uint8_t* const runFlips = run.flips.data() + from;
        Color* const shades = run.fixed ? nullptr : run.shades.data() + from;
        std::array<uint16_t, 4>* const fixedShades = run.fixed ? run.fixedShades.data() + from : nullptr;
        const auto channels = [](const Color& color) {
            Lanes lanes;
            std::memcpy(&lanes, &color, sizeof(lanes));
            return lanes;
        };
        // Those drawn are gathered without a branch, each written where the next one drawn goes. Each choice of
        // colour and tint has a loop of its own that reads only what changes.
        size_t drawnCount = 0;
        // A run's materials look alike, outlines and all, so the run takes the form that this system's material does.
        if (oneShade && !run.fixed) fade.AtEach({progresses, count}, {fades, count});
        if (oneShade && run.fixed) {
            // The shade of the gathering below for one colour, but worked out once: its opacity, and so whether any is
            // drawn, is the same for all, and then one is drawn where its scale is above 0.
            const Lanes steadyShade = channels(firstColor) * channels(steadyTint);
            Color color;
            std::memcpy(&color, &steadyShade, sizeof(steadyShade));
            std::array<uint16_t, 4> fixed = DrawList::FixedColor(color);
            fixed[3] = 0;
            const float opacity = steadyShade[3] * steadyFade;
            const float scaled = opacity * DrawList::colorOne;
            const auto fixedOpacity =
                static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, scaled) + 0.5f, 65535.0f)));
            const uint64_t shade = std::bit_cast<uint64_t>(fixed) | uint64_t{fixedOpacity} << 48;
            if (opacity <= 0.0f) return;
            const auto gatherOne = [&](auto everyOne) {
                for (size_t k = 0; k < seenCount; ++k) {
                    const uint32_t i = decltype(everyOne)::value ? static_cast<uint32_t>(k) : seen[k];
                    const float scale = scales[i];
                    runSprites[drawnCount] = frames[i];
                    runOrigins[drawnCount] = positions[i];
                    runScales[drawnCount] = scale;
                    runFlips[drawnCount] = mirrored[i];
                    std::memcpy(&fixedShades[drawnCount], &shade, sizeof(shade));
                    drawnCount += static_cast<size_t>(!(scale <= 0.0f));
                }
            };
            allSeen ? gatherOne(std::true_type{}) : gatherOne(std::false_type{});
            run.count += drawnCount;
            return;
        }
        const VertexHue* hues = nullptr;
        const auto gather = [&](auto eachColor, auto eachTint, auto everyOne, auto fixedForm, auto fromHues) {
            const Lanes steadyColor = channels(firstColor), steadyTinted = channels(steadyTint);
            // Of one colour and one tint, as most systems are, only the opacity changes, by the fade: the vertices'
            // form of the other channels is worked out once, and the opacity's as FixedColor works out each channel.
            constexpr bool onlyOpacity =
                !decltype(eachColor)::value && !decltype(eachTint)::value && decltype(fixedForm)::value;
            const Lanes steadyShade = steadyColor * steadyTinted;
            uint64_t steadyChannels = 0;
            if constexpr (onlyOpacity) {
                Color color;
                std::memcpy(&color, &steadyShade, sizeof(steadyShade));
                std::array<uint16_t, 4> fixed = DrawList::FixedColor(color);
                fixed[3] = 0;
                steadyChannels = std::bit_cast<uint64_t>(fixed);
                // A trail's or a fire's particles of one colour that fade: each one's shade is worked out down the
                // fades, seen or not, several at a time, as FixedColor works out a channel; where none is dropped
                // (none of no size, none faded out), those seen only copy their values, each where it was seen.
                uint64_t* const shadeOf = shadeList.data();
                const float* const scaleOf = scales;
                const float* const fadeOf = fades;
                const float alpha = steadyShade[3];
                const auto shadeOfOne = [&](size_t i) {
                    const float opacity = alpha * fadeOf[i];
                    const float scaled = opacity * DrawList::colorOne;
                    const auto fixedOpacity =
                        static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, scaled) + 0.5f, 65535.0f)));
                    shadeOf[i] = steadyChannels | uint64_t{fixedOpacity} << 48;
                    return (scaleOf[i] <= 0.0f) | (opacity <= 0.0f);
                };
                // Four at a time, as each alone: the shade's high half is the opacity's form above the blue channel's.
                const auto low = static_cast<int32_t>(static_cast<uint32_t>(steadyChannels));
                const auto high = static_cast<int32_t>(static_cast<uint32_t>(steadyChannels >> 32));
                IntLanes dropped{};
                size_t i = 0;
                for (; i + 4 <= count; i += 4) {
                    const Lanes opacity = alpha * LanesAt(&fadeOf[i]);
                    const Lanes scaled = opacity * DrawList::colorOne;
                    const Lanes above = std::bit_cast<Lanes>((Lanes{} < scaled) & std::bit_cast<IntLanes>(scaled));
                    const Lanes rounded = above + 0.5f;
                    const IntLanes capped = 65535.0f < rounded;
                    const Lanes clamped = std::bit_cast<Lanes>((capped & std::bit_cast<IntLanes>(Lanes{} + 65535.0f)) |
                                                               (~capped & std::bit_cast<IntLanes>(rounded)));
                    const IntLanes fixedOpacity = __builtin_convertvector(clamped, IntLanes) & 0xffff;
                    const IntLanes highs = (fixedOpacity << 16) | high;
                    const IntLanes lows = IntLanes{} + low;
                    const IntLanes first = __builtin_shufflevector(lows, highs, 0, 4, 1, 5);
                    const IntLanes second = __builtin_shufflevector(lows, highs, 2, 6, 3, 7);
                    std::memcpy(&shadeOf[i], &first, sizeof(first));
                    std::memcpy(&shadeOf[i + 2], &second, sizeof(second));
                    dropped |= (LanesAt(&scaleOf[i]) <= 0.0f) | (opacity <= 0.0f);
                }
                bool anyDropped = (dropped[0] | dropped[1] | dropped[2] | dropped[3]) != 0;
                for (; i < count; ++i) anyDropped |= shadeOfOne(i);
                if (!anyDropped) {
                    for (size_t k = 0; k < seenCount; ++k) {
                        const uint32_t i = decltype(everyOne)::value ? static_cast<uint32_t>(k) : seen[k];
                        runSprites[k] = frames[i];
                        runOrigins[k] = positions[i];
                        runScales[k] = scaleOf[i];
                        runFlips[k] = mirrored[i];
                        std::memcpy(&fixedShades[k], &shadeOf[i], sizeof(shadeOf[i]));
                    }
                    drawnCount = seenCount;
                    return;
                }
            }
            for (size_t k = 0; k < seenCount; ++k) {
                const uint32_t i = decltype(everyOne)::value ? static_cast<uint32_t>(k) : seen[k];
                const float scale = scales[i];
                runSprites[drawnCount] = frames[i];
                runOrigins[drawnCount] = positions[i];
                runScales[drawnCount] = scale;
                runFlips[drawnCount] = mirrored[i];
                if constexpr (decltype(fromHues)::value) {
                    // Under a tint of white each channel is the colour's own, kept in the vertices' form since its
                    // birth: only the opacity is worked out, as for one colour.
                    const VertexHue hue = hues[i];
                    const float opacity = hue.opacity * fades[i];
                    const float scaled = opacity * DrawList::colorOne;
                    const auto fixedOpacity =
                        static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, scaled) + 0.5f, 65535.0f)));
                    const uint64_t shade = std::bit_cast<uint64_t>(hue.channels) | uint64_t{fixedOpacity} << 48;
                    std::memcpy(&fixedShades[drawnCount], &shade, sizeof(shade));
                    drawnCount += static_cast<size_t>(!(scale <= 0.0f) & !(opacity <= 0.0f));
                    continue;
                }
                if constexpr (onlyOpacity) {
                    const float opacity = steadyShade[3] * fades[i];
                    const float scaled = opacity * DrawList::colorOne;
                    const auto fixedOpacity =
                        static_cast<uint16_t>(static_cast<int32_t>(std::min(std::max(0.0f, scaled) + 0.5f, 65535.0f)));
                    const uint64_t shade = steadyChannels | uint64_t{fixedOpacity} << 48;
                    std::memcpy(&fixedShades[drawnCount], &shade, sizeof(shade));
                    drawnCount += static_cast<size_t>(!(scale <= 0.0f) & !(opacity <= 0.0f));
                    continue;
                }
                const Lanes color = decltype(eachColor)::value ? channels(colors[i]) : steadyColor;
                const Lanes tinted = decltype(eachTint)::value ? channels(tints[k]) : steadyTinted;
                // The colour times the tint, and its opacity times the fade; the others times 1, which leaves them.
                const Lanes shade = color * tinted * Lanes{1, 1, 1, fades[i]};
                if constexpr (decltype(fixedForm)::value) {
                    Color color;
                    std::memcpy(&color, &shade, sizeof(shade));
                    fixedShades[drawnCount] = DrawList::FixedColor(color);
                } else {
                    std::memcpy(&shades[drawnCount], &shade, sizeof(shade));
                }
                drawnCount += static_cast<size_t>(!(scale <= 0.0f) & !(shade[3] <= 0.0f));
            }
        };
        const auto formed = [&](auto eachColor, auto eachTint, auto everyOne) {
            if constexpr (decltype(eachColor)::value && !decltype(eachTint)::value) {
                // A colour times a tint of white is the colour to the bit.
                if (run.fixed && steadyTint.r == 1.0f && steadyTint.g == 1.0f && steadyTint.b == 1.0f &&
                    steadyTint.a == 1.0f) {
                    hues = particles.Hues();
                    return gather(eachColor, eachTint, everyOne, std::true_type{}, std::true_type{});
                }
            }
            run.fixed ? gather(eachColor, eachTint, everyOne, std::true_type{}, std::false_type{})
                      : gather(eachColor, eachTint, everyOne, std::false_type{}, std::false_type{});
        };
        const auto tinted = [&](auto eachColor, auto everyOne) {
            tintChanges ? formed(eachColor, std::true_type{}, everyOne)
                        : formed(eachColor, std::false_type{}, everyOne);
        };
        const auto colored = [&](auto everyOne) {
            ownColors ? tinted(std::true_type{}, everyOne) : tinted(std::false_type{}, everyOne);
        };
        allSeen ? colored(std::true_type{}) : colored(std::false_type{});
        run.count += drawnCount;
        return;
    }
    run.Flush(list);

    // The quads of a system, written into the list with those of the turned systems before it that look alike. Only
    // GatherTurned writes colours in the vertices' form.
    TurnedRun& turned = run.turned;
    const bool fixedForm = !(aligned || blocks) && list.TakesFixedColors(material);
    if (!blocks && !turned.Takes(material, fixedForm)) {
        turned.Flush(list);
        turned.material = &material;
        turned.fixed = fixedForm;
    }
    DrawList::SpriteQuads& quads = turned.quads;
    const size_t first = quads.count;
    if (!blocks) quads.Reserve(first + seenCount);
    static std::vector<FlatPose> blockPoses;
    static std::vector<Color> blockColors;
    if (blocks && blockPoses.size() < seenCount) blockPoses.resize(seenCount), blockColors.resize(seenCount);
    FlatPose* const blockPose = blockPoses.data();
    Color* const blockColor = blockColors.data();
    const Sprite** const quadSprite = quads.sprites.data() + first;
    Vec2* const quadOrigin = quads.origins.data() + first;
    Vec2* const quadRight = quads.rights.data() + first;
    Vec2* const quadUp = quads.ups.data() + first;
    Color* const quadColor = quads.colors.data() + first;
    size_t quadCount = 0;
    const float stretchBy = stretch;
    // Aligned or not and as blocks or sprites, each in a loop of its own, which tests neither for each particle;
    // sprites that only turn are gathered by GatherTurned.
    const auto gather = [&](auto alignedOnes, auto blockOnes) {
        constexpr bool alongMotion = decltype(alignedOnes)::value, asBlocks = decltype(blockOnes)::value;
        for (size_t k = 0; k < seenCount; ++k) {
            const uint32_t i = seenAt(k);
            const float scale = scales[i];
            Color shade = (ownColors ? colors[i] : firstColor) * (tintChanges ? tints[k] : steadyTint);
            shade.a *= fadeChanges ? fades[i] : steadyFade;
            if (scale <= 0.0f || shade.a <= 0.0f) continue;

            const Sprite* const frame = frames[i];
            Vec2 axis = Vec2::Right;
            float length = scale, breadth = scale;
            const float rotation = rotations[i];
            if constexpr (alongMotion) {
                // Along its motion: the direction of a speed is the speed over its length, with no angle to find and
                // turn back into one.
                const Vec2 velocity = velocities[i];
                const float speed = velocity.Length();
                axis = rotation == 0.0f && speed > shortestSpeed ? velocity / speed
                                                                 : FastTurn(velocity.Angle() - rotation);
                length += speed * stretchBy / (frame ? frame->Bounds().width : pixel);
            } else if (rotation != 0.0f) {
                axis = TurnedAxis(rotation);
            }
            // Mirrored or not as a toss of a coin, which a branch would guess wrong half the time.
            constexpr float mirroredBy[2] = {1.0f, -1.0f};
            (alongMotion ? breadth : length) *= mirroredBy[mirrored[i] != 0];
            const FlatPose pose{positions[i], axis * length, axis.Perpendicular() * breadth};
            if constexpr (asBlocks) {
                blockPose[quadCount] = pose;
                blockColor[quadCount++] = shade;
            } else {
                quadSprite[quadCount] = frame;
                quadOrigin[quadCount] = pose.origin, quadRight[quadCount] = pose.right, quadUp[quadCount] = pose.up;
                quadColor[quadCount++] = shade;
            }
        }
    };
    if (aligned) {
        blocks ? gather(std::true_type{}, std::true_type{}) : gather(std::true_type{}, std::false_type{});
    } else if (blocks) {
        gather(std::false_type{}, std::true_type{});
    } else {
        TurnedGathering from{seenCount,
                             allSeen ? nullptr : seen,
                             frames,
                             positions,
                             scales,
                             rotations,
                             particles.MaySpin() ? nullptr : values.axis,
                             mirrored,
                             ownColors ? colors : nullptr,
                             tintChanges ? tints : nullptr,
                             fades,
                             firstColor,
                             steadyTint,
                             nullptr};
        // Their colours in the vertices' form, where the list takes them so.
        std::array<uint16_t, 4>* fixed = nullptr;
        if (fixedForm) {
            std::vector<std::array<uint16_t, 4>>& fixedColors = turned.fixedColors;
            if (fixedColors.size() < first + seenCount) fixedColors.resize(quads.sprites.size());
            fixed = fixedColors.data() + first;
            // A colour times a tint of white is the colour to the bit.
            if (ownColors && !tintChanges && steadyTint.r == 1.0f && steadyTint.g == 1.0f && steadyTint.b == 1.0f &&
                steadyTint.a == 1.0f)
                from.hues = particles.Hues();
        }
        quadCount = GatherTurned(from, quadSprite, quadOrigin, quadRight, quadUp, quadColor, fixed);
    }
    if (blocks) return list.AddSnappedRects({blockPose, quadCount}, blockArea, {0, 0, 1, 1}, blockColor);
    quads.count = first + quadCount;
}
