/*
 * Builds a sword-fighting mini boss from a swing, a lunge and a dash, which InitFSM registers on
 * its state machine. The swing and the lunge share the AllowHurtState switch on the knight: it is
 * opened late in the action and shut again in ExitTransition. The lunge also keeps a flag from one
 * run to the next, which decides whether it re-enters itself. Its OnEnter, ExecuteSkill and
 * OnLungeComplete run in that order, and the last either starts the lunge over or opens the
 * knight.
 */
#include "bosses/mini_boss.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "rooms/destructibles/destructible.h"

struct SkillRules;

// The knights' captain: wide sword swings, a dash, and a lunge across the room that, when it misses, comes again.
class SuperKnight : public MiniBoss {
public:
    class SuperKnightAttackState;
    class SuperKnightLungeState;

    void Awake() override {
        bossDisplayName = TextManager::GetUIText("enemyName-minibossKnight");
        MiniBoss::Awake();
    }
    void InitComponents() override {
        MiniBoss::InitComponents();
        attack = Find<Attack>("EnemyAttackBox");
    }

protected:
    void InitAudio() override;
    void InitFSM() override;
};

REGISTER_ENEMY(SuperKnight);

// The swing, after which the knight stands open for a moment.
class SuperKnight::SuperKnightAttackState : public State<SuperKnight, Enemy::AttackState> {
public:
    using State::State;

    void OnEnter() override {
        AttackState::OnEnter();
        opening.Begin();
    }
    void Update() override {
        AttackState::Update();
        if (opening.Reached(parent->anim, 0.75f)) parent->AllowHurtState(true);
    }
    // The opening lasts from the 0.75 mark in Update to the 1.5 mark here. Until then the call
    // returns without leaving, which holds the state past the swing itself.
    void ExitTransition() override {
        if (!AnimPlayed(parent->anim, 1.5f)) return;
        parent->AllowHurtState(false);
        AttackState::ExitTransition();
    }

    SwingOpening opening;
};

// A lunge through the target with a hit box of its own, foretold by a line of dust along its path.
class SuperKnight::SuperKnightLungeState : public State<SuperKnight, Enemy::LungeState> {
public:
    SuperKnightLungeState(std::string stateName, FSM* parentFSM, SuperKnight* owner, const SkillRules& rules)
        : State(std::move(stateName), parentFSM, owner, rules) {
        usePowerUpEffect = false;
        disablePowerUpEffect = true;
        castingAnimName = "LungeWindup";
        attackAnimName = "Lunge";
        appendFacingDirectionToAtkAnim = false;
        attackAnimActiveTime = 0.35f;
        attackSkillID = "SuperKnightLunge";
        // Grows from 45 at difficulty 0 through 50 at 0.5 to 55 at 1, and no further. OnEnter
        // changes dashDuration but not this, so the speed stays as it was when the state was
        // built.
        dashSpeed = 45 + 10 * std::min(parent->DifficultyValue(), 1.0f);
        dashDuration = 0.2f;
        useTargetHurtBox = false;
        lungeAttackBox = parent->Find<Attack>("LungeAttackBox");
        if (!lungeAttackBox) return;
        lungeAttackBox->SetAttackInfo(parent->skillCategory, "SuperKnightLunge", 1);
        // Added once, when the state is built; in OnEnter every lunge would add the handler again.
        lungeAttackBox->entityCollisionEventHandlers.Add(this, &SuperKnightLungeState::OnLungeHit);
        ToggleLungeBox(false);
    }

    void OnEnter() override {
        // These use the difficulty of the previous lunge: the base stores the new one.
        if (repeatLunge) {
            // The repeat winds up longer, at 2 against 1.5 times the standard, and lasts 0.25
            // instead of 0.2, so at the same speed it goes a quarter farther.
            dashDuration = 0.25f;
            windupTime = 2 * StdWindupTime();
            exitTime = 1.75f * StdExitTime();
        } else {
            dashDuration = 0.2f;
            windupTime = 1.5f * StdWindupTime();
            exitTime = 1.25f * StdExitTime();
        }
        LungeState::OnEnter();
        Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
        dustEmitter = PoolManager::GetPoolItem<DustEmitter>();
        // Needs the emitter fetched just above, since EmitDustBurst does nothing without one, and
        // the dashDuration chosen for this run, which sets the length of the line.
        Telegraph();
        if (dustEmitter) dustEmitter->EmitCircle(180, 0.05f, -1, -1, parent->Position());
        // On a first lunge the flag is still false, so a repeat is armed if the difficulty is
        // above 0. On the repeat it is true, so it is cleared, and one lunge leads to one repeat
        // at most. The timings above must read the flag before it is overwritten here.
        const bool first = !repeatLunge;
        repeatLunge = repeatQueued = first && currentDiffValue > 0;
        parent->AllowHurtState(false);
    }

    void ExecuteSkill() override {
        if (!lunge->started) {
            ToggleLungeBox(true);
            const float angle = AngleBetween(Vec2(0, 1), targetVector);
            lungeAttackBox->Object().SetLocalAngle(-angle);
            EmitDustBurst(parent->Position(), -targetVector, 20, 30);
        }
        LungeState::ExecuteSkill();
    }

