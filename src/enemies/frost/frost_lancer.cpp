/*
 * Builds a lance-bearing enemy on a state machine, with a leap that lands in an ice wave, a
 * steered beam and a thrown lance. The beam and lance states make their hazard during the windup,
 * keep it at the lance's point through AttackPoint, and set it going in ExecuteSkill. Who holds
 * the reference decides the cleanup: the beam state keeps its beam and stops it on exit, while the
 * lance state lets go of a thrown lance and takes back only one still in hand.
 */
#include "areaeffects/beams/element_beams.h"
#include "areaeffects/waves/ice_wave.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/ice/ice_lance.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/leap_state.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// The lance strikes again against the wall, and once more as it shatters.
namespace {
SKILL_LEVELS(IceLanceLevel, thrown, slam, shatter);
// The skill name here has to match the one under which InitFSM adds the lance skill.
READS_SKILL_LEVELS("FrostLancerIceLance", IceLanceLevel);
}  // namespace

// Hops in short and lands in a wave of ice, sweeps a beam of frost that turns after its target, and hurls a lance of
// ice that carries its target to the wall.
class FrostLancer : public Lancer {
    // Falls back to the hurt box when there is no attack object, so callers get a usable position
    // in either case.
    Vec2 AttackPoint() const { return attack ? attack->Object().Position() : HurtBoxPosition(); }

    // Turns the lancer and its lance that way.
    void PointAlong(Vec2 direction) {
        // FaceTarget wants a point and not a direction, so the direction is added to the lancer's
        // own position.
        FaceTarget(Position() + direction);
        TurnAttackBox(direction);
    }

    class FrostLancerIceWaveState : public LancerLeapAttackState {
    public:
        using LancerLeapAttackState::LancerLeapAttackState;

        void SetVars() override { useCastingCircle = emitFloorCrater = false; }
        void OnEnter() override {
            LancerLeapAttackState::OnEnter();
            // Only a quarter of the usual windup, so a StdWindupTime() of 1 leaves 0.25 before the
            // spring.
            BeginWindup(0.25f * StdWindupTime());
            const TargetInfo& target = parent->closestTargetInfo();
            const Vec2 aim = target ? target.position : parent->Position();
            // Compares squared lengths, 6.25 being 2.5 squared. A target 6 units off gives a point
            // 3.5 ahead, 2.5 short of it; one only 2 units off gives the lancer's own position.
            // The jumpOffset is added afterwards in both cases.
            Vec2 jumpPoint =
                (aim - parent->Position()).LengthSquared() > 6.25f ? aim - targetVector * 2.5f : parent->Position();
            if (!SpaceQueries::CheckCircle(jumpPoint, 0.25f, ChaosCollisions::layerPit)) jumpPoint = parent->Position();
            landing = jumpPoint + targetVector * jumpOffset;
        }
        // Replaces the lance strike of the shared leap with a mere pose; what strikes here is the
        // wave made in OnLanding.
        void CreateLanceStrike() override { PlayDirectional(parent->anim, "Charging"); }

    protected:
        // It holds the pose of its spring all the way up and down, and dives only as it lands.
        void Airborne() override {
            LancerLeapAttackState::Airborne();
            // Tested after the base call, which may itself bring the landing. Without the test the
            // pose would be set back to 0 just after OnLanding had moved it to 1.
            if (!flight->landed) parent->anim->Play("JumpAlt", 0);
        }
        void TakeOff() override {
            LancerLeapAttackState::TakeOff();
            const Vec2 at = parent->Position();
            EmitEffect("IceFloorBurst", {30, at});
            EmitEffect("SnowEmitter", {3, at + Vec2::Up});
            EmitEffect("SnowEmitter", {2, at + Vec2::Up * 2});
        }
        void OnLanding() override {
            LancerLeapAttackState::OnLanding();
            const Vec2 at = parent->Position();
            EmitEffect("IceFloorBurst", {30, at});
            EmitEffect("IcicleFloorBreakEffect", {20, at});
            // Ten puffs of snow in a ring 1.5 units wide from the centre, raised by one unit.
            for (int slot = 0; slot < 10; ++slot)
                EmitEffect("SnowEmitter", {2, at + Vec2::Up + Geometry::GetCirclePositionVector(10, slot) * 1.5f});
            // The wave is not passed to Arm as the beam is; it learns which skill it belongs to
            // through SetSkillData. It runs along targetVector and does not come back.
            if (const auto wave = MakeOwnHazard<IceWaveBase>(IceWaveBase::Template())) {
                wave->moveVector = targetVector;
                wave->SetSkillData(parent->skillCategory, skillID);
                wave->spawnAtOrigin = true;
                wave->spacing = 1.25f;
                wave->spawnRate = 0.0625f;
                wave->SetColumnCount(10);
                wave->spawnReturnWave = false;
            }
            ShakeCamera(0.25f);
            parent->anim->Play("JumpAlt", 1);
        }
    };

