// The earth school's basic arcana whose hits are swings: a lashing vine.

#include "arcana/arcana.h"
#include "attacks/melee/earth_swings.h"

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
        maxHitCount = IsEmpowered() ? 3 : 1;
        finalAtkLevel = IsEmpowered() ? Level::stabEmpowered : Level::stab;
    }

    void OnEnter() override {
        MeleeAttackState::OnEnter();
        hitCounter = 1;
        isFinalHit = HitsRemaining() == 0;
        animExecTime = isFinalHit ? 0.35f : 0.25f;
        stabScale = calcScaleVector;
    }

    void ExecuteAttack() override {
        SetSkillLevel(isFinalHit ? finalAtkLevel : Level::lash);
        // Not under the mirrored player, so it mirrors itself; each stab from the same pose.
        calcScaleVector = stabScale;
        if (!parent->isFacingRight) calcScaleVector.x *= -1;
        MeleeAttackState::ExecuteAttack();
        if (isFinalHit || !currentAttackObject || !currentAttackObject->attack) return;
        // The lashes sweep toward the side that they swing to.
        const float side = parent->isFacingRight ? 1.0f : -1.0f;
        const Vec2 sweep = inputVector + Globals::GetPerpendicular(inputVector, parent->forehandAnimPlayed) * side;
        currentAttackObject->attack->knockbackOverwriteVector = sweep.Normalized();
    }

    bool ExitToSkillOrRunOrIdle() override {
        if (isFinalHit && hitCounter < maxHitCount) {
            if (AnimTime() >= baseCancelThreshold) {
                attackExecuted = false;
                ++hitCounter;
                PlayAnim(parent->LastHandAnimStr(), 0.3f);
            }
            return false;
        }
        return MeleeAttackState::ExitToSkillOrRunOrIdle();
    }

    void AnnounceSkillExecuteEvent() override {
        if (!isFinalHit || hitCounter >= maxHitCount) MeleeAttackState::AnnounceSkillExecuteEvent();
    }

private:
    int maxHitCount = 1, hitCounter = 1;
    bool isFinalHit = false;
    int finalAtkLevel = Level::stab;
    Vec2 stabScale = Vec2::One;
};

REGISTER_ARCANA(VineWhipBasic);
