#pragma once

#include <functional>

#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"

// The skill tables. A file is loaded once for each category that uses it, so that every category has records of its own
// to modify:
//   "Player"              the players' skills, never modified
//   "Player0", "Player1"  each player's copy
//   "Enemy"               the enemies' skills, never modified
//   "EnemyScaled"         hostile enemies, scaled by the difficulty
//   "EnemyFFA"            hazards, which hit everybody
//   "EnemyOnly"           enemies turned against their own side
//   "EnemyAsAlly"         enemy skills that fight for the players
class StatManager {
public:
    // Says whether a category-wide change applies to a skill.
    using ModApplyConditional = std::function<bool(StatData&)>;
    // Modifiers by the key of their field.
    using FieldMods = OrderedMap<std::string, NumVarStatMod>;

    static constexpr std::string_view statFieldStr = "Skills";
    static constexpr std::string_view playerSkillAssetPath = "Assets/Data/Player/Skills.json";
    static constexpr std::string_view playerBaseCategory = "Player";
    static constexpr std::string_view enemySkillAssetPath = "Assets/Data/Enemy/Skills.json";
    static constexpr std::string_view enemyBaseCategory = "Enemy";

    // Loading a category again gives it fresh records; whoever holds the old ones keeps them.
    static void LoadPlayerSkills(std::string_view categoryModifier = {});
    static void LoadEnemySkills(std::string_view categoryModifier = {});
    static void LoadData(std::string_view assetPath, std::string_view statID, std::string_view category,
                         std::string_view categoryModifier = {});

    // Empty if the category is not loaded. A skill that the category lacks comes from the last one loaded that has it.
    static Shared<StatData> GetSkillData(std::string_view category, std::string_view skillID);
    static Shared<StatData> GetStatData(std::string_view statID, std::string_view category, std::string_view skillID);
    static std::vector<Shared<StatData>> GetAllStatData(std::string_view statID, std::string_view fullCategoryStr);

    // Adds or removes modifiers on every skill of a category that meets the condition, if there is one.
    static void ModifyAllStatData(const NumVarStatMod& givenMod, std::string_view givenCategory, std::string_view field,
                                  const ModApplyConditional& condition = {}, bool addMod = true);
    static void ModifyAllStatData(const FieldMods& givenDict, std::string_view givenCategory,
                                  const ModApplyConditional& condition = {}, bool addMod = true);

    // The usual condition.
    static bool IsNotStatusEffect(StatData& data) { return !data.GetValue<bool>(StatData::isStatStr); }
};
