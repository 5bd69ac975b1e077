/*
 * Gives an archer three wind skills on top of the standard archer states, all set up in InitFSM.
 * The charged arrow replaces the plain attack and hooks into the base state's creation and release
 * of projectiles. The traps and the sky volley wind up first, then act in ExecuteSkill. If either
 * is cut short during the windup with a volley still owed, its OnExit delivers it instead, and
 * both routes end in the same helper, which calls CountVolley.
 */
#include "areaeffects/air/vortex_trap.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/air/charged_arrow.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/archer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/objects/air_volley_arrow.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

SKILL_LEVELS(ChargedArrowLevel, gust, lastGust);
READS_SKILL_LEVELS("WindArcherChargedArrow", ChargedArrowLevel);
SKILL_LEVELS(WindTrapLevel, vacuum, unused, trap);
READS_SKILL_LEVELS("WindArcherWindTrap", WindTrapLevel);
SKILL_LEVELS(WindVolleyLevel, strike, lastStrike);
READS_SKILL_LEVELS("WindArcherWindVolley", WindVolleyLevel);

// Looses great arrows of wind that grind the first foe they meet, sets a pair of vortex traps before it, and shoots
// three arrows into the sky that come down round its target.
class WindArcher : public Archer {
    class WindArcherChargedArrowState : public ArcherAttackSkillState {
    public:
        using ArcherAttackSkillState::ArcherAttackSkillState;

        void SetVars() override {
            // CreateProjectile casts the new arrow to WindArcherChargedArrow, so a template of
            // another type here would leave curChargedArrow empty and skip the special release.
            projectileTemplate = WindArcherChargedArrow::Template();
            shootAudioID = "ArcherArrow";
        }
        Ref<Projectile> CreateProjectile() override {
            const Ref<Projectile> arrow = ArcherAttackSkillState::CreateProjectile();
            curChargedArrow = arrow.As<WindArcherChargedArrow>();
            Sounds::PlayAudioWithDistance("WindBuildup", parent->Position(), nullptr, Sounds::standardMaxDistance,
                                          0.1f);
            return arrow;
        }
        void ReleaseProjectile() override {
            ArcherAttackSkillState::ReleaseProjectile();
            // Without a charged arrow only the base release happens, with no burst or trail.
            if (!curChargedArrow) return;
            // Taken before Release, so that the sound, trail and burst all start from the point
            // where the arrow left the bow.
            const Vec2 at = curChargedArrow->Position();
            // Set before the arrow is let go: for its first 0.03 seconds walls are ignored, so an
            // archer standing close against one can still shoot.
            curChargedArrow->SetTimedIgnoreWalls(0.03f);
            curChargedArrow->Release();
            PlayAtPitch("AirJet", at, 1.1f);
            EmitTrail("WindTrail", at, at + curChargedArrow->moveVector * 4, {.startLifetime = 0.33f});
            DashAirBurst::Spawn(at, curChargedArrow->moveVector);
        }

    private:
        Ref<WindArcherChargedArrow> curChargedArrow;
    };

