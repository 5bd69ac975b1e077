#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Sorts codes of up to 64 bits by the `bits` of them from bit `low` up, digit by digit from the lowest, keeping the
// order of codes whose digits are the same. `spare` is as long as `codes`; the codes end in `codes`.
void SortByDigits(std::span<uint64_t> codes, std::span<uint64_t> spare, std::vector<uint32_t>& counts, int low,
                  int bits);

// Sorts a camera's queue by its keys of 128 bits, `order` above `depth`, into the order that comparing them gives.
// The keys of a crowded queue are mostly alike: nearly all renderers share a few sorting layers, their sorting orders
// lie close together, their depths take a handful of values and their ages a range of some thousands. So each item
// gets a short number that orders as its key does among those of its layer, from the sorting order and age counted up
// from the least of the layer's and the depth's rank among the few, and the numbers of each layer are sorted by their
// digits, without a comparison to guess at. A layer that no such number fits, or too small to gain by it, is sorted
// by comparing keys. The keys must differ, as a renderer's age makes them: which of two equal keys comes first depends
// on the way taken.
//
// From one frame to the next a camera's queue holds mostly the same renderers in mostly the same order: a crowd's
// sorting orders follow their heights, which change by a step now and then. An item that carries a `place`, where it
// stood after the sort that last placed it (`unplaced` if none), is first put back there, the few that moved, however
// far, are taken out and sorted with the newcomers, and those are merged in. Places need only be unique among the
// items of one sort: a place taken twice, or more than a quarter of the items moved or new, leaves them to be sorted as
// above.
template <class Item>
class QueueSort {
public:
    // Sorts the items. Keeps its memory for the next sort, and may swap the items' memory with its own.
    void Sort(std::vector<Item>& items);

    // Below this many, items are sorted by comparing keys, and so is a layer of fewer.
    static constexpr size_t fewest = 128;
    static constexpr uint32_t unplaced = ~0u;
    // From this many, items that bring their places are sorted from them.
    static constexpr size_t fewestPlaced = 16;

private:
    struct Layers;

    // Sorts from the places that the items bring, and says whether it did.
    bool SortFromPlaces(std::vector<Item>& items);
    // Its steps: the items put back at their places between `least` and `most`, the newcomers aside, unless there are
    // too many of them; those put back kept in order, those that moved far taken out, unless too many are, and how
    // many were kept; and those taken out and the newcomers, sorted, merged in among those kept.
    bool PutBack(const std::vector<Item>& items, uint32_t least, uint32_t most);
    std::optional<size_t> KeepInOrder(size_t count);
    void MergeIn(std::vector<Item>& items, size_t kept);
    // What the next sort takes from its places, taken now, so that a queue sorted from them takes nothing.
    void MakeRoomForPlaces(size_t count);
    // The steps of sorting by numbers: the items' layers, with what each one's items span, and the depths that they
    // take, unless there are too many layers; the fineness of each layer's numbers and where its own lie; the numbers,
    // each layer's together; and each layer's sorted.
    bool FindLayers(const std::vector<Item>& items, Layers& layers);
    static void RankLayers(size_t count, Layers& layers);
    void MakeCodes(const std::vector<Item>& items, Layers& layers);
    void SortEachLayer(const std::vector<Item>& items, const Layers& layers);

    // Up to `most` different values of one number, found item by item, and the slot that each took.
    template <size_t most>
    struct FewValues {
        std::array<uint32_t, most> values;
        size_t count = 0;
        uint32_t last = 0;
        uint8_t lastSlot = 0;
        bool tooMany = false;

        // Mostly the value before, as the renderers of a layer come in runs.
        uint8_t Slot(uint32_t value) {
            if (count > 0 && value == last) return lastSlot;
            size_t slot = 0;
            while (slot < count && values[slot] != value) ++slot;
            if (slot == count) {
                if (count == most) {
                    tooMany = true;
                    return 0;
                }
                values[count++] = value;
            }
            last = value;
            return lastSlot = static_cast<uint8_t>(slot);
        }
        // Each slot's place among the values, from the least.
        std::array<uint8_t, most> Ranks() const {
            std::array<uint8_t, most> ranks{};
            for (size_t slot = 0; slot < count; ++slot) {
                size_t below = 0;
                for (size_t other = 0; other < count; ++other) below += values[other] < values[slot];
                ranks[slot] = static_cast<uint8_t>(below);
            }
            return ranks;
        }
    };

