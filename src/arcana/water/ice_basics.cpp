// The ice school's basic arcana: stabs of a dagger of ice, and slashes of a sword of ice that can be charged.

#include "arcana/bases/melee_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/melee/ice_swings.h"
#include "attacks/projectiles/ice/ice_shots.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// Four quick stabs with a dagger of ice, each a little longer than the last, lunging a step. Empowered, two daggers
// stab side by side, and the last pair flies on as piercing shards.
class IceDaggerBasic : public Player::MeleeAttackState {
public:
    // The shards strike under an ID of their own, apart from the stabs, but are given the same
    // currentLevel. That is why this ID is also registered against Level below the class.
    static constexpr std::string_view staticID = "IceDaggerBasic", projectileSkillID = "IceDaggerProjectile";
    SKILL_LEVELS(Level, first, second, third, fourth);

    IceDaggerBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMovementSkill = isMeleeSkill = true;
        maxComboCount = 4;
        attackTemplate = IceDagger::Template();
        // The daggers outlive the state; OnExit detaches the empowered pair instead of destroying
        // it.
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(4, "IceDaggerBasic");
        animStartTime = 0.12f;
        animExecTime = 0.2f;
        baseCancelThreshold = 0.3f;
        finalCancelThreshold = 0.35f;
        baseRunThreshold = 0.6f;
        finalRunThreshold = 0.8f;
        attackMoveSpeedMod->modValue = 14;
        finalAttackMoveSpeedMod->modValue = 18;
        baseAttackScale = 1.125f;
        penultimateAttackScale = 1.1875f;
        finalAttackScale = 1.25f;
    }

    // A backhand dagger is mirrored only when the caster faces up or down.
    void PlayAnimation(int hit) override {
        flipObjectForBackhand =
            parent->facingDirection == FacingDirection::Up || parent->facingDirection == FacingDirection::Down;
        MeleeAttackState::PlayAnimation(hit);
    }

    // The empowered path replaces the base attack outright, so it has to handle the combo count,
    // the self transition and the execute event itself. The daggers come first because
    // HandleComboCount looks at the pair to decide which shards to throw.
    void ExecuteAttack() override {
        if (!IsEmpowered()) return MeleeAttackState::ExecuteAttack();
        atkTransPos = parent->AttackOrigin();
        const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector, true) * 0.35f;
        rotationVector = inputVector;
        // The daggers hang from the attack origin, so their angle is a local one and the aim is
        // mirrored when the caster faces left: (-1, 0) becomes (1, 0). OnExit goes back to the
        // true aim once they leave that parent.
        if (!parent->isFacingRight) rotationVector.x *= -1;
        rotationAngle = Geometry::GetRotationAngle(rotationVector);
        leftAtkObj = CreateAttackObject(atkTransPos + perpendVec);
        rightAtkObj = CreateAttackObject(atkTransPos - perpendVec);
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
    }

    void HandleComboCount(int hit) override {
        MeleeAttackState::HandleComboCount(hit);
        // Only the empowered closing blow goes further. The counter is read after the base call,
        // which has handled this hit by then.
        if (!IsEmpowered() || calcComboCounter != 0) return;
        atkTransPos = parent->AttackOrigin();
        const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector, true) * 0.375f;
        // Each shard stands in for one dagger, so a dagger that is already gone throws none. The
        // break animation is turned off because the dagger flies on as a shard instead of
        // shattering.
        for (const auto& [dagger, offset] : {std::pair{leftAtkObj, perpendVec}, std::pair{rightAtkObj, -perpendVec}}) {
            if (!dagger) continue;
            dagger->playBreakAnim = false;
            CreateProjectile(offset);
        }
        ShakeCamera(0.1f);
    }

    void OnExit() override {
        MeleeAttackState::OnExit();
        if (!IsEmpowered()) return;
        // Worked out again from the unmirrored aim, with the flip moved into the scale, since the
        // daggers are about to lose the attack origin as their parent.
        rotationAngle = Geometry::GetRotationAngle(inputVector);
        if (!parent->isFacingRight) calcScaleVector.x *= -1;
        ReleaseAttackObject(leftAtkObj);
        ReleaseAttackObject(rightAtkObj);
    }

private:
    Ref<IceDagger> CreateAttackObject(Vec2 position) {
        const auto dagger = Spawning::MakeCopy<IceDagger>(attackTemplate, parent->attackOriginTrans.Get(), position);
        // Overwritten by each call, so after an empowered stab it refers to the right dagger;
        // leftAtkObj is the only handle on the other.
        currentAttackObject = dagger;
        Arm(dagger->attack, currentLevel);
        dagger->attackVec = inputVector;
        dagger->Object().SetLocalAngle(rotationAngle);
        dagger->Object().SetLocalScale(calcScaleVector * scaleValue);
        return dagger;
    }

    void ReleaseAttackObject(const Ref<IceDagger>& dagger) const {
        if (!dagger) return;
        SceneObject& object = dagger->Object();
        // Moves the dagger up beside the caster, so that it stays where it struck instead of
        // following the caster's hand. Angle and scale are set after the change of parent because
        // both are relative to it.
        object.SetParent(parent->Object().Parent());
        object.SetLocalAngle(rotationAngle);
        object.SetLocalScale(calcScaleVector * scaleValue);
    }

    void CreateProjectile(Vec2 offset) {
        const auto shard = Projectile::CreateProjectile<IceDaggerProjectile>(parent, IceDaggerProjectile::Template(),
                                                                             atkTransPos + offset, AimRotation(),
                                                                             parent->Object().Parent().Get());
        shard->moveVector = inputVector;
        shard->attackBox->SetAttackInfo(parent->skillCategory, projectileSkillID, currentLevel);
        shard->attackBox->knockbackOverwriteVector = inputVector;
        // At speed 48 for 0.25 seconds a shard covers about 12 units. It stays active on a hit, so
        // it can pierce several foes along the way.
        shard->moveSpeed = 48;
        shard->flyTime = 0.25f;
        shard->disableOnHit = false;
        shard->ignoreReflect = true;
        shard->Object().SetLocalScale(shard->Object().LocalScale() * 1.5f);
    }

    Ref<IceDagger> leftAtkObj, rightAtkObj;
    Vec2 atkTransPos;
    float rotationAngle = 0;  // The pair's turn.
};

