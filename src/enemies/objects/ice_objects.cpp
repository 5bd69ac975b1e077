/*
 * Runs two timed pieces of ice. The decoy is an entity with a state machine: it forms, idles, and
 * ends either in `DeadState` when it is broken or in `Fade` when its time runs out first. `Fade`
 * plays its clip without changing state, so `fadeQueued` tells the other code that the end has
 * begun. The field has no states; its repeating timer both re-arms the hit box and decides when
 * the object goes.
 */
#include "enemies/objects/ice_objects.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"
#include "player/player.h"

const ::Template* IceDecoy::Template() { return ::Template::Find("AreaEffects/IceDecoy"); }
const ::Template* IceField::Template() { return ::Template::Find("EnemySkills/IceField"); }

REGISTER_COMPONENT(IceDecoy);
REGISTER_COMPONENT(IceField);

// Takes shape in white, which fades over the second half of the clip.
class IceDecoy::FormState : public State<IceDecoy> {
public:
    using State::State;

    void OnEnter() override { PlayDirectional(parent->anim, "Form"); }

    void Update() override {
        Material& material = parent->spriteRenderer->GetMaterial();
        material.flashColor = Color::White;
        // Halfway through the clip the flash is still 1, at three quarters it is 0.5, and at the
        // end 0.
        material.flashAmount = 1 - Math::Clamp01(2 * GetAnimTime(parent->anim) - 1);
        // `Fade` can start while the decoy is still in this state. Without the check on
        // `fadeQueued`, the end of the fading clip would be taken for the end of "Form", and
        // "Idle" would play over it.
        if (AnimPlayed(parent->anim) && !parent->fadeQueued) fsm->ChangeState(fsm->defaultStateName);
    }
};

class IceDecoy::IdleState : public State<IceDecoy> {
public:
    using State::State;

    void OnEnter() override { PlayDirSimple(parent->anim, "Idle"); }
};

// The clip switches the hit box on, and removes the decoy.
class IceDecoy::DeadState : public State<IceDecoy> {
public:
    using State::State;

    void OnEnter() override {
        constexpr float blastReach = 3.5f;
        const Shared<AttackInfo> hit = parent->health->lastAttack;
        // An attacker 3 units away has the hit box moved onto it; at 4 units, or with no known
        // attacker, the box stays where it is. The move comes before the clip starts, since the
        // clip switches the box on.
        if (hit && hit->entity && Distance(hit->entity->Position(), parent->Position()) <= blastReach)
            parent->attack->SetPosition(hit->entity->Position());
        Sounds::PlayAudioWithDistance("IceBlast", parent->Position());
        EmitEffect("IcicleBreakEffect", {50, parent->HurtBoxPosition()});
        PlayDirectional(parent->anim, "Dead");
        // It leaves the list now, not when the clip ends, so the broken decoy no longer stands
        // there as a target. `OnDestroy` calls this again and then finds nothing to erase.
        parent->LeaveGroup();
    }
};

void IceDecoy::Awake() {
    shadowTrans = Find("Shadow");
    light = Find<Light>("Light");
    Entity::Awake();
    InitFSM();
}

void IceDecoy::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<FormState>("Form", this);
    fsm->AddState<IdleState>("Idle", this);
    fsm->AddState<DeadState>("Dead", this);
    fsm->AddState<FallState>("Fall", this);
    fsm->ChangeState("Form");
}

void IceDecoy::Start() {
    Entity::Start();
    // The time counts from the first frame, so forming uses up part of `duration`.
    durationStopwatchID = TimerService::Begin(duration);
    // The list is held by a bare pointer and must outlive the decoy, which erases itself from it
    // in `OnDestroy`.
    if (parentGroup) parentGroup->push_back(Object());
    Sounds::PlayAudioWithDistance("IceFormQuick", Position());
}

void IceDecoy::Update() {
    Entity::Update();
    if (!fadeQueued && !IsInState("Dead") && TimerService::Check(durationStopwatchID)) Fade();
}

void IceDecoy::Fade() {
    constexpr float burstRadius = 0.75f, afterTheBlast = 0.5f;
    fadeQueued = true;
    if (parentEnt.As<Player>()) {
        IceBurst::CreateBurst(attack->Position(), attack->atkInfo.get(), burstRadius);
        // The clip is entered partway, past its own blast, because the burst above has already
        // struck.
        anim->Play("Dead", afterTheBlast);
    } else {
        anim->Play("Fade");
    }
    Sounds::PlayAt("IceBreak", Position());
    EmitEffect("IcicleBreakEffect", {4, HurtBoxPosition() + Vec2::Down, ParticleEffectOverrides::StartSpeed1p5});
    EmitEffect("IcicleBreakEffect", {2, HurtBoxPosition(), ParticleEffectOverrides::StartSpeed1});
}

void IceDecoy::LeaveGroup() {
    if (parentGroup) std::erase(*parentGroup, &Object());
}

void IceField::Awake() { attack = Find<Attack>("AttackBox"); }

void IceField::Start() {
    // Each tick ends one pulse, so the first comes after an interval.
    durationStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, Math::RoundToInt(duration / hitInterval));
    Sounds::PlayAudioWithDistance("IceField", Position());
}

void IceField::FixedUpdate() {
    if (GapRearm(durationStopwatchID, *attack->collider) == StopwatchState::Done) DestroyObject();
}
