// The two fights that open a way on: the exit room's guard and the boss of a boss level, as part of the state.

#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "playtest/script.h"
#include "rooms/boss/boss_room.h"
#include "rooms/exit/exit_room.h"

namespace {

Ref<ExitRoomEventHandler> exitRoom;
Ref<BossRoomEventHandler> bossRoom;

}  // namespace

PLAYTEST_STATE("4 arenas") {
    if (const Ref<ExitRoomEventHandler> exit = FindKept(exitRoom)) {
        state.Set("exitRoom", Data::Map({{"fought", bool(exit->currentSRoom)},
                                         {"cleared", exit->CheckCleared()},
                                         {"open", exit->exitSpawned}}));
    }
}

PLAYTEST_STATE("4 arenas boss") {
    if (const Ref<BossRoomEventHandler> arena = FindKept(bossRoom)) {
        const Ref<Boss> boss = arena->boss;
        const Boss::BossUltimateState* ultimate = boss ? boss->bossUltimateState.Get() : nullptr;
        const bool inUltimate = ultimate && ultimate->isUltimate && boss->fsm->CurrentStateName() == ultimate->name;
        state.Set("boss", Data::Map({{"kind", boss ? Data(boss->ClassName()) : Data()},
                                     {"health", boss ? Data(boss->health->CurrentHealthValue()) : Data()},
                                     {"x", boss ? Data(boss->Position().x) : Data()},
                                     {"y", boss ? Data(boss->Position().y) : Data()},
                                     {"state", boss ? Data(boss->fsm->CurrentStateName()) : Data()},
                                     {"ultimate", inUltimate},
                                     {"spawned", arena->bossSpawned},
                                     {"defeated", arena->bossDefeated},
                                     {"gone", arena->bossDespawned},
                                     {"open", arena->exitSpawned}}));
    }
}
