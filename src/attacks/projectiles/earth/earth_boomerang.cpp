/*
 * Takes a thrown stone through three phases: flight out, spin, flight home. Update switches from
 * the first to the second when the flight timer is done, through ReturnBoomerang; FixedUpdate then
 * calls Spin at each step until its ticks are used up and `spinDone` lets the stone go.
 * `isUltimate` picks the tick count, the attack level and the flowers, and has to be set before
 * Start. The flowers gather in `fxList`, which ResetProjectile winds down.
 */
#include "attacks/projectiles/earth/earth_boomerang.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* EarthBoomerang::Template() { return ::Template::Find("Projectiles/EarthBoomerang"); }
const ::Template* EarthBoomerang::EffectTemplate() { return ::Template::Find("Effects/SpinningFlower"); }

REGISTER_COMPONENT(EarthBoomerang);

void EarthBoomerang::Start() {
    // The signature's turns the other way.
    if (isUltimate) rotationsPerSecond = -2;
    Projectile::Start();
    PlayEffects(Position());
}

void EarthBoomerang::PlayEffects(Vec2 point) {
    // Drawn from the pool once and kept, so later calls reuse the same emitter; without one the
    // effect is skipped.
    if (!currentEmitter) currentEmitter = PoolManager::GetPoolItem<LeafEmitter>("FallingLeafBurstEmitter");
    if (!currentEmitter) return;
    currentEmitter->EmitSingle({3, point, ParticleEffectOverrides::RadiusOne}, LeafEmitter::LeafColor::Green);
    currentEmitter->EmitSingle({4, point, ParticleEffectOverrides::RadiusOne}, LeafEmitter::LeafColor::Magenta);
}

// In place of the base's: it turns by itself, and only once it is done spinning does it fly home.
void EarthBoomerang::Update() {
    if (IsSpent() || CheckMaxLifeTime()) return;
    if (TimerService::Check(flyStopwatchID)) {
        // With nobody left to return to, it ends where it is.
        if (!parentObject || !parentTrans) return ResetProjectile();
        if (!boomerangReturning) {
            ReturnBoomerang();
            return PlayEffects(Position());
        }
        // Nearness counts only after the spin; otherwise a stone that stopped close to its thrower
        // would end before striking.
        if (spinDone && Distance(Position(), parentTrans->Position()) < returningSnapDistance) return ResetProjectile();
    }
    if (!audioStopwatch.IsRunning()) {
        audioStopwatch.SetIsRunning(true);
        Sounds::PlayAt("GrassCut", Position(), 1.1f);
    }
}

void EarthBoomerang::ReturnBoomerang() {
    moveSpeed = 0;
    boomerangReturning = true;
    // At 0.125 s a tick, 16 ticks last about 2 s and 5 ticks about 0.6 s.
    hitStopwatchID = BeginTicks(isUltimate ? 16 : 5, hitDelay, hitDelay);
    // The level is changed before the collider goes off and on, so that contacts made from here on
    // carry the spin's attack values.
    attackBox->ChangeAttackInfoLevel(isUltimate ? 3 : 2);
    attackBox->collider->SetEnabled(false);
    attackBox->collider->SetEnabled(true);
    UpdateCalculatedDamage(true);
    Sounds::PlayAt("VineWaveEnd", Position());
    if (!isUltimate) return;
    // The rings are laid around this point, so it must be set before AddFlowerRing is called.
    ultPos = Position();
    expandStopwatchID = TimerService::Begin(0.25f);
    fxList.clear();
    AddFlowerRing(2.25f, 8, 45, 0.75f, 0.875f, 2);
}

void EarthBoomerang::AddFlowerRing(float radius, int count, float stepDegrees, float scale, float speed,
                                   int spriteIndex) {
    for (int k = 0; k < count; ++k) {
        // Angles count from the present heading, so eight steps of 45 degrees close a full circle.
        // The radius holds true as long as `moveVector` has length 1.
        ultVec = moveVector.Rotated(stepDegrees * static_cast<float>(k));
        CreateFlowerEffect(ultPos + ultVec * radius, scale, speed, spriteIndex);
    }
}

void EarthBoomerang::CreateFlowerEffect(Vec2 point, float scale, float speed, int spriteIndex) {
    SceneObject* holder = wallCollider ? &wallCollider->Object() : &Object();
    const auto flower = Spawning::MakeCopy<SpinningFlower>(EffectTemplate(), holder, point);
    if (!flower) return;
    flower->Object().SetLocalScale(Vec3(scale, scale, 1));
    if (flower->anim) flower->anim->SetSpeed(speed);
    flower->spriteIndex = spriteIndex;
    fxList.push_back(flower);
    PlayEffects(point);
}

void EarthBoomerang::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!boomerangReturning || IsSpent()) return;
    if (isUltimate && !expandCompleted) {
        expandLerpValue = TimerService::GetTimePercentage(expandStopwatchID);
        // Grows from scale 1 to 3 in a quarter of a second, passing 2 halfway. The clamp makes the
        // last write exactly 3 before `expandCompleted` ends the growth.
        attackBox->Object().SetLocalScale(Lerp(oriScaleVec, ultScaleVec, Math::Clamp01(expandLerpValue)));
        expandCompleted = expandLerpValue >= 1;
    }
    if (parentTrans) {
        const Vec2 home = parentTrans->Position() - Position();
        // Renewed even while it spins at speed 0, so its blows push towards the thrower and it
        // already faces home when let go. A zero offset has no direction and keeps the old one.
        if (home != Vec2::Zero) attackBox->knockbackOverwriteVector = moveVector = home.Normalized();
    }
    if (!spinDone) Spin();
}

// Off for one step at each tick, so that whatever stands in it is struck again.
void EarthBoomerang::Spin() {
    switch (TimerService::CheckInterval(hitStopwatchID, true)) {
        case StopwatchState::Done:
            spinDone = true;
            // Only the ordinary stone uses this speed to fly home; the signature's is reset a few
            // lines below.
            moveSpeed = 30;
            attackBox->ChangeAttackInfoLevel(1);
            attackBox->collider->SetEnabled(true);
            UpdateCalculatedDamage(true);
            if (isUltimate) ResetProjectile();
            break;
        case StopwatchState::Running: attackBox->collider->SetEnabled(true); break;
        default:
            attackBox->collider->SetEnabled(false);
            if (!isUltimate) {
                PlayEffects(Position());
            } else if (!std::exchange(firstRing, true)) {
                AddFlowerRing(4, 8, 45, 0.625f, 0.75f, 1);
                for (int k = 0; k < 8; ++k) {
                    ultVec = moveVector.Rotated(22.5f * static_cast<float>(2 * k + 1));
                    CreateFlowerEffect(ultPos + ultVec * 4, 0.625f, 0.75f, 1);
                }
            }
            break;
    }
}

void EarthBoomerang::ResetProjectile() {
    if (IsSpent()) return;
    // Taken before the base's reset, so the closing effects appear where the stone ended, whatever
    // the reset does to it.
    const Vec2 at = Position();
    Projectile::ResetProjectile();
    PlayEffects(at);
    EmitDustCircle(30, 0.05f, at);
    Sounds::PlayAt("VineWaveEnd", at);
    for (auto flower = fxList.rbegin(); flower != fxList.rend(); ++flower) {
        // A flower may be gone before the stone is; its entry is then passed over.
        if (!*flower) continue;
        PlayEffects((*flower)->Position());
        (*flower)->EndSpin();
    }
    fxList.clear();
}