    // What one sorting layer's items have in common, and how its numbers are made.
    struct Layer {
        uint32_t leastOrder = ~0u, mostOrder = 0, leastDepth = ~0u, mostDepth = 0, leastAge = ~0u, mostAge = 0;
        int depthBits = 0, ageBits = 0, keyBits = 0;
        size_t first = 0, count = 0, next = 0;
    };

    static bool Before(const Item& a, const Item& b) {
        // The two numbers as one, compared without a branch.
        const auto key = [](const Item& item) { return static_cast<unsigned __int128>(item.order) << 64 | item.depth; };
        return key(a) < key(b);
    }
    // Before as a type, so that the library's sorts and merges work it out in place rather than call it by pointer.
    struct Earlier {
        bool operator()(const Item& a, const Item& b) const { return Before(a, b); }
    };
    static uint32_t OrderOf(const Item& item) { return static_cast<uint32_t>(item.order); }
    static uint32_t DepthOf(const Item& item) { return static_cast<uint32_t>(item.depth >> 32); }
    static uint32_t AgeOf(const Item& item) { return static_cast<uint32_t>(item.depth); }

    static constexpr size_t mostLayers = 64, mostDepths = 8;
    // The sorting layers, each with its fineness, from the upper half of the order: few, and mostly in runs. And what
    // each layer's items span, and the depths that they take; then their ranks, and the bits of an item's index.
    struct Layers {
        FewValues<mostLayers> values;
        FewValues<mostDepths> depths;
        std::array<Layer, mostLayers> of;
        std::array<uint8_t, mostLayers> byRank;
        std::array<uint32_t, mostDepths> rankedDepths;
        // Whether each item's depth is numbered by its rank among the few, rather than counted from the least.
        bool depthsRanked = false;
        int indexBits = 0;
    };
    std::vector<uint8_t> slots;
    std::vector<uint64_t> codes, spareCodes;
    std::vector<uint32_t> counts;
    std::vector<Item> sorted;
    std::vector<uint32_t> atPlace, newcomers;
    std::vector<Item> placed, arrived;
};

template <class Item>
bool QueueSort<Item>::SortFromPlaces(std::vector<Item>& items) {
    const size_t count = items.size();
    // What the places span, which must not be much more than there are items.
    uint32_t least = unplaced, most = 0;
    for (const Item& item : items) {
        if (item.place == unplaced) continue;
        least = std::min(least, item.place);
        most = std::max(most, item.place);
    }
    if (least > most || most - least >= 2 * count + 64 || !PutBack(items, least, most)) return false;
    const std::optional<size_t> kept = KeepInOrder(count);
    if (!kept) return false;
    for (const uint32_t i : newcomers) arrived.push_back(items[i]);
    std::sort(arrived.begin(), arrived.end(), Earlier{});
    MergeIn(items, *kept);
    return true;
}

// Each item at its place, and the newcomers, which have none or one that another holds, aside.
template <class Item>
bool QueueSort<Item>::PutBack(const std::vector<Item>& items, uint32_t least, uint32_t most) {
    const size_t count = items.size();
    constexpr uint32_t empty = ~0u;
    atPlace.assign(most - least + 1, empty);
    newcomers.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t place = items[i].place;
        uint32_t* const slot = place == unplaced ? nullptr : &atPlace[place - least];
        if (slot && *slot == empty) {
            *slot = i;
        } else {
            newcomers.push_back(i);
        }
    }
    if (newcomers.size() > count / 4) return false;
    // The list only grows, so that its items are never made only to be written over.
    const size_t placedCount = count - newcomers.size();
    if (placed.size() < placedCount) placed.resize(placedCount);
    Item* to = placed.data();
    for (const uint32_t i : atPlace) {
        if (i != empty) *to++ = items[i];
    }
    return true;
}

