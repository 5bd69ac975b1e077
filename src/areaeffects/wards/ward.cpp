/*
 * Runs the life of a totem on timers: Start arms a pulse timer and a total timer, and FixedUpdate
 * turns the attack circle on for a pulse and off again at the next step without one. Targets
 * struck get weakness effects through OnTargetHit. The ward ends when its health runs out or one
 * interval after the last pulse, both through DestroyWard.
 */
#include "areaeffects/wards/ward.h"

#include "areaeffects/summon_bars.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "ui/hud/world_bars.h"

REGISTER_COMPONENT(Ward);

void Ward::Bind(Fields& f) {
    f("startingHealth", startingHealth)("duration", duration)("pulseInterval", pulseInterval);
    f("dotDuration", dotDuration)("eleDmgBoost", eleDmgBoost);
}

void Ward::Awake() {
    attack = Find<Attack>("Attack");
    attackCollider = Find<CircleCollider>("Attack");
    attack->entityCollisionEventHandlers.Add(this, &Ward::OnTargetHit);
    anim = Get<Animator>();
    health = Get<Health>();
    hurtBoxObj = Find(GameNumbers::allyHBStr);
    floorContactObj = Find(GameNumbers::allyFCStr);
    aoeSprite = Find<SpriteRenderer>("AoESprite");
}

void Ward::Start() {
    constexpr float empoweredRadius = 4;
    spawnPosition = Position();
    attackInfo = attack->atkInfo;
    // Replaces the element that a derived Awake has set.
    if (attackInfo) element = attackInfo->elementType;

    // One more than the intervals that fit, for the pulse at time zero: duration 10 and interval 1
    // give 11 pulses and a total time of 11, while interval 3 gives 4 + 1 = 5 pulses and 15.
    pulseCount = Math::CeilToInt(duration / pulseInterval) + 1;
    pulseStopwatchID = TimerService::Begin(0, true, pulseInterval, pulseCount);
    durationStopwatchID = TimerService::Begin(pulseInterval * static_cast<float>(pulseCount));

    SetSummonHealth(*health, startingHealth);
    healthBar = ShowSummonHealth(Object(), *health);
    durationBar = ShowSummonTime(Object(), durationStopwatchID);
    if (isEmpowered) {
        aoeSprite->Object().SetLocalScale(Vec3::One);
        attackCollider->SetRadius(empoweredRadius);
    }
    attackCollider->SetEnabled(true);
}

void Ward::FixedUpdate() {
    if (destroyQueued) return;
    if (health->CurrentHealthValue() <= 0) return DestroyWard();
    // The alpha sways between 0.05 and 0.2 over two seconds: with 9.5 seconds left PingPong gives
    // 0.5, so the alpha is 0.125.
    aoeSprite->color =
        Lerp(aoeMinColor, aoeMaxColor, Math::PingPong(TimerService::GetRemainingTime(durationStopwatchID), 1));
    if (!pulseCompleted) {
        Pulse();
    } else if (TimerService::Check(pulseStopwatchID)) {
        DestroyWard();
    }
}

void Ward::Pulse() {
    const StopwatchState tick = TimerService::CheckInterval(pulseStopwatchID);
    if (tick == StopwatchState::Ready) return OnPulseActivate();
    // Reached on each step that is not a pulse, which keeps the circle from striking between
    // pulses.
    attackCollider->SetEnabled(false);
    pulseCompleted = tick == StopwatchState::Done;
    // The ID is reused for the final wait, which FixedUpdate checks once pulseCompleted is set.
    if (pulseCompleted) pulseStopwatchID = TimerService::Begin(pulseInterval);
}

void Ward::OnPulseActivate() { attackCollider->SetEnabled(true); }

void Ward::OnTargetHit(Entity* entity) {
    // Breakable objects are left out, as are targets that cannot hold such effects.
    if (!entity || !entity->dotManager || (entity->health && entity->health->destructibleEntity)) return;
    const auto weakenTo = [&](ElementType weakness) {
        entity->dotManager->AddDot<ElementalWeaknessDotEffect>(entity, weakness, eleDmgBoost, dotDuration);
    };
    weakenTo(element);
    for (const auto& [own, added] : addedWeaknessDict) {
        // An empowered lightning ward leaves Lightning and Earth weakness; a plain one only
        // Lightning.
        if (isEmpowered && own == element) weakenTo(added);
    }
}

void Ward::DestroyWard() {
    if (std::exchange(destroyQueued, true)) return;
    hurtBoxObj->SetActive(false);
    floorContactObj->SetActive(false);
    attackCollider->SetEnabled(false);
    attack->entityCollisionEventHandlers.Remove(this, &Ward::OnTargetHit);
    anim->Play("Dead", 0);
    if (healthBar) healthBar->SetBarVisible(false);
    // The object stays one second more for the "Dead" clip, with its hit box and hurt box already
    // off.
    DestroyObject(1);
}
