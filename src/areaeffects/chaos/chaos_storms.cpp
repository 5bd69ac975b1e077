/*
 * Runs four short-lived chaos attacks, two of which strike again and again by rearming a collider
 * on an interval timer. In the storm and the pillar, Awake subscribes to the attack's hits, Start
 * or Burst begins the ticks and FixedUpdate polls them; the first creature hit swaps the timer
 * behind hitStopwatchID for a fresh count. The explosion opens its collider once, and the drop
 * hands over to a burst. Values that a spawner sets on a new copy must be in place before Start,
 * which already reads several of them.
 */
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

// In the body the leading :: is needed, since plain Template would find this member function there
// before the type.
const ::Template* ChaosCircle::Template() { return ::Template::Find("AreaEffects/ChaosCircle"); }
const ::Template* ChaosPillar::Template() { return ::Template::Find("AreaEffects/ChaosPillar"); }
const ::Template* ChaosExplosion::Template() { return ::Template::Find("AreaEffects/ChaosExplosion"); }
const ::Template* ChaosDrop::Template() { return ::Template::Find("AreaEffects/ChaosDrop"); }

REGISTER_COMPONENT(ChaosCircle);
REGISTER_COMPONENT(ChaosPillar);
REGISTER_COMPONENT(ChaosExplosion);
REGISTER_COMPONENT(ChaosDrop);

namespace {
// The ticks of an interval timer that cover a duration, the first at once.
int TicksOver(float duration, float interval) {
    // Rounding up covers a leftover part: 0.3 s at 0.125 s gives 3 ticks. The small subtraction
    // keeps a quotient a hair above a whole number from adding one, so 0.75 over 0.125 stays 6. An
    // interval of zero or less gives one tick and skips the division.
    return interval > 0 ? static_cast<int>(std::ceil(duration / interval - 0.0001f)) : 1;
}

// True for a creature: the hit that starts a storm's count.
bool CountsAsTarget(const Entity* entity) { return entity && !IsDestructible(*entity); }
}  // namespace

// -- ChaosCircle

void ChaosCircle::Bind(Fields& f) {
    f("attack", attack)("chaosEmitter", chaosEmitter)("finalAttackLevel", finalAttackLevel);
    f("attackDuration", attackDuration)("hitInterval", hitInterval)("maxHitCount", maxHitCount);
}

void ChaosCircle::Awake() {
    anim = Get<Animator>();
    // A box set through Bind wins; the search by name is the fallback.
    if (!attack) attack = Object().Find<Attack>("AttackBox");
    if (attack) attack->entityCollisionEventHandlers.Add(this, &ChaosCircle::OnTargetHit);
}

void ChaosCircle::Start() {
    // The hit box finds its collider as it wakes, which may be after this.
    if (attack) attackCollider = attack->collider;
    // With the default fields this makes 6 ticks. They only bound the wait for a first hit, since
    // OnTargetHit replaces them.
    hitStopwatchID = BeginTicks(TicksOver(attackDuration, hitInterval), hitInterval);
    Sounds::PlayAudioWithDistance("ChaosStormStart", Position());
}

void ChaosCircle::FixedUpdate() {
    if (attackComplete || !attackCollider) return;
    // Sustain comes ahead of the switch, so on the last step the Stop in Dissipate follows it and
    // the loop stays off.
    stormAudio.Sustain(Position());
    // Read before PulseRearm, with one taken off for the tick at hand. After a first hit with
    // maxHitCount 6, the five ticks left see 4, 3, 2, 1 and 0, and the 0 raises the level.
    const int remainingAfter = TimerService::GetRemainingIntervals(hitStopwatchID) - 1;
    switch (PulseRearm(hitStopwatchID, *attackCollider)) {
        case StopwatchState::Ready:
            if (targetHit && remainingAfter <= 0) attack->ChangeAttackInfoLevel(finalAttackLevel);
            break;
        case StopwatchState::Running: break;
        case StopwatchState::Done: Dissipate(); break;
    }
}

