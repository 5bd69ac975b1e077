/*
 * Takes an arcana from registration through cast to cooldown. The constructor loads its row and
 * enters it with the player and the cooldown manager. Transition checks IsReady, seeds the cast's
 * random draws, changes state and reports the cast to the other device. Update then moves the cast
 * on stage by stage until it executes, and the exit thresholds decide when another skill, running
 * or idling may follow. The cooldown starts on entry, on exit or by a derived state's own call,
 * depending on its flags.
 */
#include "player/skills/skill_state.h"

#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/assets/asset_lookup.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/geometry.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/own_draws.h"
#include "player/player.h"
#include "player/player_hud.h"
#include "ui/hud/world_bars.h"

class BoolVarStatMod;

NET_SENDS(TransportObject, SetSkillInfo, (SocketSkillInfo cast));

Player::SkillState::SkillState(std::string newName, FSM* newFSM, Player* newEnt)
    : State(std::move(newName), newFSM, newEnt), skillID(name) {
    // Comes before RegisterSkill, which takes the cooldown from the row loaded here.
    SetSkillData();
    RegisterSkill();
}

void Player::SkillState::SetSkillData() {
    skillData = StatManager::GetSkillData(parent->skillCategory, skillID);
    if (!skillData) {
        Log::Error("No skillData found in StatManager for skillID: {} in category: {}", skillID, parent->skillCategory);
        // Without a row the arcana is still registered, with a cooldown of 0, but IsReady refuses
        // to cast it.
        return;
    }
    element = Globals::StrToElement(skillData->GetValue<std::string>(StatData::eleStr));
    AddUnique(ElementSkillDict()[element], skillID);
}

void Player::SkillState::RegisterSkill() {
    parent->skillsDict[skillID] = this;
    const float cooldown = skillData ? skillData->GetValue<float>(StatData::cdStr, currentLevel) : 0;
    parent->cooldownManager->Add(skillID, cooldown, skillData, this);
    cooldownRef = parent->cooldownManager->Find(skillID);
}

void Player::SkillState::InitChargeSkillSettings(int maxCharges, float delayBetweenCharges) {
    // Needs cooldownRef, so it may be called only once RegisterSkill has run, as in a derived
    // constructor's body.
    isChargeSkill = cooldownRef->isChargeSkill = true;
    cooldownRef->chargeCount = maxCharges;
    cooldownRef->SetMaxChargeCount(maxCharges);
    cooldownRef->chargeDelayTime = delayBetweenCharges;
}

void Player::SkillState::SetAnimTimes(float newStart, float newHold, float newExecute, float newCancel, float newRun,
                                      float newExit) {
    // Times are shares of the clip. UseBuffSkill's 0.25, 0.2, 0.3, 0.35, 0.4, 1 start the clip a
    // quarter in, execute at 0.3, and allow another skill from 0.35, running from 0.4 and idling
    // from 1.
    animStartTime = newStart;
    animHoldTime = newHold;
    animExecTime = newExecute;
    cancelThreshold = newCancel;
    runThreshold = newRun;
    exitThreshold = newExit;
}

void Player::SkillState::SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) {
    empoweredStat.Modify(givenMod, givenStatus);
    parent->skillEmpowerEventHandlers(this);
}

void Player::SkillState::SetSkillLevel(int skillLevel) {
    currentLevel = skillLevel;
    // The level is kept in two places, here and in the row, and both must change together.
    if (skillData) skillData->currentLevel = skillLevel;
}

int Player::SkillState::SetSkillSlot() {
    const auto& slots = parent->assignedSkills;
    const auto found = std::ranges::find(slots, this, &Ref<SkillState>::Get);
    // Stores the slot as well as returning it; -1 means the arcana is not equipped.
    return skillSlot = found == slots.end() ? -1 : static_cast<int>(found - slots.begin());
}

// -- Getting in

