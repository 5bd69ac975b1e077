/*
 * Gives a minion two ways of fighting, split by isUltimate. The ordinary form fights in its attack
 * state, which lays down one beam as a warning, fires it after a delay and is pushed back. The
 * signature form fights from its idle state, where the call to chase becomes a volley at several
 * targets around the owner. Both get their beams from CreateLaserBeam, which may return null, so
 * the states check before using one. Start sets up the signature form's look and ranges, and the
 * dead state takes down the look again.
 */
#include "allies/minions/chaos_minion.h"

#include "allies/ally_draws.h"
#include "allies/minions/basic_minion.h"
#include "areaeffects/beams/laser_beam.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* ChaosMinion::Template() { return ::Template::Find("Allies/ChaosMinion"); }

namespace {
constexpr Color beamWarningColor{0, 1, 1, 1};
}  // namespace

class ChaosMinion::ChaosMinionIdleState : public State<ChaosMinion, MinionIdleState> {
public:
    using State::State;

    // The signature form holds its ground for a moment after each volley.
    void OnFollow() override {
        // Only the signature form is held back by holdTimer; the ordinary one goes straight to the
        // base behaviour.
        if (!parent->isUltimate) return MinionIdleState::OnFollow();
        if (holdTimer.Done()) MinionIdleState::OnFollow();
    }
    void OnChase() override {
        if (!parent->isUltimate) return MinionIdleState::OnChase();
        if (holdTimer.Running()) return;
        // The hold begins before anything is known about targets, so a volley that finds nobody
        // still costs the full wait and the search is not repeated each frame.
        holdTimer.Begin(holdTime);
        // A summon with under 0.75 left of its time starts no new volley; with 0.5 left, for
        // example, it returns here.
        if (parent->useSummonDuration && TimerService::GetRemainingTime(parent->durationStopwatchID) < 0.75f) return;
        attackPosition = parent->CorePosition();
        ultList = parent->GetTargetsInRange();
        // The order is drawn at random because the loop may stop early, and a fixed order would
        // favour the same targets.
        parent->draws().Shuffle(ultList);
        // The same sum as in GetTargetsInRange, but that one measures from the owner and this one
        // goes with the minion's own core. With an attack radius of 2, the signature form gets 6 +
        // 2 = 8.
        const float reach = parent->maxDistToParent + parent->attackRadius;
        for (auto target = ultList.rbegin(); target != ultList.rend(); ++target) {
            if (!*target) continue;
            targetPosition = Entity::GetTargetInfoFromObject(target->Get()).hurtBoxPosition;
            if (Entity::HasLineOfSight(attackPosition, targetPosition, reach, ChaosCollisions::layerUpperWallAndObst)) {
                // No reference to the beam is kept, so it is told to blast by itself, unlike the
                // attack state's beam, which that state fires and resets.
                if (const auto beam =
                        parent->CreateLaserBeam(attackPosition, (targetPosition - attackPosition).Normalized()))
                    beam->AutoBlast(0.35f);
                parent->anim->Play("Attack", 0);
            }
            // Drawn after each target still present, whether or not it was in sight; a 0 ends the
            // volley, so the number of beams varies.
            if (parent->draws().Range(0, 2) == 0) break;
        }
    }

    static constexpr float holdTime = 0.25f;

    ObjectList ultList;
    // From one volley to the next, whether or not it idled in between.
    StateTimer holdTimer{*this, StateTimer::AcrossRuns{}};
    Vec2 attackPosition, targetPosition;
};

// A short beam at its foe, a moment's warning, and a kick back as it fires.
class ChaosMinion::ChaosMinionAttackState : public State<ChaosMinion> {
public:
    using State::State;

    // The aim is fixed here. A foe that moves during the warning can step out of the line, since
    // neither spawnPos nor targetVector is read from the target again.
    void OnEnter() override {
        parent->movement->EndMovement();
        spawnPos = parent->CorePosition();
        targetVector = (parent->closestTargetInfo.hurtBoxPosition - spawnPos).Normalized();
        currentLaserBeam = parent->CreateLaserBeam(spawnPos, targetVector);
        if (currentLaserBeam) currentLaserBeam->Object().SetLocalScale(Vec2(0.5f, 0.5f));
        EmitEffect("ChaosBlobChargeEffect", {12, spawnPos});
        delayTimer.Begin(atkDelay);
    }
    // One timer serves two waits, told apart by blastCompleted. The shot comes after 0.35, and
    // with a draw of 0.7 the state ends at about 1.05.
    void Update() override {
        if (!delayTimer.Done()) return;
        if (run->blastCompleted) return fsm->ChangeState(fsm->defaultStateName);
        run->blastCompleted = true;
        delayTimer.Begin(parent->draws().Range(0.6f, 0.9f));
        parent->anim->Play("Attack", 0);
        // The kick goes straight back along the line of fire, at the dash speed, and happens even
        // when no beam could be made.
        parent->movement->moveVector = -targetVector;
        parent->movement->MoveToMoveVector(parent->movement->dashSpeedStat.CurrentValue());
        if (currentLaserBeam) currentLaserBeam->Blast();
    }
    // Runs after a finished shot and also when something else ends the state during the warning,
    // so the beam never outlasts the state unreset.
    void OnExit() override {
        if (currentLaserBeam) currentLaserBeam->Reset();
        currentLaserBeam = nullptr;
    }

