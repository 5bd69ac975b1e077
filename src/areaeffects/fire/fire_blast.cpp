/*
 * Blast and CircleBlast only start a clip and its sound; the clip then drives the attack through
 * the methods Bind registers by name. While `attackInProgress` holds, the physics step keeps the
 * trigger on, and ToggleAttack interrupts it. EndAllAttacks clears that flag, after which the
 * trigger goes off and Update holds the idle clip until removal.
 */
#include "areaeffects/fire/fire_blast.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* FireBlast::Template() { return ::Template::Find("AreaEffects/FireBlast"); }

REGISTER_COMPONENT(FireBlast);

void FireBlast::Bind(Fields& f) {
    f.Method("Breath", this, &FireBlast::Breath);
    f.Method("ToggleAttack", this, &FireBlast::ToggleAttack);
    f.Method("EndAllAttacks", this, &FireBlast::EndAllAttacks);
}

void FireBlast::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("FireBlastAttack");
    attackTrigger = Find<BoxCollider>("FireBlastAttack");
    pEmitters = GetAllInChildren<ParticleSystem>();
}

void FireBlast::Start() {
    if (!skipParticleEmission) return;
    for (const auto& emitter : pEmitters) emitter->Object().SetActive(false);
}

void FireBlast::FixedUpdate() { attackTrigger->SetEnabled(attackInProgress); }

void FireBlast::Update() {
    if (!attackInProgress) anim->Play("Idle");
}

void FireBlast::Blast() {
    anim->Play("Blast", 0);
    Sounds::PlayAt("FireBlast", Position());
}

void FireBlast::CircleBlast() {
    // Set before the clip starts, so that its first hits already push outward; the clip's call to
    // Breath takes it back.
    PushOutward(true);
    anim->Play("CircleBlast", 0);
    Sounds::PlayAudioWithDistance("FireBlastODStart", Position());
}

// The switch only counts when a record is built, so the armed one is built again.
void FireBlast::PushOutward(bool outward) {
    attack->disableKnockbackOverwrite = outward;
    if (attack->atkInfo) attack->ChangeAttackInfoLevel(attack->atkInfo->skillLevel);
}

// Off only until the next physics step, which switches it on again and so lets the same clip
// strike anew.
void FireBlast::ToggleAttack() { attackTrigger->SetEnabled(false); }

void FireBlast::EndAllAttacks() {
    // Only the first call counts, so a repeated one neither puffs again nor schedules another
    // removal.
    if (!std::exchange(attackInProgress, false)) return;
    DestroyObject(1.45f);
    const auto smoke = [&](int count, Vec2 spot) {
        // The spots are in the object's own space, so the smoke lies along the breath whichever
        // way it is turned.
        EmitEffect("SmokeEmitter", {count, Object().ToWorld(spot), SmokeEmitter::SmokeMedOverride});
    };
    smoke(10, {0, 3});
    smoke(7, {1, 5});
    smoke(7, {-1, 5});
}
