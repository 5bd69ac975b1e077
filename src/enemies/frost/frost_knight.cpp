/*
 * Builds a shield-bearing enemy on a state machine, with three ice skills and a guard reaction
 * besides the shared states. A hit on the shield raises an event that saves the hit and queues
 * "Guard", whose state reads it back to push the knight. The ice barrier passes between objects:
 * the shield skill makes it and hands it to the knight once the windup is done, and being hurt or
 * dying then breaks it and starts that skill's cooldown. The bash drives its own windup and dash,
 * split between Update and FixedUpdate, and the field is a plain standing cast.
 */
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/archetypes/knight.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "enemies/objects/ice_objects.h"
#include "enemies/objects/shields.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

struct SkillRules;

// Raises a barrier of ice in its off hand, bashes forward in a short icy lunge, and freezes the floor about it. A hit
// that its shield takes knocks it back behind its guard.
class FrostKnight : public Knight {
public:
    void Start() override {
        Knight::Start();
        // Subscribed only after Knight::Start has run, and only if there is a health component to
        // listen to.
        if (health) health->shieldEventHandlers.Add(this, &FrostKnight::QueueGuardTransition);
    }

    // A hit that the shield took, which could have stunned.
    void QueueGuardTransition(AttackInfo& hit, int /*shieldSpent*/) {
        // A skill in progress is not broken off by a hit on the shield; only outside skills does
        // the knight go into its guard.
        if (dynamic_cast<SkillState*>(fsm->currentState.Get())) return;
        fsm->QueueChangeState("Guard");
        // The hit arrives by reference, so a copy is stored for FrostKnightGuardState, which reads
        // lastAttack on entry to work out the push and the way to face.
        if (health) health->lastAttack = std::make_shared<AttackInfo>(hit);
    }

    // Breaks the finished barrier and starts the shield skill's cooldown. Without a barrier it
    // does nothing, so Hurt followed by Dead starts the cooldown only once for the same barrier.
    void DestroyBarrier() {
        if (iceBarrier) {
            iceBarrier->DestroyBarrier();
            if (shieldState) shieldState->StartCooldown();
        }
        iceBarrier = nullptr;
    }

    // Set by the shield skill's ExecuteSkill, not when the barrier begins to form. Until then the
    // barrier belongs to the skill state alone and DestroyBarrier cannot reach it.
    Ref<IceBarrier> iceBarrier;
    // Filled in by InitFSM, so that breaking the barrier can start the cooldown of the skill that
    // made it.
    Ref<SkillState> shieldState;

private:
    class FrostKnightHurtState : public State<FrostKnight, EnemyHurtState> {
    public:
        using State::State;
        void OnEnter() override {
            EnemyHurtState::OnEnter();
            parent->DestroyBarrier();
        }
    };

    class FrostKnightDeadState : public State<FrostKnight, EnemyDeadState> {
    public:
        using State::State;
        void OnEnter() override {
            EnemyDeadState::OnEnter();
            parent->DestroyBarrier();
        }
    };

    // Knocked back a little behind its shield, it braces, then goes on as after an attack.
    class FrostKnightGuardState : public State<FrostKnight> {
    public:
        using State::State;

        void OnEnter() override {
            // With no health component or no stored hit the push and the turn are skipped, and the
            // knight simply plays its block.
            if (const auto& hit = parent->health ? parent->health->lastAttack : nullptr) {
                // The hit is copied before it is weakened, so the stored one keeps its full
                // knockback. A knockback of 10 becomes 3.5.
                AttackInfo pushed = *hit;
                pushed.knockbackVector = pushed.knockbackVector * knockbackPercentage;
                parent->ApplyKnockback(pushed);
                parent->FaceTarget(pushed.attackerPosition, 2);
            }
            const float d = parent->DifficultyValue();
            // Higher difficulty shortens the guard: the exit point is 0.5 of the animation for a
            // value of 0 or less, 0.425 for 0.5, and 0.35 for 1 or more.
            animExitTime = d < 0 ? 0.5f : 0.5f - 0.15f * Math::Clamp01(d);
            parent->anim->Play(guardAnimName, 0);
        }
        void Update() override {
            // The first update passes without reading the animator, so the block begun in OnEnter
            // has a frame to take hold before its progress decides the exit.
            if (run->firstFrame) {
                run->firstFrame = false;
                return;
            }
            if (parent->anim->NormalizedTime() >= animExitTime) parent->HandleExitTransitions(true);
        }

        float knockbackPercentage = 0.35f;
        std::string guardAnimName = "Block";
        float animExitTime = 0.5f;
        // What each run of it begins without.
        struct Run {
            bool firstFrame = true;
        };
        Fresh<Run> run{*this};
    };

