/*
 * A rooted summon with spawn, idle and attack states of its own beside the shared Hurt and Dead.
 * It grows, then idles while it looks for the closest target within attackRadius; a find leads to
 * one lash and back to Idle. The target record that Idle writes is what the lash aims by. No
 * follow or chase state is added, so nothing here walks it anywhere.
 */
#include "allies/minions/vine_minion.h"
#include "allies/minions/basic_minion.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* VineMinion::Template() { return ::Template::Find("Allies/VineMinion"); }

REGISTER_COMPONENT(VineMinion);

// Grows out of the floor.
class VineMinion::VineSpawnState : public State<VineMinion> {
public:
    using State::State;

    void OnEnter() override { parent->anim->Play("Spawn", 0); }
    void Update() override {
        if (AnimPlayed(parent->anim)) fsm->ChangeState(fsm->defaultStateName);
    }
};

// Sways, and watches its reach.
class VineMinion::VineIdleState : public State<VineMinion> {
public:
    using State::State;

    void OnEnter() override {
        parent->isIdle = true;
        parent->anim->Play("Idle");
    }
    void Update() override {
        if (!parent->parentTrans) return;
        // The search is centred on the vine, not on the owner, and passes over whatever is in the
        // owner's list of summons.
        const TargetFilter filter{.excludeList = parent->ParentSummonList()};
        parent->closestTargetInfo =
            GetClosestTarget(parent->TargetList(), parent->Position(), parent->attackRadius, filter);
        if (parent->closestTargetInfo) fsm->ChangeState("Attack");
    }
    // Done on leaving, so a change to Hurt or Dead lowers the flag as well as an attack does.
    void OnExit() override { parent->isIdle = false; }
};

// One lash, turned towards the target; the clip arms the hit box.
class VineMinion::VineAttackState : public State<VineMinion> {
public:
    using State::State;

    void OnEnter() override {
        const TargetInfo& target = parent->closestTargetInfo;
        parent->FaceTarget(target.position, 4);
        // With no hit box there is nothing to arm or turn, and the lash clip is not started
        // either.
        if (!parent->attack) return;
        parent->attack->SetAttackInfo(parent->skillCategory, parent->attackSkillID, 1);
        parent->anim->Play("Attack", 0);
        // Taken from hurt box to hurt box, so the lash tilts up or down to the target's body; z is
        // the turn within the plane.
        float turn = Geometry::GetRotationVector((target.hurtBoxPosition - parent->HurtBoxPosition()).Normalized()).z;
        if (parent->facingDirection == FacingDirection::Left) turn = -turn;  // The vine's mirroring turns it back.
        parent->attack->Object().SetLocalAngle(turn);
    }
    void Update() override {
        if (AnimPlayed(parent->anim)) fsm->ChangeState(fsm->defaultStateName);
    }
};

void VineMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f("attackSkillID", attackSkillID);
}

void VineMinion::Awake() {
    BasicMinion::Awake();
    // The base Awake has to come first, as the state machine must exist by now. Its default is
    // Idle, so the growing has to be asked for.
    fsm->ChangeState("Spawn");
}

void VineMinion::InitFSM() {
    // The default named here is where Spawn, Attack and Hurt go when they are done.
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<VineSpawnState>("Spawn", this);
    fsm->AddState<VineIdleState>("Idle", this);
    fsm->AddState<VineAttackState>("Attack", this);
    fsm->AddState<MinionHurtState>("Hurt", this);
    fsm->AddState<MinionDeadState>("Dead", this);
}
