/*
 * Runs three short-lived lightning visuals: a fan of bolts, a thrown bat and a line of ions that
 * warns of a strike. The blast and the warning time themselves in Update, so each must be set
 * going by Play or Init, which also restart their clocks for another use. The bat keeps no clock:
 * Throw places it and starts its spin, and Break, also bound by name, sets off the debris, the
 * sparks and a LightningStrike.
 */
#include "fx/elements/lightning_effects.h"

#include "areaeffects/lightning/lightning_strikes.h"

#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* LightningBossBat::Template() { return ::Template::Find("Effects/Lightning/LightningBossBat"); }
const ::Template* LightningWarning::Template() { return ::Template::Find("Effects/LightningWarning"); }

REGISTER_COMPONENT(LightningBlastEffect);
REGISTER_COMPONENT(LightningBossBat);
REGISTER_COMPONENT(LightningWarning);

void LightningBlastEffect::Update() {
    if (!disableStopwatch.IsRunning()) Object().SetActive(false);
}

void LightningBlastEffect::Play(Vec2 position, Vec3 localEulerAngles) {
    Object().SetActive(true);
    SetPosition(position);
    Object().SetLocalRotation(Quat::Euler(localEulerAngles));
    for (ParticleSystem* emitter : GetAllInChildren<ParticleSystem>()) emitter->Play();
    disableStopwatch.Refresh();
}

void LightningBossBat::Bind(Fields& f) {
    f("spriteTrans", spriteTrans);
    f.Method("Break", this, &LightningBossBat::Break);
}

void LightningBossBat::Throw(Vec2 startPos, bool flipX) {
    // Unflipped, a throw from (0, 0) starts at (-0.75, 1.625); flipped, at (0.75, 1.625).
    SetPosition(startPos + Vec2(flipX ? 0.75f : -0.75f, 1.625f));
    Object().SetLocalScale(flipX ? GameNumbers::ScaleVecFlipX : Vec3::One);
    Get<Animator>()->Play("Spin", 0);
}

void LightningBossBat::Break() {
    // The effects and the strike follow the sprite's position, which can differ from the object's
    // own, where the sound plays.
    const Vec2 spot = spriteTrans->Position();
    EmitEffect("MetalDebrisEmitter", {6, spot, ParticleEffectOverrides::Radius0p25});
    EmitEffect("MetalSparkEmitter", {8, spot});
    const auto strike = Instantiate<LightningStrike>(LightningStrike::Template(), {.position = spot});
    strike->spawnLightningBurst = true;
    strike->spawnBurnMark = false;
    Sounds::PlayAt("MetalBreak", Position());
}

void LightningWarning::Bind(Fields& f) { f("ionPartSys", ionPartSys)("isPoolItem", isPoolItem); }

void LightningWarning::Init(Vec2 givenStart, Vec2 givenEnd, float givenDuration) {
    constexpr float ionsPerUnit = 50;
    const float length = Distance(givenStart, givenEnd);
    Object().SetLocalAngle(Geometry::GetRotationAngle(givenEnd - givenStart));
    ionPartSys->SetPosition((givenStart + givenEnd) / 2);
    ionPartSys->shape.radius = length / 2;
    // The rate grows with length to keep the line equally dense: from (0, 0) to (4, 0) the centre
    // is (2, 0), the radius 2 and the rate 200.
    ionPartSys->rate = length * ionsPerUnit;
    lifeStopwatchID = TimerService::Begin(givenDuration);
    // Still true from the last use of a pooled warning; left so, the next Update could hide it at
    // once.
    resetQueued = false;
    if (isPoolItem) Object().SetActive(true);
    ionPartSys->Play();
}

void LightningWarning::Update() {
    if (resetQueued) {
        if (!resetStopwatch.IsRunning()) Reset();
    } else if (TimerService::Check(lifeStopwatchID)) {
        // Emission stops first, and Reset waits for resetStopwatch, so that ions already in the
        // air have a second to fade.
        resetQueued = true;
        resetStopwatch.SetIsRunning(true);
        ionPartSys->Stop();
    }
}

void LightningWarning::Reset() { isPoolItem ? Object().SetActive(false) : DestroyObject(); }