    // A barrier of ice forms in the off hand, and the shield fills.
    class FrostKnightIceShieldState : public State<FrostKnight, SkillState> {
    public:
        FrostKnightIceShieldState(std::string stateName, FSM* parentFSM, FrostKnight* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            requireLineOfSight = false;
        }

        void OnEnter() override {
            // While the last barrier still stands no second one is made. This is tested before
            // SkillState::OnEnter, so no windup begins.
            if (currentIceBarrier) {
                StartCooldown();
                ExitTransition();
                return;
            }
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Block", 0);
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            const float d = currentDiffValue;
            // The shield's strength grows with difficulty and is cut down to a whole number: a
            // value below 0 gives 75, 0.25 gives 87.5 and so 87, and 1 or more gives 125. It is
            // set here but applied only in ExecuteSkill.
            shieldMod->modValue =
                static_cast<float>(static_cast<int>(d < 0 ? 75 : Math::Lerp(75.0f, 125.0f, Math::Clamp01(d))));
            // The barrier is made at the start of the windup, at the off hand if there is one and
            // otherwise at the knight's own position. Its formTime equals the windup, so it is
            // whole just when the skill takes effect.
            currentIceBarrier = MakeOwnHazard<IceBarrier>(
                IceBarrier::Template(), parent->leftHandTrans ? parent->leftHandTrans->Position() : parent->Position());
            if (currentIceBarrier) {
                currentIceBarrier->followTrans = parent->leftHandTrans;
                currentIceBarrier->formTime = windupTime;
            }
            formSFXSource = Sounds::PlayAt("IceForm2", parent->Position());
        }
        void WindupUpdate() override { parent->anim->Play("Block", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            // From here the knight holds the barrier too, and being hurt or dying breaks it
            // through DestroyBarrier.
            parent->iceBarrier = currentIceBarrier;
            if (parent->health) parent->health->shieldStat.Modify(shieldMod, true);
            Sounds::PlayAt("IceSolidify", parent->Position());
        }
        void OnExit() override {
            SkillState::OnExit();
            // The forming sound is stopped on any exit, so that it doesn't play on after an
            // interrupted windup.
            if (formSFXSource) formSFXSource->Stop();
            formSFXSource = nullptr;
            // A barrier cut off while forming has not yet been given to the knight, so it must be
            // broken here.
            if (!progress->windupComplete && currentIceBarrier) currentIceBarrier->DestroyBarrier();
        }

        // The 0 is only a starting value; OnEnter writes the real one before ExecuteSkill applies
        // the mod.
        NumVarStatMod shieldMod{skillID, 0, 10, VarStatModType::Override, true};
        Ref<IceBarrier> currentIceBarrier;
        // Kept so that OnExit can silence the sound.
        Ref<AudioSource> formSFXSource;
    };

    // A short lunge of ice, behind a ring that strikes what it meets.
    class FrostKnightIceBashState : public State<FrostKnight, SkillState> {
    public:
        FrostKnightIceBashState(std::string stateName, FSM* parentFSM, FrostKnight* owner, const SkillRules& rules)
            : State(std::move(stateName), parentFSM, owner, rules) {
            useTargetHurtBox = false;
        }

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Forehand", 0);
            // The direction is fixed at the start of the windup, and Lunge uses this stored one,
            // so the dash runs along the trail laid down below.
            dashDirection = targetVector;
            // The assignment in the condition is meant: the pool may give nothing, and the other
            // uses of the effect test for that as well.
            if ((icicleFormEffect = PoolManager::GetPoolItem<IcicleFormEffect>()))
                icicleFormEffect->Play(50, -1, -1, -1, parent->leftHandTrans.Get());
            parent->ToggleFloorContact(false);
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            currentPosition = parent->Position();
            // The snow marks the path before the knight moves: 40 * 0.15 gives a trail of 6 units,
            // the same speed and time as the dash.
            if (const auto trail = MakeOwnHazard<SnowTrail>(SnowTrail::Template()))
                trail->EmitTrail(currentPosition, currentPosition + targetVector * lungeSpeed * lungeDuration, 30);
            Sounds::PlayAt("IceForm", parent->Position());
        }
        // Stands in for the base Update and does not call it: the end of the windup leads to Lunge
        // here, not to ExecuteSkill. The strike circle is set on the knight's position each time,
        // since it is a separate object.
        void Update() override {
            if (run->lungeComplete) {
                if (lungeDelay.Done()) ExitTransition();
            } else if (!progress->windupComplete) {
                parent->anim->Play("Forehand", 0);
                if (windupTimer.Done()) Lunge();
            }
            if (atkCircle) atkCircle->Object().SetPosition(parent->Position());
        }
        void FixedUpdate() override {
            // The dash is stepped only between the end of the windup and the end of the lunge.
            // When DashToTarget returns true the strike circle goes at once, so nothing is hit
            // during the pause that follows.
            if (!progress->windupComplete || run->lungeComplete) return;
            if (!parent->movement->DashToTarget()) return;
            run->lungeComplete = true;
            lungeDelay.Begin(lungeDelayTime);
            parent->movement->EndMovement();
            DestroyCircle();
        }
        // Undoes what any phase may have left: floor contact turned off in OnEnter, the dash
        // override, the icicle effect and the circle. It may run after a full lunge or in the
        // middle of the windup, so the effect and the circle are tested first.
        void OnExit() override {
            SkillState::OnExit();
            parent->ToggleFloorContact(true);
            dash.End();
            if (icicleFormEffect) icicleFormEffect->Stop();
            icicleFormEffect = nullptr;
            DestroyCircle();
        }

