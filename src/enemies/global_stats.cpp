/*
 * Works out how much stronger enemies are at the current difficulty and puts the shared modifiers
 * in force. `CalculateScaling` writes the amounts before it calls `SetModStatus(true)`, which
 * hands them to enemy skills, skill states and bosses. With `useDiffScaling` off it changes
 * `healthMod` alone and returns early.
 */
#include "enemies/global_stats.h"

#include "bosses/boss.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"

void EnemyGlobalStatManager::CalculateScaling() {
    const auto difficulty = static_cast<float>(Enemy::CurrentDifficulty());
    if (!useDiffScaling) {
        // Difficulty 1 gives 10 and difficulty 3 gives 50; from difficulty 4 on the cap of 70
        // holds.
        healthMod->modValue = std::min(20 * difficulty - 10, 70.0f);
        return;
    }
    healthMod->modValue = 5 * difficulty;
    damageMod->modValue = 0.03f * difficulty;
    cdrMod->modValue = windupMod->modValue = exitMod->modValue = -0.03f * difficulty;
    bossHurtMod->modValue = -0.02f * difficulty;
    SetModStatus(true);
}

void EnemyGlobalStatManager::ResetScaling() {
    useDiffScaling = false;
    healthMod->modValue = 0;
    SetModStatus(false);
}

void EnemyGlobalStatManager::SetModStatus(bool status) {
    StatManager::ModifyAllStatData(damageMod, Enemy::globalEnemySkillCategory, StatData::damageStr,
                                   IgnoreStatusAndHazard, status);
    Enemy::SkillState::ApplyGlobalMods(cdrMod, windupMod, exitMod, status);
    Boss::BaseHurtDurationMultiplier().Modify(bossHurtMod, status);
}

bool EnemyGlobalStatManager::IgnoreStatusAndHazard(StatData& data) { return StatManager::IsNotStatusEffect(data); }
