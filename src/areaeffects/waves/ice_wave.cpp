/*
 * Drives a run of ice columns on top of Wave and sends one copy back towards the origin when it
 * stops. If `playFormAnim` is set, the first Update lights a forming column and only then lets the
 * base's fixed steps run. StopWave starts the routine that spawns the return wave, and
 * `spawnReturnWave` is the one-shot switch for it, cleared by use, by OnNegate and on the copy
 * itself.
 */
#include "areaeffects/waves/ice_wave.h"
#include "areaeffects/waves/wave.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* IceWaveBase::Template() { return ::Template::Find("AreaEffects/IceWaveBase"); }

REGISTER_COMPONENT(IceWaveBase);

void IceWaveBase::Bind(Fields& f) {
    Wave::Bind(f);
    f("playFormAnim", playFormAnim);
}

void IceWaveBase::Start() {
    Wave::Start();
    // Every pooled column must have a child named "ProjectileLight".
    for (const auto& column : wavePoolTrans) column->Find("ProjectileLight")->SetActive(!disableLights);
    stopLayerMask = ChaosCollisions::layerAllWall;
}

void IceWaveBase::Update() {
    if (std::exchange(playFormAnim, false)) Form();
    Wave::Update();
}

void IceWaveBase::FixedUpdate() {
    // A fixed step can come before the first Update, and would otherwise light an ordinary column
    // ahead of the forming one.
    if (!playFormAnim) Wave::FixedUpdate();
}

void IceWaveBase::Form() {
    // The clip name is swapped for this one activation and restored below for the columns that
    // follow.
    const std::string originalAnimName = std::exchange(waveAnimName, formAnimName);
    ActivateWave();
    ChangeInterval(spawnRate, maxWaveCount, initSpawnRate);
    waveAnimName = originalAnimName;
    if (lerpSpacing) lerpStopwatchID = TimerService::Begin(lerpSpacingTime + initSpawnRate);
}

void IceWaveBase::ActivateWave() {
    Wave::ActivateWave();
    // The last spike leaves its victims where the way back will find them.
    const Ref<Attack> attack = CurrentAttack();
    if (attack && attack->atkInfo && wavesElapsed == maxWaveCount) attack->atkInfo->knockbackMultiplier = 1;
    if (waveCount % 2 == 0) Sounds::PlayAt(waveSoundID, activationPosition);
    if (!layerMaskHit) {
        EmitEffect("SnowEmitter", {3, activationPosition + Vec2::Up, ParticleEffectOverrides::Radius1p5});
        EmitEffect("IcicleBreakEffect", {8, activationPosition});
    }
    activateEventHandler();
}

Vec2 IceWaveBase::GetHomingVector(Vec2 position) {
    if (!waveIsUltimate || !targetTrans) return Wave::GetHomingVector(position);
    const float bias = static_cast<float>(homingBias);
    // Turns a fraction of the way per call and remembers the result. With a bias of 4, heading (1,
    // 0) and a target straight up, the new heading is (0.75, 0.25); a bias of 1 turns at once.
    return homingVector = (homingVector * (bias - 1) + (targetTrans->Position() - position).Normalized()) / bias;
}

void IceWaveBase::StopWave(bool stop) {
    Wave::StopWave(stop);
    // A wave that a wall has stopped is stopped again when its time is up; only one comes back.
    if (stop && std::exchange(spawnReturnWave, false)) StartRoutine(CreateReturnWave());
}

void IceWaveBase::OnNegate() {
    // Cleared before the base call, so a stop made from there brings nothing back.
    spawnReturnWave = false;
    Wave::OnNegate();
}

Routine IceWaveBase::CreateReturnWave() {
    co_await Seconds(spawnRate);
    const Vec2 step = moveVector * spacing;
    // Gives -1, 0 or 1: a step back after hitting a wall, otherwise the query's result as a
    // number. Start point and column count shift together, so 6 elapsed columns give a return of
    // 5, 6 or 7.
    const int furtherSteps =
        hitStopLayerMask ? -1 : SpaceQueries::CheckCircle(lastWavePosition + step, 0.125f, stopLayerMask);
    lastWavePosition += step * static_cast<float>(furtherSteps);

    returnWave = Spawning::MakeCopy<IceWaveBase>(Template(), Object().Parent(), lastWavePosition);
    returnWave->moveVector = (origin - lastWavePosition).Normalized();
    returnWave->maxWaveCount = wavesElapsed + furtherSteps;
    returnWave->SetSkillData(waveSkillCategory, waveSkillID, waveSkillLevel, waveIsUltimate);
    returnWave->spawnAtOrigin = spawnAtOrigin;
    returnWave->spacing = spacing;
    returnWave->spawnRate = spawnRate;
    // It is true by default, and the return wave would otherwise send back one of its own.
    returnWave->spawnReturnWave = false;
}