    Vec2 spawnPos, targetVector;
    float atkDelay = 0.35f;
    StateTimer delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool blastCompleted = false;
    };
    Fresh<Run> run{*this};
    Ref<LaserBeam> currentLaserBeam;
};

class ChaosMinion::ChaosMinionDeadState : public State<ChaosMinion, MinionDeadState> {
public:
    using State::State;

    void OnEnter() override {
        MinionDeadState::OnEnter();
        for (SceneObject* part : {parent->auraObj.Get(), parent->auraLargeObj.Get(), parent->ultVisualObj.Get()}) {
            if (part) part->SetActive(false);
        }
        // Undoes the sprite swap made in Start for the signature form.
        if (parent->spriteRenderer && parent->baseSprite) parent->spriteRenderer->sprite = parent->baseSprite;
    }
};

REGISTER_COMPONENT(ChaosMinion);

void ChaosMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f("coreTrans", coreTrans)("baseSprite", baseSprite)("ultSprite", ultSprite)("ultVisualObj", ultVisualObj);
    f("auraObj", auraObj)("auraLargeObj", auraLargeObj);
}

// Builds the whole machine itself without calling the base version. The state names matter, as
// other states switch by them.
void ChaosMinion::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    auto& follow = fsm->AddState<FollowParentState>("FollowParent", this);
    // Cleared so that following, like the chase below, names no animation of its own.
    follow.animName.clear();
    auto& chase = fsm->AddState<MoveToEnemyState>("MoveToEnemy", this);
    chase.animName.clear();
    fsm->AddState<FrozenState>("Frozen", this);
    fsm->AddState<MinionHurtState>("Hurt", this);
    fsm->AddState<ChaosMinionIdleState>("Idle", this);
    fsm->AddState<ChaosMinionAttackState>("Attack", this);
    fsm->AddState<ChaosMinionDeadState>("Dead", this);
}

// The base runs first and the signature form's values are written over what it leaves. The
// ordinary form only lights its small aura and returns.
void ChaosMinion::Start() {
    BasicMinion::Start();
    if (!isUltimate) {
        if (auraObj) auraObj->SetActive(true);
        return;
    }
    if (anim) anim->SetSpeed(0.5f);
    idleDistToParent = 10;
    // Also widens or narrows the volley, since GetTargetsInRange adds the attack radius to it.
    maxDistToParent = 6;
    static const NumVarStatMod ultSlow{"Ult", -0.25f, 5, VarStatModType::Multiplicative};
    movement->moveSpeedStat.Modify(ultSlow, true);
    // The body must be found before the sprite is swapped; if there is no such child, the renderer
    // already held is used.
    if (const auto body = Find<SpriteRenderer>("AllySprite")) spriteRenderer = body;
    if (spriteRenderer && ultSprite) spriteRenderer->sprite = ultSprite;
    for (SceneObject* part : {ultVisualObj.Get(), auraLargeObj.Get()}) {
        if (part) part->SetActive(true);
    }
}

void ChaosMinion::PlaySpawnEffect(Vec2 /*position*/) {
    if (isUltimate) {
        Sounds::PlayAt("ChaosClose", Position());
        return;
    }
    EmitEffect("ChaosLightningBurst", {5, CorePosition()});
    Sounds::PlayAt("ChaosSummon", Position(), 1);
}

Ref<LaserBeam> ChaosMinion::CreateLaserBeam(Vec2 position, Vec2 vector) {
    const auto beam = Spawning::MakeCopy<LaserBeam>(LaserBeam::Template(), nullptr, position,
                                                    Geometry::GetRotationQuaternion(vector));
    if (!beam) return nullptr;
    // Passes on the skill's identity and level, so that hits are credited to the skill that
    // summoned the minion.
    if (beam->attack) beam->attack->SetAttackInfo(skillCategory, skillID, skillLevel, isUltimate);
    beam->warningColor = beamWarningColor;
    return beam;
}

ObjectList ChaosMinion::GetTargetsInRange() const {
    // Without an owner there is no centre to search from, so the list is empty and the volley
    // fires nothing.
    if (!parentTrans) return {};
    return Entity::GetAllTargetsInRange(TargetList(), parentTrans->Position(), maxDistToParent + attackRadius,
                                        {.excludeList = ParentSummonList()});
}
