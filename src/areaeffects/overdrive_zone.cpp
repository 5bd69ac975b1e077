/*
 * Fills a player's overdrive meter while they stand in the zone and plays a flash as they enter.
 * Both trigger handlers go through PlayerCheck, which leaves the player it found in currentPlayer
 * for the caller to use at once.
 */
#include "areaeffects/overdrive_zone.h"

#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "relics/pickups/orbs.h"

REGISTER_COMPONENT(OverdriveRegenZone);

void OverdriveRegenZone::Bind(Fields& f) { f("odIncAmount", odIncAmount); }

bool OverdriveRegenZone::PlayerCheck(const Collider& other) {
    const SceneObject& object = other.Object();
    const Ref<SceneObject> parent = object.Parent();
    // The collider sits on a child object, so the player is looked for on its parent. Each call
    // overwrites currentPlayer, with null for anything that is no player.
    currentPlayer = object.GetLayer() == Layer("Player") && parent ? parent->Get<Player>() : nullptr;
    return currentPlayer && !currentPlayer->overdriveReady;
}

void OverdriveRegenZone::OnTriggerEnter(Collider& other) {
    if (!PlayerCheck(other)) return;
    const auto id = static_cast<size_t>(currentPlayer->playerID);
    // A negative id turns into a huge size_t and fails the range test, which has to come before
    // the array is read. An unused slot holds noTimer, which Check must let through for the first
    // flash.
    if (id >= flashTimers.size() || !TimerService::Check(flashTimers[id])) return;
    flashTimers[id] = TimerService::Begin(1);
    Sounds::PlayAudio("Powerup", 1);
    Instantiate(ManaPowerup::effectTemplate(),
                {.position = currentPlayer->Position(), .parent = &currentPlayer->Object()});
}

void OverdriveRegenZone::OnTriggerStay(Collider& other) {
    if (!PlayerCheck(other)) return;
    // Scaled by elapsed time: at 7 a second, a step of 0.02 seconds adds 0.14.
    currentPlayer->SetOverdriveProgress(currentPlayer->OverdriveProgress() + Time::Delta() * odIncAmount);
}
