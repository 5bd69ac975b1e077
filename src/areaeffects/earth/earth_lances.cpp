/*
 * Runs three floor attacks as small state machines stepped in FixedUpdate, where flags mark the
 * finished phases and timers hold the current one. EarthLance warns, strikes and breaks by itself.
 * TremorLance flies to its target and, on landing, creates an EarthExplosion for the blow and an
 * UnstableGround for the aftershocks, passing its skill names to both. Those copies are set up
 * right after creation, before their Start reads the fields. Casting circles come from a pool and
 * are handed back on the normal path and again in OnDestroy, in case the object goes early.
 */
#include "areaeffects/earth/earth_lances.h"

#include "areaeffects/earth/earth_explosion.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* EarthLance::Template() { return ::Template::Find("AreaEffects/EarthLance"); }
const ::Template* TremorLance::Template() { return ::Template::Find("AreaEffects/TremorLance"); }
const ::Template* UnstableGround::Template() { return ::Template::Find("AreaEffects/UnstableGround"); }

REGISTER_COMPONENT(EarthLance);
REGISTER_COMPONENT(TremorLance);
REGISTER_COMPONENT(UnstableGround);

namespace {
void CrackFloor(Vec2 position, float animDuration, float autoFade, float fade,
                FloorCrackEffectType type = FloorCrackEffectType::Default) {
    // If the pool has no crack to give, the floor simply stays unmarked.
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
        crack->Crack(position, animDuration, autoFade, fade, type);
}
}  // namespace

// -- EarthLance

void EarthLance::Awake() {
    anim = Get<Animator>();
    // The search includes inactive children, so an attack that is switched off in the template is
    // still found.
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCol = attack->Get<CircleCollider>();
}

void EarthLance::Start() {
    // Set here as well as at the eruption, so that a Reset during the warning already has a place
    // for its debris.
    spawnPosition = Position();
    castStopwatch.SetIsRunning(true);
    // The warning takes its size from the hit collider, so the two agree; 1 is the fallback when
    // there is no collider.
    const float radius = attackCol ? attackCol->Radius() : 1;
    castingCircle = CastingCirclePool::Spawn("Draw", Position(),
                                             {.parentObj = Object(),
                                              .unitSizeX = radius,
                                              .unitSizeY = radius,
                                              .color = CastingCircle::enemyColor,
                                              .drawTime = 0.1f});
    Sounds::PlayAudioWithDistance("EarthRumble", Position());
}

// Walks through warning, strike and standing, 0.35 s, 0.125 s and 0.25 s long, so it breaks after
// about 0.725 s. Each phase starts the next one's stopwatch and returns, so no two phases end in
// the same step.
void EarthLance::FixedUpdate() {
    if (!castCompleted) {
        if (castStopwatch.IsRunning()) return;
        castCompleted = true;
        if (castingCircle) CastingCirclePool::Release(castingCircle, Object());
        if (attackCol) attackCol->SetEnabled(true);
        attackStopwatch.SetIsRunning(true);
        if (anim) anim->Play("Spawn");
        // Read again because the lance may have been moved during its warning; the effects and the
        // later debris use this spot.
        spawnPosition = Position();
        CrackFloor(spawnPosition, 0.125f, 1, 0.5f);
        EmitEffect("EarthWaveEffect", {1, spawnPosition});
        PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(20, 0.25f, -1, -1, spawnPosition);
        Sounds::PlayAt("RockExplode", spawnPosition);
        Sounds::PlayAt("ThrowBoulder", spawnPosition, 1.25f);
        return;
    }
    if (!attackCompleted) {
        if (attackStopwatch.IsRunning()) return;
        attackCompleted = true;
        if (attackCol) attackCol->SetEnabled(false);
        breakStopwatch.SetIsRunning(true);
        return;
    }
    if (!breakStopwatch.IsRunning()) Reset();
}

void EarthLance::Reset() {
    // Reset is public and FixedUpdate calls it too, so only the first call may destroy the object
    // and throw debris.
    if (std::exchange(broken, true)) return;
    DestroyObject();
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>()) {
        chunks->EmitSingle({1, spawnPosition});
        // Three bursts of two chunks at random heights from 0.25 to 1.25 spread the break along
        // the lance; the smaller rubble comes from higher up, at 2 and 2.5.
        for (int i = 0; i < 3; ++i)
            chunks->EmitSingle({2, spawnPosition + Vec2(0, Random::Looks().Range(0.25f, 1.25f))});
    }
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        rubble->EmitSingle({2, spawnPosition + Vec2(0, 2)});
        rubble->EmitSingle({2, spawnPosition + Vec2(0, 2.5f)});
    }
    Sounds::PlayAt("EarthPebble", spawnPosition);
}

