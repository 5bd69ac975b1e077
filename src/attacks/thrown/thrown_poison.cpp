/*
 * Carries a poison bomb from its flight through a fuse to a pool of gas and its clean-up.
 * OnLanding starts two timers from the same moment, one for the opening and one for the end.
 * Update watches them and sets openAnimPlayed, poisonStarted and poisonComplete in that order,
 * while FixedUpdate pulses the hit box between the last two. StopPoison is reached from Update at
 * the end and again from OnDestroy, so it has to bear being run twice.
 */
#include "attacks/thrown/thrown_poison.h"

#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/poison.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/status_visuals.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* PoisonBomb::Template() { return ::Template::Find("ThrownItems/PoisonBomb"); }

REGISTER_COMPONENT(PoisonBomb);

void PoisonBomb::Awake() {
    ThrownItem::Awake();
    spriteTrans = Find("ItemSprite");
    if (spriteTrans) spriteRenderer = spriteTrans->Get<SpriteRenderer>();
    // Replaces the unreadHeight mark, so the sprite comes down to the height it has in the
    // template.
    if (spriteTrans) landedHeight = spriteTrans->LocalPosition().y;
    shadowTrans = Find("ShadowSprite");
    attackBox = Find<Attack>("AttackBox");
    atkCollider = attackBox->Get<CircleCollider>();
}

void PoisonBomb::Start() {
    ThrownItem::Start();
    // Done in Start, so an attackRadius set after Awake still counts.
    atkCollider->SetRadius(attackRadius);
}

// The spin runs a quarter ahead of the flight, so the bomb lands upright.
void PoisonBomb::HandleRotateSprite() {
    // Halfway through the flight the spin stands at 0.75; from 0.75 of the flight on, the clamp
    // holds it at endRotation.
    if (rotateSprite && spriteTrans)
        spriteTrans->SetLocalRotation(
            Quat::Euler(Lerp(startRotation, endRotation, Math::Clamp01(percentComplete + 0.25f))));
}

void PoisonBomb::OnLanding() {
    // Set before the base landing runs, so that it already covers the fuse and the gas: 3 + 1 = 4
    // with the defaults.
    destroyTime = poisonDuration + explosionDelay;
    ThrownItem::OnLanding();
    delayStopwatchID = TimerService::Begin(explosionDelay);
    durationStopwatchID = TimerService::Begin(explosionDelay + poisonDuration);
    if (useCastingCircle) {
        castingCircle = CastingCirclePool::Spawn("Draw", Position(),
                                                 {.parentObj = Object(),
                                                  .unitSizeX = attackRadius,
                                                  .unitSizeY = attackRadius,
                                                  .color = CastingCircle::enemyColor,
                                                  .drawTime = explosionDelay});
    }
    if (anim) anim->Play("Idle");
}

void PoisonBomb::Update() {
    if (!throwComplete) return;
    if (!poisonStarted) {
        // With a delay of 1 the bomb opens at about 0.85. The fumes made here last only until the
        // pool replaces them.
        if (!openAnimPlayed && TimerService::GetRemainingTime(delayStopwatchID) <= 0.15f) {
            openAnimPlayed = true;
            if (anim) anim->Play("Open");
            EmitEffect("FallingLeafBurstEmitter", {3, Position() + Vec2::Up});
            poisonEffect = Spawning::MakeCopy<PoisonEffect>(PoisonEffect::Template(), nullptr, Position());
            if (poisonEffect) poisonEffect->prewarm = false;
        }
        if (!TimerService::Check(delayStopwatchID)) return;
        poisonStarted = true;
        ShakeCamera(0.25f);
        if (poisonEffect) poisonEffect->DestroyObject();
        return StartPoison();
    }
    if (!poisonComplete && TimerService::Check(durationStopwatchID)) {
        poisonComplete = true;
        StopPoison();
    }
}

void PoisonBomb::StartPoison() {
    atkCollider->SetEnabled(true);
    poisonCircle = PoolManager::GetPoolItem<PoisonCircle>();
    if (poisonCircle) poisonCircle->Play(Position(), attackRadius, poisonType);
    Sounds::PlayAudioWithDistance("ExplosionPop", Position());
    gasAudioSource = Sounds::PlayAudioWithDistance("GasEscape", Position());
    if (castingCircle) castingCircle->Reset();
    // Tells StopPoison that the circle has been reset already.
    castingCircleReset = true;
}

// Off for one step in each period, so that whoever stands in the pool walks in again.
void PoisonBomb::FixedUpdate() {
    ThrownItem::FixedUpdate();
    if (!poisonStarted || poisonComplete) return;
    // The step that finds the stopwatch stopped restarts it and turns the box off; the next step
    // turns it on again.
    if (atkStopwatch.IsRunning()) return atkCollider->SetEnabled(true);
    atkStopwatch.SetIsRunning(true);
    atkCollider->SetEnabled(false);
}

void PoisonBomb::StopPoison() {
    // Resets the circle here only if the bomb goes before the gas has opened.
    if (castingCircle && !std::exchange(castingCircleReset, true)) castingCircle->Reset();
    if (gasAudioSource) gasAudioSource->Stop();
    gasAudioSource = nullptr;
    if (atkCollider) atkCollider->SetEnabled(false);
    if (poisonCircle) poisonCircle->Stop();
    // Forgotten once stopped, since a pooled circle may be in use elsewhere by the time OnDestroy
    // calls this again.
    poisonCircle = nullptr;
    if (shadowTrans) shadowTrans->SetActive(false);
}
