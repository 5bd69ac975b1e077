/*
 * Builds a knight round a wind shield that outlasts its own skill state, with a slash and a lunge
 * beside it. The shield's routine runs on the knight, so the whirl stays up while other states
 * take over. The first blow evaded calls OnEvade, which starts the shield dash if it is ready, and
 * the dash's exit calls back into BreakShield. InitFSM stores pointers to both states for this
 * exchange. Slash and lunge share no state with the shield and go through windup, ExecuteSkill and
 * OnExit.
 */
#include "areaeffects/air/air_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/knight.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "enemies/wind/wind_tools.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Wraps itself in a whirl that turns every blow aside, and darts off along the first it turns; hurls a blade of wind
// from a spinning hand; and lunges behind a line of gusts that nothing stops.
class WindKnight : public Knight {
    class WindKnightAirShieldState : public State<WindKnight, SkillState> {
    public:
        WindKnightAirShieldState(std::string stateName, FSM* parentFSM, WindKnight* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            // The shield isn't aimed at anything, so it may be raised with the target out of
            // sight.
            requireLineOfSight = false;
        }

        // The cooldown starts only in BreakShield, so while the whirl is up this flag is what
        // keeps a second one from being raised over it.
        bool IsReady() override { return SkillState::IsReady() && !run->evadeActive; }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayDirSimple(parent->anim, "ChargeAlt");
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            PlayDirectional(parent->anim, "ChargeAlt", 0.5f);
            DeactivatePowerUpEffect();
            EmitEffect("WindBurstEffect", {5, parent->HurtBoxPosition(), ParticleEffectOverrides::StartSpeed1p5});
            EmitDustCircle(100, 0.5f, parent->Position());
            ShakeCamera(0.3f);
            PlayAtPitch("WindArrowStart", parent->Position(), 0.6f);
            PlayAtPitch("TornadoEnd", parent->Position(), 0.75f, 0.85f);
            // Started on the knight rather than tied to this state, so it keeps running after the
            // skill has ended.
            parent->StartRoutine(EvadeOn());
        }
        void OnExit() override {
            // Read before the base OnExit, which ends the run that progress belongs to. After a
            // full windup the routine looks after the shield; after a broken one nothing else
            // would start the cooldown, so BreakShield is called here.
            const bool executed = progress->windupComplete;
            SkillState::OnExit();
            if (!executed) BreakShield();
        }

        // Takes the shield down and starts the cooldown. It is reached from a broken windup, from
        // OnEvade, from the end of the dash and from the routine when time runs out, so it has to
        // cope with there being no whirl. Clearing evadeActive also makes the routine leave its
        // loop the next time it looks.
        void BreakShield() {
            run->evadeActive = false;
            if (parent->health) {
                parent->health->evadeStat.RemoveMod(evadeMod->ID);
                parent->health->evadeEventHandlers.Remove(this, &WindKnightAirShieldState::OnEvade);
            }
            if (currentEffect) {
                // Stopped first and destroyed 1.5 seconds later, so the wind already in the air
                // can fade out instead of vanishing.
                currentEffect->Stop();
                currentEffect->Object().Destroy(shieldFadeTime);
            }
            // Tells the routine that the whirl is already gone, so it won't break the shield and
            // restart the cooldown a second time.
            currentEffect = nullptr;
            PlayAtPitch("TornadoEnd", parent->Position(), 0.75f, 0.85f);
            StartCooldown();
        }

    private:
        static constexpr float shieldFadeTime = 1.5f, shieldDuration = 4;

        Routine EvadeOn() {
            // A knight without health has nothing to evade with, so no whirl is raised and no flag
            // is set.
            if (!parent->health) co_return;
            run->evadeActive = true;
            parent->health->evadeStat.AddMod(evadeMod);
            // Removing before adding keeps a single subscription even if an earlier one was left
            // behind; two would answer one blow twice.
            parent->health->evadeEventHandlers.Remove(this, &WindKnightAirShieldState::OnEvade);
            parent->health->evadeEventHandlers.Add(this, &WindKnightAirShieldState::OnEvade);
            currentEffect = EvadeWhirl::Raise(*parent->hurtBoxTransform);
            durationTimer.Refresh(shieldDuration);
            // Ends after four seconds or as soon as BreakShield clears the flag. Within it the
            // sound repeats at most every 0.25 seconds, about sixteen times over a full shield.
            while (durationTimer.Running() && run->evadeActive) {
                if (audioTimer.Done()) {
                    audioTimer.Refresh(0.25f);
                    Sounds::PlayAudioWithDistance("WindCircle", parent->Position(), nullptr,
                                                  Sounds::standardMaxDistance, 0.075f,
                                                  Random::Looks().Range(0.9f, 1.1f));
                }
                // Hands control back until the next frame; without it the loop would hold up the
                // game, as neither condition could change.
                co_await NextFrame();
            }
            // Checks the effect as well as the flag, so a whirl still standing after its flag was
            // cleared, as by a new run's fresh data, is taken down too.
            if (run->evadeActive || currentEffect) BreakShield();
        }

