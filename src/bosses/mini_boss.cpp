/*
 * Carries an elite from spawn to death: set-up, armour that opens and closes, staggers, healing
 * and summoning. Most of it turns on AllowHurtState, which the states call to open a window in
 * which hits stagger, and to close it again. A stagger that is hit again re-enters
 * MiniBossHurtState with its count kept, and when it runs out it goes to Ready if there is such a
 * state, whose pause ends in HandleExitTransitions. The two summon lists are shared between the
 * elite and its states, so that the death state can reach what they hold. On a guest's copy a
 * stagger waits for the host to end it.
 */
#include "bosses/mini_boss.h"

#include "bosses/armoured_hits.h"
#include "bosses/boss.h"
#include "bosses/stagger_combo.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skill_rules.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/auras.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run/achievement_manager.h"
#include "game/sound/sounds.h"
#include "ui/hud/enemy_health_bar.h"
#include "ui/hud/game_ui.h"

REGISTER_COMPONENT(MiniBoss);

void MiniBoss::Bind(Fields& f) {
    Enemy::Bind(f);
    f("baseHealth", baseHealth)("healthPerDifficulty", healthPerDifficulty);
}

void MiniBoss::Awake() {
    // Settled ahead of the base's Awake, because AddSummonStates and the summon state's
    // constructor both read it while the states are being built.
    isFinalRoom = Contains(Scenes::Active(), "FinalBoss");
    Enemy::Awake();
}

void MiniBoss::InitComponents() {
    Enemy::InitComponents();
    health->ignoreSlow.AddMod(Health::baseIgnoreMod);
    health->ignoreFreeze.AddMod(Health::baseIgnoreMod);
    // With the default fields, difficulty 2 gives 750 + 75 * 2 = 900. The mod is an override, so
    // this figure replaces the stat's own value and is not added to it.
    const auto fullHealth = static_cast<float>(baseHealth + healthPerDifficulty * CurrentDifficulty());
    health->healthStat.AddMod({"MiniBossHP", fullHealth, 10, VarStatModType::Override, true});
    healthBar = Instantiate<EnemyHealthBar>(EnemyHealthBar::Template());
    // Claimed here and given back with Release in OnDestroy; the two belong together.
    healthBar->Claim(this);
    healthBar->Object().SetActive(false);
    healthBar->SetName(bossDisplayName);
    healthBar->FadeIn();
}

void MiniBoss::Start() {
    // It hunts the players, unless whoever made it has named its quarry.
    ObjectList* const givenTargets = targetGroup;
    // The target group is read before the base's Start and written after it, so whatever the base
    // puts there does not count.
    Enemy::Start();
    onlyTargetPlayers = true;
    targetGroup = givenTargets ? givenTargets : &Roster::players;
    lineOfSightLayerMask = {};
    chestLootTableID = "TreasureChestMiniBoss";
    if (spriteRenderer) {
        Material& material = spriteRenderer->GetMaterial();
        // The palette is switched only if the material has more than one entry beyond the
        // elements: with 4 elements a count of 6 passes and 5 does not.
        if (material.HasProperty("_PaletteCount") && EnemyElementCount() + 1 < Math::ToInt(material.paletteCount)) {
            paletteIndex = miniBossPaletteIndex;
            material.paletteIndex = static_cast<float>(paletteIndex);
        }
    }
    StartAura();
    SetOutlineColor(true);
    FlashArmouredHits(*health);
    // Raised last, so that handlers find the targets, the aura and the outline already in place.
    globalMiniBossSpawnEventHandlers(this);
}

void MiniBoss::OnDestroy() {
    if (auraEmitter) auraEmitter->Stop();
    if (healthBar) healthBar->Release();
    Enemy::OnDestroy();
}

void MiniBoss::StartAura() {
    // The emitter is fetched from the pool once and kept, so a repeated call only plays it again.
    // With none to be had, the elite goes without.
    if (!auraEmitter) auraEmitter = PoolManager::GetPoolItem<MiniBossAura>("MiniBossAura");
    if (auraEmitter) auraEmitter->Play(miniBossAuraEmitRate, Position(), hurtBoxTransform.Get());
}

// The ignore mods take the opposite of the status: an open window means that hurt and knockback
// are not ignored. The outline follows the armour unless skipped, and the shards appear only on
// opening, so skipBreakEffect makes no difference when closing.
void MiniBoss::AllowHurtState(bool status, bool skipBreakEffect, bool skipOutline) {
    constexpr int armorShardCount = 15;
    if (!health) return;
    health->ignoreHurtVarStat.Modify(bossIgnoreMod, !status);
    health->ignoreKnockbackVarStat.Modify(bossIgnoreMod, !status);
    // flashRedOnHit also serves as the mark that the window is open; CatchUpWithHost reads it, so
    // it must change together with the mods.
    health->flashRedOnHit = health->faceHurtDirection = status;
    if (!skipOutline) SetOutlineColor(!status);
    if (!skipBreakEffect && status && !IsInState("Dead"))
        EmitEffect("ArmorDissipateEffect", {armorShardCount, Position()});
}

