/*
 * Runs one enemy skill from the check that it may be used to the moment its owner moves on. Entry
 * starts the cooldown, notes the difficulty and aims; the frame update then waits out the wind-up,
 * executes, and waits out the exit delay that the execution began. Three shared factors scale
 * cooldowns, wind-ups and exits. The volley count ties the host's enemy to a guest's copy, so
 * overrides of entry and exit have to call these versions to keep the count and the in-use flag in
 * step.
 */
#include "enemies/skills/skill_state.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/skill_rules.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/auras.h"
#include "game/sound/sounds.h"

class NumVarStatMod;
class Template;

// Built at the first call and shared from then on; it starts at 1, which leaves the times as they
// are.
SyncedNumVarStat& Enemy::SkillState::WindupMultiStat() {
    static SyncedNumVarStat stat(1);
    return stat;
}

SyncedNumVarStat& Enemy::SkillState::ExitMultiStat() {
    static SyncedNumVarStat stat(1);
    return stat;
}

SyncedNumVarStat& Enemy::SkillState::CooldownMultiStat() {
    static SyncedNumVarStat stat(1);
    return stat;
}

void Enemy::SkillState::ApplyGlobalMods(const NumVarStatMod& cooldownMod, const NumVarStatMod& windupMod,
                                        const NumVarStatMod& exitMod, bool status) {
    CooldownMultiStat().Modify(cooldownMod, status);
    WindupMultiStat().Modify(windupMod, status);
    ExitMultiStat().Modify(exitMod, status);
}

// The cooldown is scaled first and then held to the floor: a rule of 3 under a factor of 0.5 gives
// 1.5 and ends as 2.
Enemy::SkillState::SkillState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner),
      requiredDifficultyLevel(rules.difficulty),
      priorityLevel(rules.priority),
      minActivationRadius(rules.minRadius),
      maxActivationRadius(rules.maxRadius),
      cooldownTime(std::max(CooldownMultiStat().CurrentValue() * rules.cooldown, minCooldown)) {
    RegisterSkill(rules.autoRegister);
}

void Enemy::SkillState::RegisterSkill(bool makeAvailableToAI, bool addToCooldowns) {
    parent->OfferSkill(skillID, makeAvailableToAI ? this : nullptr);
    // Without this step a new skill has no `cooldownRef`, and BaseSkillIsReady answers false for
    // it.
    if (addToCooldowns) {
        parent->cooldownManager->Add(skillID, cooldownTime);
        cooldownRef = parent->cooldownManager->Find(skillID);
    }
    registered = true;
}

// Needs the cooldown that RegisterSkill looked up, since `cooldownRef` is used here unchecked.
void Enemy::SkillState::InitChargeSkillSettings(int maxCharges, float rechargeTime) {
    isChargeSkill = cooldownRef->isChargeSkill = true;
    cooldownRef->SetMaxChargeCount(maxCharges);
    cooldownRef->SetMaxTime(rechargeTime);
    cooldownRef->Reset();
}

// Both radii are inclusive: with 2 and 6, a target at exactly 6 suits.
bool Enemy::SkillState::Suits(float targetDistance, bool lineOfSight) const {
    return CurrentDifficulty() >= requiredDifficultyLevel && targetDistance >= minActivationRadius &&
           targetDistance <= maxActivationRadius && (lineOfSight || !requireLineOfSight);
}

bool Enemy::SkillState::BaseSkillIsReady() const {
    if (CurrentDifficulty() < requiredDifficultyLevel || !cooldownRef) return false;
    // A charge skill is ready while one use is left, even if others are still coming back.
    return isChargeSkill ? cooldownRef->chargeCount > 0 : !cooldownRef->IsCharging();
}

void Enemy::SkillState::StartCooldown(float overrideValue) {
    // The default override of -1 falls back on `cooldownTime`, so nothing starts when neither is
    // above 0.
    if (!registered || (overrideValue <= 0 && cooldownTime <= 0)) return;
    if (!isChargeSkill) return parent->cooldownManager->StartCooldownTimer(skillID, overrideValue);
    // From here on the override plays no part: a charge skill spends one use, stopping at 0, and
    // starts the counter.
    if (cooldownRef->chargeCount > 0) --cooldownRef->chargeCount;
    StartRoutine(parent->cooldownManager->StartChargeCounter(skillID));
}

bool Enemy::SkillState::Transition(bool checkIsReady) {
    // A running skill is refused even when readiness is not asked about, so this cannot restart
    // it.
    if (fsm->IsIn(skillID) || (checkIsReady && !IsReady())) return false;
    fsm->ChangeState(skillID, true);
    return true;
}

void Enemy::SkillState::OnEnter() {
    BeginVolleys();
    parent->enemySkillUseInProgress = true;
    StartCooldown();
    // The standard times read this value, so an override calls this version before it begins a
    // wind-up; otherwise they would follow the previous entry's difficulty.
    currentDiffValue = parent->DifficultyValue();
    isLegendary = parent->IsLegendary();
    UpdateTargetVector();
    parent->FaceCurrentTarget();
    if (usePowerUpEffect) ActivatePowerUpEffect(spellCastColor);
}

