/*
 * Starts its timer again each time it runs out, then decides whether that turn makes a copy.
 */
#include "core/entity/object_respawner.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

REGISTER_COMPONENT(ObjectRespawner);

void ObjectRespawner::Bind(Fields& f) {
    f("respawnedObject", respawnedObject)("respawnTime", respawnTime)("spawnOnlyOnDestroy", spawnOnlyOnDestroy);
    f("queueDestroyObject", queueDestroyObject)("destroyTime", destroyTime);
}

void ObjectRespawner::Update() {
    if (!TimerService::Check(respawnStopwatchID)) return;
    // Begun before the tests below, so a skipped turn costs a whole interval: with 5, a copy gone
    // at 6 is replaced at 10.
    respawnStopwatchID = TimerService::Begin(respawnTime);
    if (!respawnedObject || (spawnOnlyOnDestroy && spawnedObject)) return;
    spawnedObject = Spawning::MakeCopy(respawnedObject, &Object(), Position(), Object().Rotation());
    if (queueDestroyObject && spawnedObject) spawnedObject->Destroy(destroyTime);
}