// A skill's opening closes as the skill runs out, and a stagger's as it ends. A copy's skill may not have run out by
// the time the host's has and has moved on, and the copy would have gone about open, with no armour to be seen.
void MiniBoss::CatchUpWithHost(std::string_view nextState) {
    // Nothing to do if the window is already closed. Hurt closes its own in Reset, and Dead keeps
    // it open.
    if (!health || !health->flashRedOnHit || IsInState("Hurt") || IsInState("Dead")) return;
    // Names are matched by substring, so a state that merely contains one of these words counts as
    // an interruption too and leaves the window as it is.
    for (const std::string_view interruption : {"Hurt", "Dead", "Fall", "Frozen"}) {
        if (Contains(nextState, interruption)) return;
    }
    // Into the stealth the outline does not come back.
    AllowHurtState(false, false, Contains(nextState, "Stealth"));
}

void MiniBoss::SetOutlineColor(bool status) {
    if (status) return Enemy::SetOutlineColor(armorCastColor, armorCastColor2);
    // The fade-in is stopped before the colours are cleared, or it could go on and paint the
    // outline back.
    armorFlashInRoutine.Stop();
    if (!spriteRenderer) return;
    Material& material = spriteRenderer->GetMaterial();
    material.outlineColor = material.outlineColor2 = Color::Clear;
}

void MiniBoss::AddSummonStates(const EliteFrame& frame) {
    if (!frame.summonKey.empty()) {
        // The settings below are filled in after the constructor has run, so the constructor
        // cannot rely on them.
        auto& summon = AddSkill<MiniBossSummonState>(
            "Summon", {.difficulty = 2, .priority = 9, .minRadius = 0, .maxRadius = 50, .cooldown = 20});
        summon.castingAnimName = frame.summonAnim;
        summon.maxMinionCount = summon.spawnCountPerWave = 2;
        summon.healthAdded = -100;
        summon.enemyTemplateKey = frame.summonKey;
        // This is the list that MiniBossDeadState walks.
        summon.parentSummonsList = summonedEnemies;
    }
    // Does not depend on summonKey: an elite without plain summons still gets its orbs in the last
    // room.
    if (isFinalRoom) AddState<MiniBossLaserSummonState>("LaserSummon", frame.laserSummonAnim);
}

void MiniBoss::AddClosingStates(const EliteFrame& frame) {
    AddState<MiniBossReadyState>("Ready").animName = frame.readyAnim;
}

// -- Ready

void MiniBoss::MiniBossReadyState::OnEnter() {
    if (!animName.empty()) PlayDirectional(parent->anim, animName);
    // The pause shortens as the difficulty rises: at a DifficultyValue of 0.5 and a multiplier of
    // 1 it is 0.625.
    const float pause =
        Math::Lerp(0.75f, 0.5f, parent->DifficultyValue()) * SkillState::WindupMultiStat().CurrentValue();
    readyTimer.Begin(pause);
    parent->AllowHurtState(false, true);
}

void MiniBoss::MiniBossReadyState::Update() {
    if (readyTimer.Done()) parent->HandleExitTransitions();
}

// -- Stagger

MiniBoss::MiniBossHurtState::MiniBossHurtState(std::string stateName, FSM* parentFSM, MiniBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    // From now on it wears its armour, except in the windows that its skills open.
    parent->AllowHurtState(false, true);
}

// Run once, at the first stagger, so that the knockback mod is added a single time. It is virtual,
// and a call from the constructor would not reach a subclass's override. At a DifficultyValue of 1
// and a multiplier of 1 the durations are 0.625 and 1.25.
void MiniBoss::MiniBossHurtState::SetHurtVars() {
    const float base =
        Math::Lerp(1.0f, 0.625f, parent->DifficultyValue()) * Boss::BaseHurtDurationMultiplier().CurrentValue();
    combo.SetDurations(base, 2 * base);
    parent->health->knockbackModifierStat.AddMod(kbMod);
}

void MiniBoss::MiniBossHurtState::OnEnter() {
    if (!std::exchange(varsSet, true)) SetHurtVars();
    PlayDirectional(parent->anim, animName, 0);
    PlayHurtAudio();
    // Must come before HandleDurationIncrease, which hands this attack to the combo.
    lastAttackInfo = parent->health->lastAttack;
    // Coming from this same state means a further hit in a running stagger, which adds to the
    // combo; coming from another state makes it the first.
    HandleDurationIncrease(fsm->PreviousStateName() != name);
    HandleStunEffect();
    parent->ApplyLastKnockback();
    combo.BroadcastCount();
}

