/*
 * Runs five shields that cling to a bearer, most of them moved by `Follow` in `LateUpdate`.
 * `Start` takes in what the creator has set, `Update` watches for the end, and a separate method
 * plays the breaking and asks for the object's removal where the code does that itself. Since a
 * shield can linger while its last clip plays, a flag such as `destroyQueued`, `markedForDestroy`
 * or `exploded` keeps the ending from running again. The reflect shield alone can come back after
 * it breaks, by way of `Renew`.
 */
#include "enemies/objects/shields.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/hit_box_kinds.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "bosses/final/final_boss.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ReflectShield::Template() { return ::Template::Find("EnemySkills/ReflectShield"); }
const ::Template* FlameShield::Template() { return ::Template::Find("EnemySkills/FlameShield"); }
const ::Template* ExplosionShield::Template() { return ::Template::Find("EnemySkills/ExplosionShield"); }
const ::Template* ExplosionShield::ShieldTemplate() { return ::Template::Find("Effects/EarthShield"); }
const ::Template* ChaosBarrier::Template() { return ::Template::Find("EnemySkills/ChaosBarrier"); }
const ::Template* IceBarrier::Template() { return ::Template::Find("EnemySkills/IceBarrier"); }

REGISTER_COMPONENT(ReflectShield);
REGISTER_COMPONENT(FlameShield);
REGISTER_COMPONENT(ExplosionShield);
REGISTER_COMPONENT(ChaosBarrier);
REGISTER_COMPONENT(IceBarrier);

namespace {

void Follow(const Component& shield, const SceneObject* followed) {
    // Without a bearer the shield stays where it last was; whether it also ends is for each
    // shield's own code to decide.
    if (followed) shield.SetPosition(followed->Position());
}

}  // namespace

// -- Reflect shield

void ReflectShield::Awake() {
    anim = Get<Animator>();
    reflectScript = Find<NegateProjectiles>("Reflect");
    reflectCol = Find<Collider>("Reflect");
}

void ReflectShield::Start() {
    // These settings are passed on once, so changing the shield's fields after its first frame
    // does not reach `reflectScript`.
    reflectScript->parentObject = parentObject;
    reflectScript->damageModifier = reflectDamageModifier;
    reflectScript->skillCategory = skillCategory;
    reflectScript->Object().SetLocalScale(Object().LocalScale() * shieldScale);
    // Without a count `OnReflect` is not attached, so a reflected shot neither lowers the number
    // nor plays "Flash".
    if (useReflectCount) reflectScript->reflectEventHandlers.Add(this, &ReflectShield::OnReflect);
    // Must come before `Renew`, which copies `ogReflectCount` back. In the other order a creator's
    // count of 8 would be overwritten by the default 5.
    ogReflectCount = availableReflectCount;
    Renew();
    Sounds::PlayAudioWithDistance("ReflectShieldForm", Position());
}

void ReflectShield::Renew() {
    // Clearing `spawnAnimPlayed` sends `Update` back to its last branch, which switches the
    // collider on again. This serves the first start and each return alike.
    waitingForRefresh = spawnAnimPlayed = false;
    durationStopwatch.SetDelay(duration, true, useDuration);
    availableReflectCount = ogReflectCount;
}

namespace {

// What a reflect shield is paired with while it alone hears: all but the actors' hurt boxes and feet, the floor's walls
// and enemies' hit boxes, none of which is ever a shot's part. It acts only on the colliders right below a projectile,
// which are plain or told a kind of their own. Asked at every step of every shield, it is worked out again only once
// more kinds have been given.
ColliderKinds::Mask ReflectedKinds() {
    static uint32_t kindsGiven = ~0u;
    static ColliderKinds::Mask reflected = ColliderKinds::all;
    // `std::exchange` stores the new count and yields the old one, so equal numbers mean that the
    // mask is still good. The starting value of `~0u` makes the first call work it out.
    if (std::exchange(kindsGiven, ColliderKinds::Count()) == ColliderKinds::Count()) return reflected;
    ColliderKinds::Mask unfelt = 0;
    for (const std::string_view name :
         {GameNumbers::allyHBStr, GameNumbers::allyFCStr, GameNumbers::enemyHBStr, GameNumbers::enemyFCStr,
          GameNumbers::ffaHBStr, GameNumbers::ffaFCStr, GameNumbers::destHBStr, std::string_view("EnemyAttackBox"),
          std::string_view("WallColliders"), std::string_view("UpperWalls"), std::string_view("LowerWalls")})
        unfelt |= ColliderKinds::Of(name);
    // The plain kind is kept even if one of the names above maps to it, since shots may have plain
    // colliders. Were plain 1 and `unfelt` 7, only 6 would be taken out.
    return reflected = ColliderKinds::all & ~(unfelt & ~ColliderKinds::plain);
}

}  // namespace

