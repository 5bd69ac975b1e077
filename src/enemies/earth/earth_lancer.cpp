/*
 * Defines an enemy whose skill states are added in InitFSM to those of its Lancer base. All of
 * them wind up, act in ExecuteSkill or on landing, and then leave through ExitTransition. Two of
 * them override ExitTransition to stretch the skill: it is called again and again, returns early
 * while the drill or the spikes are still at work, and only then starts the exit timer. Flags that
 * must not carry over from one use to the next sit in a Run struct. The drill charge also changes
 * the lancer's velocity and floor contact, which its OnExit puts back.
 */
#include "areaeffects/earth/earth_drill.h"
#include "areaeffects/earth/earth_lances.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/archetypes/lancer.h"
#include "enemies/earth/earth_tools.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// The lance erupts where it lands, and the ground it leaves shakes at the second level.
namespace {
SKILL_LEVELS(TremorLanceLevel, eruption, tremor);
READS_SKILL_LEVELS("EarthLancerTremorLance", TremorLanceLevel);
}  // namespace

// Charges behind a drill of rock, hurls a lance that shakes the ground where it lands, and leaps to raise spears of
// stone under its target.
class EarthLancer : public Lancer {
    // Runs in three phases: a windup with the drill held in front, the charge itself, and a
    // closing pause. The drill's reference marks the change from the second to the third, since
    // ExitTransition empties it when the charge is over.
    class EarthLancerDrillChargeState : public State<EarthLancer, Enemy::SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            BeginWindup(1.35f * StdWindupTime());
            exitTime = StdExitTime();
            // FaceTarget returns the direction the lancer now faces, and its name completes the
            // animation name. It is worked out once, so the whole skill keeps the facing it
            // started with.
            castingAnimName = "Attack" + EnumName(parent->FaceTarget(parent->Position() + targetVector));
            PlayCastingAnim();
            // Turned before the drill is made, because CreateEarthDrill places the drill by the
            // position of the attack box.
            parent->TurnAttackBox(targetVector);
            CreateEarthDrill();
        }
        void WindupUpdate() override { PlayCastingAnim(0.25f); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayCastingAnim(1);
            // The angle is that of the reversed target vector, so the dust flies out behind the
            // charge.
            PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(30, Geometry::GetRotationAngle(-targetVector), -1, -1,
                                                                  -1, parent->Position());
            // Stays off for the rest of the run. OnExit turns it on again, also when the charge is
            // broken off.
            parent->ToggleFloorContact(false);
            // Scales with the dash duration stat: at 0.2 the factor is 60 * 0.2 * 5 = 60, at 0.3
            // it is 90.
            const float speed = dashVelocity * parent->movement->dashDurationStat.CurrentValue() * 5;
            parent->rigidbody2D->SetVelocity(targetVector * speed);
            Sounds::PlayAt("StandardHeavySwing", parent->Position());
            if (currentEarthDrill) {
                currentEarthDrill->Activate();
                // Twice the offset used in the windup, so the drill moves further ahead as the
                // charge begins.
                currentEarthDrill->followOffset = Vec3(targetVector, 0);
                durationTimer.Begin(0.5f);
            }
            CountVolley();
            // The pause at the end must not run during the charge. ExitTransition starts this
            // timer itself once the drill is done.
            exitTimer.Stop();
        }
        // The charge runs on until it has ground its catch, or for half a second if it caught nothing.
        void ExitTransition() override {
            // Entered on each update of the charge. The knockback follows the current speed, so at
            // a speed of 60 the multiplier is 48, and after a slowdown to 6 it is 4.8.
            if (currentEarthDrill && !run->skillComplete) {
                if (currentEarthDrill->attack && currentEarthDrill->attack->atkInfo)
                    currentEarthDrill->attack->atkInfo->knockbackMultiplier =
                        0.8f * parent->rigidbody2D->Velocity().Length();
                const bool charging = !run->targetHit && !durationTimer.Done();
                // Before a hit only the half second counts. After one the timer no longer matters,
                // and the charge lasts until the drill's hit interval has stopped running.
                if (charging || (run->targetHit && currentEarthDrill->hitIntervalRunning)) return;
                DeactivatePowerUpEffect();
                run->skillComplete = true;
                std::exchange(currentEarthDrill, nullptr)->Reset();
                // The length depends on the outcome: the standard exit time after a miss, zero
                // after a hit, as set in OnTargetHit.
                exitTimer.Begin(exitTime);
                return;
            }
            if (exitTimer.Done()) SkillState::ExitTransition();
        }
        void Update() override {
            // Once the windup is complete the base update is bypassed, and ExitTransition alone
            // drives the charge and its end.
            if (progress->windupComplete) return ExitTransition();
            SkillState::Update();
        }
        void OnExit() override {
            SkillState::OnExit();
            parent->movement->EndMovement();
            parent->ToggleFloorContact(true);
            // Still set only if the run ended before the drill was done. A completed charge has
            // already reset it and left null here.
            if (const Ref<EarthDrill> drill = std::exchange(currentEarthDrill, nullptr)) drill->Reset();
        }

    private:
        static constexpr float dashVelocity = 60;

        void CreateEarthDrill() {
            const Vec2 box = parent->attack->Position();
            currentEarthDrill = MakeOwnHazard<EarthDrill>(EarthDrill::Template(), box + targetVector * 0.5f,
                                                          Geometry::GetRotationQuaternion(targetVector));
            Arm(currentEarthDrill->attack);
            currentEarthDrill->attack->knockbackOverwriteVector = targetVector;
            // The handler is what ends the wait for a catch, by setting the targetHit flag that
            // ExitTransition reads.
            currentEarthDrill->attack->entityCollisionEventHandlers.Add(this,
                                                                        &EarthLancerDrillChargeState::OnTargetHit);
            currentEarthDrill->hitCount = 4;
            currentEarthDrill->followTransform = parent->attack->Object();
            currentEarthDrill->followOffset = Vec3(targetVector * 0.5f, 0);
        }
        void OnTargetHit(Entity* entity) {
            // Destructible things do not count as a catch, so the charge goes on through them at
            // full speed.
            if (!entity || IsDestructible(*entity)) return;
            exitTime = 0;
            // A target that cannot be grabbed brakes the lancer to a tenth of its speed, 60 to 6.
            // This stands outside the first-hit check below, so a further hit of this kind brakes
            // again, 6 to 0.6.
            if (entity->health && entity->health->ignoreGrab)
                parent->rigidbody2D->SetVelocity(parent->rigidbody2D->Velocity() * 0.1f);
            // Only the first catch starts the interval; later hits must not start it anew and draw
            // out the charge.
            if (!run->targetHit && currentEarthDrill) {
                run->targetHit = true;
                currentEarthDrill->StartInterval();
            }
        }

        Ref<EarthDrill> currentEarthDrill;
        StateTimer durationTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool skillComplete = false;
            bool targetHit = false;
        };
        Fresh<Run> run{*this};
    };

    class EarthLancerTremorLanceState : public State<EarthLancer, Enemy::SkillState> {
    public:
        using State::State;

        void SetVars() override { useTargetHurtBox = false; }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("PointUp", 0);
            // Set before BeginWindup, which takes no time here. The windup is short because the
            // lance brings a delay of its own, five times as long.
            windupTime = 0.25f * StdWindupTime();
            BeginWindup();
            exitTime = 1.25f * StdExitTime();
        }
        void WindupUpdate() override { parent->anim->Play("PointUp", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            parent->anim->Play("PointUp", 1);
            Sounds::PlayAt("StandardHeavySwing", parent->Position());
            Sounds::PlayAt("EarthExplosionShort", parent->Position());
            // Only leaves a note for Update, which makes the lance.
            run->lanceCreationQueued = true;
        }
        void Update() override {
            SkillState::Update();
            // The exchange clears the flag as it reads it, so one execution gives one lance. The
            // target point is read at this moment and not at the start of the windup; targetVector
            // serves as the fallback.
            if (std::exchange(run->lanceCreationQueued, false)) CreateTremorLance(TargetPointOr(*parent, targetVector));
        }

    private:
        void CreateTremorLance(Vec2 point) {
            const auto lance =
                MakeOwnHazard<TremorLance>(TremorLance::Template(), parent->Position() + targetVector * 0.5f);
            // The lance is given the category and skill ID instead of having its attack armed here
            // as the drill and the spikes do.
            lance->SetSkillInfo(parent->skillCategory, skillID);
            lance->targetPosition = point;
            lance->delayTime = 1.25f * StdWindupTime();
            CountVolley();
        }

        // What each run of it begins without.
        struct Run {
            bool lanceCreationQueued = false;
        };
        Fresh<Run> run{*this};
    };

    // Takes its leap from the base state and replaces what happens around it: the strike gives way
    // to an animation, and the exit is held back until the spikes are done.
    class EarthLancerSpearSpikeState : public LancerLeapAttackState {
    public:
        using LancerLeapAttackState::LancerLeapAttackState;

        void SetVars() override {
            requireLineOfSight = useCastingCircle = false;
            landingPause = 0;
            jumpOffset = 0;
        }
        void OnEnter() override {
            LancerLeapAttackState::OnEnter();
            BeginWindup(0.25f * StdWindupTime());
            // Set after the base OnEnter, so that this landing point is the one that stands.
            landing = parent->Position() + targetVector;
        }
        // Does not call the base version, so the leap makes no lance strike of its own.
        void CreateLanceStrike() override { parent->anim->Play("JumpAlt", 1); }
        void OnLanding() override {
            LancerLeapAttackState::OnLanding();
            ShakeCamera(0.4f);
        }
        // Once down, spikes rise one after another under the target.
        void ExitTransition() override {
            // The first call after the leap starts the ticks. The exchange returns true from then
            // on, so later calls do not start them over.
            if (!std::exchange(run->spikeStarted, true)) spikeTimer.BeginTicks(spikeCount, spikeInterval);
            if (!run->spikeCompleted) {
                const StopwatchState tick = spikeTimer.Tick();
                // A tick that finds no live target passes without a spike and is not made up for.
                // With a target lost after the first spike, the other two are simply dropped.
                if (tick == StopwatchState::Ready && parent->HasLiveTarget()) {
                    // The target's position is read anew for each spike, so the row follows a
                    // moving target, each spike half a unit off in a random direction.
                    const Vec2 beside = Vec2::FromAngle(parent->Draws().Range(0.0f, 360.0f)) * 0.5f;
                    CreateSpearSpike(parent->closestTargetInfo().position + beside);
                }
                // Until the ticks are done the state stays. Then the whole row counts as a single
                // volley, and the closing pause begins.
                if (tick != StopwatchState::Done) return;
                run->spikeCompleted = true;
                CountVolley();
                exitTimer.Begin(1.25f * StdExitTime());
            }
            if (exitTimer.Done()) LancerLeapAttackState::ExitTransition();
        }

    private:
        static constexpr int spikeCount = 3;
        static constexpr float spikeInterval = 0.15f;

        void CreateSpearSpike(Vec2 point) {
            const auto spike = MakeOwnHazard<EarthLance>(EarthLance::Template(), point);
            Arm(spike->attack);
            // The trail runs along the ground from the lancer to the spike and shows where it came
            // from.
            EmitTrail("FloorRift", parent->Position(), point);
        }

        StateTimer spikeTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool spikeStarted = false;
            bool spikeCompleted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        attackSkillID = "EarthLancerAttack";
        AddLancerStates();
        AddPitDash(0);
        // The minimum radii keep the charge from starting closer than 1 and the leap closer than
        // 2. The tremor lance sets none and keeps the default.
        AddSkill<EarthLancerDrillChargeState>("EarthLancerDrillCharge",
                                              {.priority = 5, .minRadius = 1, .maxRadius = alertRadius, .cooldown = 7});
        AddSkill<EarthLancerTremorLanceState>(
            "EarthLancerTremorLance", {.difficulty = 1, .priority = 5, .maxRadius = alertRadius, .cooldown = 8});
        AddSkill<EarthLancerSpearSpikeState>(
            "EarthLancerSpearSpike",
            {.difficulty = 2, .priority = 5, .minRadius = 2, .maxRadius = alertRadius, .cooldown = 7.5f});
    }
};

REGISTER_ENEMY(EarthLancer);
