/*
 * Sets off a ring of frost at a given place and size. CreateFrostNova does the whole sequence:
 * copy the template, give the attack its skill, then Activate, which sizes the ring, plays it and
 * opens the attack for one frame. A nova placed by other means needs the same order, since the
 * skill must be known before the attack opens. SetRadius keeps the hit area, the particles and the
 * picture at one size.
 */
#include "areaeffects/ice/frost_nova.h"
#include "core/combat/attack.h"
#include "core/spawning.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* FrostNova::Template() { return ::Template::Find("AreaEffects/FrostNova"); }
// The two _Ext types differ from their bases only in the template they are built from.
const ::Template* FrostNova_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalWaterWard/FrostNova_Ext");
}
const ::Template* IceBurst_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalWaterWard/IceBurst_Ext");
}

REGISTER_COMPONENT(FrostNova);
REGISTER_COMPONENT(FrostNova_Ext);
REGISTER_COMPONENT(IceBurst_Ext);

Ref<FrostNova> FrostNova::CreateFrostNova(Vec2 position, float radius, std::string_view category,
                                          std::string_view skillID, int level) {
    const auto nova = Spawning::MakeCopy<FrostNova>(Template());
    nova->SetAttackInfo(category, skillID, level);
    nova->Activate(position, radius);
    return nova;
}

void FrostNova::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("attackCollider", attackCollider)("areaSprite", areaSprite);
    f("mainEmitter", mainEmitter)("snowEmitter0", snowEmitter0)("snowEmitter1", snowEmitter1)("cloudEmitter",
                                                                                              cloudEmitter);
    f("radius", radius)("disableAttack", disableAttack)("autoDestroy", autoDestroy);
}

void FrostNova::Start() {
    // Activate tests the flag as well, because CreateFrostNova calls it straight after making the
    // copy, without waiting for Start.
    if (disableAttack && attack) attack->SetEnabled(false);
}

void FrostNova::SetAttackInfo(std::string_view category, std::string_view skillID, int level) {
    if (attack) attack->SetAttackInfo(category, skillID, level);
}

void FrostNova::Activate(Vec2 position, float givenRadius) {
    SetPosition(position);
    // The template already has the right sizes for its own radius, so they are left untouched. Any
    // resizing has to come before the emitter plays, so that it starts with the new burst.
    if (givenRadius != templateRadius) SetRadius(givenRadius);
    anim->Play("Enabled", 0);
    if (mainEmitter) mainEmitter->Play();
    if (!disableAttack && attack) attack->EnableForOneFrame();
    Sounds::PlayAt("FrostBlast", position);
    // With autoDestroy off the nova stays until someone calls Disable.
    if (autoDestroy) Disable();
}

// Its emitters burst in proportion to the ring.
void FrostNova::SetRadius(float givenRadius) {
    radius = givenRadius;
    if (attackCollider) attackCollider->SetRadius(radius);
    // Particles per unit of radius, rounded up so that a small ring still gets some from each
    // emitter. A radius of 3 gives 15, 45, 10 and 5; the template's 6 gives 30, 90, 20 and 10.
    const std::pair<Ref<ParticleSystem>, float> bursts[] = {
        {mainEmitter, 5}, {snowEmitter0, 15}, {snowEmitter1, 3.33f}, {cloudEmitter, 1.66f}};
    for (const auto& [emitter, perUnit] : bursts) {
        if (!emitter) continue;
        emitter->shape.radius = radius;
        // Replaces the emitter's whole list of bursts with this single one.
        emitter->bursts = {{0, Math::CeilToInt(radius * perUnit)}};
    }
    // The picture has its natural scale at a radius of 4; a radius of 6 makes it 1.5.
    if (areaSprite) areaSprite->Object().SetLocalScale(Vec2::One * radius * 0.25f);
}
