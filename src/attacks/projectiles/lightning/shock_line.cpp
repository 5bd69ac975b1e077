/*
 * Slides a bar forward while widening it, then leaves it standing and striking until its flight
 * ends. FixedUpdate drives both changes from one timer begun in Start, and Widen is the one place
 * that fits sprites, colliders and emitter to the width. isMoving and isExpanding are separate
 * because a wall stops the slide but not the widening.
 */
#include "attacks/projectiles/lightning/shock_line.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* ShockLine::Template() { return ::Template::Find("Projectiles/ShockLine"); }

REGISTER_COMPONENT(ShockLine);

namespace {

// The widening's shaped progress reaches 1 when this share of `expandTime` is left.
const float doneAt = std::sqrt(0.5f);

}  // namespace

void ShockLine::Bind(Fields& f) {
    Projectile::Bind(f);
    f("expandTime", expandTime)("startWidth", startWidth)("endWidth", endWidth)("attackInterval", attackInterval);
    f("finalAtkLevel", finalAtkLevel)("playAudio", playAudio);
}

void ShockLine::Awake() {
    Projectile::Awake();
    spriteTransLeft = Find("LightningCoreLeft");
    spriteTransRight = Find("LightningCoreRight");
    bar = Find("Bar");
    wallCol = Find<BoxCollider>("WallCollider");
    atkCol = Find<BoxCollider>("AttackBox");
    partSys = Find<ParticleSystem>("Emitter");
}

void ShockLine::Start() {
    Projectile::Start();
    originalMoveSpeed = moveSpeed;
    expandStopwatchID = TimerService::Begin(expandTime);
    // Rounded up so the ticks cover the whole flight: 2.2 seconds at 0.5 gives 5.
    attackStopwatchID = BeginTicks(static_cast<int>(std::ceil(flyTime / attackInterval)), attackInterval);
    for (auto [effect, end] :
         {std::pair{&lightningAuraEffect0, spriteTransLeft}, {&lightningAuraEffect1, spriteTransRight}})
        *effect = PlayEffect(
            "LightningAuraEffect",
            {.emissionRate = 8, .overrides = LightningAuraEffect::SmallAuraOverride, .followTransform = end});
    if (partSys) partSys->rate = endWidth * 20;
    PlayAtPitch("BallLightningEnd", Position(), 0.85f);
    Widen(0);
}

void ShockLine::Update() {
    Projectile::Update();
    if (playAudio && !IsSpent()) lineAudio = Sounds::PlayIfNotPlaying("BallLightningLoop", lineAudio.Get(), &Object());
}

void ShockLine::FixedUpdate() {
    Projectile::FixedUpdate();
    if (IsSpent()) return;
    // Turning the box off for a tick and on again makes a new contact with whoever stands in the
    // bar. It comes before the early return because the strikes go on after the movement has
    // ended.
    atkCol->SetEnabled(TimerService::CheckInterval(attackStopwatchID) != StopwatchState::Ready);
    if (!isMoving && !isExpanding) return;
    const float e = 1 - TimerService::GetTimePercentage(expandStopwatchID);
    // Doubling the curve brings it to 1 before the timer is out: with expandTime 0.5, after about
    // 0.15 seconds. A tenth of the time in, e is 0.9 and the share 0.38, so a bar going from 1 to
    // 4 is 2.14 wide and has 62% of its speed.
    const float lerpValue = 2 * (1 - e * e);
    const float b = Math::Clamp01(lerpValue);
    if (isMoving) {
        moveSpeed = originalMoveSpeed * (1 - b);
        isMoving = lerpValue < 1;
    }
    if (isExpanding) {
        Widen(b);
        isExpanding = lerpValue < 1;
        // Runs once, at full width; after an earlier StopLerp it is not reached, so the bar keeps
        // its level.
        if (!isExpanding) attackBox->ChangeAttackInfoLevel(finalAtkLevel);
    }
}

void ShockLine::Widen(float share) {
    currentWidth = startWidth + share * (endWidth - startWidth);
    const float halfWidth = currentWidth / 2;
    // The end sprites sit 0.125 past the ends of the bar: at width 4, at -2.125 and 2.125.
    if (spriteTransLeft) spriteTransLeft->SetLocalPosition(Vec2(-(halfWidth + 0.125f), 0));
    if (spriteTransRight) spriteTransRight->SetLocalPosition(Vec2(halfWidth + 0.125f, 0));
    if (bar) bar->SetLocalScale(Vec2(currentWidth, 1));
    for (BoxCollider* box : {wallCol.Get(), atkCol.Get()}) {
        if (box) box->SetSize({currentWidth, 0.5f});
    }
    if (partSys) partSys->shape.scale = Vec3(currentWidth, 0.3f, 1);
}

void ShockLine::StopLerp() {
    moveSpeed = 0;
    isMoving = isExpanding = false;
}

// Only its life ends it early: a hit does not.
bool ShockLine::CheckMaxLifeTime() {
    // Drops a reset that a hit has asked for before the base check runs.
    flagForReset = false;
    return Projectile::CheckMaxLifeTime();
}

// isExpanding is left alone, so the bar goes on widening where it stands; with isMoving off,
// FixedUpdate no longer writes over the zero speed.
void ShockLine::HandleWallCollision(Collider& other) {
    moveSpeed = 0;
    isMoving = false;
    goThroughWalls = true;
    HandleCollision(other);
}

void ShockLine::ResetProjectile() {
    for (const auto& aura : {lightningAuraEffect0, lightningAuraEffect1}) {
        if (aura) aura->Stop();
    }
    for (const auto& end : {spriteTransLeft, spriteTransRight}) {
        if (end) EmitEffect("LightningHitEffect", {4, end->Position(), LightningAuraEffect::SmallAuraOverride});
    }
    if (lineAudio) lineAudio->Stop();
    Projectile::ResetProjectile();
}
