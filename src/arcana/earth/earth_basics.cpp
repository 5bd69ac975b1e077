// The earth school's basic arcana whose hits are swings: a lashing vine, and a spike of rock raised in the hand.

#include "arcana/bases/melee_states.h"
#include "attacks/melee/earth_swings.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/earth/rock_throw.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "fx/sprites/sorting.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Defines four player attack states that strike with a vine, a rock spike, a rock axe or thrown
// rocks. Their constructors set the timings, templates and flags that the base attack states work
// from. On entry a state settles what the coming blow is, such as last hit, double throw or
// striking hand, and the spike and axe are also made then, so that they show during the draw back.
// ExecuteAttack then delivers the blow, and clearing attackExecuted lets one hit strike again. The
// spike and axe states end in OnExit what they still hold.
class FSM;

// Two lashes of a vine that sweep foes aside, and a stab straight ahead; empowered, the stab strikes three times.
class VineWhipBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "VineWhipBasic";
    SKILL_LEVELS(Level, lash, stab, stabEmpowered);

    VineWhipBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = VineWhipObject::Template();
        setParent = false;
        destroyAttackObjectOnExit = false;
        // ExecuteAttack picks the level itself, because a hit's place in the combo is not enough:
        // the last hit has two possible levels.
        updateSkillLevel = false;
        alwaysStartForehand = true;
        autoHoldStat.Initialize(true);
        animNames = {"Stab", "Backhand", "Forehand"};
        animStartTime = 0.1f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.4f;
        finalCancelThreshold = 0.55f;
        baseRunThreshold = 0.6f;
        finalRunThreshold = 0.75f;
        attackMoveSpeedMod->modValue = 5;
        finalAttackMoveSpeedMod->modValue = 0.125f;
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        MeleeAttackState::SetEmpowered(givenStatus, givenMod);
        // Both values are read from IsEmpowered() after the base has taken the change, not from
        // givenStatus, and both are rewritten each time, so losing the empowerment brings back the
        // single stab.
        maxHitCount = IsEmpowered() ? 3 : 1;
        finalAtkLevel = IsEmpowered() ? Level::stabEmpowered : Level::stab;
    }

    void OnEnter() override {
        MeleeAttackState::OnEnter();
        // Asked only after the base has entered. ExecuteAttack, the exit check and the
        // announcement all go by this one answer for the whole blow.
        isFinalHit = HitsRemaining() == 0;
        // Rewritten on each entry because the field outlives the blow: a lash after a stab would
        // otherwise keep the later strike time of 0.35.
        animExecTime = isFinalHit ? 0.35f : 0.25f;
        // Kept because ExecuteAttack flips calcScaleVector in place. Facing left without this
        // copy, three stabs starting from x = 1 would come out at -1, 1 and -1, so the second
        // would point the wrong way.
        stabScale = calcScaleVector;
    }

    void ExecuteAttack() override {
        // The level has to be set before the base call below, which makes the attack object.
        SetSkillLevel(isFinalHit ? finalAtkLevel : Level::lash);
        // Not under the mirrored player, so it mirrors itself; each stab from the same pose.
        calcScaleVector = stabScale;
        if (!parent->isFacingRight) calcScaleVector.x *= -1;
        MeleeAttackState::ExecuteAttack();
        // A stab leaves here and keeps the knockback that it already has; a missing object or
        // attack also ends the work.
        if (isFinalHit || !currentAttackObject || !currentAttackObject->attack) return;
        // The lashes sweep toward the side that they swing to.
        const float side = parent->isFacingRight ? 1.0f : -1.0f;
        // Aim plus a perpendicular of equal length gives a push halfway between them. For an aim
        // of (1, 0) the sum is (1, 1) or (1, -1), normalized to about 0.71 on each axis. The hand
        // chooses the perpendicular, and facing left reverses it.
        const Vec2 sweep = inputVector + Geometry::GetPerpendicular(inputVector, parent->forehandAnimPlayed) * side;
        currentAttackObject->attack->knockbackOverwriteVector = sweep.Normalized();
    }

    // Holds the state in the final hit until its stabs are used up. With maxHitCount at 3 the
    // counter goes 1, 2, 3, which gives two replays and so three stabs; at 1 the base decides
    // straight away. Lashes go directly to the base.
    bool ExitToSkillOrRunOrIdle() override {
        if (isFinalHit && run->hitCounter < maxHitCount) {
            if (AnimTime() >= baseCancelThreshold) {
                // Without this the replayed clip would pass its strike time with the blow still
                // marked as done. The replay starts at 0.3, just short of the final hit's 0.35, so
                // the next stab follows quickly.
                blow->attackExecuted = false;
                ++run->hitCounter;
                PlayAnim(parent->LastHandAnimStr(), 0.3f);
            }
            return false;
        }
        return MeleeAttackState::ExitToSkillOrRunOrIdle();
    }

    void AnnounceSkillExecuteEvent() override {
        // A repeated stab counts as one use: only the last is announced, when the counter has
        // reached maxHitCount. Lashes are announced one by one.
        if (!isFinalHit || run->hitCounter >= maxHitCount) MeleeAttackState::AnnounceSkillExecuteEvent();
    }