bool Player::SkillState::IsReady() {
    if (!skillData || (isMovementSkill && !parent->MovementEnabled())) return false;
    // An ultimate depends on overdrive and ignores its cooldown.
    if (!(isUltimate ? IsOverdriveReady() : cooldownRef->Ready())) return false;
    // An arcana that may follow itself, but not by holding the button, waits until
    // UpdateRepeatLock has seen the button released.
    return !(allowSelfTransition && !allowRepeating && repeatLock);
}

bool Player::SkillState::Transition() {
    if (!IsReady() || (!allowSelfTransition && IsCurrent())) return false;
    // Alone, a cast has no seed. On two devices the caster draws a new one, while the partner's
    // copy keeps the one ReceiveSocketSkill gave it; reseeding there would make the two devices'
    // draws differ.
    if (!BattleServerManager::IsNetworked()) {
        SeedCastDraws({});
    } else if (parent->IsLocal()) {
        SeedCastDraws(OwnDraws().Next());
    }
    // Follows the seeding, so that draws made on entry already use the cast's seed.
    fsm->ChangeState(skillID, true);
    // Sent after the change of state, since BaseOnEnter looks up the slot that goes into the
    // message.
    SendSocketSkill();
    return true;
}

void Player::SkillState::SendSocketSkill() const {
    const Ref<TransportObject> self = BattleServerManager::Self();
    // The test for the local player keeps a copy's cast from being sent back to the device it came
    // from.
    if (self && parent->IsLocal())
        Net::SetSkillInfo(self, SocketSkillInfo{skillSlot, skillID, parent->Object().Position3(), false, castSeed});
}

void Player::SkillState::ReceiveSocketSkill(const SocketSkillInfo& socketSkillInfo) {
    skillSlot = socketSkillInfo.index;
    // Must precede Transition, which leaves a copy's seed as it finds it.
    SeedCastDraws(socketSkillInfo.drawSeed);
    SceneObject& body = parent->Object();
    if (body.Position3() != socketSkillInfo.currentPos) body.SetPosition(socketSkillInfo.currentPos);
}

// Seeded draws match on both devices only if both make them in the same order. The reference must
// not be kept beyond the cast, as the next seeding replaces the generator.
Rng& Player::SkillState::CastDraws(Rng& alone) { return castDraws ? *castDraws : alone; }

void Player::SkillState::SeedCastDraws(std::optional<uint32_t> seed) {
    // Both no seed and a seed of 0 store 0 here; whether castDraws is filled tells them apart.
    castSeed = seed.value_or(0);
    if (seed) {
        castDraws.emplace(*seed);
    } else {
        castDraws.reset();
    }
}

void Player::SkillState::BaseOnEnter() {
    parent->isCastingSkill = true;
    parent->currentSkill = skillID;
    repeatLock = true;
    SetSkillSlot();
    parent->skillEnterEventHandlers(this);
    AnnounceCancel();
    // Cleared before the cooldown may start, or with useSmartCD the last cast's mark would block
    // this one's.
    cdStarted = false;
    if (!disableStartCooldown && startCooldownOnEnter) StartCooldownTimer();
    if (applyStopElementStatus) ApplyStopElement();
}

void Player::SkillState::AnnounceCancel() {
    const Ref<SkillState> previous = fsm->previousState.As<SkillState>();
    if (!previous) return;
    // Stays unchanged when the state before was no skill, so it may name an older cast.
    prevSkillState = previous;
    if (isBasic && !previous->isBasic) {
        // Dash to basic ends here. Basic to dash takes the next branch if it has handlers, and
        // otherwise the dash branch. Basic to basic announces nothing.
        parent->cancelToBasicEventHandlers(this, previous);
    } else if (!isBasic && previous->isBasic && parent->cancelFromBasicEventHandlers.HasHandlers()) {
        parent->cancelFromBasicEventHandlers(this, previous);
    } else if (isDash) {
        parent->cancelToDashEventHandlers(this, previous);
    }
}

void Player::SkillState::OnEnter() {
    // Aiming is freed before the input vector is read; OnExit puts the player's setting back.
    PlayerInput::lockControllerAim = false;
    BaseOnEnter();
    inputVector = GetInputVector();
    PlayAnim(OnEnterAnimStr(), animStartTime);
}