    void OnLungeComplete() override {
        LungeState::OnLungeComplete();
        ToggleLungeBox(false);
        parent->movement->EndMovement();
        ShakeCamera(1);
        EmitDustBurst(parent->Position(), targetVector, 50, 50);
        Sounds::PlayAt("GroundSlam", parent->Position());
        // Still true only after a first lunge whose flag OnLungeHit has not cleared. The target's
        // distance is taken anew from where the lunge ended; a maxActivationRadius of 8 allows a
        // repeat below 10. The early return keeps the flag set for OnEnter to see and skips the
        // opening below.
        if (repeatLunge) {
            const TargetInfo& target = parent->UpdateTargetInfo();
            if (target && target.distance < 1.25f * maxActivationRadius) return fsm->ChangeState(name, true);
        }
        // The chain ends here, after a hit, a repeat, or a target lost or too far off, and the
        // next lunge counts as a first one again.
        repeatLunge = false;
        parent->movement->moveVector = targetVector;
        parent->movement->MoveToMoveVector(10);
        parent->AllowHurtState(true);
    }

    void OnExit() override {
        LungeState::OnExit();
        // Covers a lunge that is left before OnLungeComplete, which would otherwise keep its box
        // switched on in the next state.
        ToggleLungeBox(false);
    }

    void ExitTransition() override {
        LungeState::ExitTransition();
        parent->AllowHurtState(false);
    }

    Ref<Attack> lungeAttackBox;
    Vec2 warningPosition;
    float warningValue = 0;
    Ref<DustEmitter> dustEmitter;
    Vec2 dustVector, calcVector;
    float dustWeight = 0.5f;
    bool repeatLunge = false, repeatQueued = false;

private:
    void ToggleLungeBox(bool status) const {
        if (!lungeAttackBox) return;
        if (const Ref<Collider> box = lungeAttackBox->Get<Collider>()) box->SetEnabled(status);
    }

    // Dust along the path, a step at a time, except where a wall or an obstacle stands.
    void Telegraph() {
        // One is taken off the dash's length before rounding up: a repeat at speed 45 gives 0.25 *
        // 45 - 1 = 10.25, hence 11 steps, each one targetVector long. A blocked step only goes
        // without dust; the loop carries on past it.
        warningValue = dashDuration * dashSpeed - 1;
        if (warningValue <= 0) return;
        const int steps = Math::CeilToInt(warningValue);
        warningPosition = parent->Position();
        for (int step = 0; step < steps; ++step) {
            warningPosition += targetVector;
            if (!SpaceQueries::CheckCircle(warningPosition, 0.125f, ChaosCollisions::layerAllWallAndObst))
                EmitDustBurst(warningPosition, targetVector, 10, 20);
        }
    }

    // A spray along the direction with one to each side of it.
    void EmitDustBurst(Vec2 point, Vec2 direction, int count, float speed) {
        if (!dustEmitter) return;
        constexpr float size = 2.5f;
        // With a direction and a perpendicular of length 1, a dustWeight of 0.5 turns the side
        // sprays about 27 degrees away from the middle one.
        dustVector = Geometry::GetPerpendicular(direction) * dustWeight;
        dustEmitter->EmitDirBurst(count, Geometry::GetRotationAngle(direction), speed, size, -1, point - direction);
        for (const Vec2 side : {direction + dustVector, direction - dustVector}) {
            calcVector = side.Normalized();
            dustEmitter->EmitDirBurst(count, Geometry::GetRotationAngle(calcVector), speed, size, -1,
                                      point - 0.5f * direction - calcVector);
        }
    }

    void OnLungeHit(Entity* victim) {
        // A destructible in the way does not count as a hit, and neither does a null victim, so
        // both leave the repeat armed.
        if (victim && !dynamic_cast<Destructible*>(victim)) repeatLunge = false;
    }
};

void SuperKnight::InitAudio() {
    Enemy::InitAudio();
    attackAudioID = "StandardHeavySwing";
    attackAnimAudioPlayTime = 0.4f;
    minPitch = 0.85f;
    maxPitch = 0.95f;
}

void SuperKnight::InitFSM() {
    attackSkillID = "SuperKnightAttack";
    AddState<IdleState>("Idle").multiAnimIdle = true;
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddState<SuperKnightAttackState>("Attack");
    AddSkill<SuperKnightLungeState>("Lunge", {.difficulty = 0, .priority = 5, .maxRadius = 8, .cooldown = 5});
    const EliteFrame frame{
        .summonKey = "Knight", .summonAnim = "ChargeAlt", .laserSummonAnim = "ChargeAlt", .readyAnim = "ChargeAlt"};
    AddSummonStates(frame);
    auto& dash = AddSkill<DashState>(
        "Dash", {.difficulty = 1, .priority = 3, .minRadius = attackRadius, .maxRadius = 10, .cooldown = 2.5f});
    dash.usePowerUpEffect = false;
    dash.disablePowerUpEffect = true;
    dash.dashSpeed = 28;
    dash.castingAnimName = "Dash";
    dash.dashRange = 8;
    AddClosingStates(frame);
    AddState<MiniBossHurtState>("Hurt");
    AddState<MiniBossDeadState>("Dead");
    fsm->ChangeState(fsm->defaultStateName);
}
