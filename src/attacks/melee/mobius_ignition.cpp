/*
 * Spawns the ignition's explosion and runs the stacking mark that follows a struck foe. TargetHit
 * raises the level, deals the damage and brings out orbs; Update lowers the level when the
 * stopwatch runs out. Both then call SpaceOrbitals, so the orbs shown match markerLevel. Clearing
 * targetEntity is the signal for removal: FixedUpdate stops following and the next Update destroys
 * the mark.
 */
#include "attacks/melee/mobius_ignition.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"

const ::Template* MobiusIgnition::Template() { return ::Template::Find("PlayerSkills/MobiusIgnition"); }
const ::Template* MobiusIgnitionMarker::Template() { return ::Template::Find("PlayerSkills/MobiusIgnitionMarker"); }

REGISTER_COMPONENT(MobiusIgnition);
REGISTER_COMPONENT(MobiusIgnitionMarker);

void MobiusIgnition::Start() { FireExplosion::SpawnExplosion(Position(), 0.5f, 1); }

// -- MobiusIgnitionMarker

void MobiusIgnitionMarker::Awake() {
    attack = Get<Attack>();
    orbital = Find("Orbital");
    // The template's own orb fills the first slot and is also the pattern for the copies in the
    // others.
    if (orbital) orbitalMoveArray[0] = orbital->Get<Movement>();
}

void MobiusIgnitionMarker::Start() { durationStopwatch.SetIsRunning(true); }

void MobiusIgnitionMarker::TargetHit() {
    if (!targetEntity || !targetEntity->health || !attack) return;
    SetMarkerLevel(markerLevel + 1);
    durationStopwatch.SetIsRunning(true);
    // Uses the level just raised: the first hit takes the mark from 0 to 1 and strikes at skill
    // level 2. At the cap of 3, further hits stay at skill level 4.
    if (const Shared<AttackInfo> hit = attack->GetAtkInfoAtLevel(markerLevel + 1)) {
        hit->knockbackVector = attackVector * hit->knockbackMultiplier;
        targetEntity->health->TakeDamage(*hit);
    }
    FireExplosion::SpawnExplosion(Position(), 0.5f);
    for (int i = 0; i < markerLevel; ++i) {
        Ref<Movement>& slot = orbitalMoveArray[static_cast<size_t>(i)];
        // Copies are made only when a level is first reached. A lost level merely hides its orb,
        // so regaining it shows the same one.
        if (!slot && orbital) {
            if (const Ref<SceneObject> copy = Clone(*orbital, {Position(), Quat::Identity, &Object()}))
                slot = copy->Get<Movement>();
        }
        if (slot) slot->Object().SetActive(true);
    }
    SpaceOrbitals();
}

void MobiusIgnitionMarker::SpaceOrbitals() {
    for (int i = 0; i < markerLevel; ++i) {
        const Ref<Movement>& slot = orbitalMoveArray[static_cast<size_t>(i)];
        if (!slot) continue;
        // More orbs circle faster: speeds 3, 4 and 5 for levels 1, 2 and 3.
        slot->orbitSpeed = static_cast<float>(markerLevel + 2);
        slot->InitOrbitAngle(Geometry::GetCirclePositionVector(markerLevel, i), true);
    }
}

void MobiusIgnitionMarker::Update() {
    if (!targetEntity) return DestroyObject();
    if (durationStopwatch.IsRunning()) return;
    if (markerLevel <= 1) {
        targetEntity = nullptr;
        return;
    }
    --markerLevel;
    durationStopwatch.SetIsRunning(true);
    // After the decrement, markerLevel is the index of the orb just lost: falling from 3 to 2
    // hides slot 2, the third orb.
    if (const Ref<Movement>& highest = orbitalMoveArray[static_cast<size_t>(markerLevel)])
        highest->Object().SetActive(false);
    SpaceOrbitals();
}

void MobiusIgnitionMarker::FixedUpdate() {
    if (!targetEntity) return;
    // The mark moves first, so the orbs circle the foe's present position.
    SetPosition(targetEntity->HurtBoxPosition());
    for (const Ref<Movement>& slot : orbitalMoveArray) {
        if (slot && slot->Object().IsActiveSelf()) slot->OrbitTarget(Position(), true);
    }
}