// -- The cast

void Player::SkillState::Update() {
    UpdateRepeatLock();
    // One stage at most is passed per call. A hold skill whose button is tapped still goes through
    // them all: one Update marks the hold as started, the next sees the button up, the one after
    // executes, and later ones conclude.
    if (cast->skillExecuted) {
        ConcludeSkill();
    } else if (!isHoldSkill) {
        if (AnimTime() >= animExecTime) ExecuteSkill();
    } else if (cast->holdReleased) {
        ExecuteSkill();
    } else if (cast->holdStarted) {
        HandleHoldButton();
    } else {
        cast->holdStarted = AnimTime() >= animHoldTime;
    }
}

void Player::SkillState::HandleHoldButton() {
    inputVector = GetInputVector();
    if (updateHoldAnim) PlayAnim(OnHoldAnimStr(), animHoldTime);
    // IsButtonHeld is false for the partner's copy, so its hold ends on the first pass.
    cast->holdReleased = !IsButtonHeld();
}

void Player::SkillState::ExecuteSkill() {
    // Set before the announcement, so that handlers find the cast already executed.
    cast->skillExecuted = true;
    AnnounceSkillExecuteEvent();
}

void Player::SkillState::UpdateRepeatLock(std::string_view buttonName) {
    // An arcana without a slot has no button to watch.
    if (skillSlot == -1) return;
    // The partner's buttons cannot be seen from here, and it only reports casts that its own lock allowed.
    if (!parent->IsLocal() || parent->inputDevice->GetButtonUp(buttonName.empty() ? ButtonName() : buttonName)) {
        repeatLock = false;
    }
}

// -- Getting out

bool Player::SkillState::ExitToSkillOrRunOrIdle() {
    currentAnimTime = AnimTime();
    // Skills are tried before running, and running before idling. With thresholds of 0.35, 0.4 and
    // 1, at 0.37 only a skill can end the cast, and at 0.5 movement can too. True means the state
    // has changed, so the caller should do nothing more for the old one.
    if (currentAnimTime >= cancelThreshold && parent->HandleSkills(true)) return true;
    if (currentAnimTime >= runThreshold && parent->WantsToMove()) {
        fsm->ChangeState("Run");
        return true;
    }
    if (currentAnimTime < exitThreshold) return false;
    fsm->ChangeState(fsm->defaultStateName);
    return true;
}

bool Player::SkillState::CancelToDash(bool enableButtonHeld) {
    cancelToDashSkill = parent->GetDashSkill();
    // The slot is looked up afresh, as the dash's stored one may date from before the build
    // changed.
    return cancelToDashSkill && parent->TransitionToSkill(cancelToDashSkill->SetSkillSlot(), enableButtonHeld);
}

bool Player::SkillState::CancelToSkills(bool overrideThresholdReq) {
    // The override waives only the time threshold; HandleSkills still decides whether a skill
    // follows.
    return (overrideThresholdReq || AnimTime() >= cancelThreshold) && parent->HandleSkills(true);
}

void Player::SkillState::OnExit() {
    parent->isCastingSkill = false;
    parent->currentSkill.clear();
    // UpdateRepeatLock runs from this state's Update, so a lock left on after leaving would keep
    // the arcana unready. When it follows itself, the lock stays.
    if (allowSelfTransition && !allowRepeating && fsm->nextState != this) repeatLock = false;
    if (!disableStartCooldown && !startCooldownOnEnter) StartCooldownTimer();
    parent->skillExitEventHandlers(this);
    PlayerInput::lockControllerAim = GameDataManager::gameSettings.lockControllerAim;
}

// -- Cooldown