// Takes one branch a frame, so execution and exit never share an update, even with an exit time of
// 0.
void Enemy::SkillState::Update() {
    if (!WindupCheck()) {
        windupTimer.Done() ? ExecuteSkill() : WindupUpdate();
    } else if (progress->exitQueued && exitTimer.Done()) {
        ExitTransition();
    }
}

void Enemy::SkillState::ExecuteSkill() {
    progress->windupComplete = progress->exitQueued = true;
    exitTimer.Begin(exitTime >= 0 ? exitTime : StdExitTime());
}

void Enemy::SkillState::BeginVolleys() {
    volleys = 0;
    made.Restart(fsm->FollowsHost());
}

void Enemy::SkillState::CountVolley() {
    ++volleys;
    made.EndVolley();
}

int Enemy::SkillState::VolleysOwed() const { return parent->VolleysOwed(volleys); }

void Enemy::SkillState::OnExit() {
    parent->enemySkillUseInProgress = false;
    if (usePowerUpEffect) DeactivatePowerUpEffect();
    // The count must be final by now, so a skill looses its last volley before it calls this
    // version. If a copy counted 3 and the host 1, VolleysOwed gives -2 and the ledger is asked to
    // take back 2.
    if (!fsm->FollowsHost()) parent->volleysOnLeaving = volleys;
    // The copy's latest volleys, which the host's enemy never loosed, are taken back.
    if (VolleysOwed() < 0) volleys -= made.TakeBack(-VolleysOwed(), parent);
}

// Runs from 0.5 at difficulty 0 to 0.35 at 1, before the factor; 0.5 gives 0.425. Values above 1
// shorten it no further.
float Enemy::SkillState::StdWindupTime() const {
    return (0.5f - 0.15f * Math::Clamp01(currentDiffValue)) * WindupMultiStat().CurrentValue();
}

float Enemy::SkillState::StdExitTime() const {
    return (0.75f - 0.25f * Math::Clamp01(currentDiffValue)) * ExitMultiStat().CurrentValue();
}

void Enemy::SkillState::ActivatePowerUpEffect(Color color, std::optional<Color> secondColor, bool skipOutline) {
    if (disablePowerUpEffect) return;
    SceneObject* anchor = powerUpTrans ? powerUpTrans.Get() : &parent->Object();
    // The owner's sprite wins over `powerUpTrans`, which wins over the owner's own object.
    if (parent->spriteRenderer) anchor = &parent->spriteRenderer->Object();
    // An effect still held is used again, so a second call takes no other from the pool.
    if (!powerUpEffect) powerUpEffect = PoolManager::GetPoolItem<PowerUpEffect>();
    powerUpEffect->Activate(anchor, color);
    if (!skipOutline) parent->SetOutlineColor(color, secondColor);
    if (playPowerUpAudio) Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
}

void Enemy::SkillState::DeactivatePowerUpEffect(bool skipBreakEffect) {
    constexpr int armorShardCount = 15;
    // It goes back to the pool, and may be another enemy's by the next call.
    if (const Ref<PowerUpEffect> glow = std::exchange(powerUpEffect, nullptr)) glow->Deactivate();
    // The glow has already gone back, so one taken before the flag was set is not kept.
    if (disablePowerUpEffect) return;
    // Has to be read before the outline is cleared below, as the colour is what marks the cast as
    // armoured.
    const bool armored = parent->spriteRenderer && parent->spriteRenderer->GetMaterial().outlineColor == armorCastColor;
    if (armored && !skipBreakEffect && !parent->IsInState("Dead"))
        EmitEffect("ArmorDissipateEffect", {armorShardCount, parent->Position()});
    parent->SetOutlineColor(Color::Clear, Color::Clear);
}

// Gives a zero vector when there is no target to aim at. Otherwise the length is always 1: an
// offset of (3, 4) becomes (0.6, 0.8).
Vec2 Enemy::SkillState::UpdateTargetVector(bool updateInfo, bool useTransform) {
    if (updateInfo) parent->UpdateTargetInfo();
    const TargetInfo& target = parent->closestTargetInfo();
    if (!target || (useTransform && !parent->HasLiveTarget())) return targetVector = {};

    Vec2 aimPoint = useTargetHurtBox ? target.hurtBoxPosition : target.position;
    if (useTransform) aimPoint = (useTargetHurtBox ? target.hurtBoxTransform : target.gameObject)->Position();
    const Vec2 origin = useTargetHurtBox ? parent->HurtBoxPosition() : parent->Position();
    return targetVector = (aimPoint - origin).Normalized();
}

// The ledger goes along, so that a copy can take the shot back.
Ref<Projectile> Enemy::SkillState::MakeOwnShot(const Template* source, Vec2 position, Vec2 direction) const {
    const auto shot = MakeShot(parent, source, position, Geometry::GetRotationQuaternion(direction),
                               parent->Object().Parent(), &made);
    Arm(shot->attackBox);
    return shot;
}

void Enemy::SkillState::Arm(Attack* hitBox, int level) const {
    if (hitBox) hitBox->SetAttackInfo(parent->skillCategory, skillID, level);
}

void Enemy::SkillState::PlayCastingAnim(float normalizedTime) const {
    PlayDirectional(parent->anim, castingAnimName, normalizedTime);
}
