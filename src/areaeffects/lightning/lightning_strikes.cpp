/*
 * Brings lightning down on a spot, as a bolt that hits by itself or one that hits through a burst.
 * A strike's Start picks between the two and, for the second, hands its own attack record to the
 * burst, so the record must be set before the strike's first frame. The burst adds particles and
 * sound to what ElementalBurst does. The ward's variants change the templates, and the virtual
 * MakeBurst pairs a ward's bolt with a ward's burst.
 */
#include "areaeffects/lightning/lightning_strikes.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "core/combat/attack.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

struct AttackInfo;

const ::Template* LightningBurst::Template() { return ::Template::Find("AreaEffects/LightningBurst"); }
const ::Template* LightningBurst_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalLightningWard/LightningBurst_Ext");
}
const ::Template* LightningStrike::Template() { return ::Template::Find("AreaEffects/LightningStrike"); }
const ::Template* LightningStrike_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalLightningWard/LightningStrike_Ext");
}

REGISTER_COMPONENT(LightningBurst);
REGISTER_COMPONENT(LightningStrike);
REGISTER_COMPONENT(LightningBurst_Ext);
REGISTER_COMPONENT(LightningStrike_Ext);

// -- LightningBurst

void LightningBurst::Bind(Fields& f) {
    ElementalBurst::Bind(f);
    f("skipParticleEmit", skipParticleEmit)("playAudio", playAudio);
}

void LightningBurst::Awake() {
    ElementalBurst::Awake();
    partSys = Find<ParticleSystem>("LightningEmitter");
}

void LightningBurst::Start() {
    ElementalBurst::Start();
    if (!skipParticleEmit && partSys) {
        // Speed goes in before Emit so that these particles leave with it; it grows with the
        // burst, 20 at scale 1 and 30 at 1.5.
        partSys->speed = scaleValue * 20;
        partSys->Emit(Scaled(12));
    }
    if (playAudio) Sounds::PlayAudioWithDistance("LightningBurst", Position());
}

// -- LightningStrike

void LightningStrike::Bind(Fields& f) {
    f("spriteRenderer", spriteRenderer)("spawnLightningBurst", spawnLightningBurst)("spawnBurnMark", spawnBurnMark);
    f("lightningBurstScale", lightningBurstScale)("playAudio", playAudio);
    // The clip calls these two by name, so the strings must match its events.
    f.Method("SpawnBurnMark", this, &LightningStrike::SpawnBurnMark);
    f.Method("PlayLightningAudio", this, &LightningStrike::PlayLightningAudio);
}

// The attack and its collider sit on the same child. Finding them here, not in Start, lets a
// caller fill `attack` as soon as the strike is instantiated.
void LightningStrike::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("AttackBox");
    attackCol = Find<Collider>("AttackBox");
}

void LightningStrike::Start() {
    if (anim) anim->Play("Strike", 0);
    if (!spawnLightningBurst) {
        if (attackCol) attackCol->SetEnabled(true);
        return;
    }
    // The burst does the hitting, so the bolt's own box stays off and foes are not struck by both.
    if (attackCol) attackCol->SetEnabled(false);
    const Ref<LightningBurst> burst = MakeBurst(attack ? attack->atkInfo.get() : nullptr);
    // Takes effect because the burst reads the flag in its Start, which has not run yet; the
    // strike sounds through PlayLightningAudio instead.
    if (burst) burst->playAudio = false;
    EmitEffect("LightningHitEffect", {4, Position()});
}

void LightningStrike::SpawnBurnMark() {
    if (spawnBurnMark) EmitEffect("BurnMarkXSmallEmitter", {1, Position()});
    ShakeCamera(0.25f);
}

void LightningStrike::PlayLightningAudio() {
    if (playAudio) Sounds::PlayAt("Shockwave", Position());
}

Ref<LightningBurst> LightningStrike::MakeBurst(const AttackInfo* record) const {
    return LightningBurst::CreateBurst(Position(), record, lightningBurstScale);
}

// CreateBurst is static and takes its template from the class named, so the ward's bolt needs this
// override to get the ward's burst.
Ref<LightningBurst> LightningStrike_Ext::MakeBurst(const AttackInfo* record) const {
    return LightningBurst_Ext::CreateBurst(Position(), record, lightningBurstScale);
}
