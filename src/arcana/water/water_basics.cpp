// The water school's basic arcana that throw water.

#include "arcana/bases/melee_states.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/aqua_crest.h"
#include "attacks/projectiles/water/water_arc.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Three crests of water thrown one after another in one cast, each stronger than the last. Empowered, two more fan
// out with the third.
class AquaCrestBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "AquaCrestBasic";
    static constexpr float baseExecTime = 0.2f;
    // The crest counter doubles as the skill level, so this must match the number of names in
    // Level.
    static constexpr int maxCrestCount = 3;
    SKILL_LEVELS(Level, first, second, third);

    AquaCrestBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        // The three crests are not combo steps: ExecuteAttack repeats within a single hit and
        // counts them in run->crestCounter.
        maxComboCount = 1;
        skipAtkObjSpawn = true;
        sfxNames.assign(1, "WaterArcBasic");
        animStartTime = 0.1f;
        animExecTime = baseExecTime;
        baseCancelThreshold = 0.6f;
        finalCancelThreshold = 0.7f;
        baseRunThreshold = 0.75f;
        finalRunThreshold = 0.85f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 0.125f;
    }

    void PlayAnimation(int /*hit*/) override {
        calcScaleVector = scaleVector;
        PlayAnim(parent->PBAoEAnimStr(), animStartTime);
    }

    void OnEnter() override {
        // ExecuteAttack pushes this time back as the crests go out, so it is restored before the
        // base entry; otherwise the next cast would throw its first crest late.
        animExecTime = baseExecTime;
        MeleeAttackState::OnEnter();
    }

    // Runs once for each crest. Clearing attackExecuted lets the attack happen again when the
    // animation reaches the new animExecTime.
    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        blow->skipAttackEvent = true;
        const Vec2 currentPosition = parent->AttackOrigin();
        CreateAquaCrest(currentPosition, inputVector);
        if (run->crestCounter < maxCrestCount) {
            blow->attackExecuted = false;
            // Uses the counter before it rises: after the first crest 0.2 + 0.15 = 0.35, after the
            // second 0.2 + 0.3 = 0.5. The crests therefore leave at 0.2, 0.35 and 0.5, all before
            // the 0.6 cancel threshold.
            animExecTime = baseExecTime + 0.15f * static_cast<float>(run->crestCounter);
            ++run->crestCounter;
        } else if (IsEmpowered()) {
            // For an aim of length 1, 0.45 sideways against 1 forward turns each extra crest about
            // 24 degrees from the middle one. The counter is still 3 here, so both strike at the
            // third level.
            const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector, true) * 0.45f;
            CreateAquaCrest(currentPosition, (inputVector.Normalized() + perpendVec).Normalized());
            CreateAquaCrest(currentPosition, (inputVector.Normalized() - perpendVec).Normalized());
        }
    }

private:
    void CreateAquaCrest(Vec2 position, Vec2 direction) const {
        const auto crest = Projectile::CreateProjectile<AquaCrest>(
            parent, AquaCrest::Template(), position + direction * 0.75f, Geometry::GetRotationQuaternion(direction));
        crest->attackBox->SetAttackInfo(parent->skillCategory, skillID, run->crestCounter);
        // Knockback follows the crest's own direction, so the two fanned ones push outward and not
        // along the aim.
        crest->attackBox->knockbackOverwriteVector = direction;
        crest->moveVector = direction;
        crest->UpdateCalculatedDamage(true);
    }

    struct Run {
        int crestCounter = 1;  // The crest that comes next, which is also the level it strikes at.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(AquaCrestBasic);

// Splashes of water that sweep across the aim, from the side of the swinging hand; the last hit throws two that cross.
class WaterArcBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "WaterArcBasic";
    SKILL_LEVELS(Level, arc, iceBurst);

    WaterArcBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        attackTemplate = WaterArcProjectile::Template();
        skipAtkObjSpawn = true;
        // CreateWaterArc gives every arc Level::arc, whatever the combo count.
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "WaterArcBasic");
        animStartTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.5f;
        finalCancelThreshold = 0.55f;
        baseRunThreshold = 0.7f;
        finalRunThreshold = 0.9f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 1;
    }

    void PlayAnimation(int hit) override {
        // Earlier hits keep the base class's animation; only the last has its own.
        if (comboCounter != maxComboCount) return MeleeAttackState::PlayAnimation(hit);
        calcScaleVector = scaleVector;
        PlayAnim(parent->PBAoEAnimStr(), animStartTime);
    }

    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        // Facing right on a forehand, both flags are true, so arc is false and the first splash
        // approaches from the positive side. A second one gets the opposite value, which is what
        // makes the two cross.
        const bool arc = parent->isFacingRight != parent->forehandAnimPlayed;
        CreateWaterArc(!arc);
        if (DoubleShot()) CreateWaterArc(arc);
    }

    // The last hit.
    bool DoubleShot() const {
        // With repeatFinalHit the hit before the last counts too: were maxComboCount 3, hits 2 and
        // 3 would both throw two.
        return comboCounter == maxComboCount || (repeatFinalHit && comboCounter + 1 == maxComboCount);
    }

private:
    void CreateWaterArc(bool positiveApproach) {
        const Vec2 origin = parent->AttackOrigin();
        currentWaterArcProjectile = Projectile::CreateProjectile<WaterArcProjectile>(
            parent, attackTemplate, origin, AimRotation(), parent->Object().Parent().Get());
        currentWaterArcProjectile->targetVector = inputVector;
        currentWaterArcProjectile->flyTime = 0.25f;
        currentWaterArcProjectile->arcRange = 5;
        currentWaterArcProjectile->positiveApproach = positiveApproach;
        currentWaterArcProjectile->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::arc);
        currentWaterArcProjectile->attackBox->knockbackOverwriteVector = inputVector;
        currentWaterArcProjectile->spawnPos = origin;
        const FacingDirection facing = parent->facingDirection;
        if (currentWaterArcProjectile->sortSpriteLayer) {
            if (facing == FacingDirection::Up || facing == FacingDirection::Down) {
                currentWaterArcProjectile->sortSpriteLayer->yValueOffset = 0;
            } else if (positiveApproach == parent->isFacingRight) {
                currentWaterArcProjectile->sortSpriteLayer->yValueOffset = -1;
            }
        }
        currentWaterArcProjectile->isEmpowered = IsEmpowered();
        // Half a unit ahead of the arc and 0.75 to one side. The side changes with the approach,
        // so the two arcs of a double shot splash on opposite sides of the aim.
        const Vec2 spray = currentWaterArcProjectile->Position() + inputVector * 0.5f +
                           Geometry::GetPerpendicular(inputVector, true) * (positiveApproach ? -0.75f : 0.75f);
        const Vec3 turn = Geometry::GetRotationVector(inputVector);
        StartRoutine(Splash(spray, turn));
    }

    // The splash at the hand comes a moment after the throw.
    static Routine Splash(Vec2 at, Vec3 turn) {
        co_await Seconds(0.1f);
        // If the pool gives no emitter the drops are left out, and the hit effect below still
        // plays.
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({2, at, WaterDropEmitter::MedWaterExplosionOverride});
        EmitEffect("WaterHitSmallEffect", {1, at, {}, turn});
    }

    // Refers to the latest arc only. CreateWaterArc finishes setting one up before the second of a
    // double shot takes its place.
    Ref<WaterArcProjectile> currentWaterArcProjectile;
};

REGISTER_ARCANA(WaterArcBasic);
