/*
 * Drives a room prop that alternates between standing and sweeping through a small state machine.
 * Awake builds the machine and enters Idle; Update then runs the current state and copies its name
 * out, and FixedUpdate lets the state move the body. Idle hands over to Roam when its timer is
 * done and no player is bound. Roam goes back to Idle when its time is up, when the path is
 * blocked or when it finds no way to go.
 */
#include "allies/npc/home/broom_npc.h"

#include "allies/npc/npc.h"
#include "core/collisions.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"

const ::Template* BroomNpc::Template() { return ::Template::Find("Allies/BroomNpc"); }

REGISTER_COMPONENT(BroomNpc);

namespace {

constexpr int sweepDirections = 16;
// Quarter steps are exact in binary floating point, so the reach falls from 4 to exactly 0 after
// 16 rounds, and the last reach tested is 0.25.
constexpr float firstTestDistance = 4, testDistanceStep = 0.25f;

}  // namespace

void BroomNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("sweepDirOverride", sweepDirOverride);
    f.Method("EmitDust", this, &BroomNpc::EmitDust);
}

void BroomNpc::Awake() {
    Npc::Awake();
    InitComponents();
    InitFSM();
}

void BroomNpc::InitComponents() { movement = Get<Movement>(); }

void BroomNpc::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<BroomIdleState>("Idle", this);
    fsm->AddState<BroomRoamState>("Roam", this);
    fsm->AddState<BroomSpeakingState>("Speaking", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void BroomNpc::Start() {
    Npc::Start();
    // Only Roam reads the mask, and it is entered from Update at the earliest, so setting it after
    // Awake has entered Idle is soon enough.
    collisionLayerMask =
        ChaosCollisions::layerAll | ChaosCollisions::layerDestructible | ChaosCollisions::layerAllyFloor;
}

void BroomNpc::Update() {
    Npc::Update();
    if (!fsm) return;
    fsm->Update();
    currentStateName = fsm->CurrentStateName();
}

void BroomNpc::FixedUpdate() {
    if (fsm) fsm->FixedUpdate();
}

void BroomNpc::EmitDust(float left) {
    // Just the value 1 means left; anything else, 0 included, puffs to the right.
    const Vec2 direction = left == 1 ? Vec2::Left : Vec2::Right;
    if (const Ref<DustEmitter> dust = PoolManager::GetPoolItem<DustEmitter>()) {
        dust->EmitDirBurst(5, Geometry::GetRotationVector(direction).z, 1.5f, -1, -1, Position() + direction * 0.5f);
    }
}

// -- Standing

void BroomNpc::BroomIdleState::OnEnter() {
    idleTimer.Begin(Random::Looks().Range(1.0f, 3.0f));
    if (parent->anim) parent->anim->Play("Idle");
}

void BroomNpc::BroomIdleState::Update() {
    if (!parent->player && idleTimer.Done()) fsm->ChangeState("Roam");
}

// -- Sweeping

void BroomNpc::BroomRoamState::OnEnter() {
    parent->ClearOverheadPrompt();
    moveVector = Vec2::Zero;
    // A squared length below 1e-10, that is a length under 0.00001, counts as no override.
    if (parent->sweepDirOverride.LengthSquared() < 1e-10f) {
        // The free ways within reach; the reach shrinks until there are some, or nothing is left of it.
        std::vector<Vec3> validVectors;
        for (float distance = firstTestDistance; validVectors.empty() && distance > 0; distance -= testDistanceStep) {
            for (int k = 0; k < sweepDirections; ++k) {
                const Vec2 direction = Geometry::GetCirclePositionVector(sweepDirections, k);
                if (!Entity::IsPathObstructed(parent->Position(), direction, distance, parent->collisionLayerMask))
                    validVectors.emplace_back(direction, 0);
            }
        }
        if (!validVectors.empty()) moveVector = Random::Looks().Pick(validVectors).XY();
    } else {
        // The override is taken untested; if that way is blocked, the first FixedUpdate ends the
        // sweep.
        moveVector = parent->sweepDirOverride;
    }
    // Nothing was free even at the shortest reach, so it stands for another idle spell and tries
    // again after it.
    if (moveVector == Vec2::Zero) {
        fsm->ChangeState("Idle");
        return;
    }
    animSpeed = Random::Looks().Range(1.0f, 3.0f);
    if (parent->anim) {
        parent->anim->SetSpeed(animSpeed);
        parent->anim->Play("Sweep");
    }
    if (parent->movement) {
        parent->movement->moveSpeedStat.SetCurrentValue(Random::Looks().Range(2.0f, 5.0f));
        parent->movement->moveVector = moveVector;
    }
    roamTimer.Begin(Random::Looks().Range(2.5f, 4.0f));
    musicNoteEmitter = PoolManager::GetPoolItem<ParticleEffect>("MusicNoteEmitter");
    if (musicNoteEmitter) {
        musicNoteEmitter->followOffset = Vec2(0, 1.5f);
        musicNoteEmitter->Play(
            {.emissionRate = 4, .position = parent->Position(), .followTransform = parent->Object()});
    }
}

void BroomNpc::BroomRoamState::Update() {
    if (roamTimer.Done()) fsm->ChangeState("Idle");
}

void BroomNpc::BroomRoamState::FixedUpdate() {
    if (Entity::IsPathObstructed(parent->Position(), moveVector, 1, parent->collisionLayerMask)) {
        fsm->ChangeState("Idle");
        // Without the return, this step would still move the body after the state has been given
        // up.
        return;
    }
    if (parent->movement) parent->movement->MoveToMoveVector(0, false);
}

void BroomNpc::BroomRoamState::OnExit() {
    if (parent->movement) parent->movement->EndMovement();
    // The sweep runs the animator at 1 to 3 times its speed, and Idle sets no speed of its own.
    if (parent->anim) parent->anim->SetSpeed(1);
    if (musicNoteEmitter) {
        musicNoteEmitter->Stop();
        // The emitter comes from a pool that the jukebox draws on too, so the offset is cleared
        // for the next user.
        musicNoteEmitter->followOffset = Vec2::Zero;
    }
    musicNoteEmitter = nullptr;
}
