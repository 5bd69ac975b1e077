/*
 * Moves an enemy round a loop of looking, walking to a new spot, attacking and looking again. A
 * stationary one leaves out the walk, and so does any other if its very first look finds a target.
 * The isStationary flag is shared by the states: it picks the path and the lengths of the wind-up
 * and rest, until the first hurt clears it.
 */
#include "enemies/archetypes/zone_enemy.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(ZoneEnemy);

void ZoneEnemy::Bind(Fields& f) {
    Enemy::Bind(f);
    f("isStationary", isStationary);
}

void ZoneEnemy::Awake() {
    // Looked up ahead of the base Awake, so that it is set for whatever that starts.
    atkTrans = Find("AttackOrigin");
    Enemy::Awake();
}

void ZoneEnemy::Start() {
    Enemy::Start();
    // The hurt state clears the flag, but does not take this mod off.
    if (isStationary) health->healthStat.AddMod(stationaryHealthMod);
}

void ZoneEnemy::InitFSM() {
    AddState<ZoneIdleState>("Idle");
    AddState<ZoneRepositionState>("Reposition");
    AddState<ZoneHurtState>("Hurt");
    AddState<ZoneDeadState>("Dead");
    AddState<EnemyFrozenState>("Frozen");
}

void ZoneEnemy::ZoneIdleState::OnEnter() { PlayDirSimple(parent->anim, "Idle"); }

void ZoneEnemy::ZoneIdleState::Update() {
    if (lookTimer.Running()) return;
    lookTimer.Begin(lookInterval);
    // The exchange stands first, so the first look is used up even when it finds nobody.
    const bool castsAtOnce = std::exchange(firstUpdate, false) || parent->isStationary;
    if (TargetFound()) fsm->ChangeState(castsAtOnce ? "Attack" : "Reposition");
}

void ZoneEnemy::ZoneRepositionState::OnEnter() {
    PlayDirSimple(parent->anim, "Run");
    // Measured from the origin, not from where it stands, so repeated walks cannot carry it
    // further than 6 units away. The linecast then shortens the way at an obstacle.
    const Vec2 spot = parent->myOrigin + parent->Draws().InsideUnitCircle() * maxRange;
    targetLocation = SpaceQueries::GetLinecastVector(parent->Position(), spot, parent->lineOfSightLayerMask);
    parent->FaceTarget(targetLocation, 2);
    giveUpTimer.Begin(4);
}

void ZoneEnemy::ZoneRepositionState::FixedUpdate() {
    constexpr float arrivalRadius = 1;
    if (parent->movement->MoveToTarget(targetLocation, arrivalRadius) || giveUpTimer.Done()) fsm->ChangeState("Attack");
}

void ZoneEnemy::ZoneAttackState::OnEnter() {
    PlayDirectional(parent->anim, "Attack");
    windupTimer.Begin(EnterTime());
}

void ZoneEnemy::ZoneAttackState::Update() {
    if (windupTimer.Running()) {
        if (freezeAnimOnWindup) PlayDirectional(parent->anim, "Attack");
    } else if (!*cast) {
        ExecuteAttack();
    } else if (restTimer.Done()) {
        fsm->ChangeState("Idle");
    }
}

float ZoneEnemy::ZoneAttackState::EnterTime() const {
    Rng& draws = parent->Draws();
    return parent->isStationary ? draws.Range(0.125f, 0.5f) : draws.Range(0.5f, 0.75f);
}

// With EnterTime, a stationary attack takes 0.625 to 1.25 seconds in all, and another 1.5 to 2.
float ZoneEnemy::ZoneAttackState::ExitTime() const {
    Rng& draws = parent->Draws();
    return parent->isStationary ? draws.Range(0.5f, 0.75f) : draws.Range(1.0f, 1.25f);
}

// An override must call this: the flag stops Update from casting again in every frame, and the
// timer begun here leads back to "Idle".
void ZoneEnemy::ZoneAttackState::ExecuteAttack() {
    *cast = true;
    restTimer.Begin(ExitTime());
}

void ZoneEnemy::ZoneHurtState::OnEnter() {
    EnemyHurtState::OnEnter();
    parent->isStationary = false;
}

void ZoneEnemy::ZoneDeadState::PlayDeadAudio() { PlayAtPitch("EnemyDead", parent->Position(), 1.25f, 1.5f); }
