/*
 * Keeps a lightning needle with its aura alive until its holder calls Reset or its five-second
 * stopwatch runs out. Both ways end in Reset, which plays the break once and delays the removal.
 */
#include "attacks/melee/piercing_shock.h"

#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* PiercingShock::Template() { return ::Template::Find("AreaEffects/PiercingShock"); }

REGISTER_COMPONENT(PiercingShock);

void PiercingShock::Bind(Fields& f) { f("anim", anim)("attack", attack); }

void PiercingShock::Start() {
    lifeStopwatch.SetIsRunning(true);
    auraEffect = PlayEffect("LightningAuraEffect", {.emissionRate = 25,
                                                    .position = Position(),
                                                    .overrides = ParticleEffectOverrides::WorldSpaceOverride,
                                                    .followTransform = Object()});
    Sounds::PlayAt("BallLightningEnd", Position(), Random::Looks().Range(1.15f, 1.25f));
}

void PiercingShock::Update() {
    // destroyQueued keeps this from calling Reset on every frame between the break and the
    // removal.
    if (!destroyQueued && !lifeStopwatch.IsRunning()) Reset();
}

void PiercingShock::Reset() {
    if (std::exchange(destroyQueued, true)) return;
    if (anim) anim->Play("NeedleBreak");
    if (auraEffect) auraEffect->Stop();
    // The handle is dropped once stopped, so nothing here can act on the effect again.
    auraEffect = nullptr;
    EmitEffect("LightningHitEffect", {10, Position()});
    Sounds::PlayAt("BallLightningEnd", Position());
    // The quarter second leaves the break clip time to show before the object goes.
    Object().Destroy(0.25f);
}
