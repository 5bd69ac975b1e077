/*
 * Defines an enemy as a set of skill states that InitFSM adds to those of its Knight base. Each
 * state creates its hazard or shot on entry and acts on the knight's body through parent. The
 * reflect shield and the poison bolas are held by reference, so that a run cut short during the
 * windup can take them back, while the explosion shell is let go as soon as it is made. The
 * reflect shield's reference also outlives the run that made it, because it decides when that
 * skill may be used again. The explosion skill changes the knight's own health flags and has to
 * restore them on every way out.
 */
#include "attacks/projectiles/earth/poison_shots.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/knight.h"
#include "enemies/earth/earth_tools.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/objects/shields.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Raises a shield that turns shots back, bursts out of a shell of stone when badly hurt, and throws poison bolas.
class EarthKnight : public Knight {
    // The shield can outlast the run that raised it, so its end is learned from the shield's event
    // and not from this state's exit.
    class EarthKnightReflectShieldState : public Enemy::SkillState {
    public:
        using SkillState::SkillState;

        void SetVars() override { requireLineOfSight = false; }
        // A shield that is still up blocks the skill whatever the base check says. OnShieldBroken
        // clears the reference and so opens the way for the next one.
        bool IsReady() override { return !currentReflectShield && SkillState::IsReady(); }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("ChargeAlt", 0);
            CreateReflectShield();
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            parent->anim->Play("ChargeAlt", 0.5f);
            DeactivatePowerUpEffect();
            CountVolley();
        }
        void OnExit() override {
            SkillState::OnExit();
            // Before the windup is complete the shield goes down together with the skill. After
            // that it is left standing, and its own limits decide how long it lasts.
            if (!progress->windupComplete && currentReflectShield) currentReflectShield->Reset();
        }

    private:
        void CreateReflectShield() {
            currentReflectShield = MakeOwnHazard<ReflectShield>(ReflectShield::Template(), parent->HurtBoxPosition());
            currentReflectShield->parentObject = parent->Object();
            currentReflectShield->parentEntity = parent;
            currentReflectShield->followTrans = parent->hurtBoxTransform;
            currentReflectShield->reflectDamageModifier = 0.5f;
            currentReflectShield->useReflectCount = true;
            currentReflectShield->skillCategory = parent->skillCategory;
            // Duration and reflect count are both switched on, so the shield carries two separate
            // limits.
            currentReflectShield->duration = 4;
            currentReflectShield->useDuration = true;
            currentReflectShield->shieldScale = 1;
            // Rises with difficulty from one to three, and the cast drops the fraction: a
            // currentDiffValue of 0 gives 1, 0.4 gives 1.8 and so still 1, 0.5 gives 2, and 1
            // gives 3. The clamp keeps values outside 0 to 1 from going past those ends.
            currentReflectShield->availableReflectCount = static_cast<int>(1 + 2 * Math::Clamp01(currentDiffValue));
            currentReflectShield->shieldBrokenEventHandlers.Add(this, &EarthKnightReflectShieldState::OnShieldBroken);
        }
        // The next comes one cooldown after this one is gone.
        void OnShieldBroken() {
            StartCooldown();
            currentReflectShield = nullptr;
        }

