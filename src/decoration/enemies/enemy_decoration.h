#pragma once

#include "decoration/decoration.h"

// A rectangle of free floor for enemies. It spawns nothing, and marks its cells so that furniture keeps off them.
class EnemyDecoration : public Decoration {
public:
    EnemyDecoration(int rows, int cols);

    // Places it and keeps no record: the slots last for ever and need no spacing.
    void Claim(const DecoSite& site);

protected:
    // The one square of that kind and size. It touches no wall.
    template <class Kind, int size>
    static EnemyDecoration& Slot() {
        static EnemyDecoration slot = AwayFromWalls(size);
        return slot;
    }

private:
    static EnemyDecoration AwayFromWalls(int size);
};

// The shared slots, by what they are for. They are the keys of the populator's tables.
struct EnemyAddsDecoration : EnemyDecoration {
    static constexpr auto Adds1x1 = Slot<EnemyAddsDecoration, 1>, Adds4x4 = Slot<EnemyAddsDecoration, 4>;
};

struct EnemyCoreDecoration : EnemyDecoration {
    static constexpr auto Core4x4 = Slot<EnemyCoreDecoration, 4>, Core6x6 = Slot<EnemyCoreDecoration, 6>,
                          Core8x8 = Slot<EnemyCoreDecoration, 8>;
};

struct EnemySurvivalDecoration : EnemyDecoration {
    // The cell of one enemy factory.
    static constexpr auto EnemyPlaceDeco = Slot<EnemySurvivalDecoration, 1>;
    static constexpr auto Surv4x4 = Slot<EnemySurvivalDecoration, 4>, Surv6x6 = Slot<EnemySurvivalDecoration, 6>,
                          Surv8x8 = Slot<EnemySurvivalDecoration, 8>;
};
