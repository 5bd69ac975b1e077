/*
 * Runs one orb in either of two modes from Init to Reset. A thrown orb waits out its delay, flies
 * and bursts when told to or when its life runs out. A disc plays its clips, waits for
 * FrisbeeThrow, lands when the delay stopwatch ends and breaks half a second after Burst. The
 * flags record which steps are done, and Reset clears them so that a pooled orb can go through
 * Init again.
 */
#include "areaeffects/lightning/shock_burst_orb.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* ShockBurstOrb::Template() { return ::Template::Find("AreaEffects/ShockBurstOrb"); }

REGISTER_COMPONENT(ShockBurstOrb);

namespace {
// The first two are the throw shape that Reset puts back after a disc has changed it.
constexpr float pooledFlightTime = 0.25f, pooledHeight = 3.5f, discHeight = 2;
}  // namespace

void ShockBurstOrb::Bind(Fields& f) {
    f("sprite", sprite)("floatSprite", floatSprite)("throwScript", throwScript)("autoDestroy", autoDestroy);
}

void ShockBurstOrb::Awake() {
    anim = Get<Animator>();
    if (!throwScript) throwScript = Get<ThrownItem>();
    destroyTimer.SetDelay(0.5f);
    delayStopwatch.SetDelay(delayTime);
}

void ShockBurstOrb::Init(std::string_view category, std::string_view id, int level, Vec2 throwTo, float delay,
                         ShockBurstOrbMode givenMode) {
    skillCat = category;
    skillID = id;
    skillLvl = level;
    throwPosition = throwTo;
    delayTime = delay;
    // The stopwatch takes this orb's own delay, because delayTime is shared and the next orb's
    // Init overwrites it. A disc reads the shared value again in FrisbeeThrow.
    delayStopwatch.SetDelay(delay);
    if (anim) anim->Play("Spawn", 0);
    mode = givenMode;
    initialized = true;
    Object().SetActive(true);
    // A disc stops here with neither clock started: it has no life limit and hovers until
    // FrisbeeThrow is called.
    if (mode != ShockBurstOrbMode::Default) return;
    if (floatSprite) floatSprite->GetMaterial().SetColor("_FlashColor", flashColor);
    lifeStopwatch.SetIsRunning(true);
    delayStopwatch.SetIsRunning(true);
}

void ShockBurstOrb::Update() {
    if (!initialized) return;
    // The exchange returns false once, so the first update after Init is skipped.
    if (!std::exchange(frameSkipped, true)) return;
    if (mode == ShockBurstOrbMode::Default) {
        ThrowUpdate();
    } else {
        FrisbeeUpdate();
    }
}

void ShockBurstOrb::ThrowUpdate() {
    if (destroyQueued) return;
    if (!lifeStopwatch.IsRunning()) return Burst();
    if (delayCompleted) {
        // It flashes ever brighter through the second half of its flight.
        if (throwScript) SetFlash(Geometry::LerpWithRange(0.5f, 1, throwScript->PercentComplete(), 0, 1));
        return;
    }
    if (delayStopwatch.IsRunning()) return;
    delayCompleted = true;
    if (throwScript) throwScript->ThrowToTargetVector(throwPosition);
    // Reset clears this flag, so a pooled orb needs it set anew for each use. The burst has a
    // fixed level of 3 and does not use skillLvl.
    if (!useInitBurst) return;
    Sounds::PlayAt("MetalClang", Position());
    ElementalBurst::CreateBurst(LightningBurst::Template(), Position() + Vec2::Up, skillCat, skillID, 3, 1.5f, false);
}

