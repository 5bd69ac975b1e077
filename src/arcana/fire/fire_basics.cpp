// The fire school's basic arcana: combos whose hits throw flames, bowl skipping fire, send a cross of fire, or slash
// and can be charged.

#include "arcana/bases/melee_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/attack_tools.h"
#include "attacks/melee/fire_swings.h"
#include "attacks/projectiles/fire/fire_bounce.h"
#include "attacks/projectiles/fire/flame_returner.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

namespace {

// Sets the lunge of a plain and of a final hit.
void SetLunges(Player::MeleeAttackState& state, float normal, float final) {
    // Writes through both mod pointers, so the base constructor must have set them up already.
    // Each caller here runs this from its constructor body, after that base has been built.
    state.attackMoveSpeedMod->modValue = normal;
    state.finalAttackMoveSpeedMod->modValue = final;
}

}  // namespace

// Each hit throws an orb of fire that bends out to the side of the swinging hand and flies home; the last throws a
// pair that part from each other.
class UseFireOrbBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "UseFireOrbBasic";
    SKILL_LEVELS(Level, out, back);

    UseFireOrbBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        skipAtkObjSpawn = true;
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        alwaysStartForehand = true;
        // The times rise in the order start 0.15, execute 0.25, cancel 0.45, run 0.75. The final
        // hit's thresholds are later, 0.6 and 0.85, so a finisher commits the caster for longer
        // than a plain hit. Keep that order when tuning them.
        animStartTime = 0.15f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.75f;
        finalRunThreshold = 0.85f;
        SetLunges(*this, 0.1f, 0.1f);
    }

    void PlayAnimation(int hit) override {
        // A hit with more to come swings as the base class does. The final one skips the base, so
        // it has to set calcScaleVector itself before it plays its own pose from time 0.
        if (HitsAfterThis(hit) > 0) return MeleeAttackState::PlayAnimation(hit);
        calcScaleVector = scaleVector;
        PlayAnim(parent->PBAoEAnimStr(), 0);
    }

    void ExecuteAttack() override {
        MeleeAttackState::ExecuteAttack();
        const Vec2 spawnPos = parent->AttackOrigin();
        const bool posArc = parent->forehandAnimPlayed;
        // The last hit throws two orbs, offset by a quarter of the perpendicular to either side of
        // the aim and given opposite arc flags. Swapping only the offsets or only the flags would
        // turn the pair towards each other instead of apart.
        if (HitsRemaining() == 0) {
            const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector, true) * 0.25f;
            CreateFlameReturner(spawnPos + perpendVec, posArc, true);
            CreateFlameReturner(spawnPos - perpendVec, !posArc, true);
            ShakeCamera(0.2f);
        } else {
            CreateFlameReturner(spawnPos, posArc, false);
            ShakeCamera(0.1f);
        }
        EmitMuzzleBurst(5, spawnPos, inputVector);
        Sounds::PlayAt("FireOrbBasic", spawnPos);
    }

private:
    // Counts the hits still to come after the given one. With maxComboCount 3, hit 2 gives 1 and
    // hit 3 gives 0. If repeatFinalHit is set, one more is taken off, so hit 2 already gives 0 and
    // counts as final. The clamp keeps a hit past the end of the combo at 0 rather than below it.
    int HitsAfterThis(int hit) const { return std::max(maxComboCount - hit - (repeatFinalHit ? 1 : 0), 0); }

    void CreateFlameReturner(Vec2 position, bool arc, bool final) const {
        const auto orb = Projectile::CreateProjectile<FlameReturner>(parent, FlameReturner::Template(), position);
        orb->parentTrans = parent->attackOriginTrans;
        Arm(orb->attackBox, Level::out);
        orb->moveVector = inputVector;
        orb->moveSpeed = 24;
        orb->flyTime = 0.25f;
        orb->lifeTime = 2;
        orb->moveBias = 1.35f;
        orb->positiveArc = arc;
        orb->ignoreArc = final;
        orb->quickArc = true;
        // Comes after the plain values because the speed is scaled from them: 24 * 1.35 = 32.4.
        // The bias is replaced by 1.75, not multiplied.
        if (IsEmpowered()) {
            orb->isEmpowered = true;
            orb->moveSpeed *= 1.35f;
            orb->moveBias = 1.75f;
        }
    }
};

REGISTER_ARCANA(UseFireOrbBasic);

