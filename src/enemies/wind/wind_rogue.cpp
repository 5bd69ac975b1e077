/*
 * Sets up a wind enemy whose three skills each run as a state: entering starts a windup or a dash,
 * and later calls poll a timer that releases the attacks one volley at a time. Flags held in a
 * Fresh struct tell the first call of a run from the rest, so that a step such as starting the
 * timer happens once. Each volley ends in CountVolley, and a state that is left early releases at
 * once the volleys that VolleysOwed still reports. InitFSM adds the shared states and gives each
 * skill its ranges and cooldown.
 */
#include "areaeffects/air/wind_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/wind_shuriken.h"
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Slice gives Arm no level and so leaves the choice to its default, while FinalSlice names
// finalSlash.
SKILL_LEVELS(SlicingBarrageLevel, slice, finalSlash);
READS_SKILL_LEVELS("WindRogueSlicingBarrage", SlicingBarrageLevel);

// Throws two stars of wind that turn back on their target when they miss, cuts forward in a barrage of slices that
// ends in a flying blade, and springs back untouchable to send a gust down the line at its target.
class WindRogue : public Rogue {
    class WindRogueWindShurikenState : public State<WindRogue, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            BeginWindup(StdWindupTime());
        }
        void WindupUpdate() override { PlayDirSimple(parent->anim, "Backhand"); }
        void ExecuteSkill() override {
            // ExecuteSkill is called again and again until it reaches the base version, so the
            // exchange lets only the first call of a run start the timer, the pose, the sound and
            // the burst. Without the flag, BeginTicks would start over on each call.
            if (!std::exchange(run->shotStarted, true)) {
                shotTimer.BeginTicks(shotCount, shotInterval);
                DeactivatePowerUpEffect();
                PlayDirectional(parent->anim, "Backhand", 1);
                Sounds::PlayAudioWithDistance("RogueAttack", parent->Position());
                EmitEffect("WindBurstEffect", {3, parent->HurtBoxPosition() + targetVector});
            }
            // One Tick gives one state: with two shots 0.15 apart, two calls see Ready and throw,
            // and a later one sees Done and hands over to the base.
            const StopwatchState tick = shotTimer.Tick();
            if (tick == StopwatchState::Ready) Throw();
            if (tick == StopwatchState::Done) SkillState::ExecuteSkill();
        }
        void OnExit() override {
            // The count is read once, before the loop, because Throw itself calls CountVolley.
            // Stars still owed leave together, without the interval between them.
            for (int owed = VolleysOwed(); owed > 0; --owed) Throw();
            SkillState::OnExit();
        }

        // InitFSM writes both values again after adding the skill, so a change to these defaults
        // alone does not reach this enemy.
        int shotCount = 2;
        float shotInterval = 0.15f;

    private:
        void Throw() {
            const Ref<Projectile> shot = MakeOwnShot(WindShuriken::Template(), parent->HurtBoxPosition(), targetVector);
            if ((currentWindShuriken = shot.As<WindShuriken>())) {
                currentWindShuriken->parentObject = parent->Object();
                // Without a live target no targetTrans is set here, and the star is only aimed
                // along targetVector.
                if (parent->HasLiveTarget())
                    currentWindShuriken->targetTrans = parent->closestTargetInfo().hurtBoxTransform;
                currentWindShuriken->Aim(targetVector);
                currentWindShuriken->SetArmed(true);
            }
            // Outside the check, so a star that could not be made still counts as a volley.
            CountVolley();
        }

        Ref<WindShuriken> currentWindShuriken;
        StateTimer shotTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool shotStarted = false;
        };
        Fresh<Run> run{*this};
    };

    // Five slices stepping forward, the last a blade of wind that flies on.
    class WindRogueSlicingBarrageState : public State<WindRogue, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayDirectional(parent->anim, "Charging");
            // MoveToMoveVector in ExecuteSkill steps along this vector, so it has to be set before
            // the first slice.
            parent->movement->moveVector = targetVector;
            windupTime = 1.125f * StdWindupTime();
            exitTime = 1.5f * StdExitTime();
            BeginWindup(windupTime);
        }
        void WindupUpdate() override { PlayDirSimple(parent->anim, "Charging"); }
        void ExecuteSkill() override {
            if (!std::exchange(run->sliceStarted, true)) sliceTimer.BeginTicks(sliceCount, sliceInterval);
            const StopwatchState tick = sliceTimer.Tick();
            if (tick == StopwatchState::Ready) {
                // Raised before it is used, so slices count from 1. With five of them, 1, 3 and 5
                // play Attack, 2 and 4 play Backhand, and the fifth meets sliceCount and becomes
                // the final one.
                ++run->sliceCounter;
                parent->movement->MoveToMoveVector(12);
                PlayDirectional(parent->anim, run->sliceCounter % 2 == 1 ? "Attack" : "Backhand",
                                run->sliceCounter % 2 == 1 ? 1.0f : 0.0f);
                run->sliceCounter >= sliceCount ? FinalSlice() : Slice();
            }
            // The closing pose and the base call wait for a tick that makes no slice, so the last
            // slice has already gone out when they come.
            if (tick != StopwatchState::Done) return;
            PlayDirectional(parent->anim, "Attack", 1);
            DeactivatePowerUpEffect();
            SkillState::ExecuteSkill();
        }
        void OnExit() override {
            // The counter goes on from where the run stopped, which keeps the barrage in order:
            // after three slices with two owed, the fourth is plain and the fifth is the flying
            // blade. These late slices neither step forward nor change the pose.
            for (int owed = VolleysOwed(); owed > 0; --owed) ++run->sliceCounter >= sliceCount ? FinalSlice() : Slice();
            SkillState::OnExit();
            parent->movement->EndMovement();
        }

        int sliceCount = 5;
        float sliceInterval = 0.1f;

    private:
        static constexpr std::array<float, 3> angleOffsets{-30, 0, 30};

        void Slice() {
            const Vec2 at = parent->HurtBoxPosition() + targetVector * 0.25f;
            // The remainder picks the tilt: slices 1 to 4 turn by 0, 30, -30 and 0 degrees from
            // the aim. The counter starts at 0 and only rises, so the index stays within the three
            // offsets.
            const float turn = angleOffsets[static_cast<size_t>(run->sliceCounter % 3)];
            if ((currentSlicingBarrage =
                     MakeOwnHazard<SlicingBarrage>(SlicingBarrage::Template(), at,
                                                   Quat::FromAngle(Geometry::GetRotationAngle(targetVector) + turn)))) {
                Arm(currentSlicingBarrage->attack.Get());
                // Knockback follows the aim and not the tilted cut, so a slice turned by 30
                // degrees still pushes straight ahead.
                currentSlicingBarrage->attack->knockbackOverwriteVector = targetVector;
            }
            CountVolley();
        }
        void FinalSlice() {
            if (const auto slash =
                    MakeOwnShot(WindSlashProjectile::Template(), parent->HurtBoxPosition(), targetVector)) {
                Arm(slash->attackBox.Get(), SlicingBarrageLevel::finalSlash);
                slash->attackBox->knockbackOverwriteVector = targetVector;
                slash->alwaysWinCollision = true;
                // The blade's own blast sound is turned off in favour of the one played below,
                // which is heard even if no blade was made.
                if (const auto blade = slash.As<WindSlashProjectile>()) blade->playBlastAudio = false;
                slash->Aim(targetVector);
                slash->SetArmed(true);
            }
            PlayAtPitch("WindArrowEnd", parent->Position(), 0.75f, 0.85f);
            CountVolley();
        }

        StateTimer sliceTimer{*this};
        Ref<SlicingBarrage> currentSlicingBarrage;
        // What each run of it begins without.
        struct Run {
            bool sliceStarted = false;
            int sliceCounter = 0;
        };
        Fresh<Run> run{*this};
    };

    // Springs back out of reach, untouchable while it flies, then sends a gust down the line at its target.
    class WindRogueBlastDashState : public State<WindRogue, DashState> {
    public:
        using State::State;

        void OnEnter() override {
            DashState::OnEnter();
            PlayDirSimple(parent->anim, "BackDash");
            if (parent->health) parent->health->evadeStat.AddMod(evadeMod);
        }
        // Runs the rest of the skill in stages over many calls. The first call starts the windup,
        // later ones hold the Stab pose until it ends and then call Channel, and from then on
        // blastExit is waited for. The base version comes only after that, since it would
        // otherwise end the state before the gust had gone out.
        void ExitTransition() override {
            if (!std::exchange(phase->windupStarted, true)) {
                // The override ends as the windup starts, so it does not cover the rogue while it
                // stands and gathers the gust.
                if (parent->health) parent->health->evadeStat.RemoveMod(evadeMod->ID);
                windupTimer.Begin(0.875f * StdWindupTime());
                ActivatePowerUpEffect(spellCastColor);
                parent->FaceTarget(parent->Position() + targetVector);
            }
            if (!phase->channelled) {
                if (windupTimer.Running()) return PlayDirectional(parent->anim, "Stab", 0.0f);
                Channel();
                return;
            }
            if (blastExit.Done()) DashState::ExitTransition();
        }
        void OnExit() override {
            // A state left before its windup ran out still sends the gust if one is owed. The
            // channelled check keeps a gust already sent from going out twice.
            if (!phase->channelled && VolleysOwed() > 0) Channel();
            DashState::OnExit();
            // If the state is left in mid-dash, ExitTransition has not run, so the mod has to come
            // off here too. Otherwise the override would outlast the state.
            if (parent->health) parent->health->evadeStat.RemoveMod(evadeMod->ID);
        }

        NumVarStatMod evadeMod{skillID, 1, 10, VarStatModType::Override};

    private:
        void Channel() {
            // Set before anything is made, so that a gust that could not be made is not tried
            // again on the next call.
            phase->channelled = progress->windupComplete = true;
            if ((currentAirChannel = MakeOwnHazard<AirChannel>(AirChannel::Template(), parent->HurtBoxPosition(),
                                                               Geometry::GetRotationQuaternion(targetVector)))) {
                Arm(currentAirChannel->attack.Get());
                currentAirChannel->attack->knockbackOverwriteVector = targetVector;
                currentAirChannel->targetVector = targetVector;
                currentAirChannel->useShockwaveEffect = true;
            }
            CountVolley();
            PlayDirectional(parent->anim, "Stab", 1);
            DeactivatePowerUpEffect();
            blastExit.Begin(StdExitTime());
            ShakeCamera(0.2f);
        }

        struct Phase {
            bool windupStarted = false, channelled = false;
        };
        Fresh<Phase> phase{*this};
        StateTimer blastExit{*this};
        Ref<AirChannel> currentAirChannel;
    };

    void InitFSM() override {
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<SurroundState>("Surround");
        attackSkillID = "WindRogueAttack";
        AddState<AttackStateRotational>("Attack");
        AddReactionStates();
        AddPitDash(0);
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
        // The reaches overlap. A target 4 away is within both the star's 3 to 8 and the barrage's
        // 5, one 6 away only within the star's, and one 2 away is too near for the star but within
        // the barrage's 5 and the blast's 2.25.
        auto& shuriken = AddSkill<WindRogueWindShurikenState>(
            "WindRogueWindShuriken", {.priority = 5, .minRadius = 3, .maxRadius = 8, .cooldown = 7});
        shuriken.shotCount = 2;
        shuriken.shotInterval = 0.15f;
        auto& barrage = AddSkill<WindRogueSlicingBarrageState>(
            "WindRogueSlicingBarrage", {.difficulty = 1, .priority = 5, .maxRadius = 5, .cooldown = 8});
        barrage.sliceCount = 5;
        barrage.sliceInterval = 0.1f;
        auto& blast = AddSkill<WindRogueBlastDashState>(
            "WindRogueBlastDash", {.difficulty = 2, .priority = 5, .maxRadius = 2.25f, .cooldown = 7.5f});
        blast.useTargetHurtBox = false;
        blast.dashAway = true;
        blast.dashSpeed = 24;
        blast.dashRange = 3.5f;
        blast.randomOffSet = 0.75f;
        // The state turns the effect on itself when the windup after the dash begins.
        blast.usePowerUpEffect = false;
    }
};

REGISTER_ENEMY(WindRogue);
