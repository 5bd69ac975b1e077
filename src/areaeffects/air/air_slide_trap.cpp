/*
 * Lays a wind snare that arms after a delay and goes off when a foe touches it or its life runs
 * out. Initialize stores the aim, owner and strength; Start must come after it, since it builds
 * the timers and the collider from those values. Update arms the collider, whose collision event
 * then calls Detonate with the entity struck. A touch also fires a vacuum shot along the stored
 * aim, while running out of time gives only the blast effects.
 */
#include "areaeffects/air/air_slide_trap.h"

#include "areaeffects/bursts/wind_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/vacuum_shot.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* AirSlideTrap::Template() { return ::Template::Find("AreaEffects/AirSlideTrap"); }

REGISTER_COMPONENT(AirSlideTrap);

namespace {

constexpr float blastHeight = 0.9f;  // The blast and the shot leave from above the snare, at a foe's middle.

}  // namespace

void AirSlideTrap::Bind(Fields& f) {
    f("anim", anim)("attack", attack)("atkCollider", atkCollider)("circleSprite", circleSprite)("trapSprite",
                                                                                                trapSprite);
    f("lifeTime", lifeTime)("primeTime", primeTime)("blastRadius", blastRadius);
}

void AirSlideTrap::Initialize(std::string_view category, std::string_view id, Vec2 direction, bool empowered,
                              Entity* owner) {
    skillCat = category;
    skillID = id;
    parentEnt = owner;
    attack->SetAttackInfo(category, id, 3);
    atkVec = direction;
    atkRotationVec = Vec3(0, 0, Geometry::GetRotationAngle(direction));
    if (trapSprite) trapSprite->SetLocalRotation(Quat::Euler(atkRotationVec));
    skillEmp = empowered;
    // These replace the values bound from the template. Both timers begin together in Start, so
    // arming uses up part of the life: 4 seconds less 0.3 leaves 3.7 armed.
    if (empowered) {
        blastRadius = 1.75f;
        lifeTime = 4;
        primeTime = 0.3f;
    }
    WindBurst::CreateBurst(Position() + Vec2(0, blastHeight), "", "", 1, 2);
}

void AirSlideTrap::Start() {
    lifeStopwatchID = TimerService::Begin(lifeTime);
    primeStopwatchID = TimerService::Begin(primeTime);
    // Removing before adding keeps a single registration even if the handler is already there.
    attack->entityCollisionEventHandlers.Remove(this, &AirSlideTrap::Detonate);
    attack->entityCollisionEventHandlers.Add(this, &AirSlideTrap::Detonate);
    if (atkCollider) {
        atkCollider->SetRadius(blastRadius);
        atkCollider->SetEnabled(false);
    }
    if (circleSprite) circleSprite->SetLocalScale(Vec3(blastRadius * 0.25f, blastRadius * 0.25f, 1));
    Sounds::PlayAt("WindArrowStart", Position());
}

void AirSlideTrap::OnDestroy() {
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &AirSlideTrap::Detonate);
}

void AirSlideTrap::Update() {
    if (detonated) return;
    // Life is checked before arming, so if both timers are due in the same update the snare ends
    // without ever being armed. The null entity means no shot is fired.
    if (TimerService::Check(lifeStopwatchID)) return Detonate(nullptr);
    if (!primed) {
        if (!TimerService::Check(primeStopwatchID)) return;
        primed = true;
        if (anim) anim->Play("Idle", 0);
        if (atkCollider) atkCollider->SetEnabled(true);
    }
    // No sound is held on the first armed update, so it plays at once and then again every quarter
    // second.
    if (windAudio && !TimerService::Check(audioStopwatchID)) return;
    audioStopwatchID = TimerService::Begin(0.25f);
    windAudio = Sounds::PlayAudioWithDistance("WindCircle", Position());
}

void AirSlideTrap::Detonate(Entity* entity) {
    // Several foes can touch the snare together, or one just as its life ends; only the first call
    // gets past this.
    if (std::exchange(detonated, true)) return;
    if (anim) anim->Play("Detonate", 0);
    attack->entityCollisionEventHandlers.Remove(this, &AirSlideTrap::Detonate);
    Vec2 blastPos = Position();
    EmitDustCircle(20, 0.25f, blastPos);
    blastPos += Vec2(0, blastHeight);
    if (entity) FireVacuumShot(blastPos);
    // Two shockwaves mark the line of the shot: with the snare at (0, 0) and an aim of (1, 0),
    // they appear at (0, 0.9) and (1, 0.9).
    for (const Vec2 at : {blastPos, blastPos + atkVec})
        EmitEffect("AirWaveShockwave", {1, at, ParticleEffectOverrides::StartColorAlpha0p25, atkRotationVec});
    if (const Ref<AudioSource> wind = std::exchange(windAudio, nullptr)) wind->Stop();
    Sounds::PlayAt("WindArrowStart", blastPos);
    // The delay leaves the object in place for a quarter second of the Detonate animation, while
    // the detonated flag keeps Update idle.
    DestroyObject(0.25f);
}

void AirSlideTrap::FireVacuumShot(Vec2 at) const {
    const auto shot = Projectile::CreateProjectile<VacuumShot>(parentEnt.Get(), VacuumShot::Template(), at,
                                                               Geometry::GetRotationQuaternion(atkVec));
    if (!shot) return;
    shot->attackBox->SetAttackInfo(skillCat, skillID, 1);
    shot->Aim(atkVec);
    // The factor multiplies the shot's existing scale, so any size set in its template still
    // counts.
    shot->Object().SetLocalScale(shot->Object().LocalScale() * (skillEmp ? 1.75f : 1.25f));
    Sounds::PlayAudioWithDistance("VacuumShot", at);
}