// Each hit stops the caster and bowls a ball of fire from its feet along the aim, which skips over the floor in long
// hops and scorches it at each landing until it strikes something.
class FireBounceBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "FireBounceBasic";

    FireBounceBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        skipAtkObjSpawn = true;
        animStartTime = 0.1f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.4f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.7f;
        finalRunThreshold = 0.8f;
        SetLunges(*this, 0.125f, 0.125f);
    }

    void ExecuteAttack() override {
        // Unlike the other basics here, this does not call the base ExecuteAttack. The steps it
        // needs from the combo (ending the movement, counting the hit, moving on to the next one,
        // announcing the skill) are made by hand, so a step added to the base version will not
        // reach this class.
        parent->movement->EndMovement();
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        CreateFireBounce();
    }

private:
    void CreateFireBounce() {
        // The ball starts at the caster's position, while the muzzle burst below comes from the
        // attack origin.
        currentFireBounce =
            Projectile::CreateProjectile<FireBounce>(parent, FireBounce::Template(), parent->Position());
        Arm(currentFireBounce->attackBox, 1);
        currentFireBounce->moveVector = inputVector;
        currentFireBounce->isEmpowered = IsEmpowered();
        EmitMuzzleBurst(3, parent->AttackOrigin(), inputVector);
    }

    // Points to the latest ball; each hit overwrites it, and an earlier ball is not touched again
    // from here.
    Ref<FireBounce> currentFireBounce;
};

REGISTER_ARCANA(FireBounceBasic);

// Each hit sends a line of flame out from beside the caster, from the side of the swinging hand; the last sends one
// from either side, which cross ahead.
class FlameCrossBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "FlameCrossBasic";
    SKILL_LEVELS(Level, first, second, third, crossing);

    FlameCrossBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = true;
        skipAtkObjSpawn = true;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "FlameLight");
        animStartTime = 0.2f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.5f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.7f;
        finalRunThreshold = 0.75f;
        SetLunges(*this, 0.125f, 0.125f);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        // The base call goes first so that IsEmpowered() answers for the new state. The branches
        // ask it rather than givenStatus because the mod passed along may also have a say.
        MeleeAttackState::SetEmpowered(givenStatus, givenMod);
        const bool empowered = IsEmpowered();
        // An empowered wave has more columns, a smaller spawnRate and a weaker inward bend, so a
        // crossing pair meets farther ahead. The plain values here match the field initialisers
        // below, which serve until the first call; change both together.
        waveCount = empowered ? 12 : 9;
        spawnRate = empowered ? 0.02f : 0.025f;
        targetAdjVal = empowered ? 0.16f : 0.25f;
    }

    void SetMoveSpeedAndCancelThreshold(int hit) override {
        // The base version is not called, so calcComboCounter, the cancel threshold and the lunge
        // mod are all set here.
        calcComboCounter = HitsAfterThis(hit);
        // The test for a final hit reads comboCounter, not the hit passed in. The same test picks
        // the pose in PlayAnimation, the number of waves in ExecuteAttack and the column count in
        // CreateFireCross, so comboCounter must not change between them, or one hit would mix
        // plain and final behaviour.
        const bool isFinal = IsDoubleShot();
        cancelThreshold = isFinal ? finalCancelThreshold : baseCancelThreshold;
        parent->movement->moveSpeedStat.AddMod(isFinal ? finalAttackMoveSpeedMod : attackMoveSpeedMod);
    }

    void PlayAnimation(int /*hit*/) override {
        calcScaleVector = scaleVector;
        PlayAnim(IsDoubleShot() ? parent->PBAoEAnimStr() : parent->NextHandAnimStr(), animStartTime);
    }

    void ExecuteAttack() override {
        MeleeAttackState::ExecuteAttack();
        if (!IsDoubleShot()) {
            // The side flips when either the facing or the hand changes, and stays when both do.
            // Facing right with a forehand passes false, facing right with a backhand or left with
            // a forehand passes true, and facing left with a backhand passes false again. This
            // keeps the wave on the side of the swinging hand when the caster is mirrored.
            CreateFireCross(
                Geometry::GetPerpendicular(inputVector, parent->isFacingRight != parent->forehandAnimPlayed), false);
            return;
        }
        // One wave from each perpendicular. Only the second takes the extra level, so the two
        // halves of the cross can have different numbers in the skill data.
        CreateFireCross(Geometry::GetPerpendicular(inputVector, true), false);
        CreateFireCross(Geometry::GetPerpendicular(inputVector, false), true);
        ShakeCamera(0.15f);
    }

    // A final hit.
    bool IsDoubleShot() const { return maxComboCount - comboCounter - (repeatFinalHit ? 1 : 0) < 1; }

