/*
 * An archer whose three attacks are each a state, added to its machine in InitFSM. The arrow state
 * widens the single shot of ArcherAttackSkillState to three by keeping its own array of arrows,
 * which it fills, holds in place, releases and clears at matching steps. The flask and the
 * boomerang leave the course of the cast to StandingCast and supply an animation name and a
 * Strike, which makes the hazard and sets it up.
 */
#include "attacks/projectiles/fire/fire_boomerang.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_fire.h"
#include "core/entity/target_info.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "enemies/archetypes/archer.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/flame/flame_tools.h"
#include "enemies/skills/drawn_shot_state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

// The thrown flask breaks into flames, at its second level.
namespace {
SKILL_LEVELS(ThrowFlameLevel, flask, flames);
// The ID must stay the same as the one InitFSM adds the throw under.
READS_SKILL_LEVELS("FlameArcherThrowFlame", ThrowFlameLevel);
}  // namespace

// Shoots three burning arrows abreast, lobs flasks of fire, and throws a boomerang.
class FlameArcher : public Archer {
    // Slot 0 doubles as draw->arrow, the one arrow the inherited draw knows of; the two side
    // arrows are known to the array alone, so each step here has to loop over it.
    class FlameArcherFireArrowState : public ArcherAttackSkillState {
    public:
        using ArcherAttackSkillState::ArcherAttackSkillState;

        void SetVars() override {
            projectileTemplate = FireArrow::Template();
            attackRangeModifier = 2.5f;
            targetLineRange = 16;
        }
        // The inherited method runs once per slot, and the assignment at the end makes sure that
        // draw->arrow is the middle arrow, not the last one made.
        Ref<Projectile> CreateProjectile() override {
            Sounds::PlayAt("FireArrowStart", parent->arrowSpawn->Position());
            for (Ref<Projectile>& arrow : fireArrowArray) arrow = ArcherAttackSkillState::CreateProjectile();
            return draw->arrow = fireArrowArray[0];
        }
        void HoldProjectile() override {
            for (int slot = 0; slot < projectileCount; ++slot) {
                Projectile* const arrow = fireArrowArray[slot];
                // An arrow may be gone before it is loosed; its slot is then skipped and the
                // others keep their places.
                if (!arrow) continue;
                arrow->RefreshFlightTime();
                arrow->Object().SetAngle(Geometry::GetRotationAngle(aimVector));
                arrow->SetPosition(SlotPosition(slot, offsetRange));
            }
        }
        void ReleaseProjectile() override {
            shot->projectileReleased = true;
            Sounds::PlayAt("ArcherAttackRelease", parent->Position());
            Sounds::PlayAt("IgnitionOrbForm", parent->arrowSpawn->Position());
            CountVolley();
            for (int slot = 0; slot < projectileCount; ++slot) {
                // Emptying the slot hands the arrow over to its flight; if it stayed in the array,
                // OnExit would destroy it in the air.
                const Ref<Projectile> arrow = std::exchange(fireArrowArray[slot], nullptr);
                if (!arrow) continue;
                arrow->Aim(aimVector);
                arrow->SetArmed(true);
                // The side arrows start twice as far out as they were held. Aiming along (1, 0)
                // from (0, 0), they go from 0.25 to 0.5 on either side, while the middle one stays
                // where it was held.
                if (slot > 0) arrow->SetPosition(SlotPosition(slot, 2 * offsetRange));
            }
        }
        // LooseOwedShot comes while the array is still filled, since a release after it is emptied
        // would find no arrows. What is left on the string after that is destroyed.
        void OnExit() override {
            LooseOwedShot();
            draw->arrow = nullptr;
            ArcherAttackSkillState::OnExit();
            for (Projectile* arrow : std::exchange(fireArrowArray, {})) {
                if (arrow) arrow->DestroyObject();
            }
        }

    private:
        // SlotPosition knows three places: a fourth slot would land on top of the third.
        static constexpr int projectileCount = 3;
        static constexpr float offsetRange = 0.25f;

        // Ahead of the string, to its left, and to its right.
        Vec2 SlotPosition(int slot, float offset) const {
            const Vec2 direction = slot == 0 ? aimVector : Geometry::GetPerpendicular(aimVector, slot == 1);
            return parent->arrowSpawn->Position() + direction * offset;
        }

        std::array<Ref<Projectile>, projectileCount> fireArrowArray;  // Those on the string.
    };

    class FlameArcherThrowFlameState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "Throw"; }
        void OnEnter() override {
            StandingCast::OnEnter();
            // The landing point is fixed on entering, so a target that moves during the windup can
            // step out from under the flask.
            targetPosition = ThrowPoint();
        }

    private:
        void Strike() override {
            Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
            const auto flask = MakeOwnHazard<ThrownFireTrail>(ThrownFireTrail::Template());
            flask->targetPosition = targetPosition;
            flask->moveSpeed = 16;
            // The flight scales with the windup: a windup of 0.4 gives a flight time of 1.
            flask->baseFlightTime = 2.5f * StdWindupTime();
            flask->throwHeight = 3;
            flask->Initialize(parent->skillCategory, skillID, targetVector, parent->facingDirection);
        }

        Vec2 targetPosition;
    };

    class FlameArcherFireBoomerangState : public StandingCast<> {
    public:
        using StandingCast::StandingCast;

        void SetVars() override { castingAnimName = "Backhand"; }

    private:
        void Strike() override {
            Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
            const auto boomerang = MakeOwnHazard<FireBoomerang>(FireBoomerang::Template(), parent->HurtBoxPosition());
            Arm(boomerang->attackBox);
            boomerang->parentObject = parent->Object();
            boomerang->parentTrans = parent->hurtBoxTransform;
            // It sets out at a right angle to the target's direction, on the same side as the
            // arrow in slot 2.
            boomerang->moveVector = Geometry::GetPerpendicular(targetVector, false);
            // Without a live target there is no hurt box to read, and targetLocation keeps the
            // value the boomerang came with.
            if (parent->HasLiveTarget())
                boomerang->targetLocation = parent->closestTargetInfo().hurtBoxTransform->Position();
        }
    };

    void InitFSM() override {
        attackSkillID = "FlameArcherFireArrow";
        AddStandardStates();
        AddRetreatDash(3, 0);
        AddSkill<FlameArcherFireArrowState>("Attack");
        // The reach follows attackRadius as it stands when this runs: with 8, the flask is thrown
        // from up to 10 and the boomerang from up to 8.
        AddSkill<FlameArcherThrowFlameState>(
            "FlameArcherThrowFlame", {.difficulty = 1, .priority = 5, .maxRadius = attackRadius + 2, .cooldown = 7});
        AddSkill<FlameArcherFireBoomerangState>(
            "FlameArcherFireBoomerang", {.difficulty = 2, .priority = 7, .maxRadius = attackRadius, .cooldown = 8});
    }
};

// The class's name becomes the key, so the template must be "Enemies/FlameArcher", and renaming
// the class means renaming that too.
REGISTER_ENEMY(FlameArcher);