// Those that moved, each put back where it belongs among those before it, which are kept in order. Most move a step or
// two, and are put back a step at a time. One that goes further back is taken out, to be sorted with the newcomers and
// merged in; so is one that goes further on, as a burst set off afresh at another height, which is found as the one
// kept last that comes after this item, the next and one far on: left in place, each item that it passes would step
// back over it. What is kept stays in order, however far those taken out moved.
template <class Item>
std::optional<size_t> QueueSort<Item>::KeepInOrder(size_t count) {
    constexpr size_t nearby = 16, leapingTogether = 4;
    const size_t placedCount = count - newcomers.size();
    const size_t mostTaken = count / 2;
    arrived.clear();
    size_t kept = 0;
    for (size_t i = 0; i < placedCount; ++i) {
        // Until one is taken out, those in order stay where they are.
        if (kept == 0 || !Before(placed[i], placed[kept - 1])) {
            if (kept != i) placed[kept] = placed[i];
            ++kept;
            continue;
        }
        const Item moved = placed[i];
        // The few kept last that come after this item, the next and the one as far on as a step at a time reaches
        // have gone on, as one renderer or the few of one object.
        for (size_t taken = 0; taken < leapingTogether && kept > 0 && i + nearby < placedCount &&
                               Before(placed[i + nearby], placed[kept - 1]) &&
                               Before(placed[i + 1], placed[kept - 1]) && Before(moved, placed[kept - 1]);
             ++taken) {
            if (arrived.size() + newcomers.size() >= mostTaken) return std::nullopt;
            arrived.push_back(placed[--kept]);
        }
        if (kept == 0 || !Before(moved, placed[kept - 1])) {
            placed[kept++] = moved;
            continue;
        }
        if (kept > nearby && Before(moved, placed[kept - nearby])) {
            if (arrived.size() + newcomers.size() >= mostTaken) return std::nullopt;
            arrived.push_back(moved);
            continue;
        }
        size_t at = kept++;
        do {
            placed[at] = placed[at - 1];
        } while (--at > 0 && Before(moved, placed[at - 1]));
        placed[at] = moved;
    }
    return kept;
}

template <class Item>
void QueueSort<Item>::MergeIn(std::vector<Item>& items, size_t kept) {
    const Item* from = placed.data();
    const Item* const end = from + kept;
    // A few come in among many: the run of those kept before each is found by halving and copied whole, where a merge
    // would compare every one.
    if (arrived.size() * 16 > kept) {
        std::merge(from, end, arrived.begin(), arrived.end(), items.begin(), Earlier{});
        return;
    }
    Item* out = items.data();
    for (const Item& item : arrived) {
        const Item* const upTo = std::upper_bound(from, end, item, Earlier{});
        out = std::copy(from, upTo, out);
        *out++ = item;
        from = upTo;
    }
    std::copy(from, end, out);
}