private:
    int maxHitCount = 1;
    struct Run {
        // Starts at 1, since the first stab comes from the ordinary blow and only the repeats are
        // counted.
        int hitCounter = 1;  // The lashes of the final hit so far.
    };
    Fresh<Run> run{*this};
    bool isFinalHit = false;
    int finalAtkLevel = Level::stab;
    Vec2 stabScale = Vec2::One;
};

REGISTER_ARCANA(VineWhipBasic);

// Two heavy blows with a spike of rock that rises in the hand as the blow is drawn back. Empowered, every blow is a
// single, larger spike that strikes far harder and stops shots.
class EarthSpikeBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "EarthSpikeBasic";
    // Named because two places need them: the constructor, and SetEmpowered when it puts the plain
    // timings back.
    static constexpr float normFinalCancel = 0.75f, normFinalRun = 1.05f, normFinalExit = 1.15f;
    SKILL_LEVELS(Level, first, second);

    EarthSpikeBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        maxComboCount = 2;
        attackTemplate = EarthSpike::Template();
        setParent = false;
        destroyAttackObjectOnExit = false;
        animStartTime = 0.15f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.7f;
        baseRunThreshold = 0.85f;
        SetFinalThresholds(normFinalCancel, normFinalRun, normFinalExit);
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 32;
    }

    // Each branch writes the three thresholds and the combo length, so nothing of the other mode
    // is left behind. The combo is 2 blows plain and 1 empowered, with one more in either case
    // when repeatFinalHit is set.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        MeleeAttackState::SetEmpowered(givenStatus, givenMod);
        if (IsEmpowered()) {
            SetFinalThresholds(0.7f, 0.9f, 1);
            maxComboCount = repeatFinalHit ? 2 : 1;
        } else {
            SetFinalThresholds(normFinalCancel, normFinalRun, normFinalExit);
            maxComboCount = repeatFinalHit ? 3 : 2;
        }
    }

    // The spike forms in the hand that draws back; the blow itself comes at the execute time.
    void OnEnter() override {
        MeleeAttackState::OnEnter();
        // Raised before the spike is made, because a sideways blow lowers it in ExecuteAttack and
        // the field carries over to the next entry.
        flipObjectForBackhand = true;
        // The base method is called here for its spawning. The override below does not call it, so
        // the strike reuses this spike and makes no second one.
        MeleeAttackState::ExecuteAttack();
        curEarthSpike = currentAttackObject.As<EarthSpike>();
        if (!curEarthSpike) return;
        curEarthSpike->isEmpowered = IsEmpowered();
        spriteSorter = curEarthSpike->GetInChildren<SortSpriteLayer>();
        // Fixed for the whole blow, so that the clip, the mirroring and the sorting at the strike
        // agree with the direction chosen on entry.
        curFacingDir = Geometry::GetPrimaryDirection(inputVector);
        if (curEarthSpike->followScript) {
            curEarthSpike->followScript->followTransform =
                parent->forehandAnimPlayed ? parent->rightHandTransform : parent->leftHandTransform;
        }
        // Only a forehand sets the offset this early; a backhand leaves it alone until the strike,
        // where every direction but Up gets -1.5.
        if (parent->forehandAnimPlayed && spriteSorter)
            spriteSorter->yValueOffset = curFacingDir == FacingDirection::Up ? 0 : -1.5f;
    }

    void ExecuteAttack() override {
        if (!curEarthSpike) return;
        const bool empowered = IsEmpowered();
        // Up and Down keep this clip; for Left and Right a side clip replaces it further down.
        curEarthSpike->anim->Play(empowered ? "IdleLarge" : "Idle", 0);
        if (empowered && curEarthSpike->attack && curEarthSpike->attack->atkInfo) {
            // Changes the spike's own record in place, rounding down: 10 damage becomes 17. The
            // steps must run once for each spike, since a second pass would build on the first and
            // turn 17 into 29.
            AttackInfo& record = *curEarthSpike->attack->atkInfo;
            record.damage = static_cast<int>(std::floor(static_cast<float>(record.damage) * 1.75f));
            record.hitStunDurationModifier = 1.5f;
            record.knockbackMultiplier = 20;
        }
        // The follower has to be off before the spike is placed, or it could draw the spike back
        // to the hand.
        if (curEarthSpike->followScript) curEarthSpike->followScript->SetEnabled(false);
        const Vec2 origin = parent->AttackOrigin();
        curEarthSpike->SetPosition(origin + inputVector * 0.3f);
        if (curFacingDir == FacingDirection::Right || curFacingDir == FacingDirection::Left) {
            // The name carries hand and size but no side: an empowered forehand gives
            // AttackRightRHLarge, a plain backhand AttackRightLH. The side comes from the x scale,
            // which is negated for Right and left as it is for Left.
            const std::string clip =
                Format("Attack{}{}", parent->forehandAnimPlayed ? "RightRH" : "RightLH", empowered ? "Large" : "");
            curEarthSpike->anim->Play(clip, 0);
            SceneObject& spike = curEarthSpike->Object();
            if (curFacingDir == FacingDirection::Right)
                spike.SetLocalScale({-spike.LocalScale().x, spike.LocalScale().y});
            if (empowered) {
                ShakeCamera(0.3f);
                if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
                    rubble->EmitSingle({4, origin + inputVector * 2, RockDebrisEmitter::MedCircleExplosionOverride});
            } else {
                ShakeCamera(0.17f);
                EmitEffect("RockBurstDirectionalEffect", {5, origin, {}, Geometry::GetRotationVector(inputVector)});
            }
            flipObjectForBackhand = false;
        }
        if (curFacingDir != FacingDirection::Up && spriteSorter) spriteSorter->yValueOffset = -1.5f;
        Sounds::PlayAt("EarthSpikeBasic", origin);
        parent->movement->EndMovement();
    }

    void OnExit() override {
        MeleeAttackState::OnExit();
        // ExecuteAttack keeps the reference, so this ends the spike both after a finished blow and
        // after one cut short during the draw back.
        if (curEarthSpike) curEarthSpike->EndAttack();
        curEarthSpike = {};
        parent->movement->EndMovement();
    }

