/*
 * Runs three lightning attacks: a fist, a sword and a whip. The fist is driven from outside
 * through StartMovement and Activate, and its FixedUpdate carries it along, times its hits and
 * ends in Disable. The sword listens to its hit box; the first fitting foe makes it spawn summons,
 * which circle that foe, dash and destroy themselves. Those summons take their attack record,
 * delay and orbit from the sword before their own Start runs. The whip is set up by Create and
 * lives for a fixed time.
 */
#include "areaeffects/lightning/lightning_weapons.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* LightningFist::Template() { return ::Template::Find("AreaEffects/LightningFist"); }
const ::Template* LightningSword::Template() { return ::Template::Find("AreaEffects/LightningSword"); }
const ::Template* LightningSwordSummon::Template() { return ::Template::Find("AreaEffects/LightningSwordSummon"); }
const ::Template* ShockWhip::Template() { return ::Template::Find("AreaEffects/ShockWhip"); }

REGISTER_COMPONENT(LightningFist);
REGISTER_COMPONENT(LightningSword);
REGISTER_COMPONENT(LightningSwordSummon);
REGISTER_COMPONENT(ShockWhip);

namespace {

void Sight(Vec2 position, float scale) {
    ElementalBurst::CreateBurst(LightningBurst::Template(), position, "", "", 1, scale);
}

}  // namespace

// -- LightningFist

void LightningFist::Bind(Fields& f) {
    f("light", light)("anim", anim)("attack", attack)("spriteRenderer", spriteRenderer)("lightPartSys", lightPartSys);
    // `followTrans`, `followOffset`, `isEmpowered` and `isUltimate` are not bound, so the spawner
    // sets them in code, before StartMovement and Activate read them.
    f("ultEffect", ultEffect)("isChild", isChild)("destroyDelay", destroyDelay);
}

Ref<Collider> LightningFist::AttackCollider() const { return attack ? attack->Get<Collider>() : nullptr; }

void LightningFist::Start() {
    // FixedUpdate disables the fist whenever this stopwatch is not running, so it must start here.
    // It caps the fist's life at 5 seconds even if Activate is never called.
    lifeStopwatch.SetIsRunning(true);
    Sounds::PlayAudioWithDistance("BallLightningEnd", Position(), nullptr, Sounds::standardMaxDistance, -1, 0.8f);
}

void LightningFist::FixedUpdate() {
    if (destroyQueued) return;
    if (!lifeStopwatch.IsRunning()) return Disable();
    if (followTrans) {
        // Before StartMovement the fist rests at the full offset. Afterwards the offset has been
        // flipped and p climbs from 0 to 1, so the fist goes from the hand outwards: an offset of
        // (-2, 0) becomes (3, 0), or (4, 0) when empowered.
        const float p = moveStarted ? Math::Clamp01(moveStopwatch.TimePercentage()) : 1;
        SetPosition(followTrans->Position() + followOffset * p);
    }
    if (!isActivated) return;
    // The order of the tests matters: the exchange marks the burst as played, so it may run only
    // once the move is over.
    if (!moveStopwatch.IsRunning() && !std::exchange(burstPlayed, true)) Sight(Position(), BurstScale());
    const Ref<Collider> collider = AttackCollider();
    switch (TimerService::CheckInterval(hitStopwatchID, true)) {
        case StopwatchState::Running:
            if (collider) collider->SetEnabled(true);
            break;
        case StopwatchState::Ready:
            if (collider) collider->SetEnabled(false);
            PlayEffects();
            break;
        case StopwatchState::Done: Disable(); break;
    }
}

void LightningFist::StartMovement() {
    // A second call would multiply the offset again, and -1.5 times -1.5 would put the fist behind
    // the hand once more.
    if (std::exchange(moveStarted, true)) return;
    moveStopwatch.SetIsRunning(true);
    followOffset *= isEmpowered ? -2.0f : -1.5f;
}

void LightningFist::Activate() {
    isActivated = true;
    if (anim) {
        if (isUltimate) {
            anim->Play("AttackUlt");
            if (ultEffect) ultEffect->Play({.emissionRate = 60, .followTransform = Object()});
        } else {
            anim->Play(isEmpowered ? "AttackLarge" : "Attack");
        }
    }
    hitStopwatchID = BeginTicks(maxHitCount, hitInterval, hitInterval);
    if (const Ref<Collider> collider = AttackCollider()) collider->SetEnabled(true);
    if (lightPartSys) {
        lightPartSys->shape.radius = isEmpowered ? 2.25f : 1.4f;
        lightPartSys->Play();
    }
    Sight(Position(), 2);
    // A child skips just the shake and these opening effects; its later ticks still call
    // PlayEffects.
    if (isChild) return;
    ShakeCamera(0.5f);
    PlayEffects();
}

void LightningFist::PlayEffects() {
    PlayAtPitch("LightningBurst", Position(), 0.85f, 1.15f);
    EmitEffect("LightningHitEffect", {4, Position(), ParticleEffectOverrides::Radius0p75});
}