// A knight raises it in the thick of a crowd, whose hurt boxes and feet it need not meet, nor the shots of its own
// side, which it lets pass: it joins their contact group. The collider forgets what it was told each time that it is
// switched on, and another listener may come to hear it.
void ReflectShield::FixedUpdate() {
    Collider* const shield = reflectCol.Get();
    // A collider that is off is left alone, as it would forget its settings anyway when switched
    // on. That is also why they are given again at each step.
    if (!shield || !shield->IsActiveAndEnabled() || !reflectScript) return;
    if (OnlyItHears(*reflectScript, *shield)) {
        // Zero means that the group is not known yet, so it is asked for at each step until there
        // is one, and then kept.
        if (sideGroup == 0) sideGroup = Projectile::SideGroupOf(reflectScript->skillCategory);
        shield->Keep(sideGroup, ColliderKinds::plain, ReflectedKinds());
    } else {
        // Undoes the narrowing: another listener may need contacts that this shield has no use
        // for.
        shield->SetGroup(0);
        ColliderKinds::Seek(*shield, ColliderKinds::all);
    }
}

// Goes through waiting, formed and forming, in that order of tests. The collider is switched on
// only when the running clip has ended, so a shield that is still forming reflects nothing.
void ReflectShield::Update() {
    if (waitingForRefresh) {
        if (TimerService::Check(refreshStopwatchID)) Renew();
    } else if (spawnAnimPlayed) {
        if (IsSpent()) Reset();
    } else if (!markedForDestroy && AnimPlayed(anim)) {
        spawnAnimPlayed = true;
        reflectCol->SetEnabled(true);
        anim->Play("Spawn");
    }
}

bool ReflectShield::IsSpent() const {
    // A missing `parentEntity` counts as spent, so a shield without one breaks as soon as it has
    // formed. Time and count matter only if their switches are on; with both off it lasts as long
    // as its bearer.
    return !parentEntity || parentEntity->IsInState("Dead") || (useDuration && !durationStopwatch.IsRunning()) ||
           (useReflectCount && availableReflectCount <= 0);
}

void ReflectShield::LateUpdate() { Follow(*this, followTrans); }

void ReflectShield::OnReflect() {
    --availableReflectCount;
    anim->Play("Flash", 0);
}

void ReflectShield::Reset() {
    constexpr float fadeTime = 1.5f;
    // `Update` goes on finding the shield spent during the 1.5 seconds of fading, and this turns
    // those later calls away.
    if (markedForDestroy) return;
    reflectCol->SetEnabled(false);
    // The listeners run before the two flags below are set, so one that reads them sees their old
    // values.
    shieldBrokenEventHandlers();
    anim->Play("Destroyed");
    EmitEffect("GlassCircleBreakEffect", {30, Position()});
    Sounds::PlayAudioWithDistance("ReflectShieldBreak", Position());
    // It comes back only if the refresh is switched on and the bearer still exists. Otherwise it
    // is marked and removed, so exactly one of the two flags is true from here on.
    waitingForRefresh = useRefreshTimer && parentEntity;
    markedForDestroy = !waitingForRefresh;
    if (waitingForRefresh) refreshStopwatchID = TimerService::Begin(refreshTime);
    if (markedForDestroy) DestroyObject(fadeTime);
}

// Only the reflecting child is switched off. The shield itself goes on updating, so its duration
// runs on while it is hidden.
void ReflectShield::SetActiveStatus(bool status) { reflectScript->Object().SetActive(status); }

// -- Flame shield

void FlameShield::Awake() { attack = Find<Attack>("Attack"); }

