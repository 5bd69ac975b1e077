/*
 * A knight with three standing casts, each of which hands its effect to a hazard of its own.
 * StandingCast sets the order: entry stops the movement and starts the wind-up, and Strike makes
 * the hazard when it ends. The wave and the wall show on entry where they will come, from the same
 * constants that later shape the hazard. The hazards run on by themselves, so they are given their
 * spacing, duration and skill data as they are made. The shield also leaves something on the
 * knight, a flag and a slower step, which a routine takes off again.
 */
#include "areaeffects/waves/combustion_wave.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/attack_tools.h"
#include "core/element_type.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/knight.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "enemies/objects/shields.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// The wave's last blast strikes at its second level.
namespace {
SKILL_LEVELS(CombustionWaveLevel, line, end);
READS_SKILL_LEVELS("FlameKnightCombustionWave", CombustionWaveLevel);
}  // namespace

// Wraps itself in fire, sends bursts along the floor, and raises a burning wall.
class FlameKnight : public Knight {
    class FlameKnightFlameShieldState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "ChargeAlt"; }
        // The cooldown is started when the shield ends, so the flag has to bar a second cast for
        // the time it is still up.
        bool IsReady() override { return !shieldActive && SkillState::IsReady(); }

    private:
        static constexpr float shieldDuration = 3.5f;

        // The shield outlasts the cast, so it lives in a routine, while the burn mark, shake and
        // sound belong to the moment of the strike.
        void Strike() override {
            StartRoutine(CreateFlameShield());
            EmitEffect("BurnMarkMedEmitter", {1, parent->Position(), ParticleEffectOverrides::StartLifeTimeTwo});
            ShakeCamera(0.6f);
            Sounds::PlayAudioWithDistance("MageFireballRelease", parent->Position());
        }
        // The hazard's duration and the wait use the same 3.5 seconds, so the slowness ends with
        // the flames. The cooldown starts only after the wait: with the 10 set in InitFSM, the
        // next shield comes about 13.5 seconds after this one at the earliest.
        Routine CreateFlameShield() {
            EmitSmallExplosion(parent->HurtBoxPosition(), ElementType::Fire);
            const auto shield = MakeOwnHazard<FlameShield>(FlameShield::Template(), parent->HurtBoxPosition());
            Arm(shield->attack);
            shield->parentEntity = parent;
            shield->duration = shieldDuration;
            shield->followTrans = parent->hurtBoxTransform;
            SetShielded(true);
            co_await Seconds(shieldDuration);
            StartCooldown();
            SetShielded(false);
        }
        // Flag and speed modifier change together. Each call with true needs a later one with
        // false, or the knight stays slowed and can never raise the shield again.
        void SetShielded(bool status) {
            shieldActive = status;
            parent->movement->moveSpeedStat.Modify(slowMoveMod, status);
        }

        bool shieldActive = false;
        // Kept as a member so that the modifier taken off is the very one that was put on.
        NumVarStatMod slowMoveMod{skillID, -0.125f, 10, VarStatModType::Multiplicative};
    };

    class FlameKnightCombustionWaveState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "SwordPlant";
            windupFactor = 1.25f;
        }
        // The marks appear as the wind-up begins, which gives the target its whole length to step
        // aside. They show the true path only while targetVector stays as it was on entry, since
        // Strike reads it again.
        void OnEnter() override {
            StandingCast::OnEnter();
            CreateWarning();
        }

    private:
        // Warning and wave share these two values; changing them here keeps the marks under the
        // blasts.
        static constexpr int waveCount = 5;
        static constexpr float waveSpacing = 1.25f;

        void CreateWarning() const {
            Vec2 mark = parent->Position();
            for (int i = 0; i < waveCount; ++i) {
                // The step comes before the mark, so none lies under the knight. With a
                // targetVector of length 1 the five marks are 1.25, 2.5, 3.75, 5 and 6.25 away,
                // the last beyond the maxRadius of 5 at which the skill may be chosen.
                mark += targetVector * waveSpacing;
                FireExplosion::SpawnExplosion(mark, 0.5f, 0.5f, 10, 5);
                EmitEffect("BurnMarkSmallEmitter", {1, mark, ParticleEffectOverrides::StartLifeTimeOne});
            }
            Sounds::PlayAt("FireArcEnd", parent->Position());
        }
        void Strike() override {
            const auto wave = MakeOwnHazard<CombustionWave>(CombustionWave::Template());
            // This ties the wave to its skill row, whose levels, line and end, are declared at the
            // top.
            wave->SetSkillData(parent->skillCategory, skillID);
            wave->moveVector = targetVector;
            wave->maxWaveCount = waveCount;
            wave->spawnRate = 0.125f;
            wave->spacing = waveSpacing;
            EmitDustCircle(30, 0.5f, parent->Position());
        }
    };

    // A wall in two halves, one to each side of the knight, across the line to the target.
    class FlameKnightFireWallState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "Charge"; }
        // The base must enter first, because the circles take the windupTime it works out.
        // Position and direction are stored here, so the wall rises on the circles even if the
        // knight is pushed during the wind-up.
        void OnEnter() override {
            StandingCast::OnEnter();
            currentPosition = parent->Position();
            perpendVector = Geometry::GetPerpendicular(targetVector, false);
            CreateCastingCircles(perpendVector);
            CreateCastingCircles(-perpendVector);
        }
        // The circles go back to their pool however the state ends, struck or broken off. Clearing
        // the list keeps the next exit from releasing them a second time.
        void OnExit() override {
            StandingCast::OnExit();
            for (Ref<CastingCircle>& circle : ccList) CastingCirclePool::Release(circle, parent->Object());
            ccList.clear();
        }

    private:
        static constexpr int wallLength = 3;

        void CreateCastingCircles(Vec2 direction) {
            const CircleOptions options{.parentObj = parent->Object(),
                                        .trackParent = false,
                                        .useCastTime = true,
                                        .castTime = windupTime,
                                        .unitSizeX = 0.5f,
                                        .color = CastingCircle::enemyColor};
            // Counting from 1 leaves the middle free: circles stand 1, 2 and 3 units out on each
            // side, six in all.
            for (int i = 1; i <= wallLength; ++i) {
                const Vec2 spot = currentPosition + direction * static_cast<float>(i);
                ccList.push_back(CastingCirclePool::Spawn("Spin", spot, options));
            }
        }
        void Strike() override {
            CreateFireWall(perpendVector);
            CreateFireWall(-perpendVector);
            ShakeCamera(0.75f);
        }
        // Raises one half. Its spacing of 1 and its column count of wallLength repeat the layout
        // of the circles, so a change to either must be made in both places.
        void CreateFireWall(Vec2 direction) const {
            const auto wall = MakeOwnHazard<FireWall>(FireWall::Template(), currentPosition);
            wall->SetSkillData(parent->skillCategory, skillID);
            wall->moveVector = direction;
            wall->spawnAtOrigin = wall->ignoreWaveCollisions = false;
            wall->spawnWaveThroughStopLayermask = wall->loseDamageOnCollisions = true;
            wall->spacing = 1;
            wall->destroyDelay = 3;
            wall->SetColumnCount(wallLength);
        }

        Vec2 currentPosition, perpendVector;
        std::vector<Ref<CastingCircle>> ccList;
    };

    // attackSkillID is set first, so that it is in place when the knight's states are added.
    void InitFSM() override {
        attackSkillID = "FlameKnightAttack";
        AddKnightStates();
        AddPitDash(0);
        AddSkill<FlameKnightFlameShieldState>("FlameKnightFlameShield",
                                              {.priority = 7, .maxRadius = 10, .cooldown = 10});
        AddSkill<FlameKnightCombustionWaveState>("FlameKnightCombustionWave",
                                                 {.difficulty = 1, .priority = 6, .maxRadius = 5, .cooldown = 6});
        AddSkill<FlameKnightFireWallState>("FlameKnightFireWall",
                                           {.difficulty = 2, .priority = 5, .maxRadius = 4.5f, .cooldown = 8});
    }
};

REGISTER_ENEMY(FlameKnight);