void EarthLance::OnDestroy() {
    if (castingCircle) CastingCirclePool::Release(castingCircle, Object());
}

// -- TremorLance

void TremorLance::Bind(Fields& f) {
    f("attackRadius", attackRadius)("delayTime", delayTime)("destroyDelay", destroyDelay);
}

void TremorLance::Awake() {
    anim = Get<Animator>();
    lanceSprite = GetInChildren<SpriteRenderer>(Inactive::Include);
    if (anim) anim->Play("Throw");
}

// The names are only stored here, as the attacks that carry them do not exist until OnLanding.
// Call it before the lance lands.
void TremorLance::SetSkillInfo(std::string_view category, std::string_view id) {
    skillCategory = category;
    skillID = id;
}

void TremorLance::SetPaletteIndex(int index) {
    // The sprite is found in Awake, so the palette can be set as soon as the lance has been
    // created.
    if (lanceSprite) lanceSprite->GetMaterial().paletteIndex = static_cast<float>(index);
}

void TremorLance::Start() {
    delayStopwatchID = TimerService::Begin(delayTime);
    // The circle lies at the target while the crack and dust below mark the place of the throw, so
    // `targetPosition` has to be set before Start.
    currentCastingCircle = CastingCirclePool::Spawn("Draw", targetPosition,
                                                    {.parentObj = Object(),
                                                     .trackParent = false,
                                                     .unitSizeX = attackRadius,
                                                     .color = CastingCircle::enemyColor,
                                                     .drawTime = 0.05f});
    CrackFloor(Position(), 0, 0.75f, 0.25f, FloorCrackEffectType::Small);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(40, 0.5f, -1, -1, Position());
}

// It flies for its delay, comes down, then settles in two beats and goes.
void TremorLance::FixedUpdate() {
    // Once the last beat is done, nothing more may run while the delayed destruction is pending.
    if (landHitCompleted) return;
    if (!delayCompleted) {
        if (!TimerService::Check(delayStopwatchID)) return;
        delayCompleted = true;
        // The lance is not moved along a path: it jumps to the target when the delay ends, and the
        // strike clip shows the fall.
        SetPosition(targetPosition);
        if (anim) anim->Play("StrikeVisual");
        return;
    }
    if (currentCastingCircle) CastingCirclePool::Release(currentCastingCircle, Object());
    if (!hasLanded) {
        // Landing waits until the strike clip has played through once. Without an animator it
        // lands on the step after the jump.
        if (anim && !AnimPlayed(anim, 1)) return;
        hasLanded = true;
        OnLanding();
        delayStopwatchID = TimerService::Begin(phaseTime);
        return;
    }
    if (!TimerService::Check(delayStopwatchID)) return;
    // Beats are `phaseTime` apart, counted from landing: "LanceHalf" at 0.24 s, "LanceEnd" at 0.48
    // s, and the final crack at 0.72 s. With the default `destroyDelay` the object goes at about
    // 0.97 s.
    if (landHitCounter == 0 && anim) anim->Play("LanceHalf");
    if (landHitCounter == 1 && anim) anim->Play("LanceEnd");
    if (landHitCounter == 2) {
        landHitCompleted = true;
        CrackFloor(Position(), 0, 0.75f, 0.5f, FloorCrackEffectType::Small);
        DestroyObject(destroyDelay);
    }
    ++landHitCounter;
    delayStopwatchID = TimerService::Begin(phaseTime);
}

void TremorLance::OnLanding() {
    // From here on this holds the place of landing, which OnDestroy uses for its rubble.
    targetPosition = Position();
    EmitEffect("FloorCrater", {1, targetPosition});
    PlayAtPitch("GroundSlam", targetPosition, 0.9f, 1.1f);
    // The copies go under the lance's own parent rather than under the lance, so they are not
    // removed with it.
    SceneObject* parent = Object().Parent().Get();
    if (const auto blast = Spawning::MakeCopy<EarthExplosion>(EarthExplosion::Template(), parent, targetPosition)) {
        blast->attackBox->SetAttackInfo(skillCategory, skillID, 1);
        // Armed at once instead of waiting for the blast's own Explode.
        if (blast->attackCol) blast->attackCol->SetEnabled(true);
        blast->warmUpTime = 0;
        // No warm-up and no sound from the blast, since the slam above has already been played.
        blast->waveCount = 0;
        blast->emitCountOverride = 4;
        blast->emitRadiusOverride = 1.75f;
        blast->attackRadius = attackRadius;
    }
    if (const auto ground = Spawning::MakeCopy<UnstableGround>(UnstableGround::Template(), parent, targetPosition)) {
        ground->attack->SetAttackInfo(skillCategory, skillID, 2);
        // The ground's first tick only shows, so the blast has its blow to itself. Two striking
        // ticks follow, on a disc 0.5 wider than the blast: 2 against 1.5 by default.
        ground->hitImmediate = false;
        ground->hitCount = 2;
        ground->attackRadius = attackRadius + 0.5f;
    }
}