void FlameShield::SetBurstVars(std::string category, std::string id, int level, float scale) {
    burstCategory = std::move(category);
    burstID = std::move(id);
    burstLevel = level;
    burstScale = scale;
    // `End` makes a burst only if this is set, so the call must come before the shield ends.
    burstOnReset = true;
}

void FlameShield::Start() {
    Sounds::PlayAudioWithDistance("FlameLight", Position());
    durationStopwatchID = TimerService::Begin(duration);
    EmitEffect("FlameCircleBurstEmitter", {30, Position(), ParticleEffectOverrides::Radius0p75});
}

void FlameShield::Update() {
    // After `End` the object stays for another second, in which this keeps the checks and the
    // looping sound from starting again.
    if (destroyQueued) return;
    // Losing `followTrans` ends the shield, but a `parentEntity` that was not set does not; it
    // matters only if there is one and it is dead.
    if (TimerService::Check(durationStopwatchID) || !followTrans || (parentEntity && parentEntity->IsInState("Dead")))
        return End();
    // The source is kept so that the next call can tell whether the loop still plays, and so that
    // `End` can stop it.
    audioSource = Sounds::PlayIfNotPlaying("FireWallLoop", audioSource, &Object(), false, 1);
}

// Its ring goes among the shots of a crowd, and strikes only what its record names.
void FlameShield::FixedUpdate() {
    // Every 0.2 seconds the hit box is re-armed, so that whoever stays in the ring can be struck
    // again. The stopwatch restarts even while the collider is off, which keeps the beat going.
    if (!atkStopwatch.IsRunning()) {
        atkStopwatch.SetIsRunning(true);
        if (attack->collider->Enabled()) attack->collider->Rearm();
    }
    KeepArmedAreaHitBoxToItsTargets(*attack, Object());
}

void FlameShield::LateUpdate() { Follow(*this, followTrans); }

void FlameShield::End() {
    destroyQueued = true;
    DestroyObject(1);
    // The hit box goes off at once, so the ring does no harm in the second that is left for smoke
    // and sound.
    attack->Object().SetActive(false);
    Find<ParticleSystem>("FireEmitter")->Stop();
    Get<Animator>()->Play("Hidden");
    if (audioSource) audioSource->Stop();

    const Vec2 center = Position();
    EmitEffect("SmokeEmitter", {3, center});
    for (const Vec2 side : {Vec2::Right, Vec2::Left, Vec2::Up}) EmitEffect("SmokeEmitter", {2, center + side});
    EmitEffect("FlameCircleBurstEmitter", {10, center, ParticleEffectOverrides::Radius0p25});
    if (!burstOnReset) return;
    FlameBurst::CreateBurst(center, burstCategory, burstID, burstLevel, burstScale);
    Sounds::PlayAt("BlazingBlitzEnd", center);
}

// -- Explosion shield

void ExplosionShield::Awake() {
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    attack = Find<Attack>("Attack");
    attackCollider = Find<CircleCollider>("Attack");
}

void ExplosionShield::Start() {
    PlayFormEffect();
    explodeStopwatchID = TimerService::Begin(explodeTime);
    earthShieldAnim = Spawning::MakeCopy<Animator>(ShieldTemplate(), &Object(), Position());
    // The clip is fitted into a quarter of the fuse: with 1.25 seconds it takes about 0.31.
    AdjustAnimSpeed(earthShieldAnim, "Fortify", explodeTime / 4);
    earthShieldAnim->Play("Fortify", 0);
    Sounds::PlayAt("RockForm", Position());
}

void ExplosionShield::PlayFormEffect() const {
    // The negative speed draws the stones inward: at 10 units a second for 0.3 seconds they cover
    // 3 of the 4 units to the middle.
    static constexpr ParticleSystemOverride drawnIn{.startSpeed = -10, .radius = 4, .startLifetime = 0.3f};
    const Vec2 low = spriteRenderer->Position(), high = low + Vec2(0, 0.15f);
    EmitEffect("RockFormEffect", {4, low, drawnIn});
    for (const float delay : {0.025f, 0.05f}) EmitEffect("RockFormEffect", {3, high, drawnIn, {}, delay});
}

