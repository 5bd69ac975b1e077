#pragma once

#include <array>

#include "net/records.h"

// What the level summary shows of one player: five counters for this level, and their totals for the run.
class PlayerEndStats {
public:
    // Basic and Spell are damage dealt by basic and by other arcana; then damage Taken, Enemies killed and gold Spent.
    using Stat = EndStat;

    void ResetStats(bool fullReset) {
        endStats = {};
        if (fullReset) totalEndStats = {};
    }
    void ModifyValue(Stat stat, int value) {
        endStats.at(Index(stat)) += value;
        totalEndStats.at(Index(stat)) += value;
    }
    int GetStatValue(Stat stat, bool total = false) const { return (total ? totalEndStats : endStats).at(Index(stat)); }

private:
    static constexpr size_t Index(Stat stat) { return static_cast<size_t>(stat); }
    static constexpr size_t statCount = static_cast<size_t>(Stat::Spent) + 1;

    std::array<int, statCount> endStats{}, totalEndStats{};
};