void MiniBoss::MiniBossHurtState::HandleDurationIncrease(bool first) {
    combo.CountHit(first, lastAttackInfo.get(), fsm->isNetEnemy);
}

void MiniBoss::MiniBossHurtState::HandleStunEffect() {
    combo.ShowStars(stunEffect, parent->Object(), 3.25f, stunOverrideValue);
}

// A guest's copy is staggered until the host's word, and tells of the combo as that comes: its own timer, begun later
// and lengthened by hits that may come bunched, could run out first, and the combo was then told every frame.
void MiniBoss::MiniBossHurtState::Update() {
    stagger->exitHurtState = !fsm->isNetEnemy && combo.IsOver();
    if (!stagger->exitHurtState) return;
    // Told before the transition, because leaving the state resets the counter. OnExit tells it
    // only for a guest's copy, so the host does not tell it twice.
    TellOfCombo();
    ExitTransition();
}

void MiniBoss::MiniBossHurtState::TellOfCombo() {
    if (combo.AnnounceCombo()) miniBossComboEventHandlers(parent, combo.hitCounter);
    // Checked apart from the announcement, so the achievement does not hang on what AnnounceCombo
    // returns.
    if (combo.hitCounter >= AchievementManager::ComboCountReq)
        AchievementManager::UnlockAchievement(Achievement::HitSpellCombo, true);
}

void MiniBoss::MiniBossHurtState::ExitTransition() {
    if (fsm->HasState("Ready")) return fsm->ChangeState("Ready");
    parent->HandleExitTransitions();
}

void MiniBoss::MiniBossHurtState::OnExit() {
    const std::string& next = fsm->NextStateName();
    // A stagger followed by another keeps its count, its stars and its open window; resetting here
    // would break the combo at each hit.
    if (Contains(next, "Hurt")) return;
    // A stagger cut short by death, a fall or freezing is not told, just as on the host, where
    // only a stagger that runs out gets that far.
    if (fsm->isNetEnemy && !Contains(next, "Dead") && !Contains(next, "Fall") && !Contains(next, "Frozen"))
        TellOfCombo();
    // The text needs the final count, so it is made before Reset sets it to zero.
    if (Contains(next, "Dead")) GameUI::EndNotice(StaggerCombo::CountText(combo.hitCounter));
    Reset();
}

void MiniBoss::MiniBossHurtState::Reset() {
    combo.hitCounter = 0;
    parent->AllowHurtState(false);
    const std::string& next = fsm->NextStateName();
    StaggerCombo::HideStars(stunEffect, !Contains(next, "Dead") && !Contains(next, "Fall"));
}

// -- Death

void MiniBoss::MiniBossDeadState::OnEnter() {
    if (isDead) return;
    if (parent->auraEmitter) parent->auraEmitter->Stop();
    parent->AllowHurtState(true);
    EnemyDeadState::OnEnter();
    for (const Shared<SummonState::Minions>& list : {parent->summonedEnemies, parent->summonedLaserOrbs}) {
        for (const Ref<Entity>& minion : *list) {
            // The lists may still hold references to minions that are already gone.
            if (!minion) continue;
            minion->health->SetCurrentHealthValue(-1);
            minion->fsm->QueueChangeState("Dead");
        }
    }
}

// -- Regeneration

MiniBoss::MiniBossRegenState::MiniBossRegenState(std::string stateName, FSM* parentFSM, MiniBoss* owner,
                                                 const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules), baseCDTime(rules.cooldown) {
    healThreshold = 0.75f;
    // A negative difficulty counts as 0. At difficulty 3 each interval heals 8 + 2 * 3 = 14, so
    // four intervals give 56.
    healthPerInterval = 8 + 2 * std::max(CurrentDifficulty(), 0);
    intervalTime = 0.25f;
}

void MiniBoss::MiniBossRegenState::OnEnter() {
    parent->AllowHurtState(true);
    RegenState::OnEnter();
    parent->health->shieldStat.AddMod(shieldMod);
    Sounds::PlayAudioWithDistance("ChaosBarrier", parent->Position());
}

void MiniBoss::MiniBossRegenState::ExitTransition() {
    RegenState::ExitTransition();
    parent->AllowHurtState(false);
    parent->health->shieldStat.RemoveMod(shieldMod);
    // Removing the mod leaves the current value to be dealt with; zeroing it keeps no shield over
    // after the heal.
    parent->health->shieldStat.SetCurrentValue(0);
}

void MiniBoss::MiniBossRegenState::OnExit() {
    RegenState::OnExit();
    // Repeated here for a heal that is interrupted and never goes through ExitTransition.
    parent->health->shieldStat.RemoveMod(shieldMod);
    // The cooldown counts from the end of the heal, not from its start.
    StartCooldown(baseCDTime);
}

// -- Summons

