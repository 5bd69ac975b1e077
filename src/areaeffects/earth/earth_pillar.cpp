/*
 * Raises a rock pillar after a delay, lets it stand and then crumbles it, with Update stepping
 * through one-shot flags and timers. Start and Reset both go through Begin, which returns that
 * state to its beginning, so one pillar can be used again. With `autoDestroy` on the object is
 * destroyed after crumbling; otherwise it is switched off until Reset wakes it. It can also set
 * off an EarthExplosion timed to go with the crumbling.
 */
#include "areaeffects/earth/earth_pillar.h"

#include "areaeffects/earth/earth_explosion.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

const ::Template* EarthPillar::Template() { return ::Template::Find("AreaEffects/EarthPillar"); }

REGISTER_COMPONENT(EarthPillar);

void EarthPillar::Bind(Fields& f) {
    f("spawnDelay", spawnDelay)("destroyDelay", destroyDelay)("autoDestroy", autoDestroy);
    f("spawnExplosionOnDestroy", spawnExplosionOnDestroy)("useWarnAnim", useWarnAnim)("playAudio", playAudio);
    // Registered by name, so it can be called from outside the code, for instance by an animation
    // clip.
    f.Method("EmitDust", this, &EarthPillar::EmitDust);
}

void EarthPillar::Awake() {
    anim = Get<Animator>();
    attackBox = Find<Attack>("AttackBox");
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    sortSpriteLayer = Find<SortSpriteLayer>("Sprite");
}

void EarthPillar::Start() { Begin(); }

void EarthPillar::Reset() {
    Object().SetActive(true);
    Begin();
    // Takes a reused pillar out of the crumble clip it ended on.
    anim->Play("Idle", 0);
}

void EarthPillar::Begin() {
    pillarSpawned = pillarDestroyed = explosionSpawned = crackEffectSpawned = crumbleSoundPlayed = false;
    // Timers from an earlier use are stopped and forgotten, or an old one could crumble or hide
    // the pillar during its new run.
    TimerService::Stop(destroyStopwatchID);
    TimerService::Stop(hideStopwatchID);
    destroyStopwatchID = hideStopwatchID = noTimer;
    spawnStopwatchID = TimerService::Begin(spawnDelay);
    // Sorting stays off until ShowRising, so the warning can lie on the ground layer first.
    if (sortSpriteLayer) sortSpriteLayer->SetEnabled(false);
    const Vec3 scale = Object().LocalScale3();
    const float flip = Random::Looks().Range(0.0f, 1.0f) > 0.5f ? -1.0f : 1.0f;
    // The sign is put on the absolute width, so earlier flips do not add up: -1.2 with a flip of 1
    // becomes 1.2, and with -1 stays -1.2.
    Object().SetLocalScale(Vec3(flip * std::abs(scale.x), scale.y, scale.z));
}

void EarthPillar::EmitDust() { PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(10, 0.2f, -1, -1, Position()); }

void EarthPillar::Update() {
    if (!TimerService::Check(spawnStopwatchID)) {
        // The first sign shows once, after a fifth of the delay: with a delay of 1 s, at 0.2 s.
        if (crackEffectSpawned || TimerService::GetTimePercentage(spawnStopwatchID) < 0.2f) return;
        crackEffectSpawned = true;
        // Without a warning clip the pillar starts rising now, inside the delay; with one, Rise
        // shows it when the delay is over.
        if (!useWarnAnim) return ShowRising();
        anim->Play("Warn", 0);
        if (spriteRenderer) spriteRenderer->SetSortingLayer("TargetLineGround");
        return;
    }
    // The exchange lets Rise run on the first update after the delay only. That call must come
    // before the checks below, as it starts the timer they read.
    if (!std::exchange(pillarSpawned, true)) return Rise();
    if (pillarDestroyed) {
        // Only a reusable pillar is hidden; one with `autoDestroy` already has its destruction
        // scheduled by Crumble.
        if (!autoDestroy && TimerService::Check(hideStopwatchID)) Object().SetActive(false);
        return;
    }
    // The blast gets a warm-up of 1 s and is made when less than 1 s is left, so it bursts about
    // as the pillar crumbles. With a `destroyDelay` of 3 that is 2 s after the rise.
    if (spawnExplosionOnDestroy && !explosionSpawned && TimerService::GetRemainingTime(destroyStopwatchID) < 1) {
        explosionSpawned = true;
        const auto blast =
            Instantiate<EarthExplosion>(EarthExplosion::Template(), {.position = Position(), .parent = &Object()});
        // The blast takes its category from the pillar's own attack, so it is set only when that
        // attack carries a record.
        if (blast && attackBox && attackBox->atkInfo)
            blast->attackBox->SetAttackInfo(attackBox->atkInfo->skillCategory, "EarthExplosion", 1, false);
        if (blast) blast->warmUpTime = 1;
    }
    if (TimerService::Check(destroyStopwatchID)) Crumble();
}

void EarthPillar::ShowRising() {
    anim->Play("Spawn", 0);
    if (sortSpriteLayer) {
        // A pillar meant for a single use is sorted once; a reusable one is not held to that.
        sortSpriteLayer->sortOnlyOnce = autoDestroy;
        sortSpriteLayer->SetEnabled(true);
    }
    EmitEffect("FloorCrackEmitter", {1, Position(), ParticleEffectOverrides::StartLifeTime0p75});
}

void EarthPillar::Rise() {
    if (useWarnAnim) {
        // Undoes the ground layer of the warning, so the standing pillar is drawn among the
        // actors.
        if (spriteRenderer) spriteRenderer->SetSortingLayer("Actor");
        ShowRising();
    }
    // The standing time counts from the end of the spawn delay, even when the rising clip began
    // earlier.
    destroyStopwatchID = TimerService::Begin(destroyDelay);
}

void EarthPillar::Crumble() {
    // Set first, as it sends later updates to the hiding branch and keeps Crumble from running
    // twice.
    pillarDestroyed = true;
    const Vec2 spot = Position();
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({1, spot + Vec2(0, 1), pSysOverride});
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        rubble->EmitSingle({1, spot + Vec2(0, 0.5f), pSysOverride});
        rubble->EmitSingle({2, spot + Vec2(0, 2), pSysOverride});
    }
    // With `playAudio` off the exchange is not reached, so the flag stays clear.
    if (playAudio && !std::exchange(crumbleSoundPlayed, true)) Sounds::PlayAudioWithDistance("EarthCrumble", spot);
    anim->Play("Crumble", 0);
    // A reused pillar is put away once it has crumbled, for its wave to raise again.
    if (autoDestroy) return DestroyObject(crumbleTime);
    // Leaves the crumble clip `crumbleTime` to play before Update switches the object off.
    hideStopwatchID = TimerService::Begin(crumbleTime);
}