void ExplosionShield::Update() {
    // Once it has burst, the collider stays on only while the stopwatch of 0.05 seconds runs,
    // though the object itself lasts a second.
    if (exploded) return attackCollider->SetEnabled(attackStopwatch.IsRunning());
    const float progress = TimerService::GetTimePercentage(explodeStopwatchID);
    progress >= 1 ? Explode() : BurnFuse(progress);
}

void ExplosionShield::BurnFuse(float progress) {
    // Shares of the fuse, not seconds. With an `explodeTime` of 1.25 they fall at 0.1, 0.5 and 1
    // second.
    constexpr float formedAt = 0.08f, warnsAt = 0.4f, armedAt = 0.8f;
    if (!stopFX && !formFXStopwatch.IsRunning()) {
        // Set before the effect plays, so the call that first finds the mark passed still plays
        // one last time. At 0.2 seconds of a 1.25 second fuse, progress is 0.16 and that call is
        // the last.
        stopFX = progress > formedAt;
        formFXStopwatch.SetIsRunning(true);
        PlayFormEffect();
    }
    // The exchange is reached only once the first test holds, so the circle is cast a single time,
    // on the first frame at or past the mark.
    if (progress >= warnsAt && !std::exchange(circleCast, true)) {
        // The circle is given just the time that remains, so that it is complete when the shell
        // bursts: 0.6 of 1.25 leaves 0.75 seconds.
        const float timeLeft = (1 - progress) * explodeTime;
        CastingCirclePool::Spawn("Draw", Position(),
                                 {.parentObj = Object(),
                                  .useCastTime = true,
                                  .castTime = timeLeft,
                                  .unitSizeX = attackRadius,
                                  .color = CastingCircle::enemyColor,
                                  .drawTime = timeLeft});
    }
    if (progress >= armedAt && !std::exchange(armed, true)) {
        // `Start` changed the speed to fit "Fortify" to the fuse, so it is set back before another
        // clip plays.
        earthShieldAnim->SetSpeed(1);
        earthShieldAnim->Play("Armed");
    }
    // The shell starts at an opacity of 0.8 and reaches 1 when half the fuse has burnt.
    spriteRenderer->color.a = Math::Lerp(0.6f, 1, progress + 0.5f);
}

void ExplosionShield::Explode() {
    struct Spray {
        int count;
        Vec2 offset;
    };
    static constexpr Spray sprays[] = {{6, {0, 3}}, {10, {0, 1.5f}}, {6, {}}, {3, {-0.25f, 0}}, {3, {0.25f, 0}}};
    // From here `LateUpdate` no longer follows the bearer, so the blast stays where it went off,
    // and `Update` no longer reads the fuse.
    exploded = true;
    attackStopwatch.SetIsRunning(true);
    attackCollider->SetRadius(attackRadius);
    attackCollider->SetEnabled(true);
    earthShieldAnim->SetSpeed(1);
    earthShieldAnim->Play("Unfortify");
    spriteRenderer->SetEnabled(false);

    const Vec2 center = Position();
    const auto debris = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    for (const Spray& spray : sprays)
        debris->EmitSingle({spray.count, center + spray.offset, RockMedDebrisEmitter::CircleExplosionOverride});
    EmitEffect("FloorCrater", {1, center});
    Sounds::PlayAt("GroundSlam", center);
    Sounds::PlayAt("RockExplode", center);
    ShakeCamera();
    DestroyObject(1);
}

void ExplosionShield::LateUpdate() {
    if (!exploded) Follow(*this, followTrans);
}

// -- Chaos barrier

void ChaosBarrier::Initialize(SceneObject* follow, Health* shielded, Enemy* boss) {
    // Must be called before the first frame: `Start` breaks a barrier that has no `health`.
    followTrans = follow;
    health = shielded;
    finalBoss = boss;
}

void ChaosBarrier::Start() {
    if (!health) return BreakShield();
    health->takeDamageEventHandlers.Add(this, &ChaosBarrier::OnTakeDamage);
    Sounds::PlayAudioWithDistance("ChaosBarrier", Position());
}

void ChaosBarrier::Update() {
    // The limit is 1, not 0, so a remainder of 0.5 counts as used up.
    if (!health || health->CurrentShieldValue() < 1) BreakShield();
}

void ChaosBarrier::LateUpdate() { Follow(*this, followTrans); }