// Reached when the life runs out or the hits are done, whichever is first. The object lingers for
// `destroyDelay` so the particles can fade, which is why the collider, sprite and light are
// switched off by hand.
void LightningFist::Disable() {
    if (std::exchange(destroyQueued, true)) return;
    if (const Ref<Collider> collider = AttackCollider()) collider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    followTrans = nullptr;
    if (lightPartSys) lightPartSys->Stop();
    EmitEffect("LightningHitEffect", {10, Position(), ParticleEffectOverrides::RadiusOne});
    Sight(Position(), isEmpowered ? 1.75f : 1.25f);
    if (light) light->SetEnabled(false);
    Object().Destroy(destroyDelay);
    if (ultEffect) ultEffect->Stop();
}

// -- LightningSword

void LightningSword::Bind(Fields& f) {
    f("attack", attack)("spriteTrans", spriteTrans);
    f.Method("PlayEffects", this, &LightningSword::PlayEffects);
}

// Call before the sword's first frame: Start reads `ultimate` for the scale, and a hit reads all
// three.
void LightningSword::SetVars(Vec2 direction, int givenCount, bool ultimate) {
    atkVec = direction;
    spawnCount = givenCount;
    isUltimate = ultimate;
}

void LightningSword::Start() {
    if (attack) {
        attack->entityCollisionEventHandlers.Remove(this, &LightningSword::OnEntityHit);
        attack->entityCollisionEventHandlers.Add(this, &LightningSword::OnEntityHit);
        EmitEffect("LightningHitEffect", {5, attack->Position()});
    }
    Sounds::PlayAt("IonSpike", Position());
    if (isUltimate) Object().SetLocalScale(Vec3{1.5f, 2, 1});
}

void LightningSword::OnEntityHit(Entity* entity) {
    // Rejected hits return before the handler is removed, so striking a destructible does not use
    // up the sword's one ring.
    if (!entity || !entity->hurtBoxTransform || IsDestructible(*entity) || !attack) return;
    attack->entityCollisionEventHandlers.Remove(this, &LightningSword::OnEntityHit);
    targetTrans = entity->hurtBoxTransform;
    spawnPos = targetTrans->Position();
    summonAtkInfo = attack->GetAtkInfoAtLevel(2);
    // Places one summon on its circle about the foe. `-offset` points from that place back to the
    // foe, and so serves as the heading.
    const auto ring = [&](int k, Vec2 from, float range, float speed, float orbitSpeed) {
        offset = Geometry::GetRotatedCircleVector(spawnCount, k, from);
        CreateSummon(spawnPos + offset, -offset, targetTrans, delay, range, speed, orbitSpeed);
    };
    if (!isUltimate) {
        Sight(spawnPos, 1.625f);
        for (int k = 1; k <= spawnCount; ++k) {
            delay += 0.0625f;
            ring(k, -atkVec * 2, 2, 20, 5);
        }
        return;
    }
    Sight(spawnPos, 3.5f);
    struct Ring {
        float side, range, speed, orbitSpeed;
    };
    static constexpr Ring rings[] = {{-1, 2, 20, 3}, {1, 2.5f, 25, 3.25f}, {-1, 3, 30, 3.5f}, {1, 3.5f, 35, 3.75f}};
    for (int k = 1; k <= spawnCount; ++k) {
        // The sides alternate, so neighbouring rings start opposite each other, and the delay runs
        // on through all of them. A count of 3 makes 12 swords, with delays from 0.0925 to 0.4225
        // in steps of 0.03.
        for (const Ring& r : rings) {
            delay += 0.03f;
            ring(k, atkVec * (r.side * r.range), r.range, r.speed, r.orbitSpeed);
        }
    }
}

void LightningSword::CreateSummon(Vec2 position, Vec2 direction, const Ref<SceneObject>& target, float givenDelay,
                                  float range, float speed, float orbitSpeed) {
    currentLightningSwordSummon = Instantiate<LightningSwordSummon>(
        LightningSwordSummon::Template(),
        {.position = position, .rotation = Geometry::GetRotationQuaternion(direction)});
    if (!currentLightningSwordSummon) return;
    if (currentLightningSwordSummon->attack && summonAtkInfo) {
        currentLightningSwordSummon->attack->SetAttackInfo(*summonAtkInfo);
        currentLightningSwordSummon->attack->knockbackOverwriteVector = direction;
    }
    currentLightningSwordSummon->SetVars(target, direction, givenDelay, range, speed, orbitSpeed, isUltimate);
}

void LightningSword::PlayEffects() {
    spawnPos = (spriteTrans ? spriteTrans->Position() : Position()) + atkVec * 2.5f;
    EmitEffect("LightningHitEffect", {2, spawnPos});
}

void LightningSword::OnDestroy() {
    // The handler is still attached if nothing fitting was struck, and the hit box must not call a
    // sword that is gone.
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &LightningSword::OnEntityHit);
}

// -- LightningSwordSummon

void LightningSwordSummon::Awake() {
    movement = Get<Movement>();
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCol = attack->Get<Collider>();
}