// Runs once, as attackComplete makes FixedUpdate return from then on. The handler comes off so
// that no late hit can start a new count during the second the object still stays for its closing
// clip.
void ChaosCircle::Dissipate() {
    attackCollider->SetEnabled(false);
    attack->entityCollisionEventHandlers.Remove(this, &ChaosCircle::OnTargetHit);
    attackComplete = true;
    if (anim) anim->Play("Dissipate", 0);
    if (chaosEmitter) chaosEmitter->Stop();
    DestroyObject(1);
    stormAudio.Stop();
    Sounds::PlayAudioWithDistance("ChaosStormEnd", Position());
}

// Covers a storm destroyed before its ticks ran out, which never reached Dissipate.
void ChaosCircle::OnDestroy() { stormAudio.Stop(); }

// Only the first creature changes the count; later hits return at the guard. The old timer is
// stopped before its ID is overwritten, because nothing here could reach it afterwards. With the
// defaults 5 ticks follow, the last 0.625 s after the hit, even where attackDuration would have
// ended sooner.
void ChaosCircle::OnTargetHit(Entity* entity) {
    if (targetHit || !CountsAsTarget(entity)) return;
    targetHit = true;
    TimerService::Stop(hitStopwatchID);
    // The hit that started the count is the first of them.
    hitStopwatchID = BeginTicks(maxHitCount - 1, hitInterval, hitInterval);
}

// -- ChaosPillar

void ChaosPillar::Bind(Fields& f) {
    // The animator and attackCollider are not bound; Awake and Start look them up.
    f("attack", attack)("chaosEmitter", chaosEmitter)("finalAttackLevel", finalAttackLevel)("readyTime", readyTime);
    f("attackDuration", attackDuration)("hitInterval", hitInterval)("maxHitCount", maxHitCount);
    f("useChargeEffect", useChargeEffect)("useCastCircle", useCastCircle)("playFormSFX", playFormSFX);
    f("playSFXOnInterval", playSFXOnInterval);
}

void ChaosPillar::Awake() {
    anim = Get<Animator>();
    if (!attack) attack = Object().Find<Attack>("Attack");
    if (attack) attack->entityCollisionEventHandlers.Add(this, &ChaosPillar::OnTargetHit);
}

void ChaosPillar::Start() {
    if (attack) attackCollider = attack->collider;
    if (anim) anim->Play("Ready", 0);
    readyStopwatchID = TimerService::Begin(readyTime);
    const Vec2 at = Position();
    if (useChargeEffect) {
        // The charge ends halfway through the wait: with readyTime 0.5 the effects play for 0.25
        // s, and the circle further down is drawn in 0.375 s, ahead of the burst.
        const PlayOptions gather{.emissionRate = 2, .playTime = readyTime * 0.5f};
        auto& looks = Random::Looks();
        for (int i = 0; i < 3; i++) {
            // The first effect sits on the centre; the other two are shifted by 0 to 0.25 on both
            // axes.
            const Vec2 shift = i == 0 ? Vec2{} : Vec2{looks.Range(0.0f, 0.25f), looks.Range(0.0f, 0.25f)};
            PlayOptions options = gather;
            options.position = at + shift;
            if (const auto effect = PlayEffect("ChaosChargeEffect", options)) chargeEffects.push_back(effect);
        }
        blobChargeEffect =
            PlayEffect("ChaosBlobChargeEffect", {.emissionRate = 30, .position = at, .playTime = readyTime * 0.5f});
    }
    // A pillar with no wait gets no circle, as its drawTime would be 0.
    if (useCastCircle && readyTime > 0)
        castCircle = CastingCirclePool::Spawn("Draw", at,
                                              {.parentObj = Object(),
                                               .unitSizeX = 2,
                                               .unitSizeY = 2,
                                               .color = CastingCircle::enemyColor,
                                               .drawTime = readyTime * 0.75f});
    if (playFormSFX) Sounds::PlayAudioWithDistance("ChaosFormLong", at);
}

void ChaosPillar::Update() {
    if (readyComplete || !TimerService::Check(readyStopwatchID)) return;
    Burst();
}

// readyComplete is the gate between the two loops: it ends the polling in Update and lets
// FixedUpdate in, which must not poll hitStopwatchID before this method has started it.
void ChaosPillar::Burst() {
    readyComplete = true;
    if (castCircle) castCircle->Reset(false);
    if (anim) anim->Play("Burst", 0);
    ShakeCamera(0.75f);
    if (chaosEmitter) {
        chaosEmitter->emission = true;
        chaosEmitter->Play();
    }
    hitStopwatchID = BeginTicks(TicksOver(attackDuration, hitInterval), hitInterval);
    ShakeCamera(0.5f);
    pillarAudio.Sustain(Position());
}

