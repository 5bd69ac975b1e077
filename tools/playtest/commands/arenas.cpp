// The two fights that open a way on: the exit room's guard and the boss of a boss level, as part of the state.

#include "attacks/thrown/thrown_item.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "playtest/script.h"
#include "rooms/boss/boss_room.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/exit/exit_room.h"

namespace {

Ref<ExitRoomEventHandler> exitRoom;
Ref<BossRoomEventHandler> bossRoom;

}  // namespace

PLAYTEST_STATE("4 arenas") {
    if (const Ref<ExitRoomEventHandler> exit = FindKept(exitRoom)) {
        // The chest that the room's win leaves stands in the room, whoever stands where.
        int chests = 0;
        for (const Ref<TreasureChest>& chest : exit->GetAllInChildren<TreasureChest>())
            chests += !chest->destroyed && !chest->opened;
        state.Set("exitRoom", Data::Map({{"fought", bool(exit->currentSRoom)},
                                         {"cleared", exit->CheckCleared()},
                                         {"open", exit->exitSpawned},
                                         {"chests", chests}}));
    }
}

PLAYTEST_STATE("4 arenas boss") {
    if (const Ref<BossRoomEventHandler> arena = FindKept(bossRoom)) {
        const Ref<Boss> boss = arena->boss;
        const Boss::BossUltimateState* ultimate = boss ? boss->bossUltimateState.Get() : nullptr;
        const bool inUltimate = ultimate && ultimate->isUltimate && boss->fsm->CurrentStateName() == ultimate->name;
        // A leap flies on each device's clock from when it sets out; only where it lands is the host's.
        const Ref<ThrownItem> leap = boss ? boss->Get<ThrownItem>() : nullptr;
        const bool airborne = leap && leap->throwInitiated && !leap->throwComplete;
        state.Set("boss", Data::Map({{"kind", boss ? Data(boss->ClassName()) : Data()},
                                     {"health", boss ? Data(boss->health->CurrentHealthValue()) : Data()},
                                     {"x", boss ? Data(boss->Position().x) : Data()},
                                     {"y", boss ? Data(boss->Position().y) : Data()},
                                     {"state", boss ? Data(boss->fsm->CurrentStateName()) : Data()},
                                     {"ultimate", inUltimate},
                                     {"airborne", airborne},
                                     {"spawned", arena->bossSpawned},
                                     {"defeated", arena->bossDefeated},
                                     {"gone", arena->bossDespawned},
                                     {"open", arena->exitSpawned}}));
    }
}
