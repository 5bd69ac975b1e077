#include "bosses/boss.h"

#include "areaeffects/waves/fire_waves.h"
#include "bosses/boss_states.h"
#include "enemies/enemies.h"
#include "net/enemy_proxy.h"
#include "ui/hud/enemy_health_bar.h"

SyncedNumVarStat& Boss::BaseHurtDurationMultiplier() {
    static SyncedNumVarStat multiplier{1};
    return multiplier;
}

void Boss::InitComponents() {
    Enemy::InitComponents();
    attackOriginTrans = Find("AttackOrigin");
    rightArmTrans = Find("RightArm");
    leftArmTrans = Find("LeftArm");
    CreateBossObjects();
    if (applyHealthModifier) {
        const auto fullHealth = static_cast<float>(BaseHealthValue + DiffHealthInc * CurrentDifficulty());
        health->healthStat.AddMod({"BossHP", fullHealth, 10, VarStatModType::Override, true});
    }
    healthBar = Instantiate<EnemyHealthBar>(EnemyHealthBar::Template());
    healthBar->Claim(this);
    healthBar->SetName(bossDisplayName);
    healthBar->Object().SetActive(false);
    AllowHurtState(false);
}

void Boss::CreateBossObjects() {
    bossObjects = SceneObject::Create("SpawnedBossObjects");
    overdriveEffects = Globals::ChaosInst<OverdriveEffects>(OverdriveEffects::Template(), bossObjects, Position());
    overdriveEffects->Initialize(&Object());
}

void Boss::Start() {
    Enemy::Start();
    GameController::bosses.push_back(Object());
    onlyTargetPlayers = true;
    targetGroup = &GameController::players;
    lineOfSightLayerMask = {};
    chestLootTableID = "TreasureChestBoss";
    attackIndexCurrentMax = Math::Clamp(CurrentDifficulty() + attackIndexMin, attackIndexMin, attackIndexAbsMax);
    health->knockbackModifierStat.AddMod({"BossKnockback", 0.25f, 10, VarStatModType::Override});
    globalBossSpawnEventHandlers(this);
}

void Boss::OnDestroy() {
    Enemy::OnDestroy();
    std::erase(GameController::bosses, &Object());
    if (bossObjects) bossObjects->Destroy();
}

const TargetInfo& Boss::UpdateTargetInfo(float rangeOverride, bool reqLOS) {
    static const TargetInfo none;
    // The host picks among the players; its guest's copy keeps that pick.
    if (BattleServerManager::IsClient()) return Enemy::UpdateTargetInfo(rangeOverride, reqLOS);
    const TargetFilter filter{
        .playerTagOnly = true, .excludeTarget = &Object(), .requireLOS = reqLOS, .LOSLayerMask = lineOfSightLayerMask};
    bossTargetList = GetAllTargetsInRange(*targetGroup, Position(),
                                          rangeOverride > 0 ? rangeOverride : CurrentAlertRadius(), filter);
    if (bossTargetList.empty()) return none;
    const Ref<SceneObject> chosen = Random::Pick(bossTargetList);
    SetClosestTargetInfo(GetTargetInfoFromObject(chosen, Distance(chosen->Position(), Position())));
    return closestTargetInfo();
}

// A guest's copy chooses nothing here. Its own count through the pattern and its own cooldown could queue an ultimate
// that the host never played, or miss the one it did; asking to move on only makes it hold until the host's word, and
// the host's plan comes just before that.
void Boss::TransitionToNextState() {
    if (fsm->FollowsHost()) return fsm->ChangeState(fsm->defaultStateName, true);
    if (++attackIndex >= attackIndexCurrentMax || !UpdateTargetInfo())
        return fsm->ChangeState(fsm->defaultStateName, true);
    const bool endsUltimatePattern =
        attackPatternIndex == bossUltimateAttackPatternIndex && attackIndex == attackIndexCurrentMax - 1;
    if (endsUltimatePattern && bossUltimateState && bossUltimateState->UltIsReady()) {
        bossUltimateState->queueUltimate = true;
        TellCopyOfPlan(true);
        return fsm->ChangeState(bossUltimateState->name, true);
    }
    TellCopyOfPlan(false);
    fsm->ChangeState(attackPatternList.at(attackPatternIndex).at(attackIndex)->name, true);
}

void Boss::TellCopyOfPlan(bool ultimate) const {
    if (netController && BattleServerManager::IsHost())
        netController->SetBossPlan(attackPatternIndex, attackIndex, ultimate);
}

bool Boss::FollowHostsPlan(int patternIndex, int skillIndex, bool ultimate) {
    const bool fits = patternIndex >= 0 && patternIndex < std::ssize(attackPatternList) && skillIndex >= 0 &&
                      skillIndex < std::ssize(attackPatternList[patternIndex]) && (!ultimate || bossUltimateState);
    if (!fits) return false;
    attackPatternIndex = patternIndex;
    attackIndex = skillIndex;
    // Set or cleared each time, so that an ultimate that the host's word never followed is not played later.
    if (bossUltimateState) bossUltimateState->queueUltimate = ultimate;
    return true;
}

void Boss::AllowHurtState(bool status) {
    health->ignoreHurtVarStat.Modify(bossIgnoreMod, !status);
    AllowKnockback(status);
    health->flashRedOnHit = health->faceHurtDirection = status;
}

void Boss::AllowKnockback(bool status) { health->ignoreKnockbackVarStat.Modify(bossIgnoreMod, !status); }
void Boss::SetInvulnerable(bool status) { health->invulnerable = status; }

void Boss::OverdriveBurst(int particleCount) {
    if (overdriveEffects) overdriveEffects->Burst(particleCount);
}

Ref<FireWall> Boss::CreateFireTrail(int count, float rate) {
    const auto trail = Globals::ChaosInst<FireWall>(FireWall::Template(), bossObjects, Position());
    trail->SetSkillData(skillCategory, "FireBossFireTrail");
    trail->SetColumnCount(count);
    trail->spawnRate = rate;
    trail->destroyDelay = 0.125f;
    trail->spawnTransform = Object();
    return trail;
}

void Boss::PlayFireEffect(Vec2 position) {
    FireExplosion::SpawnExplosion(position, 1, 1, 40, 50);
    EmitEffect("BurnMarkMedEmitter", {1, position, ParticleEffectOverrides::StartLifeTimeOne});
    CameraController::ShakeCamera(0.5f);
}
