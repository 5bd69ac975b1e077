/*
 * Defines an archer with three ranged skills on top of the standard archer states. Each skill
 * fixes its aim and starts a wind-up on entry, then launches what it made through ExecuteSkill: a
 * single spear held on the bow, five darts on a timer, or a pair of anchors thrown together.
 * InitFSM ties them to names, ranges and cooldowns. The spark field belongs to the archer, not to
 * a state, so the state that lights it must also put it out.
 */
#include "attacks/projectiles/lightning/shock_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thunder_anchor.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "enemies/archetypes/archer.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/drawn_shot_state.h"
#include "enemies/skills/skill_state.h"
#include "enemies/thunder/thunder_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/lightning_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// An archer of the storm: it looses spears of lightning from its bow, flings a fan of darts after a flickering line,
// and throws two anchors out to either side, which lash streams of lightning between them.
class ThunderArcher : public Archer {
public:
    // Sparks crackle about a point of the body while a skill is gathered.
    void SetLFStatus(bool on, const Ref<SceneObject>& point = {}, float radius = 0, float count = 0) {
        if (!on) {
            // Switching off twice is expected, since the anchor skill does it at the throw and
            // again on exit; the second call finds nothing to stop.
            if (currentLightningField) currentLightningField->Stop();
            currentLightningField = nullptr;
            return;
        }
        // A field that is already running is kept. Starting another would overwrite the reference,
        // and the first could no longer be stopped from here.
        if (!point || currentLightningField) return;
        currentLightningField = PlayLightningField(point, radius, count);
    }

    Ref<ParticleEffect> currentLightningField;

private:
    // The bow draws a spear of lightning, which flies fast and bursts on what it strikes.
    class ThunderArcherShockArrowState : public ArcherAttackSkillState {
    public:
        using ArcherAttackSkillState::ArcherAttackSkillState;

        void SetVars() override {
            projectileTemplate = ShockSpear::Template();
            attackRangeModifier = 2.5f;
            targetLineRange = 16;
            // The spear has its own sound, played in SetReleaseVars.
            shootAudioID.clear();
        }
        Ref<Projectile> CreateProjectile() override {
            const Ref<Projectile> spear = ArcherAttackSkillState::CreateProjectile();
            if (!spear) return spear;
            spear->attackBox->SetAttackInfo(parent->skillCategory, parent->attackSkillID, 1);
            spear->Object().SetLocalScale(altScale);
            // A flight of 0.25 at speed 64 covers 16 units, the same as `targetLineRange`. Change
            // one of the three and the marked line no longer matches the reach.
            spear->flyTime = 0.25f;
            spear->moveSpeed = 64;
            spear->disableOnHit = true;
            return spear;
        }
        void HoldProjectile() override {
            if (!draw->arrow) return;
            // Renewed while the bow is drawn, so that the short flight time is not used up before
            // the release.
            draw->arrow->RefreshFlightTime();
            // The spear sits a quarter unit behind the spawn point, against the aim, and follows
            // both as they move.
            draw->arrow->SetPosition(parent->arrowSpawn->Position() - aimVector * 0.25f);
            draw->arrow->Object().SetRotation(Geometry::GetRotationQuaternion(aimVector));
        }
        void SetReleaseVars() override {
            const auto spear = draw->arrow.As<ShockSpear>();
            // Null when there is no arrow or it is of another kind; the release effects are then
            // left out.
            if (!spear) return;
            spear->ricochet = false;
            spear->SetMode("Flying");
            Sounds::PlayAt("BallLightningEnd", spear->Position(), 1.2f);
            EmitEffect("LightningHitEffect", {5, spear->Position(), LightningAuraEffect::SmallMedAuraOverride});
        }

    private:
        static constexpr Vec3 altScale{0.8f, 0.8f, 1};
    };