private:
    void SetFinalThresholds(float cancel, float run, float exit) {
        finalCancelThreshold = cancel;
        finalRunThreshold = run;
        finalExitThreshold = exit;
    }

    Ref<EarthSpike> curEarthSpike;
    Ref<SortSpriteLayer> spriteSorter;
    FacingDirection curFacingDir = FacingDirection::Neutral;
};

REGISTER_ARCANA(EarthSpikeBasic);

// Two blows with an axe of rock that forms in the hand. Holding the second throws the axe spinning along the aim.
class UseEarthAxeBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "UseEarthAxeBasic";
    SKILL_LEVELS(Level, swing, thrown, thrownEmpowered, burst);

    UseEarthAxeBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        maxComboCount = 2;
        attackTemplate = EarthAxeBasic::Template();
        // OnEnter builds the axe itself, earlier than the strike, so the base must not spawn
        // another.
        skipAtkObjSpawn = true;
        setParent = false;
        destroyAttackObjectOnExit = false;
        updateSkillLevel = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.65f;
        finalCancelThreshold = 0.75f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 20;
        chargeTimeStat.Initialize(0.4f);
        chargeAtkMoveSpeed = 8;
    }

    // The axe forms as the blow is drawn back.
    void OnEnter() override {
        NegMeleeState::OnEnter();
        // The axe becomes a sibling of the player's object, not its child, so the player's
        // mirroring does not reach it. ExecuteAttack allows for that when it picks the swing's
        // direction.
        currentEarthAxeBasic =
            MakeCopy<EarthAxeBasic>(attackTemplate, parent->AttackOrigin(), {}, parent->Object().Parent().Get());
        // Shares the axe with the base, which works through currentAttackObject.
        currentAttackObject = currentEarthAxeBasic;
        currentEarthAxeBasic->parentTrans = parent->attackOriginTrans;
        currentEarthAxeBasic->Object().SetLocalAngle(Geometry::GetRotationAngle(inputVector));
        Arm(currentEarthAxeBasic->attack, Level::swing);
        currentEarthAxeBasic->attackVec = inputVector;
        currentEarthAxeBasic->isEmpowered = IsEmpowered();
    }

    void ExecuteAttack() override {
        NegMeleeState::ExecuteAttack();
        if (useBaseMAS || charge->isCharged) parent->movement->EndMovement();
        // True for a forehand facing right or a backhand facing left. Turning round reverses which
        // way a hand sweeps, and the unmirrored axe must be told so by its clip.
        const bool swingFore = parent->forehandAnimPlayed == parent->isFacingRight;
        if (!currentEarthAxeBasic) return;
        // Angle and aim are set again because the aim may have moved since entry, above all while
        // the blow was held to charge.
        currentEarthAxeBasic->Object().SetLocalAngle(Geometry::GetRotationAngle(inputVector));
        currentEarthAxeBasic->attackVec = inputVector;
        if (charge->isCharged) {
            parent->movement->MoveToMoveVector(chargeAtkMoveSpeed);
            currentEarthAxeBasic->InitThrow(inputVector, swingFore);
            ShakeCamera(0.25f);
        } else {
            currentEarthAxeBasic->StartTimer(0.3f);
            currentEarthAxeBasic->anim->Play(swingFore ? "SwingFore" : "SwingBack", 0);
            ShakeCamera(0.15f);
        }
        // Dropped at release, so that OnExit ends only an axe that was never swung and leaves a
        // swung or thrown one to finish by itself.
        currentEarthAxeBasic = {};
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        parent->movement->EndMovement();
        if (currentEarthAxeBasic) currentEarthAxeBasic->EndAttack();
        currentEarthAxeBasic = {};
    }