void ShockBurstOrb::FrisbeeUpdate() {
    if (!morphPlayed && anim && anim->IsPlaying("Spawn") && AnimPlayed(anim, 0.66f)) {
        morphPlayed = true;
        anim->Play("FrisbeeMorph", 0);
    } else if (morphPlayed && !floatPlayed && anim && AnimPlayed(anim)) {
        floatPlayed = true;
        // A random starting point keeps several discs from hovering in step.
        anim->Play("FrisbeeFloat", Random::Looks().Range(0.0f, 1.0f));
    }
    // For a disc the delay stopwatch is the flight clock. FrisbeeThrow gives it the same delayTime
    // as the throw, so its end marks the landing.
    if (frisbeeThrowStarted && !landPlayed && !delayStopwatch.IsRunning()) {
        landPlayed = true;
        if (anim) anim->Play("TargetMorph", 0);
        currentPosition = Position();
        if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
            dust->EmitCircle(30, 0.15f, -1, -1, currentPosition + Vec2::Down);
        EmitEffect("MetalSparkEmitter", {4, currentPosition});
        Sounds::PlayAt("MetalClang", currentPosition, 1.2f);
    }
    if (destroyQueued && !destroyTimer.IsRunning()) Break();
}

void ShockBurstOrb::FrisbeeThrow() {
    delayStopwatch.SetDelay(delayTime, false, true);
    frisbeeThrowStarted = true;
    // Set before the throw, so that the flight starts with this time and height.
    SetThrowShape(delayTime, discHeight);
    if (throwScript) throwScript->ThrowToTargetVector(throwPosition);
    if (anim) anim->Play("FrisbeeThrow", 0);
}

void ShockBurstOrb::Burst() {
    // Later calls do nothing, so a second strike while a disc is charging does not restart its
    // timer.
    if (std::exchange(destroyQueued, true)) return;
    Sounds::PlayAt("Shockwave", Position());
    if (mode == ShockBurstOrbMode::Frisbee) {
        // A disc does not reset here. FrisbeeUpdate waits for this timer and then calls Break.
        destroyTimer.SetIsRunning(true);
        if (anim) anim->Play("TargetCharged", 0);
        return;
    }
    const Vec2 at = Position() + Vec2::Up;
    ElementalBurst::CreateBurst(LightningBurst::Template(), at, skillCat, skillID, skillLvl, 2, false);
    EmitEffect("MetalDebrisEmitter", {3, at});
    EmitEffect("MetalSparkEmitter", {5, at});
    Reset();
}

void ShockBurstOrb::Break() {
    currentPosition = Position() + Vec2::Up;
    EmitEffect("MetalDebrisEmitter", {5, currentPosition, ParticleEffectOverrides::StartSpeed1p5});
    EmitEffect("MetalDebrisEmitter", {3, currentPosition + Vec2::Up});
    EmitEffect("MetalSparkEmitter", {6, currentPosition});
    EmitEffect("MetalSparkEmitter", {4, currentPosition + Vec2::Up});
    Sounds::PlayAt("IonSpike", currentPosition);
    Reset();
}

void ShockBurstOrb::Reset() {
    if (autoDestroy) {
        Object().Destroy();
        return;
    }
    // With initialized false, Update stays idle until the next Init.
    initialized = delayCompleted = destroyQueued = frameSkipped = false;
    morphPlayed = floatPlayed = landPlayed = frisbeeThrowStarted = useInitBurst = false;
    mode = ShockBurstOrbMode::Default;
    skillLvl = 1;
    skillCat.clear();
    skillID.clear();
    throwPosition = {};
    if (anim) anim->Play("Hidden", 0);
    destroyTimer.SetIsRunning(false);
    lifeStopwatch.SetIsRunning(false);
    delayStopwatch.SetIsRunning(false);
    SetThrowShape(pooledFlightTime, pooledHeight);
    // The flash lives on the material, so without this a reused orb would still be lit from its
    // last flight.
    SetFlash(0);
}

void ShockBurstOrb::SetFlash(float amount) const {
    if (floatSprite) floatSprite->GetMaterial().SetFloat("_FlashAmount", amount);
}

void ShockBurstOrb::SetThrowShape(float flightTime, float height) const {
    if (!throwScript) return;
    throwScript->baseFlightTime = flightTime;
    throwScript->throwHeight = height;
}
