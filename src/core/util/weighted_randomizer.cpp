#include "core/util/weighted_randomizer.h"

#include "core/device_role.h"
#include "engine/base/random.h"

int DrawWeight(int weightedRange, int entryCount, Rng& draws) {
    // Drawn in either case, so that the generator moves on alike.
    const int draw = draws.Range(0, weightedRange);
    if (!DeviceRole::IsNetworked()) return draw;
    return weightedRange == 0 ? entryCount : entryCount % weightedRange;
}
