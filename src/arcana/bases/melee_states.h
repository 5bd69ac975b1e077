#pragma once

#include "core/fsm/state_owned.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;
class MeleeAttackObject;
class Template;

// The base of the basic arcana. One entry is one hit of a combo: the hand swings, the player may lunge, and a swing
// object appears. Entering it again from itself is the next hit; from anywhere else, the first.
class Player::MeleeAttackState : public SkillState {
public:
    static constexpr std::string_view atkMoveModStr = "MeleeAttackMoveSpeed";

    MeleeAttackState(std::string id, FSM* fsm, Player* player);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    void AnnounceSkillExecuteEvent() override;

    // The steps of a hit, each given its number.
    virtual void PlayAnimation(int hit);
    // The scale, the sound and the swing's clip.
    virtual void HandleComboCount(int hit);
    // Whether another hit may follow, and how soon this one may be left.
    virtual void HandleSelfTransition(int hit);
    virtual void SetMoveSpeedAndCancelThreshold(int hit);
    // Reads the aim, and says whether the hit lunges.
    virtual bool MovementCheck();
    virtual void GetAttackAndMoveVectors(int hit);
    // An override that does not call this one still calls HandleComboCount, HandleSelfTransition and
    // AnnounceSkillExecuteEvent.
    virtual void ExecuteAttack();
    virtual void HandleRepeatLock(bool status, int /*hit*/) { SetRepeatLock(status); }

    // 0 during a final hit.
    int HitsRemaining() const { return HitsAfter(comboCounter); }

    // -- The combo

    int maxComboCount = 3;
    bool repeatFinalHit = false;   // The last two hits are both final ones.
    bool updateSkillLevel = true;  // The level is the hit's number.
    BoolVarStat autoHoldStat;      // Holding the button chains the hits.
    BoolVarStat fullAutoStat;      // The last hit chains into the next combo.
    float baseCancelThreshold = 1, finalCancelThreshold = 1;
    float baseRunThreshold = 1, finalRunThreshold = 1;
    float baseExitThreshold = 1, finalExitThreshold = 1;
    bool alwaysStartForehand = false, alwaysStartBackhand = false;
    // By the hits that are left, so the final hit's comes first.
    std::vector<std::string> sfxNames, animNames;

    // -- The swing

    const Template* attackTemplate = nullptr;
    bool skipAtkObjSpawn = false;           // The arcana makes objects of its own.
    bool setParent = true;                  // It follows the player.
    bool destroyAttackObjectOnExit = true;  // Otherwise it stays where it is.
    bool flipObjectForBackhand = true;
    Vec2 spawnOffset;
    Vec2 scaleVector = Vec2::One;
    float baseAttackScale = 1, penultimateAttackScale = 1, finalAttackScale = 1;

    // -- The lunge

    NumVarStatMod attackMoveSpeedMod{atkMoveModStr, 4, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod finalAttackMoveSpeedMod{atkMoveModStr, 8, 10, VarStatModType::OverrideWithMods};
    bool allowDirectionChange = true;  // Later hits aim afresh.
    bool continueMovement = true;      // If they do not, they repeat the first one's lunge.
    bool forceMovement = false;        // It lunges whatever the input.
    float minDistForMove = 2.25f;      // A mouse nearer than this asks for no lunge.

    // -- This hit

    int comboCounter = 1;
    int calcComboCounter = 0;  // The hits after it.
    // Put back as each hit begins: whether it has struck, and whether its strike goes unannounced.
    struct Blow {
        bool attackExecuted = false, skipAttackEvent = false;
    };
    Fresh<Blow> blow{*this};
    Ref<MeleeAttackObject> currentAttackObject;
    float scaleValue = 1;
    Vec2 calcScaleVector = Vec2::One;  // Mirrored for a backhand.
    Vec2 rotationVector, movementVector;
    bool movementApplied = false;

private:
    int HitsAfter(int hit) const { return std::max(maxComboCount - hit - (repeatFinalHit ? 1 : 0), 0); }
    void ArmSwing();
    void PoseSwing(Vec2 direction) const;
    void ReleaseSwing();
};

// A basic arcana whose hits can be charged by holding the button: all of them or, with auto-hold, the final one.
class Player::NegMeleeState : public MeleeAttackState {
public:
    using ChargeEventHandler = Event<Player*, NegMeleeState*>;

    using MeleeAttackState::MeleeAttackState;

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    void HandleHoldButton() override;
    void PlayAnimation(int hit) override;
    bool MovementCheck() override;
    void ExecuteAttack() override;

    // For the look of a full charge.
    virtual void OnCharged() {}
    // Settles whether the coming hit charges.
    void NegPreCheck();
    float ChargePercentage() const { return chargeTimer.Share(); }

    static inline ChargeEventHandler chargeEventHandlers;

    SyncedNumVarStat chargeTimeStat{0.3f};
    float chargeAtkMoveSpeed = 1;
    bool allowCharge = true;
    bool useCastBar = true;

    bool useBaseMAS = false;  // This hit is a plain one.
    // Whether the coming hit is fully charged, put back as each hit begins.
    struct Charge {
        bool isCharged = false;
    };
    Fresh<Charge> charge{*this};
    StateTimer chargeTimer{*this};
};