void TremorLance::OnDestroy() {
    if (currentCastingCircle) CastingCirclePool::Release(currentCastingCircle, Object());
    // A lance removed before landing still drops this rubble at its marked target, not at the
    // place it was thrown from.
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) rubble->EmitSingle({5, targetPosition});
}

// -- UnstableGround

void UnstableGround::Bind(Fields& f) {
    f("attackRadius", attackRadius)("hitCount", hitCount)("hitInterval", hitInterval)("hitImmediate", hitImmediate);
}

void UnstableGround::Awake() {
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) attackCol = attack->Get<CircleCollider>();
    dustPartSys = Find<ParticleSystem>("DustPartSys");
}

void UnstableGround::Start() {
    if (attackCol) attackCol->SetRadius(attackRadius);
    // A first tick that only shows is added on top of the striking ones. TremorLance's `hitCount`
    // of 2 thus becomes 3 ticks with 2 strikes, while the default of 5 with `hitImmediate` on
    // stays at 5.
    hitStopwatchID = BeginTicks(hitImmediate ? hitCount : hitCount + 1, hitInterval);
    // The odd indices 1, 3, 5, 7, 9 and 11 of a circle of twelve give six evenly spaced corners,
    // set 0.5 outside the striking radius.
    for (int i = 0; i < 6; ++i)
        riftArray[i] = Position() + Geometry::GetCirclePositionVector(12, 2 * i + 1) * (attackRadius + 0.5f);
}

// On for the one step of each striking tick.
void UnstableGround::FixedUpdate() {
    if (hitCompleted) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Ready:
            CreateEffects(Position());
            if (hitImmediate && attackCol) attackCol->SetEnabled(true);
            // The flag doubles as state: after a first tick that only showed, it lets the
            // following ticks strike.
            hitImmediate = true;
            break;
        case StopwatchState::Running:
            // The step after a tick reads Running and closes the hit again, so one tick does not
            // strike over several steps.
            if (attackCol) attackCol->SetEnabled(false);
            break;
        case StopwatchState::Done:
            hitCompleted = true;
            // Switched off here too, so that closing the last hit does not depend on a Running
            // step coming after it.
            if (attackCol) attackCol->SetEnabled(false);
            DestroyObject(0.25f);
            break;
    }
}

void UnstableGround::CreateEffects(Vec2 point) {
    if (dustPartSys) dustPartSys->Emit(Random::Looks().Range(10, 15));
    EmitEffect("FloorCrater", {1, point});
    PlayAtPitch("GroundSlam", point, 0.9f, 1.1f);
    // The remainder closes the ring: corner 5 is joined back to corner 0.
    for (int i = 0; i < 6; ++i) DrawRift(riftArray[i], riftArray[(i + 1) % 6]);
}

// A rift between two points of the rim, cut short where it meets a wall.
void UnstableGround::DrawRift(Vec2 from, Vec2 to) const {
    const LayerMask blocked = ChaosCollisions::layerAll;
    const bool fromClear = SpaceQueries::CheckCircle(from, 0.25f, blocked),
               toClear = SpaceQueries::CheckCircle(to, 0.25f, blocked);
    // With neither end clear there is nowhere to start a rift, and returning here avoids taking an
    // emitter from the pool.
    if (!fromClear && !toClear) return;
    const auto rift = PoolManager::GetPoolItem<SectionedTrailEmitter>("FloorRift");
    if (!rift) return;
    if (fromClear && toClear) return rift->Emit(from, to);
    if (fromClear) return rift->Emit(from, SpaceQueries::GetLinecastVector(from, to, blocked));
    // The line is cast from the clear end, so when `from` is the blocked one the rift is drawn the
    // other way round.
    rift->Emit(to, SpaceQueries::GetLinecastVector(to, from, blocked));
}