Routine ChaosBarrier::Flash() {
    SetFlash(0.35f);
    co_await Seconds(0.1f);
    SetFlash(0);
}

void ChaosBarrier::SetFlash(float amount) const {
    for (SpriteRenderer* sprite : GetAllInChildren<SpriteRenderer>()) sprite->GetMaterial().flashAmount = amount;
}

void ChaosBarrier::BreakShield() {
    static constexpr ParticleSystemOverride violetShards{
        .startColor = Color::FromBytes(186, 145, 195, 191), .radius = 2, .startLifetime = 0.66f};
    // `Update` calls this again in later frames while the shield value is still low, and only the
    // first call may go through, or the boss would be staggered repeatedly.
    if (std::exchange(destroyQueued, true)) return;
    // Unhooked so that later blows to the boss no longer flash a barrier that is breaking.
    if (health) health->takeDamageEventHandlers.Remove(this, &ChaosBarrier::OnTakeDamage);
    EmitEffect("GlassBreakEffectLarge", {40, Position() + Vec2(0, 1.25f), violetShards});
    Get<Animator>()->Play("Break");
    if (!finalBoss) return;
    // A boss of another type has no such hurt box to switch off, but is still staggered below.
    if (const auto boss = finalBoss.As<FinalBoss>()) boss->ToggleShieldHurtBox(false);
    // The blow that breaks it may fell her too: she is then down, not staggered, and her room takes her up into her
    // next form, which a stagger out of her fall would keep from ever coming.
    const bool fallen =
        finalBoss->IsInState("Dead") || (finalBoss->health && finalBoss->health->CurrentHealthValue() <= 0);
    // A boss already in "Hurt" is left there, so that the stagger is not queued a second time.
    if (!fallen && !finalBoss->IsInState("Hurt")) finalBoss->fsm->QueueChangeState("Hurt");
}

// -- Ice barrier

void IceBarrier::Awake() { anim = Get<Animator>(); }

void IceBarrier::Start() {
    constexpr int crystalRate = 15;
    // `DestroyBarrier` may have been called before the first frame. Then the call here returns at
    // once, and what matters is that nothing starts to form.
    if (destroyQueued || !followTrans) return DestroyBarrier();
    anim->Play("Form", 0);
    icicleFormEffect = PoolManager::GetPoolItem<IcicleFormEffect>();
    icicleFormEffect->Play(crystalRate, -1, -1, -1, followTrans);
    formStopwatchID = TimerService::Begin(formTime);
}

void IceBarrier::Update() {
    if (destroyQueued || finishedForming || !TimerService::Check(formStopwatchID)) return;
    finishedForming = true;
    anim->Play("Idle");
    // The crystals come from a pool and would go on growing if they were not stopped when the wall
    // is complete.
    StopForming();
}

void IceBarrier::LateUpdate() {
    // A barrier whose bearer is gone breaks by itself, so the skill that made it need not be there
    // to end it.
    if (!destroyQueued) followTrans ? Follow(*this, followTrans) : DestroyBarrier();
}

void IceBarrier::StopForming() {
    // The reference is emptied as it is read, so the effect is stopped once even though both the
    // end of forming and the breaking call this. A later call must not reach an effect that the
    // pool may have lent out again.
    if (const Ref<IcicleFormEffect> crystals = std::exchange(icicleFormEffect, nullptr)) crystals->Stop();
}

void IceBarrier::DestroyBarrier() {
    constexpr float breakTime = 0.3f;
    if (std::exchange(destroyQueued, true)) return;
    // The object goes after 0.3 seconds, which leaves the clip time to show; until then
    // `destroyQueued` keeps `Update` and `LateUpdate` idle.
    DestroyObject(breakTime);
    StopForming();
    anim->Play("Break");
    EmitEffect("IcicleBreakEffect", {30, Position()});
    Sounds::PlayAudioWithDistance("Shatter", Position());
}

// Covers both cases: before the first frame the zero `duration` makes `Start` begin a timer that
// is already over, and after it the running timer is stopped. `Update` then finds the time up and
// calls `End`, so the burst still follows if one was set.
void FlameShield::Stop() { duration = 0, TimerService::Stop(durationStopwatchID); }
