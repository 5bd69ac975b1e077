/*
 * Builds two melee enemies on the shared Enemy base. The small one is put together from stock
 * states, with a rush and an angled aura emitter added. The large one brings its own attack state,
 * a loop inside a single run: windup, strike, impact, recovery, then back to the strike until its
 * slam counter reaches three. That counter picks the clip and the skill level and decides when to
 * stop, so a slam has to be made before the counter is raised.
 */
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The levels of the skill rows that this file reads.
namespace {
// Three entries, one for each slam number that CreateAttack can pass, so this list and
// attackCountMax have to change together.
SKILL_LEVELS(LargeGhoulAttackLevel, first, second, last);
READS_SKILL_LEVELS("NeutralGhoulLargeAttack", LargeGhoulAttackLevel);
}  // namespace

// A quick, frail chaser that claws, and trails fumes behind it.
class Ghoul : public Enemy {
public:
    void InitComponents() override {
        Enemy::InitComponents();
        auraTrans = Find("EnemySprite/AuraEmitter");
    }
    void Start() override {
        Enemy::Start();
        // The emitter is looked up in InitComponents, which therefore has to run before Start.
        SetAuraDirection();
    }

private:
    void InitAudio() override {
        Enemy::InitAudio();
        // Set after the base call, so that these values replace whatever it chose.
        attackAnimAudioPlayTime = 0.25f;
        attackAudioID = "GhoulAttack";
        minPitch = 1.2f;
        maxPitch = 1.3f;
    }
    void InitFSM() override {
        attackSkillID = "NeutralGhoulAttack";
        AddStandardStates();
        // AddStandardStates has to come first, since this looks up by name a state that the method
        // does not add itself.
        fsm->GetState<IdleState>("Idle")->multiAnimIdle = true;
        AddState<SurroundState>("Surround");
        AddState<AttackState>("Attack");
        auto& rush = AddSkill<RushState>(
            "Rush", {.difficulty = 1, .priority = 1, .minRadius = 3, .maxRadius = alertRadius, .cooldown = 5});
        rush.maxRushTime = 1.25f;
        // A DifficultyValue of 0.5 gives an increase of 1, and at 0 an increase of 0.5 remains.
        rush.rushSpeedIncrease = DifficultyValue() + 0.5f;
        rush.requireLineOfSight = false;
    }
    // The fumes lean backward. Their emitter is mirrored with the ghoul, so one local angle serves both sides.
    void SetAuraDirection() { auraTrans->SetLocalAngle(Geometry::GetRotationAngle({-0.5f, 1})); }

    Ref<SceneObject> auraTrans;
};

// A hulk that no hit staggers. It pounds the floor once, twice or three times, by the difficulty.
class GhoulLarge : public Enemy {
    class GhoulLargeFrozenState : public EnemyFrozenState {
    public:
        using EnemyFrozenState::EnemyFrozenState;

        void OnEnter() override {
            EnemyFrozenState::OnEnter();
            // Played after the base has entered, so a ghoul frozen in mid-swing shows its idle
            // pose.
            PlayDirectional(parent->anim, "Idle");
        }
    };

    // Two flags tell ExecuteSkill which of its three steps is due. attackStarted is renewed with
    // each run; attackCompleted is not, but BeginStrike clears it before it is read.
    class GhoulLargeAttackState : public SkillState {
    public:
        using SkillState::SkillState;

        void SetVars() override { useTargetHurtBox = playPowerUpAudio = false; }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->movement->moveVector = targetVector;
            windupTime = StdWindupTime();
            BeginWindup();
            const float difficulty = Math::Clamp01(currentDiffValue);
            // The counter starts higher when fewer slams are due, and the cast drops the fraction.
            // Difficulty 0 gives 2, so one slam; 0.25 gives 1.5, cut to 1, so two; 0.75 gives 0.5,
            // cut to 0, so three.
            attackCounter = static_cast<int>(2 - 2 * difficulty);
            exitTime = 1.5f - 0.5f * difficulty;
            PlayDirectional(parent->anim, StrikeClip() + "Windup");
            Sounds::PlayAt("GhoulGrowl", parent->Position());
        }
        void WindupUpdate() override {
            if (AnimPlayed(parent->anim, swingTime)) PlayDirectional(parent->anim, StrikeClip(), swingTime);
        }
        // A guest's copy, a moment behind, slams as it leaves where the host's enemy slammed and it has not yet.
        void OnExit() override {
            // The second test keeps the level within three, however many are owed: with
            // attackCounter at 2, a single slam is made.
            for (int owed = VolleysOwed(); owed > 0 && attackCounter < attackCountMax; --owed) {
                CreateAttack(parent->Position() + targetVector * 0.5f);
                ++attackCounter;
                CountVolley();
            }
            SkillState::OnExit();
        }
        void ExecuteSkill() override {
            if (!run->attackStarted) {
                BeginStrike();
            } else if (!attackCompleted) {
                if (AnimPlayed(parent->anim, impactTime)) Impact();
            } else {
                Recover();
            }
        }