private:
    Ref<EarthAxeBasic> currentEarthAxeBasic;  // Until it is swung.
};

REGISTER_ARCANA(UseEarthAxeBasic);

// Rocks hurled one a hit, the last a boulder kicked off the foot. Empowered, the first two hits hurl a pair each.
class UseRockThrowBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "UseRockThrowBasic";
    SKILL_LEVELS(Level, first, second, third);

    UseRockThrowBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        attackTemplate = RockThrowProjectile::Template();
        skipAtkObjSpawn = true;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "RockThrowBasic");
        finalAttackScale = 1.5f;
        animStartTime = 0.1f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.4f;
        baseRunThreshold = 0.6f;
        finalRunThreshold = 0.75f;
        baseExitThreshold = finalExitThreshold = 0.9f;
        attackMoveSpeedMod->modValue = 6;
        finalAttackMoveSpeedMod->modValue = 8;
    }

    // A backhand, a forehand, and a kick; never mirrored.
    void PlayAnimation(int /*hit*/) override {
        // Chosen by comboCounter, which starts from 1, and not by the argument; a value other than
        // 1 or 3 gives the forehand.
        const std::string clip = comboCounter == 1   ? parent->BackhandAnimStr()
                                 : comboCounter == 3 ? parent->KickAnimStr()
                                                     : parent->ForehandAnimStr();
        PlayAnim(clip, animStartTime);
    }

    void OnEnter() override {
        MeleeAttackState::OnEnter();
        // Stored so that both throws of a pair get the same answer, even though ExecuteAttack does
        // the combo's counting between them.
        isDoubleShot = DoubleShot();
        // Must be set on each entry, since a double throw leaves 0.35 behind. The pair goes out at
        // 0.2 and 0.35, a single rock at 0.25.
        animExecTime = isDoubleShot ? 0.2f : 0.25f;
    }

    // Stands in for the base method without calling it, so the combo count, self transition and
    // announcement are done here. For a pair the whole method runs twice, and each rock is
    // announced.
    void ExecuteAttack() override {
        parent->movement->EndMovement();
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        CreateRockThrow();
        // The exchange gives false on the first throw, which readies the blow again, and true on
        // the second, which ends it. A single throw does not touch the flag.
        if (isDoubleShot && !std::exchange(run->secondaryFired, true)) {
            blow->attackExecuted = false;
            animExecTime = 0.35f;
        }
    }

    // Empowered, and not the last hit.
    bool DoubleShot() const { return IsEmpowered() && HitsRemaining() > 0; }

private:
    void CreateRockThrow() const {
        const auto rock = Projectile::CreateProjectile<RockThrowProjectile>(
            parent, attackTemplate, parent->AttackOrigin() + inputVector * 0.25f);
        rock->moveVector = inputVector;
        Arm(rock->attackBox, currentLevel);
        rock->SetSprite(calcComboCounter == 0 ? 1 : 0);
        rock->attackBox->Object().SetLocalScale(calcScaleVector * scaleValue);
        DashAirBurst::Spawn(rock->Position() + inputVector, inputVector, false);
        EmitEffect("RockBurstDirectionalEffect", {3, rock->Position(), {}, Geometry::GetRotationVector(inputVector)});
        if (isDoubleShot && rock->attackBox->atkInfo) {
            AttackInfo& record = *rock->attackBox->atkInfo;
            // Each rock of a pair does 60 percent, rounded up: 11 becomes 7, so the two together
            // do 14. Rounding up also keeps a damage of 1 from falling to 0.
            record.damage = static_cast<int>(std::ceil(static_cast<float>(record.damage) * 0.6f));
        }
    }

    bool isDoubleShot = false;
    struct Run {
        bool secondaryFired = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseRockThrowBasic);