namespace {

// A summon's own cooldown is the shortest; its minions' limit and their deaths hold it back.
SkillRules WithoutCooldown(SkillRules rules) {
    // The rules come in by value, so the constructor below can still read the caller's full
    // cooldown into baseCDValue.
    rules.cooldown = 0;
    return rules;
}

}  // namespace

MiniBossSummonState::MiniBossSummonState(std::string stateName, FSM* parentFSM, MiniBoss* owner,
                                         const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, WithoutCooldown(rules)), baseCDValue(rules.cooldown) {
    disablePowerUpEffect = true;
    spawnRange = 4;
    healthMod = {name, 0, 10, VarStatModType::Additive, true};
    cdResetTime = baseCDValue / 2;
    // Outside the last room the first wave is held back by half the cooldown: 10 for a cooldown of
    // 20.
    if (!parent->isFinalRoom) StartCooldown(baseCDValue / 2);
}

// Asking has a side effect: once the base is ready, each call starts a cooldown, whether or not
// the skill is then used. With room for a minion it is the full one; at the limit it is half,
// after which the count is taken again.
bool MiniBossSummonState::IsReady() {
    if (!SummonState::IsReady()) return false;
    RemoveNullValues(*minions);
    const bool room = static_cast<int>(minions->size()) < maxMinionCount;
    StartCooldown(room ? baseCDValue : cdResetTime);
    return room;
}

void MiniBossSummonState::OnEnter() {
    healthValue = healthAdded;
    SummonState::OnEnter();
}

void MiniBossSummonState::SummonEnemies() {
    // Copied at each wave, since healthAdded is set only after construction, when the mod was made
    // with 0.
    healthMod->modValue = static_cast<float>(healthAdded);
    RemoveNullValues(*minions);
    // A wave only fills the gap: with a limit of 2 and one minion alive, min(2, 2 - 1) calls in
    // one.
    const int count = std::min(spawnCountPerWave, maxMinionCount - static_cast<int>(minions->size()));
    const Vec2 origin = parent->myOrigin;
    for (int i = 1; i <= count; ++i) {
        // Points are numbered from 1 on a circle of count + 1, so two minions take points 1 and 2
        // of 3 and point 0 stays empty.
        const Vec2 end = origin + Geometry::GetCirclePositionVector(count + 1, i) * spawnRange;
        SummonEnemy(SpaceQueries::GetLinecastVector(origin, end, ChaosCollisions::layerAllWallAndObst));
    }
    Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
}

MiniBossLaserSummonState::MiniBossLaserSummonState(std::string stateName, FSM* parentFSM, MiniBoss* owner,
                                                   std::string castAnimName)
    : MiniBossSummonState(std::move(stateName), parentFSM, owner,
                          {.difficulty = 0, .priority = 10, .minRadius = 0, .maxRadius = 30, .cooldown = 60}) {
    // A list of their own, so that orbs do not use up the limit of the plain summons, while the
    // death state still finds them.
    minions = parent->summonedLaserOrbs;
    // IsReady holds a wave back while all five orbs live; once one is gone, a full wave may come.
    maxMinionCount = spawnCountPerWave = 5;
    enemyTemplateKey = "LaserOrb";
    spawnRange = 20;
    // The override of SummonEnemies below does not write healthAdded into this mod, so the value
    // stays 1.
    healthMod = {"1HPOverride", 1, 10, VarStatModType::Override, true};
    castingAnimName = std::move(castAnimName);
    StartCooldown(30);
}

void MiniBossLaserSummonState::OnEnter() {
    // The armour is closed for this cast, which the plain summon does not do.
    parent->AllowHurtState(false);
    MiniBossSummonState::OnEnter();
}

void MiniBossLaserSummonState::SummonEnemies() {
    for (const Ref<Entity>& orb : *minions) {
        if (!orb) continue;
        orb->health->SetCurrentHealthValue(-1);
        orb->fsm->QueueChangeState("Dead");
    }
    // Emptied at once, without waiting for the old orbs to finish dying, so the list starts the
    // new wave with none of them.
    minions->clear();
    currentOri = parent->myOrigin;
    for (int i = 0; i < 5; ++i) {
        // Takes points 1, 3, 5, 7 and 9 of 10, every other one, which spreads the five orbs
        // evenly.
        offsetVec = Geometry::GetCirclePositionVector(10, 2 * i + 1);
        const Vec2 end = currentOri + offsetVec * spawnRange;
        // Drawn back by one offset from the point the cast gives, away from any wall it met. Where
        // the cast reaches the end, the orb stands at 19 offsets from the origin instead of 20.
        SummonEnemy(SpaceQueries::GetLinecastVector(currentOri, end, ChaosCollisions::layerAllWallAndObst) - offsetVec);
    }
    Sounds::PlayAudioWithDistance("EnemyCast", parent->Position());
}
