#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/device_role.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"

// One entry of a WeightedRandomizer.
template <class T>
struct WeightedItem {
    T item{};
    int weight = 0;  // 0 is never drawn
    std::string name;

    // Set by the table: the entry's place in it, and the draws that select it.
    int groupID = 0;
    int lowerBound = 0;
    int upperBound = 0;
};

// The number that selects an entry from a table of that total weight, drawn from the given numbers. In two-device play
// it depends on the table alone, so that both devices choose alike.
int DrawWeight(int weightedRange, int entryCount, Rng& draws);

// A table from which entries are drawn in proportion to their weights.
//
//     WeightedRandomizer<Color> tints;
//     tints.Add(Color::Red, 3);
//     if (const auto* drawn = tints.GetRandomItem()) sprite->color = drawn->item;
template <class T>
class WeightedRandomizer {
public:
    using Item = WeightedItem<T>;

    void Add(T item, int weight, std::string name = {}) {
        weightedItems.push_back({std::move(item), weight, std::move(name)});
        RecalculateWeights();
    }
    // Takes an entry of this very table.
    void Remove(const Item& entry) {
        weightedItems.erase(weightedItems.begin() + entry.groupID);
        RecalculateWeights();
    }
    void Clear() { *this = {}; }

    // By name, the later of two alike. These throw std::out_of_range for a name that no entry has.
    const Item& Get(std::string_view name) const {
        const auto found = std::find_if(weightedItems.rbegin(), weightedItems.rend(),
                                        [&](const Item& entry) { return entry.name == name; });
        if (found == weightedItems.rend()) throw std::out_of_range(Format("no weighted item is named \"{}\"", name));
        return *found;
    }
    void SetWeight(std::string_view name, int weight) {
        weightedItems[static_cast<size_t>(Get(name).groupID)].weight = weight;
        RecalculateWeights();
    }

    // None when no entry has any weight. Good until the table next changes. Pass Random::Looks() for a draw that only
    // changes what is shown.
    const Item* GetRandomItem(Rng& draws) const {
        const int draw = DrawWeight(weightedRange, static_cast<int>(weightedItems.size()), draws);
        for (const Item& entry : weightedItems) {
            if (entry.upperBound >= draw) return &entry;
        }
        return nullptr;
    }
    // As GetRandomItem, but drawn by the entries' names, for a table that a catalogue fills: one number is drawn
    // whatever the count, and an entry that joins the table changes a draw only where it wins that draw itself. Each
    // unit of an entry's weight is a ticket ranked by that number, the entry's name and the ticket's place, and the
    // first ticket wins, so each entry wins in proportion to its weight. On two devices it draws as GetRandomItem.
    const Item* GetItemByName(Rng& draws) const {
        if (DeviceRole::IsNetworked()) return GetRandomItem(draws);
        const uint64_t salt = draws.Next();
        const Item* best = nullptr;
        uint64_t bestRank = 0;
        for (const Item& entry : weightedItems) {
            for (int ticket = 0; ticket < entry.weight; ++ticket) {
                const uint64_t rank = Rng::Rank(salt + static_cast<uint64_t>(ticket), entry.name);
                if (!best || rank < bestRank) best = &entry, bestRank = rank;
            }
        }
        return best;
    }
    // The place of a drawn entry; 0 when there is none.
    int GetRandomGroupID(Rng& draws) const {
        const Item* entry = GetRandomItem(draws);
        return entry ? entry->groupID : 0;
    }

    const std::vector<Item>& Items() const { return weightedItems; }
    int WeightedRange() const { return weightedRange; }

    void Print() const {
        for (const Item& entry : weightedItems) {
            Log::Info("{} ({}): {} - {}", entry.name, entry.weight, entry.lowerBound, entry.upperBound);
        }
    }

private:
    void RecalculateWeights() {
        weightedRange = 0;
        int place = 0;
        for (Item& entry : weightedItems) {
            entry.groupID = place++;
            entry.lowerBound = weightedRange;
            weightedRange += entry.weight;
            entry.upperBound = weightedRange - 1;
        }
    }

    std::vector<Item> weightedItems;
    int weightedRange = 0;
};
