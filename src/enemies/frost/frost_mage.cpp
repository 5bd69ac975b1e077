/*
 * Gives a caster enemy three skills, each a state that its state machine enters by name. InitFSM
 * pairs the names with the state classes, and the bases run the phases while the overrides here
 * set values or add steps around the base call. The shards pass from being made, through a hold,
 * to being fired. The frost hazard is made on entry, set off when the wind-up ends and let go on
 * exit, so one reference carries it through all three.
 */
#include "areaeffects/ice/frost_strikes.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/projectile.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class Enemy;
struct SkillRules;

// Forms a fan of ice shards that turn to their mark before they fly, looses a cone of frost in front of it, and calls
// a blizzard down on its target.
class FrostMage : public Mage {
    class FrostMageSpreadShotState : public BaseSpreadShotState {
    public:
        using BaseSpreadShotState::BaseSpreadShotState;

        void SetVars() override {
            projectileTemplate = IceShard::Template();
            projectileCount = 3;
            castingAnimName = "Backhand";
        }
        // The hold is taken before the entry, so from the difficulty of the last cast.
        void OnEnter() override {
            holdTime = 0.5f * StdWindupTime();
            BaseSpreadShotState::OnEnter();
        }
        // Once the last is made, they wait a moment and then turn to their mark; only then are they all there.
        bool CreateAllProjectiles() override {
            if (!run->queuePointed) {
                // The base is asked again on later calls until it reports the shards made. From
                // then on queuePointed keeps calls away from it, and they only wait for the timer.
                if (!BaseSpreadShotState::CreateAllProjectiles()) return false;
                run->queuePointed = true;
                pointedTimer.Begin(pointedTime);
            }
            if (pointedTimer.Running()) return false;
            for (Projectile* shot : projectileList) {
                // The cast also passes over null entries and shots of another type, so a gap in
                // the list does no harm.
                if (auto* shard = dynamic_cast<IceShard*>(shot)) shard->PointIceShard(Vec3(shard->moveVector, 0), true);
            }
            // Cleared so that another call would start from the base again instead of pointing the
            // same shards twice.
            run->queuePointed = false;
            return true;
        }
        void OnProjectileHold() override {
            RefreshAllProjectiles();
            PlayCastingAnim();
        }
        void FireProjectile(Projectile& shot) override {
            BaseSpreadShotState::FireProjectile(shot);
            // Written after the base has fired the shot, so 20 replaces whatever speed that left,
            // and before the shard is released.
            shot.moveSpeed = projectileSpeed;
            if (auto* shard = dynamic_cast<IceShard*>(&shot)) shard->ReleaseIceShard(shard->moveVector);
            ShakeCamera(0.25f);
        }
        void FireAllProjectiles() override {
            BaseSpreadShotState::FireAllProjectiles();
            PlayCastingAnim(1);
        }

    private:
        static constexpr float projectileSpeed = 20, pointedTime = 0.25f;
        StateTimer pointedTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool queuePointed = false;
        };
        Fresh<Run> run{*this};
    };

    class FrostMageFrostBlast : public State<FrostMage, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("PBAoE", 0);
            // Place and rotation come from the targetVector of this moment, and nothing later in
            // this state turns the blast after the target. It may come back empty, so each use
            // tests it.
            currentFrostBlast =
                MakeOwnHazard<FrostBlast>(FrostBlast::Template(), parent->HurtBoxPosition() + targetVector,
                                          Geometry::GetRotationQuaternion(targetVector));
            if (currentFrostBlast) Arm(currentFrostBlast->attack.Get());
            windupTime = 2 * StdWindupTime();
            BeginWindup();
            // Half a second is fixed and the rest scales: a standard exit of 0.4 gives 0.2 + 0.5 =
            // 0.7.
            exitTime = 0.5f * StdExitTime() + 0.5f;
        }
        void WindupUpdate() override { parent->anim->Play("PBAoE", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            if (currentFrostBlast) {
                currentFrostBlast->Blast();
                Sounds::PlayAt("BlizzardShort", currentFrostBlast->Position());
            }
            parent->anim->Play("PBAoE", 1);
            ShakeCamera(1);
            // Counted whether or not a blast could be made.
            CountVolley();
        }
        void ExitTransition() override { fsm->ChangeState("Reposition"); }
        // Also reached when the wind-up is cut short. Attacks are ended before the reference is
        // dropped, since afterwards this state has no way to reach the blast.
        void OnExit() override {
            SkillState::OnExit();
            if (currentFrostBlast) currentFrostBlast->EndAllAttacks();
            currentFrostBlast = nullptr;
        }

    private:
        Ref<FrostBlast> currentFrostBlast;
    };

    class FrostMageBlizzard : public State<FrostMage, BlizzardState> {
    public:
        using State::State;

        void SetVars() override {
            maxHits = 10;
            castingAnimName = "Summon";
        }
        void WindupUpdate() override { PlayCastingAnim(); }
        void ExecuteSkill() override {
            BlizzardState::ExecuteSkill();
            PlayCastingAnim(1);
        }
    };

    void InitFSM() override {
        // This ID must match the one given to AddSkill just below, as the two are tied only by the
        // string.
        AddCasterStates("FrostMageIceShard").attackCD = 3.25f;
        AddSkill<FrostMageSpreadShotState>("FrostMageIceShard");
        // attackRadius is copied into the rules here, so changing it later does not move the range
        // of this skill or the next.
        AddSkill<FrostMageFrostBlast>("FrostMageFrostBlast",
                                      {.difficulty = 1, .priority = 5, .maxRadius = attackRadius, .cooldown = 6});
        AddSkill<FrostMageBlizzard>("FrostMageSummonBlizzard",
                                    {.difficulty = 2, .priority = 6, .maxRadius = attackRadius, .cooldown = 9});
    }
};

REGISTER_ENEMY(FrostMage);
