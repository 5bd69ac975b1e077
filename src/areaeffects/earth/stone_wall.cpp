/*
 * Slides a wall to its target point and makes its hurt regions targets by adding them to the
 * allies' roster. Start adds them, and ReleaseRegions has to take them out before the wall goes,
 * or the roster would keep entries for a wall that no longer stands. Spent health or the timer
 * ends it through Disable.
 */
#include "areaeffects/earth/stone_wall.h"

#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(StoneWall);

void StoneWall::Awake() {
    hurtBoxTransform = Object().Find("DestructibleHurtBox");
    if (hurtBoxTransform) health = hurtBoxTransform->Get<Health>();
    attack = Find<Attack>("AttackBox");
    movement = Get<Movement>();
    hurtRegions.clear();
    stopMovement = false;
}

void StoneWall::Start() {
    if (hurtBoxTransform) {
        for (const Ref<SceneObject>& child : hurtBoxTransform->Children()) {
            if (!child || !Contains(child->Name(), "Region")) continue;
            Roster::allies.push_back(child);
            hurtRegions.push_back(child);
        }
    }
    Sounds::PlayAudio("Rumble");
    deactivationStopwatchID = TimerService::Begin(deactivationTime);
}

void StoneWall::Update() {
    if (disabled) return;
    // Once the wall has arrived, stopMovement keeps it from being moved again.
    if (!stopMovement && movement && movement->MoveToTarget(targetVector, 0.2f)) {
        stopMovement = true;
        // It shoves only while it slides.
        if (attack) attack->Object().SetActive(false);
    }
    // A wall with no Health on its hurt box ends by time alone.
    if ((health && health->CurrentHealthValue() <= 0) || TimerService::Check(deactivationStopwatchID)) Disable();
}

void StoneWall::ReleaseRegions() {
    for (const Ref<SceneObject>& region : hurtRegions) {
        // Clears out empty references as well, whoever left them.
        std::erase_if(Roster::allies, [&](const Ref<SceneObject>& ally) { return !ally || ally == region; });
    }
    // With the list empty, the second call, from OnDestroy after Disable, does nothing.
    hurtRegions.clear();
}

void StoneWall::Disable() {
    if (std::exchange(disabled, true)) return;
    ReleaseRegions();
    Sounds::PlayAudio("Rumble");
    Object().Destroy();
}

void StoneWall::OnDestroy() {
    // Removed by anything else, it leaves no target behind either.
    ReleaseRegions();
    TimerService::Stop(deactivationStopwatchID);
}
