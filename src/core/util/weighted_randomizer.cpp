#include "core/util/weighted_randomizer.h"

#include "engine/base/random.h"
#include "net/battle_server_manager.h"

int DrawWeight(int weightedRange, int entryCount) {
    // Drawn in either case, so that the generator moves on alike.
    const int draw = Random::Range(0, weightedRange);
    if (!BattleServerManager::IsNetworked()) return draw;
    return weightedRange == 0 ? entryCount : entryCount % weightedRange;
}
