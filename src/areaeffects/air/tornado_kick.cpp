/*
 * Drives two kinds of tornado, each paced by a tick timer from TimerService. TornadoKickBase idles
 * until SetHitTarget gives it a foe and starts the timer; its FixedUpdate then follows the foe,
 * opens the hit box, has Pull draw in whatever OnEntityHit gathered, and ends in StopTornado.
 * TornadoKick starts its timer in Start: FixedUpdate turns the hit box on, Update reads the timer
 * and turns it off at each tick, and LateUpdate moves it with its foe and shifts the caught
 * entities along. In both, hitComplete ends the timer checks for good.
 */
#include "areaeffects/air/tornado_kick.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* TornadoKickBase::Template() { return ::Template::Find("AreaEffects/TornadoKickBase"); }
const ::Template* TornadoKick::Template() { return ::Template::Find("AreaEffects/TornadoKick"); }
const ::Template* TornadoKick::WindPillarTemplate() { return ::Template::Find("AreaEffects/WindPillar"); }

REGISTER_COMPONENT(TornadoKickBase);

void TornadoKickBase::Bind(Fields& f) {
    f("impactEmitter", impactEmitter)("windEmitterFront", windEmitterFront)("windEmitterBack", windEmitterBack);
    f("hitCount", hitCount)("hitDelay", hitDelay);
}

void TornadoKickBase::Awake() {
    rigidbody2D = Get<Body>();
    if (const auto box = Object().Find("Attack")) attack = box->Get<Attack>();
    if (attack) attack->entityCollisionEventHandlers.Add(this, &TornadoKickBase::OnEntityHit);
    // Its life counts from here and not from the hit. With hitCount 10 and hitDelay 0.125 the
    // ticks take 1.25 seconds, so a foe struck later than about 3.75 seconds in does not get them
    // all.
    lifeStopwatch.SetIsRunning(true);
}

void TornadoKickBase::Start() { Sounds::PlayAudioWithDistance("TornadoStart", Position()); }

void TornadoKickBase::OnDestroy() {
    // The handler points at this component, so it has to leave the attack's event before the
    // component is gone.
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &TornadoKickBase::OnEntityHit);
    TimerService::Stop(hitStopwatchID);
}

// targetHit lets in the first entity only. A null entity is turned away without using up that
// chance.
void TornadoKickBase::SetHitTarget(Entity* entity) {
    if (targetHit || !entity) return;
    targetHit = true;
    followEntity = entity;
    followTrans = entity->hurtBoxTransform ? entity->hurtBoxTransform : Ref<SceneObject>(&entity->Object());
    SetPosition(followTrans->Position());
    if (impactEmitter) impactEmitter->Emit(50);
    hitStopwatchID = BeginTicks(hitCount, hitDelay, hitDelay);
}

void TornadoKickBase::StopTornado() {
    // Set here too, in case no foe was struck, so that a SetHitTarget coming after the stop is
    // refused and starts no ticks.
    targetHit = true;
    TimerService::Stop(hitStopwatchID);
    for (ParticleSystem* wind : {windEmitterFront.Get(), windEmitterBack.Get()}) {
        if (wind) wind->Stop();
    }
    if (attack && attack->collider) attack->collider->SetEnabled(false);
    if (const auto anim = Get<Animator>()) anim->Play("Dissipate");
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
    DestroyObject(1);
}

void TornadoKickBase::Update() {
    if (!lifeStopwatch.IsRunning()) DestroyObject();
}

void TornadoKickBase::FixedUpdate() {
    // Comes before the hitComplete check, so the wind is heard again every 0.625 seconds while the
    // tornado waits and while it dissipates as well.
    if (!audioStopwatch.IsRunning()) {
        audioStopwatch.SetIsRunning(true);
        PlayAtPitch("WindCircle", Position(), 0.75f, 0.9f);
    }
    if (hitComplete) return;
    if (followTrans) SetPosition(followTrans->Position());
    // The timer is started by SetHitTarget, so until there is a foe there is nothing to check.
    if (!followEntity || !attack || !attack->collider) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        // The hit box is open only briefly in each tick: Ready turns it on and the next Running
        // step turns it off.
        case StopwatchState::Ready: attack->collider->SetEnabled(true); return Pull();
        case StopwatchState::Running: attack->collider->SetEnabled(false); return;
        case StopwatchState::Done: hitComplete = true; return StopTornado();
    }
}

// Whoever it touched since the last tick is drawn towards its heart, the faster the farther away.
void TornadoKickBase::Pull() {
    for (auto it = hitTargetList.rbegin(); it != hitTargetList.rend(); ++it) {
        Entity* entity = it->Get();
        if (!entity || entity == followEntity.Get()) continue;
        // Own position minus the entity's points inward: with the tornado at (3, 0) and the entity
        // at (1, 0) the push is (2, 0), and its length is the distance.
        kbAtkInfo.knockbackVector = Position() - entity->Position();
        entity->ApplyKnockback(kbAtkInfo);
    }
    // Emptied after each pull, so an entity has to be touched again to be drawn in at the next
    // tick.
    hitTargetList.clear();
}

// -- TornadoKick

REGISTER_COMPONENT(TornadoKick);

void TornadoKick::Bind(Fields& f) {
    f("maxHitCount", maxHitCount)("clearIgnoreOnLastHit", clearIgnoreOnLastHit)("hitDelay", hitDelay);
}

void TornadoKick::Awake() {
    rigidbody2D = Get<Body>();
    anim = Get<Animator>();
    if (const auto box = Object().Find("AttackBox")) attackBox = box->Get<Attack>();
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &TornadoKick::OnEntityHit);
}