void ChaosPillar::FixedUpdate() {
    if (!readyComplete || attackComplete || !attackCollider) return;
    const int remainingAfter = TimerService::GetRemainingIntervals(hitStopwatchID) - 1;
    switch (PulseRearm(hitStopwatchID, *attackCollider)) {
        case StopwatchState::Ready:
            if (targetHit && remainingAfter <= 0) attack->ChangeAttackInfoLevel(finalAttackLevel);
            if (playSFXOnInterval) PlayAtPitch("ChaosStormEnd", Position(), 0.9f, 1.1f);
            break;
        case StopwatchState::Running: break;
        case StopwatchState::Done:
            StopAttack();
            StopChaosEmitter();
            break;
    }
}

// The object outlives its last tick by a second, so BurstEnd has time to show; attackComplete
// keeps FixedUpdate from coming back here meanwhile.
void ChaosPillar::StopAttack() {
    attackComplete = true;
    attackCollider->SetEnabled(false);
    if (anim) anim->Play("BurstEnd", 0);
    DestroyObject(1);
    pillarAudio.Stop();
}

// Called at the last tick and again from OnDestroy, which also covers a pillar removed in the
// middle of its burst.
void ChaosPillar::StopChaosEmitter() const {
    if (!chaosEmitter) return;
    chaosEmitter->emission = false;
    chaosEmitter->Stop();
}

void ChaosPillar::OnDestroy() {
    StopChaosEmitter();
    pillarAudio.Stop();
}

void ChaosPillar::SetSpriteLayer() const {
    if (const auto sprite = Object().Find<SpriteRenderer>("Sprite")) {
        sprite->SetSortingLayer("Effect");
        sprite->SetSortingOrder(1);
    }
}

// Unlike the storm's, the new count leaves out the hit that started it and passes no first delay:
// with maxHitCount 6, six more ticks follow, the sixth at the final level.
void ChaosPillar::OnTargetHit(Entity* entity) {
    if (targetHit || !CountsAsTarget(entity)) return;
    targetHit = true;
    TimerService::Stop(hitStopwatchID);
    hitStopwatchID = BeginTicks(maxHitCount, hitInterval);
}

// -- ChaosExplosion

void ChaosExplosion::Bind(Fields& f) { f("attack", attack)("attackCol", attackCol); }

void ChaosExplosion::Start() {
    // A collider given through Bind is kept; otherwise the attack's own is used.
    if (!attackCol && attack) attackCol = attack->collider;
    if (attackCol) attackCol->SetEnabled(true);
    atkStopwatchID = TimerService::Begin(0.125f);
    ShakeCamera(0.35f);
}

void ChaosExplosion::Update() {
    // resetQueued lets the rest run once. The object stays a second longer with its collider off.
    if (resetQueued || !TimerService::Check(atkStopwatchID)) return;
    if (attackCol) attackCol->SetEnabled(false);
    resetQueued = true;
    DestroyObject(1);
}

// -- ChaosDrop

void ChaosDrop::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("atkSize", atkSize);
    // The string is the name the clip calls, so it must stay in step with the clip even if the
    // method is renamed.
    f.Method("EndAttack", this, &ChaosDrop::EndAttack);
}

void ChaosDrop::Start() {
    Sounds::PlayAt("ChaosWarble", Position());
    Sounds::PlayAudioWithDistance("ChaosBall", Position(), nullptr, Sounds::standardMaxDistance, 0.25f);
}

// The burst appears where the drop is at this call, not where it started. Without an attack it is
// given a null record.
void ChaosDrop::EndAttack() {
    ChaoticBurst::CreateBurst(Position(), attack ? attack->atkInfo.get() : nullptr, atkSize);
    EmitEffect("ChaosGeiser", {4, Position()});  // as stored
}

// Works before and after the first hit, as hitStopwatchID names whichever count is running. Called
// ahead of Start it does not hold the storm back, since Start begins the ticks anyway.
void ChaosCircle::StopStorm() const { TimerService::Stop(hitStopwatchID); }
