/*
 * Pops an alert bubble over a character at intervals, from a routine that InitAlertEffect starts
 * and that lasts while AlertCanOpen holds.
 */
#include "allies/npc/alerting_npc.h"

#include "core/pools/pool_manager.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"
#include "fx/markers/emote_emitter.h"

void AlertingNpc::InitAlertEffect(std::initializer_list<std::string_view> alertingIDs) {
    // Set before the routine starts, as its loop asks for the flag first; if it is down, the
    // routine ends at once.
    if (std::ranges::find(alertingIDs, std::string_view(myDialogID)) != alertingIDs.end()) AlertCanOpen = true;
    StartRoutine(WaitAlert());
}

Routine AlertingNpc::WaitAlert() {
    // The flag is read between bubbles and not during the wait, so one last bubble still shows if
    // it drops midway.
    while (AlertCanOpen) {
        while (waited < alertInterval) {
            co_await NextFrame();
            waited += Time::Delta();
        }
        waited = 0;
        if (const Ref<EmoteEmitter> emitter = PoolManager::GetPoolItem<EmoteEmitter>())
            emitter->Emit(EmoteType::Alert, {.particleCount = 1, .position = Position() + alertOffset.XY()});
    }
}
