/*
 * Pulls and strikes around a point by way of a gravity effector and a hit box that a stopwatch
 * switches on and off. Awake finds the colliders from the bound attack and effector, Start copies
 * the creator's settings into them, and FixedUpdate then flips the hit box. Since atkRadius and
 * initialGravityForce are read only in Start, later changes to them do nothing.
 */
#include "areaeffects/air/pulling_vortex.h"

#include "core/combat/attack.h"
#include "core/motion/follow_transform.h"
#include "core/motion/gravity_effector.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* AirBossVortex::Template() { return ::Template::Find("AreaEffects/AirBossVortex"); }

REGISTER_COMPONENT(AirBossVortex);

void AirBossVortex::Bind(Fields& f) {
    f("attack", attack)("gravityEffector", gravityEffector)("dustEmitter", dustEmitter)("debrisEmitter", debrisEmitter)(
        "lightStreakEmitter", lightStreakEmitter)("atkRadius", atkRadius)("atkInterval", atkInterval)("atkInitialDelay",
                                                                                                      atkInitialDelay);
}

void AirBossVortex::Awake() {
    followTrans = Get<FollowTransform>();
    if (attack) {
        attackObj = attack->Object();
        attackCollider = attack->Get<CircleCollider>();
    }
    if (gravityEffector) gravityCollider = gravityEffector->Get<CircleCollider>();
}

void AirBossVortex::Start() {
    if (attackCollider) attackCollider->SetRadius(atkRadius);
    if (attack && !skillCategory.empty() && !skillID.empty())
        attack->SetAttackInfo(skillCategory, skillID, skillLevel, false);
    if (gravityCollider) gravityCollider->SetEnabled(useGravityEffector);
    if (gravityEffector) {
        gravityEffector->SetEnabled(useGravityEffector);
        if (useGravityEffector) gravityEffector->pullForce = initialGravityForce;
    }
    for (const Ref<ParticleSystem>& emitter : {dustEmitter, debrisEmitter, lightStreakEmitter}) {
        if (!emitter) continue;
        useParticleEffects ? emitter->Play() : emitter->Stop();
    }
    atkStopwatch.SetDelay(atkInitialDelay, true, true);
}

// After its first delay the hit box opens and shuts in turns, each a new strike.
void AirBossVortex::FixedUpdate() {
    if (atkStopwatch.IsRunning()) return;
    // Only the first expiry swaps the initial delay for the regular one. With the defaults the
    // flips come at about 0.625, 0.75 and 0.875 seconds, so a full open and shut takes 0.25
    // seconds.
    if (!std::exchange(initDelayCompleted, true)) atkStopwatch.SetDelay(atkInterval);
    atkStopwatch.SetIsRunning(true);
    // The flip goes by the collider's present state, so the state it starts in decides whether the
    // first flip opens or shuts it.
    if (attackCollider) attackCollider->SetEnabled(!attackCollider->Enabled());
}
