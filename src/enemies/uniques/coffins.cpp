/*
 * Drives an enemy that attacks by leaping onto its target, with its clip setting the pace.
 * ToggleIsJumping and Land are bound by name; the first only sets a flag, which the attack's
 * Update compares with its own copy to catch the moments of take-off and touch-down. Between those
 * two it moves towards a spot that is chosen at take-off. Leaving the attack restores the sprite's
 * layer and the floor contact, however far the leap had come.
 */
#include "enemies/uniques/coffins.h"

#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/fall.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"

REGISTER_ENEMY(Coffin);

// One leap onto the target. Its clip says when it is in the air, by `ToggleIsJumping`.
class Coffin::CoffinAttackState : public State<Coffin> {
public:
    using State::State;

    void OnEnter() override {
        // Leaves before anything of the leap is set up: no clip, no armed attack and no circle.
        if (!parent->CanMove()) return fsm->ChangeState(fsm->defaultStateName);
        targetPosition = parent->closestTargetInfo().position;
        parent->FaceTarget(targetPosition, 2);
        PlayDirectional(parent->anim, "AttackDown");
        parent->movement->EndMovement();
        // An attack cut short in the air may have left this flag up. Cleared together with the
        // leap's own copy, it keeps Update from seeing a take-off before the clip announces one.
        parent->isJumping = false;
        leap.Begin();
        parent->ArmAttack(parent->attackSkillID);
        castingCircle = CastingCirclePool::Spawn("Spin", parent->Position(),
                                                 {.parentObj = parent->Object(),
                                                  .trackParent = true,
                                                  .unitSizeX = 1.25f,
                                                  .unitSizeY = 1.25f,
                                                  .color = CastingCircle::enemyColor});
    }
    void Update() override {
        if (AnimPlayed(parent->anim, 1.25f)) return parent->HandleExitTransitions();
        // Acts on the change, not on the flag itself, so TakeOff and TouchDown run once for each
        // turn and not in every frame.
        if (parent->isJumping != leap->isJumping) {
            leap->isJumping = parent->isJumping;
            leap->isJumping ? TakeOff() : TouchDown();
        }
        // Once the spot is reached, the movement is not asked for again, even if the clip keeps it
        // in the air longer.
        if (leap->isJumping && !leap->moveCompleted)
            leap->moveCompleted = parent->movement->MoveToTarget(targetPosition, 0.25f);
    }
    void OnExit() override {
        // Repeats what TouchDown does, for a leap that is broken off before the clip brings it
        // down.
        parent->spriteRenderer->SetSortingLayer("Actor");
        parent->ToggleFloorContact(true);
        CastingCirclePool::Release(castingCircle, parent->Object());
    }

private:
    static constexpr float jumpRange = 7;

    // In the air it passes over those it leaps at, so that it comes down on them rather than shoving them aside.
    void TakeOff() {
        parent->spriteRenderer->SetSortingLayer("OverlayDoodad");
        parent->ToggleFloorContact(false);
        // The spot is chosen once in a leap, even if the clip lifts off again. If no target is
        // found, the position noted on entry stays the goal.
        if (std::exchange(leap->targetLocked, true) || !parent->UpdateTargetInfo(0, true)) return;
        currentPosition = parent->Position();
        const Vec2 toTarget = parent->closestTargetInfo().position - currentPosition;
        // A target 10 away is cut to a leap of 7 in the same direction, while one 3 away is leapt
        // at in full. The line cast below then tests that path against walls and obstacles.
        const Vec2 wanted = currentPosition + toTarget.ClampedLength(jumpRange);
        targetPosition = SpaceQueries::GetLinecastVector(currentPosition, wanted, ChaosCollisions::layerAllWallAndObst);
        parent->FaceTarget(targetPosition, 2);
    }
    void TouchDown() {
        parent->spriteRenderer->SetSortingLayer("Actor");
        parent->ToggleFloorContact(true);
        if (!leap->targetLocked) return;
        parent->movement->EndMovement();
        CastingCirclePool::Release(castingCircle, parent->Object());
    }

    Vec2 currentPosition, targetPosition;
    Ref<CastingCircle> castingCircle;
    // Of one leap, which begins once it can move.
    struct Leap {
        bool isJumping = false, targetLocked = false, moveCompleted = false;
    };
    Fresh<Leap> leap{*this, Fresh<Leap>::AsItBegins{}};
};

void Coffin::Bind(Fields& f) {
    Enemy::Bind(f);
    f.Method("ToggleIsJumping", this, &Coffin::ToggleIsJumping);
    f.Method("Land", this, &Coffin::Land);
}

void Coffin::InitComponents() {
    Enemy::InitComponents();
    spriteSorter = Find<SortSpriteLayer>("EnemySprite");
}

void Coffin::InitAudio() {
    Enemy::InitAudio();
    minPitch = 0.8f;
    maxPitch = 0.9f;
}

void Coffin::InitFSM() {
    // Set before the attack can run, as its OnEnter arms the blow with this name.
    attackSkillID = "NeutralCoffinAttack";
    AddState<IdleState>("Idle").multiAnimIdle = true;
    AddState<CoffinAttackState>("Attack");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFallState>("Fall");
}

void Coffin::Start() {
    Enemy::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    if (preventFallCollider) preventFallCollider->SetEnabled(false);
}

void Coffin::ToggleIsJumping(int status) {
    isJumping = status == 1;
    // The same flag suspends falling, so a leap can cross a pit; it counts again once the clip
    // reports any status other than 1.
    if (fall) fall->ignoreFall.Modify(isJumpingMod, isJumping);
}

void Coffin::Land() {
    // Over a pit there is no floor to strike, so the shake, the dust and the crater are all left
    // out.
    if (SpaceQueries::CheckCircle(Position(), 0.25f, ChaosCollisions::layerPit)) return;
    ShakeCamera(1);
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(40, 0.5f, -1, -1, Position());
    EmitEffect("FloorCrater", {1, Position()});
}