    // A beam of frost from the lance's point that swings round after its target.
    class FrostLancerIceBeamState : public State<FrostLancer, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            beamVector = targetVector;
            // No beam exists yet, so this only turns the lancer and its lance.
            PointAtTarget();
            PlayDirectional(parent->anim, "Attack");
        }
        void Update() override {
            // The beam is made on the second update, one frame after OnEnter turned the lance and
            // set the pose, since it takes its place from the lance's point. It is made before
            // SkillState::Update, so it is there if that call ends the windup.
            if (!run->frameSkipped) {
                run->frameSkipped = true;
            } else if (!run->beamCreated) {
                CreateBeam();
            }
            SkillState::Update();
        }
        // Meant to be entered more than once. The first call starts the beam; later ones wait
        // until it is no longer active and only then hand over to the base method, with exitQueued
        // guarding against doing so twice. If no beam could be made, the second call finishes the
        // skill.
        void ExecuteSkill() override {
            // Covers a windup so short that it ends before the second update.
            if (!run->beamCreated) CreateBeam();
            if (!run->beamStarted) {
                run->beamStarted = true;
                if (currentIceBeam) currentIceBeam->StartBeam();
                PointAtTarget();
                PlayDirectional(parent->anim, "Attack", 1);
                CountVolley();
            } else if (!currentIceBeam || !currentIceBeam->beamActive) {
                if (!progress->exitQueued) {
                    SkillState::ExecuteSkill();
                    DeactivatePowerUpEffect();
                }
            }
        }
        void FixedUpdate() override {
            if (!currentIceBeam || !currentIceBeam->beamActive) return;
            const FacingDirection before = parent->facingDirection;
            const Vec2 toTarget =
                (parent->closestTargetInfo().hurtBoxPosition - parent->HurtBoxPosition()).Normalized();
            // Adds a small step towards the target to the present direction and brings the sum
            // back to length 1, so the beam swings round and doesn't snap. With a step of 0.02 and
            // the target at a right angle, (1, 0) + (0, 0.1) turns it by about 5.7 degrees; the
            // turn grows smaller as it comes into line.
            beamVector = (beamVector + toTarget * beamAcc * Time::StepLength()).Normalized();
            PointAtTarget();
            // Replayed only when the facing changes, so the animation isn't started afresh at each
            // step.
            if (parent->facingDirection != before) PlayDirectional(parent->anim, "Attack", 1);
        }
        void OnExit() override {
            SkillState::OnExit();
            // Stops the beam whether the skill ended by itself or was cut off.
            if (currentIceBeam) currentIceBeam->StopBeam();
            currentIceBeam = nullptr;
        }

    private:
        // Points along beamVector, which may still lag behind the target. The lancer is turned
        // first, because AttackPoint moves with the lance and the beam's position is read from it
        // afterwards. Knockback is kept in line with the beam as it swings.
        void PointAtTarget() {
            parent->PointAlong(beamVector);
            if (!currentIceBeam) return;
            currentIceBeam->Object().SetPosition(parent->AttackPoint());
            currentIceBeam->Object().SetLocalAngle(Geometry::GetRotationAngle(beamVector));
            if (currentIceBeam->attack) currentIceBeam->attack->knockbackOverwriteVector = beamVector;
        }
        void CreateBeam() {
            // Marked before the attempt, so a failed creation isn't tried again on each update.
            run->beamCreated = true;
            currentIceBeam = MakeOwnHazard<IceBeam>(IceBeam::Template(), parent->AttackPoint(),
                                                    Geometry::GetRotationQuaternion(targetVector));
            if (currentIceBeam && currentIceBeam->attack) Arm(currentIceBeam->attack.Get());
            PointAtTarget();
        }

        static constexpr float beamAcc = 5;
        Ref<IceBeam> currentIceBeam;
        Vec2 beamVector;
        // What each run of it begins without.
        struct Run {
            bool beamCreated = false;
            bool beamStarted = false;
            bool frameSkipped = false;
        };
        Fresh<Run> run{*this};
    };

    // A lance of ice forms in the hand, and is hurled.
    class FrostLancerIceLanceState : public State<FrostLancer, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            windupTime = 1.25f * StdWindupTime();
            BeginWindup();
            // The target is looked up afresh here, and the throw is aimed from hurt box to hurt
            // box. The direction is then fixed for the whole windup, so a target that moves
            // meanwhile is not followed.
            const TargetInfo& target = parent->UpdateTargetInfo();
            const Vec2 aim = target ? target.hurtBoxPosition : parent->Position();
            throwVector = (aim - parent->HurtBoxPosition()).Normalized();
            // When the two points coincide there is no direction to take from them, and
            // targetVector serves instead.
            if (throwVector == Vec2{}) throwVector = targetVector;
            // The lance already exists during the windup, set up for a flight of about 16 units,
            // 40 * 0.4, but it stays in hand until ExecuteSkill marks it thrown.
            if ((currentIceLance =
                     MakeOwnShot(IceLance::Template(), parent->AttackPoint(), throwVector).As<IceLance>())) {
                currentIceLance->parentObject = parent->Object();
                currentIceLance->parentEntity = parent;
                currentIceLance->attackBox->knockbackOverwriteVector = throwVector;
                currentIceLance->moveSpeed = 40;
                currentIceLance->flyTime = 0.4f;
            }
            parent->PointAlong(throwVector);
            PlayDirectional(parent->anim, "Attack");
        }
        void WindupUpdate() override {
            if (!currentIceLance) return;
            // Carries the lance along with the hand and renews its flight time, so that the windup
            // doesn't use it up.
            currentIceLance->Object().SetPosition(parent->AttackPoint());
            currentIceLance->RefreshFlightTime();
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            PlayDirectional(parent->anim, "Attack", 1);
            if (currentIceLance) {
                if (currentIceLance->anim) currentIceLance->anim->Play("Idle", 0);
                currentIceLance->thrown = true;
                currentIceLance->Aim(throwVector);
                // Letting go of the reference is what tells OnExit that the lance has left the
                // hand; if it were kept, the thrown lance would be taken back on exit.
                currentIceLance = nullptr;
            }
            Sounds::PlayAt("StandardHeavySwing", parent->Position());
            EmitEffect("SnowEmitter", {3, parent->AttackPoint() + throwVector * 2});
            EmitEffect("SnowEmitter", {2, parent->AttackPoint() + throwVector * 3});
            CountVolley();
        }
        void OnExit() override {
            SkillState::OnExit();
            // Still set only if the skill was cut off before the throw.
            if (currentIceLance) TakeBackHazard(currentIceLance->Object(), parent);
            currentIceLance = nullptr;
        }

    private:
        Ref<IceLance> currentIceLance;
        Vec2 throwVector;
    };

    void InitFSM() override {
        attackSkillID = "FrostLancerAttack";
        // Unlike other lancers it has no "Frozen": ice does not hold it.
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<ThrustState>("Attack").multiAnimAttack = true;
        AddState<EnemyDeadState>("Dead");
        AddState<EnemyHurtState>("Hurt");
        AddState<EnemyFallState>("Fall");
        AddPitDash(0);
        AddSkill<FrostLancerIceWaveState>("FrostLancerIceWave",
                                          {.priority = 7, .maxRadius = alertRadius, .cooldown = 7});
        // The beam is held to a radius of 6.5, while the wave and the lance may be used anywhere
        // within alertRadius, the leap closing the distance and the lance flying it.
        AddSkill<FrostLancerIceBeamState>("FrostLancerIceBeam",
                                          {.difficulty = 1, .priority = 5, .maxRadius = 6.5f, .cooldown = 7});
        AddSkill<FrostLancerIceLanceState>("FrostLancerIceLance",
                                           {.difficulty = 2, .priority = 9, .maxRadius = alertRadius, .cooldown = 8});
    }
};

REGISTER_ENEMY(FrostLancer);
