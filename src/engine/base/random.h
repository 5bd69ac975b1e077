#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/base/vector.h"

// A seedable generator that gives the same numbers on every platform.
class Rng {
public:
    constexpr explicit Rng(uint64_t seed = 1) : state(seed) {}

    // A Weyl sequence put through a 64-bit mixer.
    uint32_t Next() {
        uint64_t bits = state += 0x9e3779b97f4a7c15;
        bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
        bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
        return static_cast<uint32_t>((bits ^ bits >> 31) >> 32);
    }
    // In 0..1, both ends included.
    float Value() { return static_cast<float>(Next() >> 8) / 16777215.0f; }
    // Excludes `top`; an empty range gives `low`.
    int Range(int low, int top);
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

private:
    uint64_t state;
};

// The three shared generators. The rules draw from Game(), for which the other functions are short; what only changes
// the look or sound draws from Looks(), so that it never changes the game.
class Random {
public:
    static Rng& Game();
    static Rng& Shuffles();
    static Rng& Looks();
    static void Seed(uint64_t seed);

    static float Value() { return Game().Value(); }
    static int Range(int low, int top) { return Game().Range(low, top); }
    static float Range(float low, float high) { return Game().Range(low, high); }
    static Vec2 InsideUnitCircle() { return Game().InsideUnitCircle(); }
    template <class Items>
    static decltype(auto) Pick(Items&& items) {
        return Game().Pick(items);
    }
};