void LightningSwordSummon::SetVars(const Ref<SceneObject>& target, Vec2 direction, float givenDelay, float range,
                                   float speed, float orbitSpeed, bool ultimate) {
    targetTrans = target;
    orbitPos = target ? target->Position() : Position();
    attackVec = direction;
    atkDelay = givenDelay;
    isUlt = ultimate;
    if (!movement) return;
    // The direction points at the foe, so its reverse is the sword's place on the circle and gives
    // the starting angle.
    movement->InitOrbitAngle(-direction, true);
    movement->orbitSpeed = orbitSpeed;
    movement->orbitRadius = range;
    movement->dashSpeedStat.SetBaseValue(speed);
}

void LightningSwordSummon::Start() {
    if (attackCol) attackCol->SetEnabled(true);
    // A plain sword circles for 0.2 * 2.5 = 0.5 seconds. An ultimate one circles for 0.2 * 6 = 1.2
    // plus its own delay, so delays of 0.0925 and 0.1225 send two swords off at 1.2925 and 1.3225,
    // one after the other.
    delayStopwatchID = TimerService::Begin(isUlt ? orbitDelay * 6 + atkDelay : orbitDelay * 2.5f);
    const Vec2 box = attack ? attack->Position() : Position();
    EmitEffect("LightningHitEffect", {1, box - attackVec * ((movement ? movement->orbitRadius : 2) - 1)});
    Sounds::PlayAt("LightningBurst", Position(), 1.2f);
}

// HandleTargeting runs each step until it sets `orbitCompleted`; from the next step DashToTarget
// is polled until it reports the end.
void LightningSwordSummon::FixedUpdate() {
    if (!movement) return;
    if (!orbitCompleted) return HandleTargeting();
    if (moveCompleted) return;
    if (movement->DashToTarget()) {
        moveCompleted = true;
        Object().Destroy();
    }
}

void LightningSwordSummon::HandleTargeting() {
    // Once the foe is gone, the sword keeps circling the last place recorded here.
    if (targetTrans) orbitPos = targetTrans->Position();
    attackVec = (orbitPos - Position()).Normalized();
    Object().SetRotation(Geometry::GetRotationQuaternion(attackVec));
    movement->OrbitTarget(orbitPos, true);
    if (!TimerService::Check(delayStopwatchID)) return;
    orbitCompleted = true;
    movement->orbit = false;
    // The heading is fixed at this step, since HandleTargeting is not called again, and the timer
    // must be loaded before the first DashToTarget.
    movement->dashVector = attackVec;
    movement->dashTimer = movement->dashDurationStat.CurrentValue();
    if (attack) attack->knockbackOverwriteVector = attackVec;
    if (attackCol) {
        // The box was already on while circling. Switching it off and on starts the dash as a new
        // strike.
        attackCol->SetEnabled(false);
        attackCol->SetEnabled(true);
    }
    // Raises the dash above the circling hits, which use the level 2 record the sword handed over.
    if (isUlt && attack) attack->ChangeAttackInfoLevel(4);
}

void LightningSwordSummon::OnDestroy() {
    EmitEffect("LightningHitEffect", {1, attack ? attack->Position() : Position()});
    Sounds::PlayAt("LightningBurst", Position(), 1.25f);
}

// -- ShockWhip

void ShockWhip::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("attackTrans", attackTrans)("spriteTrans", spriteTrans)("effectTrans",
                                                                                              effectTrans);
    f.Method("PlayDestroyEffects", this, &ShockWhip::PlayDestroyEffects);
}

// Fills the record, knockback and follow target before the whip's first frame. A whip without an
// Attack or a FollowTransform is still returned, with that part left out.
Ref<ShockWhip> ShockWhip::Create(Vec2 position, std::string_view skillCategory, std::string_view skillID, int level,
                                 Vec2 direction, FacingDirection facing, const Ref<SceneObject>& follow,
                                 Vec2 followOffset) {
    const Ref<ShockWhip> whip = Instantiate<ShockWhip>(
        Template(), {.position = position, .rotation = Geometry::GetRotationQuaternion(direction)});
    if (!whip) return nullptr;
    if (whip->attack) {
        whip->attack->SetAttackInfo(skillCategory, skillID, level, false);
        whip->attack->knockbackOverwriteVector = direction;
    }
    whip->parentFacingDir = facing;
    whip->followScript = whip->Get<FollowTransform>();
    if (whip->followScript) {
        whip->followScript->followTransform = follow;
        whip->followScript->followOffset = followOffset;
    }
    return whip;
}

// The life is fixed whatever the clip's length, so the clip's call to PlayDestroyEffects has to
// fall within this half second.
void ShockWhip::Start() { Object().Destroy(0.5f); }

void ShockWhip::PlayDestroyEffects() {
    const Vec2 at = effectTrans ? effectTrans->Position() : Position();
    EmitEffect("LightningHitEffect", {3, at});
    EmitEffect("MetalSparkEmitter", {3, at});
    EmitEffect("MetalDebrisEmitter", {3, at});
}
