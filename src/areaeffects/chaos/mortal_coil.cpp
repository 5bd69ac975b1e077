/*
 * Strikes along a line, then sends a projectile back from the far end and redraws a wire to it
 * until it is spent or time runs out. Initialize starts the first wait, Update steps through the
 * phases, Strike sets up the box, the projectile and the wire, and FixedUpdate shuts the box
 * again. The projectile reports through resetEventHandler, which ends the return phase early.
 */
#include "areaeffects/chaos/mortal_coil.h"

#include "attacks/projectiles/chaos/mortal_coil_projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* MortalCoil::Template() { return ::Template::Find("AreaEffects/MortalCoil"); }

REGISTER_COMPONENT(MortalCoil);

void MortalCoil::Bind(Fields& f) {
    f("attackBox", attackBox)("attackDiameter", attackDiameter)("attackRange", attackRange);
}

void MortalCoil::Awake() {
    if (!attackBox) attackBox = Find<Attack>("AttackBox");
}

// The unnamed third number is ignored. The direction should have length 1, because Strike
// multiplies it by the range: a vector of length 2 would double the reach.
void MortalCoil::Initialize(float startX, float startY, float, float vecX, float vecY, std::string_view category,
                            std::string_view id, bool ultimate, SceneObject* parent, float range) {
    lineStartPos = {startX, startY};
    attackVec = Vec2{vecX, vecY};
    attackRange = range;
    skillCategory = category;
    skillID = id;
    skillIsUltimate = ultimate;
    parentTrans = parent;
    attackStarted = attackCreated = attackComplete = false;
    returnUpdateStopWatch = Stopwatch(returnUpdateTime);
    // The coil's own pause is fixed here; a later delayStopwatchTime reaches only the projectile.
    delayStopwatch = Stopwatch(delayStopwatchTime);
    attackStopwatch.SetIsRunning(true);
}

void MortalCoil::Update() {
    if (destroyQueued) return;
    if (!attackStarted) {
        if (attackStopwatch.IsRunning()) return;
        attackStarted = true;
        Strike();
        return;
    }
    if (!attackComplete) {
        // Has no effect until the projectile's own delay is over, so the first wire stays up till
        // then.
        RedrawWire();
        if (delayStopwatch.IsRunning()) return;
        returnStopwatch.SetIsRunning(true);
        attackComplete = true;
        return;
    }
    // The return ends when the projectile is missing, spent or out of time. Until then
    // returnUpdateStopWatch limits how often the wire is redrawn.
    if (mortalCoilProj && !mortalCoilProj->IsSpent() && returnStopwatch.IsRunning()) {
        if (!returnUpdateStopWatch.IsRunning()) RedrawWire();
        return;
    }
    ClearWire();
    destroyQueued = true;
    Object().Destroy();
}

void MortalCoil::Strike() {
    attackCreated = true;
    lineEndPos = SpaceQueries::GetLinecastVector(lineStartPos, lineStartPos + attackVec * attackRange,
                                                 ChaosCollisions::layerAllWallAndObst);
    lineLength = Distance(lineStartPos, lineEndPos);
    if (attackBox) {
        // The box is centred on the line with its length in y: from (0, 0) to (0, 10) with a
        // diameter of 1, the centre is (0, 5) and the size {1, 10}. Place, size and attack data
        // are set before the collider goes on, so it does not strike with old values.
        attackBox->Object().SetPosition((lineStartPos + lineEndPos) * 0.5f);
        attackBox->Object().SetRotation(Geometry::GetRotationQuaternion(attackVec));
        if (const auto box = attackBox->Get<BoxCollider>()) box->SetSize({attackDiameter, lineLength});
        attackBox->SetAttackInfo(skillCategory, skillID, 1, skillIsUltimate);
        attackBox->knockbackOverwriteVector = attackVec;
        if (attackBox->collider) attackBox->collider->SetEnabled(true);
        attackColliderFrameSkipped = false;
    }
    mortalCoilProj =
        Spawning::MakeCopy<MortalCoilProjectile>(MortalCoilProjectile::Template(), parentTrans.Get(), lineEndPos);
    if (mortalCoilProj) {
        if (mortalCoilProj->attackBox)
            mortalCoilProj->attackBox->SetAttackInfo(skillCategory, skillID, 2, skillIsUltimate);
        mortalCoilProj->UpdateCalculatedDamage(true);
        mortalCoilProj->resetEventHandler.Add(this, &MortalCoil::ProjectileReturned);
        mortalCoilProj->parentObject = parentTrans;
        // It starts at the far end and heads back towards the start.
        mortalCoilProj->moveVector = -attackVec;
        mortalCoilProj->delayStopwatchTime = delayStopwatchTime;
        mortalCoilProj->returningSnapDistance = returningSnapDistance;
        mortalCoilProj->goThroughWalls = goThroughWalls;
    }
    ChaosBurst::Spawn(lineStartPos + attackVec, 5);
    Sounds::PlayAudioWithDistance("ChaosFormLong", lineStartPos);
    Sounds::PlayAt("ChaosBeamStart", lineStartPos);
    ShakeCamera(1);
    EmitTrail("ChaosLightningTrail", lineStartPos, lineEndPos - attackVec, {.emitEveryOther = true});
    curTrailEmitter = EmitTrail("ChaosWireTrail", lineStartPos, lineEndPos);
    delayStopwatch.SetIsRunning(true);
}

void MortalCoil::FixedUpdate() {
    if (!attackBox || !attackBox->collider || !attackBox->collider->Enabled()) return;
    // The line strikes for one whole step.
    if (std::exchange(attackColliderFrameSkipped, true)) attackBox->collider->SetEnabled(false);
}

void MortalCoil::RedrawWire() {
    if (!mortalCoilProj || mortalCoilProj->IsSpent() || !mortalCoilProj->delayCompleted) return;
    returnUpdateStopWatch.SetIsRunning(true);
    // The old wire goes before curTrailEmitter is overwritten, otherwise it could no longer be
    // cleared and the wires would pile up.
    ClearWire();
    curTrailEmitter = EmitTrail("ChaosWireTrail", lineStartPos, mortalCoilProj->Position());
}

void MortalCoil::ClearWire() {
    if (curTrailEmitter) curTrailEmitter->ClearAll();
    // Emptied so that a second call, such as the one from OnDestroy after Update, does nothing.
    curTrailEmitter = nullptr;
}

// Stopping returnStopwatch makes the return test in Update fail, so the coil then clears up. The
// last lightning is drawn only if the return was still running.
void MortalCoil::ProjectileReturned() {
    if (returnStopwatch.IsRunning() && mortalCoilProj) {
        mortalCoilProj->resetEventHandler.Remove(this, &MortalCoil::ProjectileReturned);
        lineEndPos = mortalCoilProj->Position();
        EmitTrail("ChaosLightningTrail", lineStartPos, lineEndPos);
    }
    returnStopwatch.SetIsRunning(false);
}

void MortalCoil::OnDestroy() {
    ClearWire();
    if (mortalCoilProj && !mortalCoilProj->IsSpent()) {
        // The handler comes off first, so the reset below cannot call back into a coil that is
        // being destroyed.
        mortalCoilProj->resetEventHandler.Remove(this, &MortalCoil::ProjectileReturned);
        mortalCoilProj->ResetProjectile();
    }
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(false);
}