private:
    int HitsAfterThis(int hit) const { return std::max(maxComboCount - hit - (repeatFinalHit ? 1 : 0), 0); }

    // Bent a little away from the side that it starts on, so the pair cross ahead of the caster.
    void CreateFireCross(Vec2 offset, bool extraLevel) {
        // With aim (1, 0), a unit offset (0, 1) and an adjustment of 0.25, the sum is (1, -0.25),
        // which turns the wave about 14 degrees inward. The empowered 0.16 gives about 9 degrees.
        // The aim is normalised first so that its length cannot change the angle.
        targetVector = (inputVector.Normalized() - offset * targetAdjVal).Normalized();
        // The start lies to the side and slightly behind the caster, since a quarter of the
        // heading is taken off the offset. The linecast runs from the caster against walls and
        // obstacles, so one close by can shorten the step.
        const Vec2 start = SpaceQueries::GetSafeLinecastVector(parent->Position(), offset - targetVector * 0.25f, 0.7f,
                                                               ChaosCollisions::layerAllWallAndObst);
        currentFlameCrossWave = MakeCopy<FlameCrossWave>(FlameCrossWave::Template(), start);
        // The extra level reads the row after currentLevel, so the skill data needs one row more
        // than the final hit's own.
        currentFlameCrossWave->SetSkillData(parent->skillCategory, skillID, currentLevel + (extraLevel ? 1 : 0), false,
                                            false);
        currentFlameCrossWave->moveVector = targetVector;
        currentFlameCrossWave->spawnRate = spawnRate;
        // Both waves of a final hit are two columns longer: 11 instead of 9, or 14 instead of 12
        // when empowered.
        currentFlameCrossWave->SetColumnCount(IsDoubleShot() ? waveCount + 2 : waveCount);
    }

    Ref<FlameCrossWave> currentFlameCrossWave;
    // Rewritten for each wave, so after a pair it holds the heading of the second one only.
    Vec2 targetVector;
    int waveCount = 9;
    float spawnRate = 0.025f, targetAdjVal = 0.25f;
};

REGISTER_ARCANA(FlameCrossBasic);

// Three slashes of flame; holding the last one charges it into a great burst thrown ahead.
class FlameStrikeBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "FlameStrikeBasic";
    SKILL_LEVELS(Level, first, second, third);

    FlameStrikeBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = FlameStrike::Template();
        setParent = false;
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "FlameStrikeBasic");
        animStartTime = 0.12f;
        animExecTime = 0.3f;
        baseCancelThreshold = 0.5f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.75f;
        finalRunThreshold = 0.85f;
        SetLunges(*this, 6, 8);
        chargeTimeStat.Initialize(0.3f);
        // A charged strike lunges far harder than the 6 of a plain hit and the 8 of a final one.
        chargeAtkMoveSpeed = 15;
    }

    void OnCharged() override {
        // std::exchange returns the old value, so the first call gets false and goes on, and later
        // calls return until run is renewed. Without it a repeated call would throw another burst.
        if (std::exchange(run->effectCreated, true)) return;
        // An effect left from before must be released first, because the assignment below would
        // drop the only reference that could stop it.
        CleanUpEffect();
        currentEffect = Spawning::MakeCopy<ParticleEffect>("Effects/Fire/BerserkEffect", nullptr, parent->Position());
        currentEffect->Emit({20});
        currentEffect->Play({.followTransform = parent->Object()});
        FlameBurst::CreateBurst(parent->AttackOrigin(), "", "", 1, 1, true);
    }

    void ExecuteAttack() override {
        NegMeleeState::ExecuteAttack();
        // The base call above makes currentAttackObject, so the flags can only be set after it.
        // The cast to FlameStrike relies on attackTemplate being the FlameStrike template. Hits
        // with useBaseMAS set, or that made no object, keep the strike's own defaults.
        if (!useBaseMAS && currentAttackObject) {
            const auto strike = currentAttackObject.As<FlameStrike>();
            strike->isFinal = true;
            strike->isCharged = charge->isCharged;
            strike->isEmpowered = IsEmpowered();
        }
        // The charge ends with the blow, so its flames go out now instead of lasting until the
        // state is left.
        CleanUpEffect();
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        // Covers a state left in mid-charge, before ExecuteAttack could run. After a normal strike
        // the reference is already empty and this does nothing.
        CleanUpEffect();
    }

private:
    void CleanUpEffect() {
        // Returning on an empty reference lets OnCharged, ExecuteAttack and OnExit all call this
        // without tracking which of them came first.
        if (!currentEffect) return;
        currentEffect->Stop();
        // Stop ends the emission, and the delay of 1.5 gives particles already in the air time to
        // fade. The reference is cleared at once, so no later call stops or destroys the same
        // effect again.
        currentEffect->DestroyObject(1.5f);
        currentEffect = {};
    }

    Ref<ParticleEffect> currentEffect;
    struct Run {
        bool effectCreated = false;  // The flames of the charge.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(FlameStrikeBasic);
