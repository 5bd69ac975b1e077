/*
 * Builds an archer with three poison and earth attacks, each a state that InitFSM adds with its
 * rules. The arrow state adjusts the projectile that its base makes. The bomb and vine states do
 * their work in Strike, after the wind-up of the standing cast. The vines are marked on the ground
 * at entry, and Strike then uses the same origin, direction, count and spacing, so that they come
 * up where the marks were.
 */
#include "areaeffects/waves/earth_waves.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/combat/effect_kinds.h"
#include "enemies/archetypes/archer.h"
#include "enemies/earth/earth_tools.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// Shoots arrows that trail poison, lobs poison bombs, and sends a row of grasping vines along the ground.
class EarthArcher : public Archer {
    class EarthArcherPoisonArrowState : public ArcherAttackSkillState {
    public:
        using ArcherAttackSkillState::ArcherAttackSkillState;

        void SetVars() override {
            projectileTemplate = PoisonArrow::Template();
            shootAudioID = "ArcherArrow";
        }
        Ref<Projectile> CreateProjectile() override {
            const Ref<Projectile> arrow = ArcherAttackSkillState::CreateProjectile();
            // Set on the finished arrow; a projectile of another type passes through unchanged.
            if (const auto poisoned = arrow.As<PoisonArrow>()) poisoned->poisonType = PoisonType::Purple;
            return arrow;
        }
    };

    class EarthArcherPoisonBombState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "Throw"; }

    private:
        void Strike() override {
            const auto bomb = MakeOwnHazard<PoisonBomb>(PoisonBomb::Template(), parent->Position());
            // The bomb itself lies at the archer's feet, while its sprite starts at the hurt box,
            // so it is seen to leave the body.
            if (bomb->spriteTrans) bomb->spriteTrans->SetPosition(parent->HurtBoxPosition());
            bomb->spriteStartPosition = parent->hurtBoxTransform->LocalPosition();
            // The targetVector is handed over for the case that there is no target to take a point
            // from.
            bomb->targetPosition = TargetPointOr(*parent, targetVector);
            Arm(bomb->attackBox);
            bomb->poisonDuration = 2;
            // The delay grows with the standard wind-up: a wind-up of 0.5 makes it 1.
            bomb->explosionDelay = 2 * StdWindupTime();
            bomb->poisonType = PoisonType::Purple;
            Sounds::PlayAt("StandardThrow", parent->Position());
        }
    };

    class EarthArcherVineWaveState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override {
            castingAnimName = "GroundSlam";
            useTargetHurtBox = false;
            strikePose = 1;
        }
        void OnEnter() override {
            // Runs first, as the marks below need the targetVector and windupTime of this run.
            StandingCast::OnEnter();
            currentPosition = parent->Position();
            // The marks do not follow the archer, since the vines will not either, and they last
            // as long as the wind-up.
            const CircleOptions options{.parentObj = parent->Object(),
                                        .trackParent = false,
                                        .useCastTime = true,
                                        .castTime = windupTime,
                                        .unitSizeX = 0.75f,
                                        .color = CastingCircle::enemyColor};
            // Counts from 1 to leave the archer's own spot free: the marks lie 1.25, 2.5 and so on
            // up to 8.75 units away.
            for (int i = 1; i <= vineCount; ++i)
                CastingCirclePool::Spawn("Spin", currentPosition + targetVector * (vineSpacing * static_cast<float>(i)),
                                         options);
        }

    private:
        // Used by both the marks and the wave; changing a number in one place alone would part
        // them.
        static constexpr int vineCount = 7;
        static constexpr float vineSpacing = 1.25f, vineDuration = 1.5f;

        // From where it stood as it began, however it was pushed since.
        void Strike() override {
            ShakeCamera(1);
            const auto wave = MakeOwnHazard<VineWave>(VineWave::Template(), currentPosition);
            wave->SetSkillData(parent->skillCategory, skillID);
            wave->SetColumnCount(vineCount);
            // Leaves out the origin, matching the marks, which start one spacing away.
            wave->spawnAtOrigin = false;
            wave->moveVector = targetVector;
            wave->spacing = vineSpacing;
            wave->destroyInSequence = true;
            wave->destroyDelay = vineDuration;
        }

        Vec2 currentPosition;
    };

    void InitFSM() override {
        AddStandardStates();
        AddRetreatDash(3);
        // The arrow's state is called "Attack", so its skill ID has to be given apart; the other
        // two are added under their own IDs.
        attackSkillID = "EarthArcherPoisonArrow";
        AddSkill<EarthArcherPoisonArrowState>("Attack");
        // May be thrown from 2 units further off than the vines.
        AddSkill<EarthArcherPoisonBombState>(
            "EarthArcherPoisonBomb", {.difficulty = 1, .priority = 5, .maxRadius = attackRadius + 2, .cooldown = 7});
        AddSkill<EarthArcherVineWaveState>("EarthArcherVineWave",
                                           {.difficulty = 2, .priority = 7, .maxRadius = attackRadius, .cooldown = 8});
    }
};

REGISTER_ENEMY(EarthArcher);
