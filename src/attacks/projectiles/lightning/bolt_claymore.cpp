/*
 * Slides a mine outwards while its circle grows, then leads its different endings into one blast.
 * FixedUpdate sets both the speed and the reach, atkRadius. A foe's touch, a direct call or the
 * first ResetProjectile ends in Detonate, which starts the Detonation routine a single time. That
 * routine finishes by calling ResetProjectile again, and with detonated now set the call goes
 * through to the base. The blast uses the reach gained so far, so a mine set off early covers a
 * smaller circle.
 */
#include "attacks/projectiles/lightning/bolt_claymore.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class Entity;

const ::Template* BoltClaymore::Template() { return ::Template::Find("Projectiles/BoltClaymore"); }

REGISTER_COMPONENT(BoltClaymore);

void BoltClaymore::Bind(Fields& f) {
    Projectile::Bind(f);
    f("circleSprite", circleSprite);
}

void BoltClaymore::Start() {
    // Must be set before Start, as the class reads it nowhere else. The full radius becomes 5
    // instead of 4.
    if (isEmpowered) {
        maxRadius = 5;
        endScale = {1.25f, 1.25f, 1.25f};
    }
    Projectile::Start();
    // Clearing first keeps a second Start from registering the handlers twice.
    Unhook();
    attackBox->attackCollisionEventHandlers.Add(this, &BoltClaymore::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Add(this, &BoltClaymore::OnInitialImpact);
    atkCollider = attackBox->Get<CircleCollider>();
    if (projectileLight) strikeLight = projectileLight->Get<Light>();
    expandStopwatch.SetIsRunning(true);
    // The launch speed is kept apart because FixedUpdate overwrites moveSpeed; scaling moveSpeed
    // by itself would compound the braking at each step.
    slideSpeed = moveSpeed;
    lightningAuraEffect =
        PlayEffect("LightningAuraEffect", {.emissionRate = 8,
                                           .position = projectileSprite ? projectileSprite->Position() : Position(),
                                           .overrides = LightningAuraEffect::SmallAuraOverride,
                                           .followTransform = projectileSprite});
}

void BoltClaymore::Update() {
    if (detonated) return;
    Projectile::Update();
    if (!TimerService::Check(idleAudioStopwatchID)) return;
    idleAudioStopwatchID = TimerService::Begin(Random::Looks().Range(0.25f, 0.5f));
    Sounds::PlayAt("BallLightningLoop", Position());
}

void BoltClaymore::FixedUpdate() {
    Projectile::FixedUpdate();
    if (detonated || !isExpanding) return;
    const float p = expandStopwatch.TimePercentage();
    // Halfway, 0.25 s in, c is 0.5: with maxRadius 4 the reach is 3 * 0.5 + 1 = 2.5 and the speed
    // a quarter of slideSpeed. The clamp makes a late last step land exactly on maxRadius and
    // speed 0.
    const float c = Math::Clamp01(p);
    if (circleSprite) circleSprite->Object().SetLocalScale(startScale + (endScale - startScale) * c);
    atkRadius = (maxRadius - 1) * c + 1;
    // Cleared before the speed is set, yet this step still runs to its end, so the mine is at rest
    // when later steps return early.
    isExpanding = p < 1;
    // It slides to a stop as its circle widens, and waits there.
    moveSpeed = slideSpeed * (1 - c) * (1 - c);
}

void BoltClaymore::OnInitialImpact(Entity* givenEntity) {
    // Breakable scenery and a null entity do not set the mine off.
    if (givenEntity && !IsDestructible(*givenEntity)) Detonate(false);
}

void BoltClaymore::OnTargetHit(Collider& col) { DrawTwice(Position(), col.Position()); }

void BoltClaymore::DrawTwice(Vec2 from, Vec2 to, std::optional<Color> color) {
    for (const float delay : {0.0f, 0.1f}) {
        EmitTrail("LightningLine", from, to, {.delayTime = delay, .startColor = color});
    }
}

void BoltClaymore::ResetProjectile() {
    // The first call only starts the blast. The handlers stay on until the second, so foes caught
    // by the blast still get their lines drawn by OnTargetHit.
    if (!detonated) return Detonate(false);
    Unhook();
    Projectile::ResetProjectile();
}

void BoltClaymore::Detonate(bool triggered) {
    // The flag is raised before anything else, so a touch, a reset or a hand trigger arriving
    // later finds it set and does nothing. The first caller therefore decides `triggered` for
    // good.
    if (std::exchange(detonated, true)) return;
    StartRoutine(Detonation(triggered));
    EmitEffect("LightningHitEffect", {5, projectileSprite ? projectileSprite->Position() : Position()});
    if (lightningAuraEffect) std::exchange(lightningAuraEffect, nullptr)->Stop();
}

Routine BoltClaymore::Detonation(bool triggered) {
    // The collider takes the reach gained by now, the same value that sizes the ring and both
    // bursts.
    if (atkCollider) atkCollider->SetRadius(atkRadius);
    RefreshFlightTime();
    moveVector = Vec2::Zero;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    // Saved once, so that both bolts, both bursts and the ring share one centre across the waits.
    strikePosition = Position();
    SpawnLightningStrike(strikePosition);
    ElementalBurst::CreateBurst(LightningBurst::Template(), strikePosition, "", "", 1, atkRadius);
    if (circleSprite) circleSprite->Object().SetActive(false);
    // Index -1 is the point just before 0, the same place as 11 on a ring of 12. Starting there
    // makes the first line run from the last point to the first, which closes the circle in 12
    // lines.
    Vec2 lastPosition = strikePosition + Geometry::GetCirclePositionVector(12, -1) * atkRadius;
    for (int i = 0; i < 12; ++i) {
        const Vec2 nextPosition = strikePosition + Geometry::GetCirclePositionVector(12, i) * atkRadius;
        DrawTwice(lastPosition, nextPosition, circleEffectColor);
        lastPosition = nextPosition;
    }
    Sounds::PlayAudioWithDistance("ThunderClap", strikePosition);
    Sounds::PlayAudioWithDistance("BoltClaymore", strikePosition);
    // Half the time the bolt is mirrored, for variety. This has to follow SpawnLightningStrike,
    // which replaces lightningStrike or leaves it null.
    if (Random::Looks().Value() < 0.5f && lightningStrike) lightningStrike->Object().SetLocalScale(Vec3{-1, 1, 1});
    if (strikeLight) strikeLight->intensity = 8;
    ShakeCamera(0.25f, true);
    // The collider is on just for this first wait; the second half of the blast hits through the
    // burst instead.
    if (atkCollider) atkCollider->SetEnabled(true);
    co_await GameNumbers::waitFor0p1;

    if (atkCollider) atkCollider->SetEnabled(false);
    SpawnLightningStrike(strikePosition);
    Sounds::PlayAudioWithDistance("ThunderClap", strikePosition);
    if (Random::Looks().Value() < 0.5f && lightningStrike) lightningStrike->Object().SetLocalScale(Vec3{-1, 1, 1});
    ShakeCamera(0.25f, true);
    // Unlike the first burst, this one carries the attack's own skill category and ID, and passes
    // 4 if set off by hand, otherwise 2. Without attack info it is left out, while the bolt, sound
    // and shake still come.
    if (attackBox->atkInfo)
        ElementalBurst::CreateBurst(LightningBurst::Template(), strikePosition, attackBox->atkInfo->skillCategory,
                                    attackBox->atkInfo->skillID, triggered ? 4 : 2, atkRadius);
    co_await GameNumbers::waitFor0p1;

    if (strikeLight) strikeLight->intensity = 0;
    EmitEffect("LightningHitEffect", {25, projectileSprite ? projectileSprite->Position() : Position()});
    if (projectileSpriteRenderer) projectileSpriteRenderer->SetEnabled(false);
    // Detonated is set by now, so this call unhooks the handlers and performs the base reset.
    ResetProjectile();
}

void BoltClaymore::SpawnLightningStrike(Vec2 givenPosition) {
    lightningStrike = Spawning::MakeCopy<LightningStrike>(LightningStrike::Template(), nullptr, givenPosition);
    if (!lightningStrike) return;
    // The strike's own sound is off because Detonation plays the thunder itself.
    lightningStrike->playAudio = false;
    lightningStrike->spawnBurnMark = false;
}

void BoltClaymore::Unhook() {
    if (!attackBox) return;
    attackBox->attackCollisionEventHandlers.Remove(this, &BoltClaymore::OnTargetHit);
    attackBox->entityCollisionEventHandlers.Remove(this, &BoltClaymore::OnInitialImpact);
}

void BoltClaymore::OnDestroy() {
    Projectile::OnDestroy();
    Unhook();
    // Needed for a mine destroyed before it went off; Detonate has already emptied the reference
    // otherwise, so the aura is not stopped twice.
    if (lightningAuraEffect) std::exchange(lightningAuraEffect, nullptr)->Stop();
}