        Ref<ReflectShield> currentReflectShield;
    };

    class EarthKnightExplosionShieldState : public Enemy::SkillState {
    public:
        using SkillState::SkillState;

        bool IsReady() override {
            // The threshold itself counts: a reading of 0.625 passes, 0.63 does not.
            return SkillState::IsReady() && parent->health->HealthPercentage() <= reqHealthPercentage;
        }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("ChargeAlt", 0);
            SetInvulnerableStatus(true);
            // Has to be set before BeginWindup, which is called without a time here. It equals the
            // explodeTime given to the shell, so a change to one factor of 2 needs the same change
            // to the other.
            windupTime = 2 * StdWindupTime();
            CreateExplosionShield();
            BeginWindup();
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            parent->anim->Play("Charge", 0.5f);
            SetInvulnerableStatus(false);
        }
        // The shell is left to burst on its own time.
        void OnExit() override {
            SkillState::OnExit();
            // A run that ends before ExecuteSkill has not yet lifted the invulnerability, and
            // without this call the knight would keep it for good. After a full run it merely
            // clears it once more.
            SetInvulnerableStatus(false);
        }

    private:
        static constexpr float reqHealthPercentage = 0.625f;

        // Switches the health flags, the knockback stat and the floor collider as one, so each
        // call with true needs a later one with false. A knight without a floor collider skips
        // that step.
        void SetInvulnerableStatus(bool status) {
            Health& health = *parent->health;
            health.invulnerable = status;
            if (parent->floorCollider) parent->floorCollider->SetTrigger(status);
            health.ignoreKnockbackVarStat.Modify(Health::skillIgnoreMod, status);
            health.ignoreGrab = status;
        }
        void CreateExplosionShield() {
            // Held only in a local, so this state has no means of calling the shell back once it
            // is made.
            const auto shell = MakeOwnHazard<ExplosionShield>(ExplosionShield::Template(), parent->Position());
            shell->followTrans = parent->Object();
            Arm(shell->attack);
            shell->explodeTime = 2 * StdWindupTime();
            // Counted when the shell appears and not in ExecuteSkill, so a windup that is cut
            // short still counts.
            CountVolley();
        }
    };

    class EarthKnightPoisonBolasState : public State<EarthKnight, Enemy::SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            PlayAnim();
            CreateBola();
            BeginWindup(1.5f * StdWindupTime());
        }
        // True for a finished windup, but also when the bolas or the target are gone. Update tells
        // the two apart by looking at windupComplete itself.
        bool WindupCheck() const override {
            return progress->windupComplete || !currentPoisonBolasProjectile || !parent->closestTargetInfo();
        }
        void WindupUpdate() override {
            parent->UpdateTargetInfo();
            PlayAnim();
            UpdateTargetVector();
            if (!currentPoisonBolasProjectile) return;
            // Renewed for as long as the bolas are held, so that the flyTime of 1 from CreateBola
            // is not spent in the hand.
            currentPoisonBolasProjectile->RefreshFlightTime();
            currentPoisonBolasProjectile->SetPosition(parent->leftHandTrans->Position());
            // The sound comes last, so this early return skips nothing else.
            if (spinSoundTimer.Running()) return;
            Sounds::PlayAt("Spin", parent->Position());
            spinSoundTimer.Begin(0.2f);
        }
        void Update() override {
            SkillState::Update();
            // The target lost or the bolas gone before the throw: let go of it and move on.
            if (!progress->windupComplete && !progress->exitQueued && WindupCheck() && !run->thrown) {
                // Empties the reference before leaving, so the ResetBola in OnExit finds nothing
                // more to destroy.
                ResetBola();
                ExitTransition();
            }
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            if (!currentPoisonBolasProjectile) return;
            // From here on OnExit leaves the bolas alone, and they fly on after the state has
            // ended. Position and direction are then set before ReleaseBolas, so the flight starts
            // from the hurt box and not from the hand.
            run->thrown = true;
            currentPoisonBolasProjectile->SetPosition(parent->HurtBoxPosition());
            currentPoisonBolasProjectile->moveVector = targetVector;
            currentPoisonBolasProjectile->ReleaseBolas();
            parent->anim->Play("Forehand", 0.5f);
            Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
            CountVolley();
        }
        void OnExit() override {
            SkillState::OnExit();
            if (!run->thrown) ResetBola();
        }

    private:
        void PlayAnim() {
            parent->FaceTarget(TargetPointOr(*parent, targetVector));
            parent->anim->Play("Forehand", 0);
        }
        void CreateBola() {
            const Vec2 hand = parent->leftHandTrans ? parent->leftHandTrans->Position() : parent->HurtBoxPosition();
            currentPoisonBolasProjectile =
                MakeOwnShot(PoisonBolasProjectile::Template(), hand, targetVector).As<PoisonBolasProjectile>();
            // The cast can come back empty. WindupCheck then reports true, and Update leaves the
            // state without a throw.
            if (!currentPoisonBolasProjectile) return;
            currentPoisonBolasProjectile->maxRotation = 3;
            currentPoisonBolasProjectile->moveSpeed = 10;
            currentPoisonBolasProjectile->flyTime = 1;
            currentPoisonBolasProjectile->poisonType = PoisonType::Purple;
        }
        void ResetBola() {
            // The member is emptied before the object is destroyed, so a second call does nothing
            // and nobody sees a reference to bolas on their way out.
            if (const Ref<PoisonBolasProjectile> held = std::exchange(currentPoisonBolasProjectile, nullptr))
                held->DestroyObject();
        }

        // The whirr of the spin, no oftener than this, also from one throw to the next.
        StateTimer spinSoundTimer{*this, StateTimer::AcrossRuns{}};
        Ref<PoisonBolasProjectile> currentPoisonBolasProjectile;
        // What each run of it begins without.
        struct Run {
            bool thrown = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        attackSkillID = "EarthKnightAttack";
        AddKnightStates();
        AddPitDash(0);
        // Fields left out of these rules keep their defaults, here the difficulty and the minimum
        // radius. The radii of the other two skills do not overlap: the shell reaches out to 2.75
        // and the bolas start at 3.
        AddSkill<EarthKnightReflectShieldState>("EarthKnightReflectShield",
                                                {.priority = 6, .maxRadius = 10, .cooldown = 7});
        AddSkill<EarthKnightExplosionShieldState>("EarthKnightExplosionShield",
                                                  {.difficulty = 1, .priority = 7, .maxRadius = 2.75f, .cooldown = 6});
        AddSkill<EarthKnightPoisonBolasState>(
            "EarthKnightPoisonBolas", {.difficulty = 2, .priority = 5, .minRadius = 3, .maxRadius = 8, .cooldown = 8});
    }
};

REGISTER_ENEMY(EarthKnight);