void TornadoKick::Start() {
    Sounds::PlayAudioWithDistance("TornadoStart", Position());
    tornadoAudioLoop.Sustain(Object());
    // The hit box is already on before the first tick, which makes one hit more than there are
    // ticks: a maxHitCount of 20 needs 19 ticks.
    hitStopwatchID = BeginTicks(maxHitCount - 1, hitDelay, hitDelay);
    lastPosition = Position();
}

void TornadoKick::OnDestroy() {
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &TornadoKick::OnEntityHit);
    TimerService::Stop(hitStopwatchID);
    tornadoAudioLoop.Stop();
    entitySet.clear();
}

// Only once it has been set on a foe does it catch others, and only those that a push could move.
void TornadoKickBase::OnEntityHit(Entity* entity) { hitTargetList.emplace_back(entity); }

void TornadoKick::OnEntityHit(Entity* entity) {
    if (!released || !entity || entitySet.contains(Ref<Entity>(entity))) return;
    if (!entity->rigidbody2D || entity->rigidbody2D->IsKinematic() || !entity->health) return;
    if (entity->health->IgnoreHurtState() || entity->health->IgnoreKnockback()) return;
    entitySet.insert(Ref<Entity>(entity));
}

void TornadoKick::HitTarget(Entity* entity) {
    if (!entity) return;
    released = true;
    // A foe that was both followed and carried would drive itself, its own movement shifting the
    // tornado and that shift moving it again. It can be in the set already when the tornado is
    // passed on from another foe.
    entitySet.erase(Ref<Entity>(entity));
    followTrans = entity->hurtBoxTransform ? entity->hurtBoxTransform : Ref<SceneObject>(&entity->Object());
    if (attackBox) attackBox->IgnoredTargets().push_back(followTrans->InstanceId());
    RefreshHitCount(5);
}

// Without a delay before the first tick, every hit follows a tick, so nothing is subtracted here
// as in Start. Five ticks at 0.125 fall at 0, 0.125, 0.25, 0.375 and 0.5 seconds, and the fifth is
// the last blow.
void TornadoKick::RefreshHitCount(int count) { hitStopwatchID = BeginTicks(count, hitDelay); }

// The next Update finds the timer done and dissipates without a last blow, unless that blow is
// already under way, in which case it is waited for.
void TornadoKick::StopTornado() { TimerService::Stop(hitStopwatchID); }

// Its hit box is on at every step while it runs; each tick switches it off for one, so that it strikes anew.
void TornadoKick::FixedUpdate() {
    if (!hitComplete) SetHitBoxEnabled(true);
}

void TornadoKick::Update() {
    if (hitComplete) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Ready: return Tick();
        case StopwatchState::Running: return tornadoAudioLoop.Sustain(Object());
        case StopwatchState::Done:
            // The last blow keeps its hit box for a tick's time, so that it lands.
            if (!lastBlowStopwatch.IsRunning()) Dissipate();
            return;
    }
}

void TornadoKick::Tick() {
    // Whoever was caught has to be struck again after this tick to be carried any further.
    entitySet.clear();
    SetHitBoxEnabled(false);
    if (TimerService::GetRemainingIntervals(hitStopwatchID) > 0) return;
    // The last blow: it halts, strikes harder, and may strike the foe it followed too.
    lastBlowStopwatch.SetDelay(hitDelay, false, true);
    if (rigidbody2D) rigidbody2D->SetVelocity({});
    ShakeCamera(lastHitShake);
    if (attackBox) {
        attackBox->ChangeAttackInfoLevel(lastHitLevel);
        // HitTarget put the followed foe on this list; only emptying it lets the last blow reach
        // that foe.
        if (clearIgnoreOnLastHit && attackBox->ignoreTargetsList) attackBox->ignoreTargetsList->clear();
    }
    // With nothing to follow, LateUpdate leaves the tornado in place for the last blow.
    followTrans = nullptr;
}

void TornadoKick::Dissipate() {
    // Set along with switching the hit box off, as FixedUpdate would otherwise turn it on again at
    // its next step.
    hitComplete = true;
    SetHitBoxEnabled(false);
    if (anim) anim->Play("Dissipate");
    tornadoAudioLoop.Stop();
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
}

// Whoever it caught is carried by just as far as it moved, and keeps its own speed.
void TornadoKick::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
    if (released && !hitComplete) {
        // If the tornado went from (2, 1) to (2.5, 1), the offset is (0.5, 0), and an entity
        // caught at (3, 1) is moved to (3.5, 1).
        offsetVector = Position() - lastPosition;
        if (offsetVector.LengthSquared() >= 1e-10f) {
            for (const Ref<Entity>& entity : entitySet) {
                if (entity && entity->rigidbody2D)
                    entity->rigidbody2D->MoveTo(entity->rigidbody2D->Position() + offsetVector);
            }
        }
    }
    // Kept up on every frame, before the release too, so that the offset holds one frame's
    // movement and not all the way since Start.
    lastPosition = Position();
}

void TornadoKick::SetHitBoxEnabled(bool enabled) const {
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(enabled);
}

void TornadoKick::RaiseWindPillar(Vec2 position, float animSpeed, float normalizedTime) {
    const Ref<SceneObject> pillar = Spawning::MakeCopy(WindPillarTemplate(), nullptr, position);
    if (!pillar) return;
    if (const auto anim = pillar->Get<Animator>()) {
        anim->SetSpeed(animSpeed);
        // The start point is a fraction of the clip: 0.5 begins halfway through the swirl.
        anim->Play("Swirl", normalizedTime);
    }
}