    private:
        void Lunge() {
            // Set by hand because the base ExecuteSkill is not used; this is what lets FixedUpdate
            // begin the dash.
            progress->windupComplete = true;
            DeactivatePowerUpEffect();
            if (icicleFormEffect) icicleFormEffect->Stop();
            icicleFormEffect = nullptr;
            if ((atkCircle = MakeOwnHazard<Attack>(Attack::CircleTemplate()))) {
                Arm(atkCircle.Get());
                atkCircle->knockbackOverwriteVector = targetVector;
                atkCircle->Object().SetLocalScale(atkCircle->Object().LocalScale() * 2);
            }
            dash.Begin(dashDirection, lungeSpeed, lungeDuration);
            // The timer has to match the duration given to dash.Begin, since both describe the
            // same lunge.
            parent->movement->dashTimer = lungeDuration;
            parent->anim->Play("Forehand", 0.5f);
            Sounds::PlayAt("IceDash", parent->Position());
            Sounds::PlayAt("IceSolidify", parent->Position());
            CountVolley();
        }
        // Called at the end of the dash and again on exit; clearing the reference makes the second
        // call harmless.
        void DestroyCircle() {
            if (atkCircle) atkCircle->Object().Destroy();
            atkCircle = nullptr;
        }

        static constexpr float lungeDelayTime = 0.5f, lungeSpeed = 40, lungeDuration = 0.15f;
        StateTimer lungeDelay{*this};
        DashOverride dash{*parent, "dashOverride", skillID};
        Ref<Attack> atkCircle;
        Ref<IcicleFormEffect> icicleFormEffect;
        Vec2 currentPosition, dashDirection;
        // What each run of it begins without.
        struct Run {
            bool lungeComplete = false;
        };
        Fresh<Run> run{*this};
    };

    // Frost spreads over the floor round it.
    class FrostKnightIceFieldState : public StandingCast<FrostKnight> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "Charge";
            windupFactor = 1.5f;
        }

        float duration = 5;

    private:
        // The field is armed and given its duration only if it could be made; the burst of icicles
        // shows either way.
        void Strike() override {
            if (const auto field = MakeOwnHazard<IceField>(IceField::Template())) {
                Arm(field->attack.Get());
                field->duration = duration;
            }
            EmitEffect("IcicleFloorBreakEffect", {100, parent->Position()});
        }
    };

    void InitFSM() override {
        attackSkillID = "FrostKnightAttack";
        // Unlike other knights it has no "Frozen": ice does not hold it.
        AddState<IdleState>("Idle").multiAnimIdle = true;
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<SurroundState>("Surround");
        AddState<EnemyFallState>("Fall");
        AddState<AttackState>("Attack");
        AddState<FrostKnightHurtState>("Hurt");
        AddState<FrostKnightDeadState>("Dead");
        auto& dash = AddPitDash(0);
        dash.castingAnimName = "Dash";
        // The name must stay the same as the one QueueGuardTransition asks for.
        AddState<FrostKnightGuardState>("Guard");
        // The address of the registered state is kept for DestroyBarrier, which starts this
        // skill's cooldown when the barrier breaks.
        shieldState = &AddSkill<FrostKnightIceShieldState>("FrostKnightIceShield",
                                                           {.priority = 7, .maxRadius = 10, .cooldown = 10});
        AddSkill<FrostKnightIceBashState>("FrostKnightIceBash",
                                          {.difficulty = 1, .priority = 6, .maxRadius = 4, .cooldown = 6});
        AddSkill<FrostKnightIceFieldState>("FrostKnightIceField",
                                           {.difficulty = 2, .priority = 5, .maxRadius = 6, .cooldown = 8})
            .duration = 5;
    }
};

REGISTER_ENEMY(FrostKnight);