    // Two vortex traps, side by side a few steps ahead along its aim.
    class WindArcherWindTrapState : public State<WindArcher, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            Sounds::PlayAudioWithDistance("GroundSlam", parent->Position());
            parent->movement->EndMovement();
            PlayDirectional(parent->anim, "GroundSlam");
            BeginWindup(StdWindupTime());
        }
        void WindupUpdate() override { PlayDirSimple(parent->anim, "GroundSlam"); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            PlayDirectional(parent->anim, "GroundSlam", 0.5f);
            SetTraps();
        }
        void OnExit() override {
            // Has to run before the base OnExit, while progress still describes this run. Once the
            // windup is complete ExecuteSkill has already set the traps, so this branch covers
            // only an interrupted windup.
            if (!progress->windupComplete && VolleysOwed() > 0) SetTraps();
            SkillState::OnExit();
        }

        float spawnRange = 2.5f;

    private:
        void SetTraps() {
            const Vec2 spawnPosition = parent->Position() + targetVector * spawnRange;
            // The aim turned a quarter circle, scaled to 0.8. From (0, 0) with aim (1, 0) the
            // middle is (2.5, 0), side is (0, 0.8), and the traps stand at (2.5, 0.8) and (2.5,
            // -0.8).
            const Vec2 side = Vec2(-targetVector.y, targetVector.x) * 0.8f;
            CreateVortexTrap(spawnPosition + side);
            CreateVortexTrap(spawnPosition - side);
            ShakeCamera(0.2f);
            Sounds::PlayAt("WindWindup", spawnPosition);
            CountVolley();
        }
        void CreateVortexTrap(Vec2 position) {
            // May yield no trap, in which case the skill data is skipped but the dust still rises.
            // The second call overwrites the reference, so the state ends up holding only the trap
            // on the far side of the pair.
            if ((currentVortexTrap = MakeOwnHazard<VortexTrap>(VortexTrap::Template(), position)))
                currentVortexTrap->SetSkillInfo(parent->skillCategory, skillID, parent);
            EmitDustCircle(40, 0.25f, position - Vec2(0, 0.5f));
        }

        Ref<VortexTrap> currentVortexTrap;
    };

    // Three arrows into the sky, which come down about its target behind a drawn circle.
    class WindArcherWindVolleyState : public State<WindArcher, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            if (parent->bowArm) parent->bowArm->SetLocalAngle(90);
            // A shorter draw than standard, paid for with a longer recovery: standard times of 1
            // second each would become 0.75 and 1.25.
            windupTime = 0.75f * StdWindupTime();
            exitTime = 1.25f * StdExitTime();
            BeginWindup(windupTime);
            const TargetInfo& target = parent->closestTargetInfo();
            // The landing point is fixed here, at the start of the windup, so a target that keeps
            // moving can walk out of it. Without a target the archer's own position stands in.
            targetPosition = target ? target.position : parent->Position();
            currentCastingCircle = CastingCirclePool::Spawn("Draw", targetPosition,
                                                            {.parentObj = parent->Object(),
                                                             .trackParent = false,
                                                             .useCastTime = true,
                                                             .castTime = windupTime + 0.45f,
                                                             .unitSizeX = 1.75f,
                                                             .color = CastingCircle::enemyColor,
                                                             .drawTime = windupTime});
        }
        void WindupUpdate() override { PlayDirSimple(parent->anim, "ArrowShowerWindup"); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            // If the target is gone by now nothing is shot, and the volley isn't counted.
            if (!parent->closestTargetInfo()) return;
            Loose();
        }
        void OnExit() override {
            // An interrupted windup still looses its arrows at the point chosen in OnEnter. The
            // circle is released below on every exit, whether or not arrows flew.
            if (!progress->windupComplete && VolleysOwed() > 0) Loose();
            SkillState::OnExit();
            CastingCirclePool::Release(currentCastingCircle, parent->Object());
        }

        int maxArrowCount = 3;

    private:
        void Loose() {
            PlayDirectional(parent->anim, "ArrowShowerRelease");
            for (int i = 0; i < maxArrowCount; ++i)
                CreateAirVolley(targetPosition +
                                Quat::FromAngle(120.0f * static_cast<float>(i)) * targetVector * 1.25f);
            CountVolley();
        }
        void CreateAirVolley(Vec2 point) {
            const Vec2 from = parent->arrowSpawn ? parent->arrowSpawn->Position() : parent->Position();
            if (!(currentAirVolleyArrow = MakeOwnHazard<AirVolleyArrow>(AirVolleyArrow::Template(), from))) return;
            Arm(currentAirVolleyArrow->attack.Get());
            currentAirVolleyArrow->targetPosition = point;
            // The state has already chosen the spread and drawn one circle for the whole volley,
            // so the arrow's own scatter, delay and circle are switched off.
            currentAirVolleyArrow->targetOffsetRange = 0;
            currentAirVolleyArrow->landDelay = 0;
            currentAirVolleyArrow->useCastingCircle = false;
            // Slightly different animation speeds keep the three arrows from looking like copies.
            if (currentAirVolleyArrow->anim) currentAirVolleyArrow->anim->SetSpeed(Random::Looks().Range(0.66f, 1.1f));
        }

        Vec2 targetPosition;
        Ref<AirVolleyArrow> currentAirVolleyArrow;
        Ref<CastingCircle> currentCastingCircle;
    };

    void InitFSM() override {
        AddStandardStates();
        AddRetreatDash(3);
        attackSkillID = "WindArcherChargedArrow";
        AddSkill<WindArcherChargedArrowState>("Attack");
        // The traps land about 2.6 from the archer, so the minimum radius of 3 keeps them from
        // being set behind a target that is already too close.
        AddSkill<WindArcherWindTrapState>(
            "WindArcherWindTrap",
            {.difficulty = 1, .priority = 5, .minRadius = 3, .maxRadius = alertRadius, .cooldown = 10});
        AddSkill<WindArcherWindVolleyState>("WindArcherWindVolley",
                                            {.difficulty = 2, .priority = 6, .maxRadius = 8, .cooldown = 7})
            .castingAnimName = "ArrowShowerWindup";
    }
};

REGISTER_ENEMY(WindArcher);
