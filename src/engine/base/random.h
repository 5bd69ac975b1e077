#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/vector.h"

// A seedable generator that gives the same numbers on every platform.
class Rng {
public:
    constexpr Rng() = default;
    constexpr explicit Rng(uint64_t seed) : state(seed) {}

    // A 64-bit mixer: close inputs give unrelated outputs.
    static constexpr uint64_t Mix(uint64_t bits) {
        bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
        return bits ^ bits >> 31;
    }
    // A Weyl sequence put through the mixer.
    uint32_t Next() { return static_cast<uint32_t>(Mix(state += 0x9e3779b97f4a7c15) >> 32); }
    // In 0..1, both ends included.
    float Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }
    // Excludes `top`; an empty range gives `low`. Here rather than out of line, as streams of births draw it often.
    int Range(int low, int top) {
        const int64_t span = int64_t{top} - low;
        const auto steps =
            static_cast<int64_t>(uint64_t{Next()} * static_cast<uint64_t>(span < 0 ? -span : span) >> 32);
        return static_cast<int>(span < 0 ? low - steps : low + steps);
    }
    // Includes both ends.
    float Range(float low, float high);
    Vec2 InsideUnitCircle();
    Vec2 Direction();

    // One of the items, of which there must be at least one.
    template <class Items>
    decltype(auto) Pick(Items&& items) {
        return *std::next(std::begin(items), Range(0, static_cast<int>(std::size(items))));
    }
    template <class Items>
    void Shuffle(Items& items) {
        for (int i = static_cast<int>(std::size(items)) - 1; i > 0; --i) std::swap(items[i], items[Range(0, i + 1)]);
    }

    // Draws over a catalogue, whose entries are named by ids (strings). Each takes one number, however many entries
    // there are, and ranks each entry by that number and its own id: an entry added to the catalogue leaves the
    // others' ranks, and so every choice that it does not win itself, as they were.
    //
    // The entry that ranks first; the items must not be empty.
    template <class Items, class ID = std::identity>
    decltype(auto) PickByID(Items&& items, ID idOf = {}) {
        const uint64_t salt = Next();
        auto best = std::begin(items);
        uint64_t bestRank = Rank(salt, std::invoke(idOf, *best));
        for (auto item = std::next(best); item != std::end(items); ++item) {
            if (const uint64_t rank = Rank(salt, std::invoke(idOf, *item)); rank < bestRank)
                best = item, bestRank = rank;
        }
        return *best;
    }
    // Puts the ids in the order of their ranks.
    template <class Items>
    void OrderByID(Items& items) {
        const uint64_t salt = Next();
        std::ranges::stable_sort(items, {}, [salt](const auto& id) { return Rank(salt, id); });
    }

    // An id's rank for one drawn number: the lowest ranks first.
    static uint64_t Rank(uint64_t salt, std::string_view id);

    bool operator==(const Rng&) const = default;

private:
    uint64_t state = 1;
};

// What a rule draws for. Each purpose has a stream of its own, derived from the run's seed and the purpose's name, so
// that what one part of the game draws never moves what another draws. The streams of a floor begin again from the
// floor's seed as it is entered; the tier order's runs on through the run.
enum class Purpose : uint8_t {
    TierOrder,  // the run's order of tiers
    Layout,     // which room goes where on a floor
    Dressing,   // what stands on a floor: decorations, props, scenery, pits' spikes
    People,     // which foes a room holds, where they stand, the waves of a survival room
    ExitRoom,   // the exit room's guard and escorts
    Loot,       // drops, and the relics and arcana on offer
    Combat,     // crits, evasion, status rolls, doubled heals
    Relics,     // what a relic rolls as it answers a hit, a kill or a cast
    Services,   // the people of the hub and of the floors: their offers and prices
    Versus,     // the versus arena's rounds and drops
    Casts,      // a player's casts, alone on a device
    Enemies,    // a foe's own choices, from the place where it was made
    Pieces,     // a thing of the floor that plays by itself: a trap, a factory, a barricade
    Chests,     // a chest's own draws, by its place
    Stores,     // a store's own draws, by its place
};
inline constexpr int purposeCount = static_cast<int>(Purpose::Stores) + 1;
std::string_view PurposeName(Purpose purpose);

// The rules' streams and the looks' generator. What only changes the look or sound draws from Looks(), each device's
// own, so that it never changes the game.
class Random {
public:
    // The base seed, from which the runs' seeds follow one another; the first run begins on it.
    static void Seed(uint64_t seed);
    // A run begins on the next run seed: its tier order begins again, and so does the floor.
    static void BeginRun();
    static uint64_t RunSeed();
    // The floor that is entered, named by a key that tells it apart within the run: the floor's streams begin again
    // from the run's seed, that key and their purposes.
    static void BeginFloor(uint64_t key);
    // The floor's streams begin again from a seed that two devices share, whatever their runs' seeds.
    static void ShareFloor(uint64_t seed);
    static uint64_t FloorSeed();

    // The stream of a purpose.
    static Rng& Of(Purpose purpose);
    // A generator of one thing's own, from the floor's seed, its purpose and what names it (its place, its id).
    static Rng For(Purpose purpose, uint64_t name);
    static Rng& Looks();

    // A digest of every rule's stream, for a test that holds that something drew from none.
    static uint64_t RulesDigest();
};

// Puts a generator in the place of a purpose's stream while it lives: a store stocks from its own numbers through the
// loot's draws, and the loot's stream stays where it was.
class StreamInPlace {
public:
    StreamInPlace(Purpose purpose, Rng own) : purpose(purpose), kept(std::exchange(Random::Of(purpose), own)) {}
    StreamInPlace(const StreamInPlace&) = delete;
    StreamInPlace& operator=(const StreamInPlace&) = delete;
    ~StreamInPlace() { Random::Of(purpose) = kept; }

private:
    Purpose purpose;
    Rng kept;
};