        // A blow has been turned aside: the knight darts off if it can, and the whirl is spent.
        void OnEvade() {
            EmitEffect("WindBurstEffect", {6, parent->HurtBoxPosition()});
            PlayAtPitch("TornadoEnd", parent->Position(), 0.75f, 0.85f);
            // Only the first evaded blow gets an answer. The evade modifier stays on until
            // BreakShield, so later blows during the dash are still turned aside without starting
            // another dash.
            if (parent->health) parent->health->evadeEventHandlers.Remove(this, &WindKnightAirShieldState::OnEvade);
            if (parent->shieldDashState && parent->shieldDashState->IsReady()) {
                // The shield is deliberately left up here: it covers the knight during the dash,
                // and the dash's OnExit breaks it.
                parent->shieldDashState->Transition(false);
            } else {
                BreakShield();
            }
        }

        // The whirl's routine outlives the skill's run, and times it and its sound on from run to run.
        StateTimer durationTimer{*this, StateTimer::AcrossRuns{}}, audioTimer{*this, StateTimer::AcrossRuns{}};
        // Overrides the evade stat with 1 instead of adding to it, so the knight's usual value
        // doesn't matter while the whirl is up. BreakShield takes it off again by its ID.
        NumVarStatMod evadeMod{skillID, 1, 10, VarStatModType::Override};
        Ref<ParticleEffect> currentEffect;
        // What each run of it begins without.
        struct Run {
            bool evadeActive = false;
        };
        Fresh<Run> run{*this};
    };

    // Darts six steps along its aim, past its target, and lets the whirl go.
    class WindKnightShieldDashState : public State<WindKnight, DashState> {
    public:
        using State::State;

        void OnExit() override {
            DashState::OnExit();
            // Runs however the dash ends, cut short or complete, so the whirl can't outlast the
            // dash it set off.
            if (parent->airShieldState) parent->airShieldState->BreakShield();
        }
    };

    // A blade of wind gathers in a spinning hand and flies.
    class WindKnightWindSlashState : public State<WindKnight, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->FaceTarget(parent->closestTargetInfo().position);
            PlayDirectional(parent->anim, "Windup");
            // Longer than the standard windup, to give the target time to see the spin: 0.8
            // seconds would become 1.1. It must be set before BeginWindup.
            windupTime = 1.375f * StdWindupTime();
            exitTime = StdExitTime();
            BeginWindup();
            // The pool may have nothing to give, and the slash then goes ahead without the spin
            // effect.
            if ((spinningAirBurstEffect = PoolManager::GetPoolItem<ParticleEffect>("SpinningAirBurst"))) {
                spinningAirBurstEffect->reqFollowTrans = true;
                spinningAirBurstEffect->Play({.emissionRate = 10, .followTransform = Hand()});
            }
        }
        void WindupUpdate() override {
            // Limits the twirls to about eight a second, whatever the frame rate.
            if (effectTimer.Running()) return;
            effectTimer.Refresh(0.125f);
            EmitEffect("WindTwirlEffect", {1, Hand()->Position()});
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            StopSpin();
            if (const auto slash =
                    MakeOwnShot(WindSlashProjectile::Template(), parent->HurtBoxPosition(), targetVector)) {
                slash->moveVector = targetVector;
                // At speed 36 for 0.15 seconds the blade flies 5.4, just beyond the skill's
                // maximum radius of 5.
                slash->flyTime = 0.15f;
                slash->moveSpeed = 36;
                // Pushes whoever is hit along the blade's flight.
                slash->attackBox->knockbackOverwriteVector = targetVector;
                slash->alwaysWinCollision = true;
                slash->SetArmed(true);
                // Comes last, so that the flight is timed with the flyTime set above and not with
                // the template's.
                slash->RefreshFlightTime();
            }
            CountVolley();
            PlayDirectional(parent->anim, "Attack", 0.7f);
            Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
            EmitEffect("WindBurstEffect", {3, parent->Position()});
        }
        void OnExit() override {
            // A broken windup that still owes its volley throws the slash in full, with sound and
            // animation. It must come before the base OnExit, while the run's progress still
            // holds.
            if (!progress->windupComplete && VolleysOwed() > 0) ExecuteSkill();
            SkillState::OnExit();
            // Needed when the windup broke and nothing was owed. After ExecuteSkill the reference
            // is already empty and this does nothing.
            StopSpin();
        }

    private:
        SceneObject* Hand() const {
            // Falls back on the hurt box for a knight without a right hand transform, so the
            // effects have something to follow.
            return parent->rightHandTrans ? parent->rightHandTrans.Get() : parent->hurtBoxTransform.Get();
        }
        void StopSpin() {
            if (spinningAirBurstEffect) spinningAirBurstEffect->Stop();
            // The effect belongs to the pool and may be lent out again, so the reference is
            // dropped to avoid stopping it in someone else's hands.
            spinningAirBurstEffect = nullptr;
        }

        Ref<ParticleEffect> spinningAirBurstEffect;
        // A twirl of wind no oftener than this, also from one slash to the next.
        StateTimer effectTimer{*this, StateTimer::AcrossRuns{}};
    };

    // Lunges along its aim, while a line of gusts runs on ahead that no wall stops.
    class WindKnightWindLungeState : public State<WindKnight, LungeState> {
    public:
        using State::State;

        void OnEnter() override {
            LungeState::OnEnter();
            // Set after the base OnEnter, so that this longer time is the one BeginWindup uses.
            windupTime = 1.3f * StdWindupTime();
            BeginWindup();
        }
        void WindupUpdate() override { PlayDirectional(parent->anim, "Forehand"); }
        void ExecuteSkill() override {
            LungeState::ExecuteSkill();
            // The base part runs on every call, but the wave and the volley count happen once in a
            // run, even if ExecuteSkill is called again. The flag starts false again with the next
            // run.
            if (std::exchange(run->attackStarted, true)) return;
            if ((currentAirWave = MakeOwnHazard<AirWave>(AirWave::Template(), parent->HurtBoxPosition()))) {
                currentAirWave->SetSkillData(parent->skillCategory, skillID, -1, false, false);
                currentAirWave->stopLayerMask = {};
                currentAirWave->moveVector = targetVector;
                currentAirWave->useChimes = false;
                currentAirWave->spacing = 1;
                currentAirWave->spawnRate = 0.04f;
                currentAirWave->SetColumnCount(waveCount);
                currentAirWave->waveSoundID = "WindSnap";
            }
            CountVolley();
        }
        void OnLungeComplete() override {
            LungeState::OnLungeComplete();
            PlayDirectional(parent->anim, "Forehand", 1);
            // Lets go of the wave without stopping it: after a completed lunge the gusts run on to
            // their end by themselves.
            currentAirWave = nullptr;
        }
        void OnExit() override {
            LungeState::OnExit();
            // A reference still held here means the lunge was cut short before OnLungeComplete, so
            // the gusts stop with it.
            if (currentAirWave) currentAirWave->StopWave();
            currentAirWave = nullptr;
        }

        int waveCount = 10;

    private:
        Ref<AirWave> currentAirWave;
        // What each run of it begins without.
        struct Run {
            bool attackStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        attackSkillID = "WindKnightAttack";
        AddState<IdleState>("Idle").multiAnimIdle = true;
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<SurroundState>("Surround");
        AddState<AttackState>("Attack");
        AddReactionStates();
        AddPitDash(0);
        // Kept so that the dash can break the shield when it ends.
        airShieldState =
            &AddSkill<WindKnightAirShieldState>("WindKnightAirShield", {.priority = 6, .maxRadius = 10, .cooldown = 7});
        auto& shieldDash = AddSkill<WindKnightShieldDashState>("WindKnightShieldDash");
        shieldDash.dashOverPits = true;
        shieldDash.dashSpeed = 20;
        // At speed 20 a range of 6 takes 0.3 seconds. With trackTarget off the dash holds its
        // first direction, which carries it past the target.
        shieldDash.dashRange = 6;
        shieldDash.castingAnimName = "Dash";
        shieldDash.trackTarget = false;
        shieldDashState = &shieldDash;
        AddSkill<WindKnightWindSlashState>(
            "WindKnightWindSlash", {.difficulty = 1, .priority = 5, .minRadius = 2, .maxRadius = 5, .cooldown = 7});
        auto& lunge = AddSkill<WindKnightWindLungeState>(
            "WindKnightWindLunge", {.difficulty = 2, .priority = 4, .minRadius = 3, .maxRadius = 6.5f, .cooldown = 8});
        lunge.castingAnimName = "Forehand";
        lunge.attackAnimActiveTime = 0;
        lunge.dashSpeed = 32;
        // A speed of 32 for 0.25 seconds covers 8, so a lunge begun at the maximum radius of 6.5
        // still goes through the target's place.
        lunge.dashDuration = 0.25f;
        lunge.rotationalAttackAnim = true;
        lunge.attackAnimName = "Dash";
    }

    // Both stay null until InitFSM has run, and the states test them before use.
    WindKnightShieldDashState* shieldDashState = nullptr;
    WindKnightAirShieldState* airShieldState = nullptr;
};

REGISTER_ENEMY(WindKnight);
