/*
 * Gives the seeker its earth behaviour: it rolls towards its target, leaps once when close, and
 * bursts where it lands. InitFSM puts its own idle state beside the shared fall and dead states.
 * In that state MoveToward starts the leap through the thrown item, and Update waits for the
 * landing, makes the burst and changes to Dead.
 */
#include "areaeffects/seekers/earth_seeker.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/seekers/seeker.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/fsm/fsm.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

struct AttackInfo;

const ::Template* EarthSeeker::Template() { return ::Template::Find("AreaEffects/EarthSeeker"); }

REGISTER_COMPONENT(EarthSeeker);

void EarthSeeker::Start() {
    // The base goes first so that the enemy's jump values below have the last word.
    Seeker::Start();
    if (!isEnemy) return;
    jumpHeight = 2.75f;
    jumpTime = 0.5f;
}

void EarthSeeker::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<EarthSeekerIdleState>("Idle", this);
    fsm->AddState<SeekerFallState>("Fall", this);
    fsm->AddState<SeekerDeadState>("Dead", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void EarthSeeker::OnDead() {
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({3, Position(), RockDebrisEmitter::SmallCircleFastExplosionOverride});
    Sounds::PlayAt("EarthPebble", Position());
    // The base handler runs last, after the debris and sound have used the seeker's position.
    Seeker::OnDead();
}

void EarthSeeker::PlaySeekerAudio() { Sounds::PlayAt("EarthPebbleShort", Position()); }

// -- Idle

// Near enough, it leaps instead of rolling on.
void EarthSeeker::EarthSeekerIdleState::MoveToward(const SceneObject& destination) {
    // Squared lengths are compared to spare a square root. With a jumpRangeSq of 9, a target
    // offset by (2, 2) is at 8 and sets off the leap, while one offset by (3, 0) is at 9 and does
    // not.
    if (jumpCompleted || !homing ||
        (destination.Position() - parent->Position()).LengthSquared() >= parent->jumpRangeSq)
        return SeekerIdleState::MoveToward(destination);
    // Set at take-off, not on landing: it bars a second leap and tells Update that the next
    // completed throw is to end in a burst.
    jumpCompleted = true;
    ThrownItem& mover = *parent->thrownItem;
    mover.throwHeight = parent->jumpHeight;
    mover.baseFlightTime = parent->jumpTime;
    mover.ThrowToTargetVector(destination.Position());
    // Both colliders go off for the flight, and this state does not turn them on again, since
    // landing leads to Dead.
    parent->hurtBoxCollider->SetEnabled(false);
    parent->floorCollider->SetEnabled(false);
    parent->Seeker::Reset();
}

void EarthSeeker::EarthSeekerIdleState::Update() {
    // Nothing happens in mid-air. Once the throw is complete, a seeker that has not leapt goes on
    // with the ordinary idle update, and one that has bursts.
    if (!parent->thrownItem->throwComplete) return;
    if (!jumpCompleted) return SeekerIdleState::Update();
    CreateBurst(parent->Position());
    fsm->ChangeState("Dead");
}

void EarthSeeker::EarthSeekerIdleState::CreateBurst(Vec2 position) const {
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>()) crack->Crack(position);
    // The shared record is held in a local so that the raw pointer given to the burst stays valid
    // throughout the call.
    const Shared<AttackInfo> record = parent->attack->GetAtkInfoAtLevel(2);
    EarthBurst::CreateBurst(position, record.get(), 2.5f);
    if (!parent->isEmpowered) return;
    const auto bomb = Spawning::MakeCopy<PoisonBomb>(PoisonBomb::Template(), nullptr, position);
    if (!bomb) return;
    bomb->attackBox->SetAttackInfo(parent->skillCategory, "PoisonBurst", 1);
    // The bomb's target is the very spot it is made on, with no random offset, so it goes up and
    // comes down in place, 0.625 seconds later.
    bomb->targetPosition = position;
    bomb->randomOffset = 0;
    bomb->explosionDelay = 0;
    bomb->useCastingCircle = false;
    bomb->baseFlightTime = 0.625f;
    bomb->throwHeight = 3.5f;
    bomb->attackRadius = 2;
    bomb->poisonDuration = 1;
    bomb->poisonType = PoisonType::Green;
}