template <class Item>
void QueueSort<Item>::Sort(std::vector<Item>& items) {
    const size_t count = items.size();
    if constexpr (requires { items.front().place; }) {
        if (count >= fewestPlaced) {
            if (SortFromPlaces(items)) return;
            MakeRoomForPlaces(count);
        }
    }
    if (count < fewest) return std::sort(items.begin(), items.end(), Earlier{});
    Layers layers;
    if (!FindLayers(items, layers)) return std::sort(items.begin(), items.end(), Earlier{});
    RankLayers(count, layers);
    MakeCodes(items, layers);
    SortEachLayer(items, layers);
    const uint64_t indexMask = (uint64_t{1} << layers.indexBits) - 1;
    sorted.resize(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = items[codes[i] & indexMask];
    items.swap(sorted);
}

template <class Item>
void QueueSort<Item>::MakeRoomForPlaces(size_t count) {
    atPlace.reserve(2 * count + 64), newcomers.reserve(count / 4 + 1);
    if (placed.size() < count) placed.resize(count);
    arrived.reserve(count / 2 + 1);
}

template <class Item>
bool QueueSort<Item>::FindLayers(const std::vector<Item>& items, Layers& layers) {
    const size_t count = items.size();
    slots.resize(count);
    // A run of one layer is taken in one go, its spans kept aside until it ends.
    for (size_t i = 0, end = 0; i < count; i = end) {
        const auto layerValue = static_cast<uint32_t>(items[i].order >> 32);
        const uint8_t slot = layers.values.Slot(layerValue);
        Layer& layer = layers.of[slot];
        uint32_t leastOrder = layer.leastOrder, mostOrder = layer.mostOrder, leastDepth = layer.leastDepth,
                 mostDepth = layer.mostDepth, leastAge = layer.leastAge, mostAge = layer.mostAge;
        for (end = i; end < count && static_cast<uint32_t>(items[end].order >> 32) == layerValue; ++end) {
            const Item& item = items[end];
            slots[end] = slot;
            leastOrder = std::min(leastOrder, OrderOf(item)), mostOrder = std::max(mostOrder, OrderOf(item));
            leastDepth = std::min(leastDepth, DepthOf(item)), mostDepth = std::max(mostDepth, DepthOf(item));
            leastAge = std::min(leastAge, AgeOf(item)), mostAge = std::max(mostAge, AgeOf(item));
            layers.depths.Slot(DepthOf(item));
        }
        layer.leastOrder = leastOrder, layer.mostOrder = mostOrder, layer.leastDepth = leastDepth;
        layer.mostDepth = mostDepth, layer.leastAge = leastAge, layer.mostAge = mostAge;
        layer.count += end - i;
    }
    return !layers.values.tooMany;
}

// Each layer's numbers: its sorting order, then its depth, then its age, and below them the item's index.
template <class Item>
void QueueSort<Item>::RankLayers(size_t count, Layers& layers) {
    const FewValues<mostDepths>& depths = layers.depths;
    layers.depthsRanked = !depths.tooMany;
    layers.rankedDepths = depths.values;
    std::sort(layers.rankedDepths.begin(), layers.rankedDepths.begin() + static_cast<ptrdiff_t>(depths.count));
    layers.indexBits = std::bit_width(count - 1);
    const std::array<uint8_t, mostLayers> ranks = layers.values.Ranks();
    for (size_t slot = 0; slot < layers.values.count; ++slot) {
        Layer& layer = layers.of[slot];
        layers.byRank[ranks[slot]] = static_cast<uint8_t>(slot);
        layer.depthBits = std::bit_width(layers.depthsRanked ? depths.count - 1 : layer.mostDepth - layer.leastDepth);
        layer.ageBits = std::bit_width(layer.mostAge - layer.leastAge);
        layer.keyBits = std::bit_width(layer.mostOrder - layer.leastOrder) + layer.depthBits + layer.ageBits;
    }
    for (size_t rank = 0, first = 0; rank < layers.values.count; ++rank) {
        Layer& layer = layers.of[layers.byRank[rank]];
        layer.first = layer.next = first;
        first += layer.count;
    }
}

// A layer's numbers together, in the order of the layers, each layer's as its items came.
template <class Item>
void QueueSort<Item>::MakeCodes(const std::vector<Item>& items, Layers& layers) {
    const size_t count = items.size();
    const FewValues<mostDepths>& depths = layers.depths;
    const int indexBits = layers.indexBits;
    codes.resize(count), spareCodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Item& item = items[i];
        Layer& layer = layers.of[slots[i]];
        uint64_t depth = DepthOf(item) - layer.leastDepth;
        if (layers.depthsRanked) {
            depth = 0;
            for (size_t rank = 1; rank < depths.count; ++rank) depth += DepthOf(item) >= layers.rankedDepths[rank];
        }
        const uint64_t key = (uint64_t{OrderOf(item) - layer.leastOrder} << layer.depthBits | depth) << layer.ageBits |
                             (AgeOf(item) - layer.leastAge);
        // A key too long to fit is not used.
        codes[layer.next++] = (layer.keyBits + indexBits <= 64 ? key << indexBits : 0) | i;
    }
}

template <class Item>
void QueueSort<Item>::SortEachLayer(const std::vector<Item>& items, const Layers& layers) {
    const int indexBits = layers.indexBits;
    const uint64_t indexMask = (uint64_t{1} << indexBits) - 1;
    for (size_t rank = 0; rank < layers.values.count; ++rank) {
        const Layer& layer = layers.of[layers.byRank[rank]];
        const std::span<uint64_t> own = std::span(codes).subspan(layer.first, layer.count);
        if (layer.count >= fewest && layer.keyBits + indexBits <= 64) {
            SortByDigits(own, std::span(spareCodes).subspan(layer.first, layer.count), counts, indexBits,
                         layer.keyBits);
        } else {
            std::sort(own.begin(), own.end(),
                      [&](uint64_t a, uint64_t b) { return Before(items[a & indexMask], items[b & indexMask]); });
        }
    }
}
