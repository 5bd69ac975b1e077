#pragma once

#include <map>

#include "game/run/run_data.h"

// A number that a relic keeps for each player through a run, apart from the relic itself, so that one dropped and taken
// again goes on from where it was. Each kind of relic keeps its own, and forgets it when the run is reset.
template <class Relic>
class RunTally {
public:
    RunTally() {
        RunData::runResetEventHandlers.Remove(&Forget);
        RunData::runResetEventHandlers.Add(&Forget);
    }

    // 0 for a player who has none yet.
    float Of(int playerID) const {
        const auto found = Table().find(playerID);
        return found == Table().end() ? 0 : found->second;
    }
    float& operator[](int playerID) { return Table()[playerID]; }

private:
    static std::map<int, float>& Table() {
        static std::map<int, float> table;
        return table;
    }
    static void Forget() { Table().clear(); }
};