    // A flickering line marks the way, and five darts fly after it, the first straight and the rest fanned at random.
    class ThunderArcherThunderSpreadState : public State<ThunderArcher, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            PlayDirectional(parent->anim.Get(), "Slide", 1);
            parent->movement->EndMovement();
            // Set before BeginWindup, and used again below for the warning and for the timer, so
            // that all three keep in step.
            windupTime = StdWindupTime() * 1.25f;
            BeginWindup();
            // Sets the width of the fan: for a unit `targetVector` the edges lie about 11 degrees
            // to either side.
            const Vec2 p = Geometry::GetPerpendicular(targetVector, true) * 0.2f;
            const Vec2 leftVec = targetVector + p, rightVec = targetVector - p;
            const Vec2 from = parent->HurtBoxPosition();
            WarnLightning(*this, from, from + targetVector * 10, windupTime * 0.75f);
            Sounds::PlayAt("StaticCrackle", from);
            // The list outlives a run, unlike the counter in `run`, so old directions must go or
            // the darts would follow them again.
            atkList.clear();
            atkList.push_back(targetVector);
            // All directions are settled on entry, so a target that moves during the wind-up does
            // not bend the volley.
            for (int i = 1; i < atkCount; ++i)
                atkList.push_back(Lerp(leftVec, rightVec, parent->Draws().Value()).Normalized());
            // The timer starts together with the wind-up and is therefore given its length to wait
            // out. The five ticks, 0.125 apart, then spread the darts over about half a second.
            atkTimer.BeginTicks(atkCount, 0.125f, windupTime);
        }
        void ExecuteSkill() override {
            switch (atkTimer.Tick()) {
                case StopwatchState::Ready:
                    // The counter runs from 0 to 4 over a list of five, and the check keeps a
                    // further tick from reading past its end.
                    if (run->atkCounter < static_cast<int>(atkList.size())) FireDart(atkList[run->atkCounter]);
                    ShakeCamera(0.15f);
                    ++run->atkCounter;
                    // Counted per dart, so a full run counts five volleys where the anchor throw
                    // counts one.
                    CountVolley();
                    break;
                case StopwatchState::Running: break;
                // The base is called after the last tick, not at the start as in the anchor skill,
                // so this method goes on being run between the darts.
                case StopwatchState::Done: SkillState::ExecuteSkill(); break;
            }
        }

    private:
        static constexpr int atkCount = 5;

        void FireDart(Vec2 direction) {
            const auto dart = MakeOwnShot(ShockDart::Template(), parent->HurtBoxPosition(), direction);
            // Without a dart the archer still plays its release and turns the bow.
            if (dart) {
                dart->attackBox->knockbackOverwriteVector = direction;
                dart->moveVector = direction;
            }
            PlayDirectional(parent->anim.Get(), "AttackRelease");
            // The arm's angle is local to a body that may be mirrored, so x is flipped when the
            // archer faces left: a dart along (-0.8, 0.6) gives (0.8, 0.6), about 37 degrees.
            if (parent->bowArm)
                parent->bowArm->SetLocalAngle(
                    Vec2(parent->isFacingRight ? direction.x : -direction.x, direction.y).Angle());
        }

        std::vector<Vec2> atkList;
        StateTimer atkTimer{*this};
        // What each run of it begins without.
        struct Run {
            int atkCounter = 0;
        };
        Fresh<Run> run{*this};
    };

    // Sparks gather in its hand, and it throws two anchors out to either side of its target, tethered to each other.
    class ThunderArcherThunderAnchorState : public State<ThunderArcher, SkillState> {
    public:
        using State::State;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Throw", 0);
            BeginWindup(StdWindupTime());
            parent->SetLFStatus(true, parent->hurtBoxTransform, 0.25f, 20);
        }
        // Holds the clip at its first frame until the throw, which jumps to the middle of it.
        void WindupUpdate() override { parent->anim->Play("Throw", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            parent->anim->Play("Throw", 0.5f);
            parent->SetLFStatus(false);
            const Vec2 at = parent->Position();
            // At 0.8 of the sideways vector, each anchor leaves about 39 degrees off a unit
            // `targetVector`, and the two end some 4.7 units apart.
            const Vec2 perpendVec = Geometry::GetPerpendicular(targetVector, true) * 0.8f;
            const auto leftTA = Throw(at, (targetVector + perpendVec).Normalized());
            const auto rightTA = Throw(at, (targetVector - perpendVec).Normalized());
            // Each anchor needs the other's stream point, so the tether is set after both exist.
            // If one could not be made, the other flies without a partner.
            if (leftTA && rightTA) {
                leftTA->SetParentInfo(rightTA->streamTrans, parent->health);
                leftTA->SetBurstInfo(3, 0.5f, false);
                rightTA->SetParentInfo(leftTA->streamTrans, parent->health);
                rightTA->SetBurstInfo(2, 0.5f, true);
            }
            Sounds::PlayAt("StandardThrow", at);
            CountVolley();
        }
        void OnExit() override {
            SkillState::OnExit();
            // Puts the sparks out when the skill is broken off during the wind-up, before the
            // throw has done so.
            parent->SetLFStatus(false);
        }

    private:
        Ref<ThunderAnchor> Throw(Vec2 from, Vec2 direction) {
            // The anchor starts 0.25 out from the archer and is aimed 3.75 out from the same
            // point, so it travels 3.5 units.
            const auto anchor = MakeOwnHazard<ThunderAnchor>(ThunderAnchor::Template(), from + direction * 0.25f);
            if (!anchor) return anchor;
            anchor->lifeTime = 4;
            anchor->SetSkillInfo(parent->skillCategory, skillID);
            anchor->positionOffset = direction * -0.75f;
            anchor->baseFlightTime = 0.4f;
            anchor->ThrowToTargetVector(from + direction * 3.75f);
            return anchor;
        }
    };

    void InitFSM() override {
        AddStandardStates();
        AddRetreatDash(3);
        attackSkillID = "ThunderArcherShockArrow";
        // "Attack" is the name that SurroundState changes to when in reach, so the bow shot is
        // what closing in leads to. Its hit data goes by `attackSkillID`, not by the state's name.
        AddSkill<ThunderArcherShockArrowState>("Attack");
        AddSkill<ThunderArcherThunderSpreadState>(
            "ThunderArcherThunderSpread",
            {.difficulty = 1, .priority = 5, .maxRadius = attackRadius, .cooldown = 7.5f});
        AddSkill<ThunderArcherThunderAnchorState>(
            "ThunderArcherThunderAnchor", {.difficulty = 2, .priority = 5, .maxRadius = attackRadius, .cooldown = 8});
    }
};

REGISTER_ENEMY(ThunderArcher);