REGISTER_ARCANA(IceDaggerBasic);
READS_SKILL_LEVELS(IceDaggerBasic::projectileSkillID, IceDaggerBasic::Level);

// Three slashes with a sword of ice formed in the hand; the third with two swords. Holding the third charges it, and it
// ends in a burst of ice ahead.
class UseIceChargeSwordBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "UseIceChargeSwordBasic";
    SKILL_LEVELS(Level, first, second, third, burst, burstEmpowered);

    UseIceChargeSwordBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = IceChargeSword::Template();
        // OnEnter forms the swords itself, so that they are in hand through the windup and any
        // charging; the base must not spawn another.
        skipAtkObjSpawn = true;
        setParent = false;
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "WindSlashBasic");
        animStartTime = 0.08f;
        animExecTime = 0.2f;
        baseCancelThreshold = 0.5f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = 0.7f;
        finalRunThreshold = 0.8f;
        attackMoveSpeedMod->modValue = 6;
        finalAttackMoveSpeedMod->modValue = 12;
        chargeTimeStat.Initialize(0.3f);
        chargeAtkMoveSpeed = 20;
    }

    std::string OnHoldAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        // Read before the base call, which may turn the caster. If it does, the sword's turn is
        // mirrored: a caster who faced right and aims at (-1, 0) gets (1, 0). Read afterwards, the
        // two values would agree and the mirroring would be lost.
        const bool prevFacingRight = parent->isFacingRight;
        NegMeleeState::OnEnter();
        rotationVector = inputVector;
        if (parent->isFacingRight != prevFacingRight) rotationVector.x *= -1;
        // No hits remaining means the third blow, which takes two swords, one mirrored and one
        // not, with only the first as primary.
        if (HitsRemaining() < 1) {
            firstSword = CreateSword(Level::third, true, true, true);
            secondSword = CreateSword(Level::third, false, true, false);
        } else {
            // The combo counter serves directly as the level, so the order of the names in
            // SKILL_LEVELS has to follow the order of the blows. A single sword is mirrored on a
            // backhand.
            firstSword = CreateSword(comboCounter, true, false, !parent->forehandAnimPlayed);
            // Cleared so that the loops below, and the choice of camera shake, do not pick up the
            // second sword of an earlier third blow.
            secondSword = {};
        }
        // Switched off for the length of the slash and back on in OnExit; the two calls must stay
        // paired.
        parent->ToggleEnemyFloorCollisions(false);
    }

    void OnCharged() override {
        IceBurst::CreateBurst(parent->AttackOrigin(), "", "", 1, 1);
        for (const auto& sword : {firstSword, secondSword}) {
            if (sword) sword->OnCharged();
        }
    }

    void ExecuteAttack() override {
        NegMeleeState::ExecuteAttack();
        for (const auto& sword : {firstSword, secondSword}) {
            if (sword) sword->Swing(charge->isCharged);
        }
        // A charged blow shakes hardest at 0.25. Otherwise the presence of a second sword marks
        // the third blow, at 0.18 against 0.12 for a single slash.
        ShakeCamera(charge->isCharged ? 0.25f : secondSword ? 0.18f : 0.12f);
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        for (const auto& sword : {firstSword, secondSword}) {
            // Tells each sword whether the state ended before its blow was struck, as when the
            // windup is cut short.
            if (sword) sword->Reset(!blow->attackExecuted);
        }
    }

private:
    // The sword is a child of the attack origin and moves with it. It is turned by rotationVector,
    // which may be mirrored, but Init receives the true aim. When two are made, currentSword and
    // currentAttackObject end up on the second.
    Ref<IceChargeSword> CreateSword(int level, bool primary, bool isDouble, bool mirrored) {
        currentSword =
            MakeCopy<IceChargeSword>(attackTemplate, parent->AttackOrigin(),
                                     Geometry::GetRotationQuaternion(rotationVector), parent->attackOriginTrans.Get());
        currentSword->Init(parent->skillCategory, skillID, level, inputVector, IsEmpowered(), primary, isDouble);
        if (mirrored) currentSword->Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
        currentAttackObject = currentSword;
        return currentSword;
    }

    Ref<IceChargeSword> firstSword, secondSword, currentSword;
};

REGISTER_ARCANA(UseIceChargeSwordBasic);
