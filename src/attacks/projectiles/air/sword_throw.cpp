/*
 * Steers a thrown blade out, then home to its thrower, with an optional split at the turn. Update
 * waits for the flight timer, then makes the turn in one call and decides in later calls between
 * splitting, pausing and arriving; FixedUpdate aims the sword through Steer. The two meet in
 * flags: useArc picks the sweep, boomerangReturning the way home, and the empowered pair marks the
 * pause. The thrower must set parentObject and parentTrans, or the sword ends at the turn instead
 * of returning, and must set useArc before Start, which is where the sweep is prepared.
 */
#include "attacks/projectiles/air/sword_throw.h"

#include <numbers>

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"

const ::Template* SwordThrowProjectile::Template() { return ::Template::Find("Projectiles/SwordThrow"); }

REGISTER_COMPONENT(SwordThrowProjectile);

void SwordThrowProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("arcBias", arcBias)("dustInterval", dustInterval);
}

void SwordThrowProjectile::Start() {
    Projectile::Start();
    // Built anew because Bind may have changed dustInterval since the member was made with its
    // default of 0.1.
    dustTimer = Stopwatch{dustInterval};
    if (useArc) InitArcVars();
}

// The sweep runs from the side at the right of the throw line to the one at its left, or back, over the flight.
void SwordThrowProjectile::InitArcVars() {
    // Kept apart because Steer rewrites moveVector at each step of the sweep and needs the first
    // aim to bend from.
    initMoveVector = moveVector;
    arcStopwatch.SetDelay(flyTime, true, true);
    // The clamp keeps rounding from pushing the dot product past 1, where acos gives NaN. A throw
    // to the right, (1, 0), gives a quarter turn, negated below as x is positive, so rightBound is
    // (0, -1) and leftBound (0, 1).
    float angle = std::acos(std::clamp(Dot(Vec2::Up, initMoveVector.Normalized()), -1.0f, 1.0f));
    if (initMoveVector.x > 0) angle = -angle;
    rightBound = {std::cos(angle), std::sin(angle)};
    leftBound = {std::cos(angle + std::numbers::pi_v<float>), std::sin(angle + std::numbers::pi_v<float>)};
}

void SwordThrowProjectile::Update() {
    if (IsSpent() || CheckMaxLifeTime() || !TimerService::Check(flyStopwatchID)) return;
    if (!parentObject || !parentTrans) return ResetProjectile();
    // With the flight over, the sweep must give way, since Steer tests useArc before it tests for
    // homing.
    useArc = false;
    if (!dustTimer.IsRunning()) {
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(20, 0.25f, -1, -1, Position());
        dustTimer.SetIsRunning(true);
    }
    if (!boomerangReturning) {
        boomerangReturning = true;
        // The box stays off until a later Update turns it on again at level 2; an empowered sword
        // keeps it off through its pause as well.
        attackBox->Object().SetActive(false);
        attackBox->ChangeAttackInfoLevel(2);
        UpdateCalculatedDamage(true);
        return;
    }
    if (!isEmpowered || empoweredEffectFinished) {
        attackBox->Object().SetActive(true);
        if (Distance(Position(), parentTrans->Position()) < returningSnapDistance) ResetProjectile();
    } else if (empoweredEffectStarted) {
        // The pause lasts as long as the stopwatch runs, so swords that share one wait on the same
        // timer.
        empoweredEffectFinished = !empoweredStopwatch->IsRunning();
    } else {
        Split();
    }
}

// It halts, and leaves a pale copy of itself that turns home at once with the softer hit.
void SwordThrowProjectile::Split() {
    empoweredEffectStarted = true;
    moveVector = Vec2::Zero;
    empoweredStopwatch->SetIsRunning(true);
    empoweredThrow =
        Spawning::MakeCopy<SwordThrowProjectile>(Template(), Object().Parent(), Position(), Object().Rotation());
    // Without a copy the sword still pauses and flies home, but stays at level 2.
    if (!empoweredThrow) return;
    empoweredThrow->flyTime = 0;
    empoweredThrow->parentObject = parentObject;
    empoweredThrow->parentEntity = parentEntity;
    empoweredThrow->parentTrans = parentTrans;
    // Skips the turn in the copy's Update. As isEmpowered is not handed on, the copy homes without
    // a split of its own.
    empoweredThrow->boomerangReturning = true;
    UpdateCalculatedDamage(false);
    // Taken before the sword's own box goes up to level 3 below, so the copy carries the level 2
    // hit.
    if (attackBox->atkInfo) empoweredThrow->attackBox->SetAttackInfo(*attackBox->atkInfo, 2);
    attackBox->ChangeAttackInfoLevel(3);
    if (empoweredThrow->projectileSpriteRenderer) empoweredThrow->projectileSpriteRenderer->color = empActualColor;
    if (projectileSpriteRenderer) projectileSpriteRenderer->color = empShadowColor;
}

void SwordThrowProjectile::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!IsSpent()) Steer();
}

void SwordThrowProjectile::Steer() {
    // boomerangReturning is already set during the pause, so without this the homing branch would
    // move the halted sword.
    if (empoweredEffectStarted && !empoweredEffectFinished) return;
    if (useArc) {
        // Halfway through, the two bounds cancel out and the sword flies along its first aim;
        // before that it leans to one side, after it to the other.
        const float t = Math::Clamp01(positiveArc ? arcStopwatch.TimePercentage() : 1 - arcStopwatch.TimePercentage());
        lerpExtVector = Lerp(rightBound, leftBound, t) * arcBias;
        moveVector = (initMoveVector + lerpExtVector).Normalized();
    } else if (boomerangReturning && parentTrans) {
        moveVector = (parentTrans->Position() - Position()).Normalized();
    } else {
        return;
    }
    attackBox->knockbackOverwriteVector = moveVector;
}

void SwordThrowProjectile::UpdateCalculatedDamage(bool initDamageOverride) {
    projectileCollisionModifier = isEmpowered ? 3.0f : 2.0f;
    Projectile::UpdateCalculatedDamage(initDamageOverride);
}

void SwordThrowProjectile::ResetProjectile() {
    // Read before the base call, so that a repeated reset plays no second effect.
    const bool first = !IsSpent();
    Projectile::ResetProjectile();
    if (!first) return;
    Rng& looks = Random::Looks();
    const float turn = looks.Range(-30.0f, 30.0f) + (looks.Value() < 0.5f ? 180.0f : 0.0f);
    EmitEffect("WindTwirlEffect", {1, Position(), ParticleEffectOverrides::FlipX, Vec3{0, 0, turn}});
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(30, 0.05f, -1, -1, Position());
}
