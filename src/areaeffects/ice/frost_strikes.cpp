/*
 * Holds two ice attacks that are led by their clips. FrostStab runs by itself: its timer starts
 * the clip, and the clip calls Reset at the end of the stab. FrostBlast waits for its caster, who
 * calls Blast to let it loose and EndAllAttacks to finish it, while its clip calls ToggleAttack in
 * between.
 */
#include "areaeffects/ice/frost_strikes.h"

#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* FrostStab::Template() { return ::Template::Find("AreaEffects/FrostStab"); }
const ::Template* FrostBlast::Template() { return ::Template::Find("AreaEffects/FrostBlast"); }

REGISTER_COMPONENT(FrostStab);
REGISTER_COMPONENT(FrostBlast);

void FrostStab::Bind(Fields& f) {
    f("attackDelay", attackDelay);
    // The clip finds the method by this text, so the two must be renamed together.
    f.Method("Reset", this, &FrostStab::Reset);
}

void FrostStab::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("AttackBox");
}

void FrostStab::Start() { attackStopwatchID = TimerService::Begin(attackDelay); }

void FrostStab::FixedUpdate() {
    if (attackCompleted || !TimerService::Check(attackStopwatchID)) return;
    // The timer is asked on every physics step; this flag keeps the clip and the sound to a single
    // start.
    attackCompleted = true;
    anim->Play("Stab", 0);
    Sounds::PlayAudioWithDistance("IceSwordSwing", Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Sounds::StandardPitchRange());
}

void FrostStab::Reset() {
    if (std::exchange(resetQueued, true)) return;
    // The crumbling is the later part of the same clip, so this jumps to 0.7 in it instead of
    // playing another.
    anim->Play("Stab", 0.7f);
}

void FrostBlast::Bind(Fields& f) {
    f("destroyDelay", destroyDelay);
    f.Method("ToggleAttack", this, &FrostBlast::ToggleAttack);
}

void FrostBlast::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("AttackBox");
    attackBox = Find<BoxCollider>("AttackBox");
    // Gathered once, so an emitter added to the object later would not be stopped by
    // EndAllAttacks.
    partSys = GetAllInChildren<ParticleSystem>();
}

void FrostBlast::Start() { Sounds::PlayAudioWithDistance("FrostBlast", Position()); }

void FrostBlast::Blast() { anim->Play("Blast", 0); }

void FrostBlast::ToggleAttack() {
    // In spite of the name it only shuts the box; calling it twice does not open it again.
    if (attackBox) attackBox->SetEnabled(false);
}

void FrostBlast::EndAllAttacks() {
    if (attack) attack->Object().SetActive(false);
    for (const Ref<ParticleSystem>& particles : partSys) {
        if (particles) particles->Stop();
    }
    // The delay leaves the stopped particles time to fade.
    Object().Destroy(destroyDelay);
}