    private:
        static constexpr int attackCountMax = 3;
        // Shares of a strike's clip.
        static constexpr float raiseTime = 0.33f, swingTime = 0.55f, impactTime = 0.7f, recoveredTime = 0.9f;

        std::string StrikeClip() const { return Format("AttackRight{}", attackCounter); }
        void BeginStrike() {
            constexpr float lungeSpeed = 32;
            run->attackStarted = true;
            attackCompleted = false;
            PlayDirectional(parent->anim, StrikeClip(), swingTime);
            const Vec2 here = parent->Position();
            // The lunge depends on the wall check ahead; without it the ghoul slams where it
            // stands. Impact ends the movement.
            if (SpaceQueries::CheckLine(here, here + targetVector * maxActivationRadius, ChaosCollisions::layerAllWall))
                parent->movement->MoveToMoveVector(lungeSpeed);
        }
        void Impact() {
            attackCompleted = true;
            parent->movement->EndMovement();
            const Vec2 spot = parent->Position() + targetVector * 0.5f;
            // The level is attackCounter + 1, hence the slam comes before the increment. At full
            // difficulty the levels run 1, 2, 3; at difficulty 0 the single slam has level 3.
            CreateAttack(spot);
            CountVolley();
            // The pause scales with the windup: a windup of 0.8 gives 0.5.
            delayTimer.Begin(0.625f * windupTime);
            const bool last = ++attackCounter >= attackCountMax;
            Sounds::PlayAt(last ? "RockExplode" : "RockFormShort", spot);
            if (last) DeactivatePowerUpEffect();
        }
        void Recover() {
            if (AnimPlayed(parent->anim, recoveredTime)) PlayDirectional(parent->anim, StrikeClip(), raiseTime);
            if (delayTimer.Running()) return;
            // The base step is held back until the pause after the last slam is over. Before that,
            // clearing attackStarted sends the next call to BeginStrike again.
            if (attackCounter >= attackCountMax) return SkillState::ExecuteSkill();
            run->attackStarted = false;
        }
        void CreateAttack(Vec2 spot) const {
            const auto slam = MakeOwnHazard<Attack>(Attack::CircleTemplate(), spot);
            slam->SetAttackInfo(parent->skillCategory, parent->attackSkillID, attackCounter + 1);
            slam->knockbackOverwriteVector = targetVector;
            // The centre lies half a unit ahead, so with a unit targetVector the circle reaches
            // 2.25 forward and 1.25 behind.
            slam->Get<CircleCollider>()->SetRadius(1.75f);
            slam->Object().Destroy(0.1f);
            EmitEffect("FloorCrater", {1, spot});
            EmitDustCircle(50, 1, spot);
        }

        int attackCounter = 0;
        StateTimer delayTimer{*this};
        bool attackCompleted = false;
        // What each run of it begins without.
        struct Run {
            bool attackStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        attackSkillID = "NeutralGhoulLargeAttack";
        // No "Hurt" state is registered here, so there is none for a hit to switch to.
        AddState<IdleState>("Idle");
        AddState<GoBackState>("GoBack");
        AddState<ChaseState>("Chase");
        AddState<EnemyDeadState>("Dead");
        AddState<EnemyFallState>("Fall");
        AddState<GhoulLargeFrozenState>("Frozen");
        AddSkill<GhoulLargeAttackState>("Attack", {.maxRadius = 2.5f, .autoRegister = false});
    }
};

REGISTER_ENEMY(Ghoul);
REGISTER_ENEMY(GhoulLarge);