void Player::SkillState::StartCooldownTimer(float overrideValue, bool expendCharge) {
    // With useSmartCD only the first call in a cast counts, so a derived state may start the
    // cooldown early without a second start on exit.
    if (useSmartCD && std::exchange(cdStarted, true)) return;
    // An override of -1 means none was given; then a maximum time of 0 leaves nothing to start.
    if (overrideValue == -1 && cooldownRef->MaxTime() == 0) return;
    if (!parent->Object().IsActive()) return;
    if (!isChargeSkill) return parent->cooldownManager->StartCooldownTimer(skillID, overrideValue);
    // For charge skills a positive override is a number of charges, not seconds: 2 spends two, and
    // -1 spends one.
    if (expendCharge) SpendCharges(overrideValue > 0 ? Math::ToInt(overrideValue) : 1);
    // Runs even when no charge is spent.
    StartRoutine(parent->cooldownManager->StartChargeCounter(skillID));
}

void Player::SkillState::SpendCharges(int count) {
    // Stops at 0: spending 2 with 1 left leaves 0.
    cooldownRef->chargeCount = std::max(cooldownRef->chargeCount - count, 0);
}

// -- Tools

std::string Player::SkillState::ButtonName() const { return std::string(PlayerInput::SkillButton(skillSlot)); }

bool Player::SkillState::IsButtonHeld() const {
    // The partner's buttons are unknown here, so its copy always answers false.
    return parent->IsLocal() && parent->inputDevice->GetButton(PlayerInput::SkillButton(skillSlot));
}

float Player::SkillState::AnimTime() const { return GetAnimTime(parent->anim); }

void Player::SkillState::PlayAnim(std::string_view animName, float normalizedTime) const {
    PlayDirectional(parent->anim, animName, normalizedTime);
}

void Player::SkillState::ApplyStopElement() const {
    if (parent->dotManager) parent->dotManager->ApplyStopElement(element);
}

void Player::SkillState::SetTargetLineVars(bool groundBased, bool stopOnDestructible, bool stopOnEnemy) const {
    // Without a row the target line gets no list of targets.
    parent->targetLine->SetCollisionLayerMask(groundBased ? "TargetLineGround" : "TargetLineAir", stopOnDestructible,
                                              stopOnEnemy, skillData ? &skillData->targetNames : nullptr);
}

void Player::SkillState::SetAttackInfo(Attack* givenAtk) const {
    if (givenAtk) givenAtk->SetAttackInfo(parent->skillCategory, skillID, currentLevel, isUltimate);
}

void Player::SkillState::Arm(Attack* givenAtk, int level, bool ultimate) const {
    // Unlike SetAttackInfo, this needs an attack that is not null. Level and ultimate come from
    // the caller, so one attack can differ from the cast's own values.
    givenAtk->SetAttackInfo(parent->skillCategory, skillID, level, ultimate);
    givenAtk->knockbackOverwriteVector = inputVector;
}

void Player::SkillState::ReAim() {
    // Without fresh input the earlier aim stands, so inputVector does not become zero.
    if (GetInputVector(false, true, false) != Vec2::Zero) inputVector = GetInputVector(true, true, false);
}

Quat Player::SkillState::AimRotation() const { return Geometry::GetRotationQuaternion(inputVector); }

void Player::SkillState::Surge(Vec2 direction, float speed) const {
    // Set first, because the call below moves along this vector.
    parent->movement->moveVector = direction;
    parent->movement->MoveToMoveVector(speed);
}

void Player::SkillState::StartCastBar(int stopwatchID, bool filling) const {
    if (parent->hud->castBar) parent->hud->castBar->StartCast(stopwatchID, filling);
}

void Player::SkillState::EndCastBar() const {
    if (parent->hud->castBar) parent->hud->castBar->EndCast();
}

Ref<SceneObject> Player::SkillState::Spawn(const Template* source, std::optional<Vec2> position, Quat rotation,
                                           SceneObject* under) const {
    // By default the copy goes beside the player, under the same parent, so it does not move along
    // with its caster. Pass the player's object as under to make it follow.
    return Spawning::MakeCopy(source, under ? under : parent->Object().Parent().Get(),
                              position.value_or(parent->AttackOrigin()), rotation);
}

Ref<SceneObject> Player::SkillState::Spawn(std::string_view path, std::optional<Vec2> position, Quat rotation,
                                           SceneObject* under) const {
    return Spawn(&Template::Require(AssetLookup::IdOf(path)), position, rotation, under);
}
