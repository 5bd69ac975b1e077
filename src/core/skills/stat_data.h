#pragma once

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/stats/var_stat.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"

class BoolVarStatMod;
class NumVarStatMod;

// A text of the skill files (an id, an element), kept once for every field and level that holds it: a skill has two
// hundred values, and most are numbers, which a text of its own in each would make five times as large. It is known
// by its number among the texts, which leaves a value of a field no larger than a number.
class StatText {
public:
    explicit StatText(std::string_view text);
    const std::string& String() const;
    bool operator==(const StatText& other) const { return number == other.number; }

private:
    uint32_t number;
};

// One entry of a skill file, with every field filled in for every level.
struct SkillStats {
    static constexpr int maxSkillLevel = 5;

    using Value = std::variant<bool, int, float, StatText>;
    using Levels = std::array<Value, maxSkillLevel>;

    // A level that the entry leaves out repeats the one before it; a field that it leaves out has its default.
    explicit SkillStats(const Data& entry);

    // The place of a key in `fields`, or -1.
    static int FieldIndex(std::string_view key);

    // Shared by every copy of the entry and every record made from it, until a record changes one of its values.
    std::shared_ptr<const std::vector<Levels>> fields;
    // The names of the colliders that the skill may hit, at any level. Padded to five with empty names.
    std::vector<std::string> targetNames;
};

// A field of the skill files, found once by its key. What reads the same fields of many records, as a hit record is
// read field by field for each shot made, names them by these, and so looks for neither the field nor its modifiers by
// text.
class StatField {
public:
    explicit StatField(std::string_view key) : key(key), index(SkillStats::FieldIndex(key)) {}
    std::string_view Key() const { return key; }

private:
    friend class StatData;

    std::string_view key;
    int index;  // -1 for a key that is no field.
};

// The numbers of one skill for one category of users, and the modifiers that have been put on them. A field's modifiers
// apply at all its levels.
//
//     const float duration = skillData->GetValue<float>(StatData::durStr);
//     skillData->ModifyMod(StatData::damageStr, damageMod, true);
class StatData {
public:
    // The keys of the fields.
    static constexpr std::string_view idStr = "ID";
    static constexpr std::string_view eleStr = "elementType";
    static constexpr std::string_view subEleStr = "subElementType";
    static constexpr std::string_view showNumStr = "showDamageNumber";
    static constexpr std::string_view showEffStr = "showDamageEffect";
    static constexpr std::string_view shakeCamStr = "shakeCamera";
    static constexpr std::string_view targetStr = "targetNames";
    static constexpr std::string_view sameTrgStr = "sameTargetImmunityTime";
    static constexpr std::string_view sameAtkStr = "sameAttackImmunityTime";
    static constexpr std::string_view canStunStr = "canHitStun";
    static constexpr std::string_view stunDurStr = "hitStunDurationModifier";
    static constexpr std::string_view kbMultiStr = "knockbackMultiplier";
    static constexpr std::string_view kbOverStr = "knockbackOverwrite";
    static constexpr std::string_view damageStr = "damage";
    static constexpr std::string_view cdStr = "cooldown";
    static constexpr std::string_view durStr = "duration";
    static constexpr std::string_view hitCountStr = "hitCount";
    static constexpr std::string_view intervalStr = "damageInterval";
    static constexpr std::string_view spawnStr = "spawnCount";
    static constexpr std::string_view healthStr = "baseHealth";
    static constexpr std::string_view critChStr = "criticalHitChance";
    static constexpr std::string_view critDmgStr = "criticalDamageModifier";
    static constexpr std::string_view isStatStr = "isStatusEffect";
    static constexpr std::string_view rootChStr = "rootChance";
    static constexpr std::string_view rootDurStr = "rootDuration";
    static constexpr std::string_view chaosChStr = "chaosChance";
    static constexpr std::string_view chaosLvStr = "chaosLevel";
    static constexpr std::string_view burnChStr = "burnChance";
    static constexpr std::string_view burnLvStr = "burnLevel";
    static constexpr std::string_view slowChStr = "slowChance";
    static constexpr std::string_view slowLvStr = "slowLevel";
    static constexpr std::string_view psnChStr = "poisonChance";
    static constexpr std::string_view psnLvStr = "poisonLevel";
    static constexpr std::string_view shockChStr = "shockChance";
    static constexpr std::string_view shockLvStr = "shockLevel";
    static constexpr std::string_view frzChStr = "freezeChance";
    static constexpr std::string_view frzDurStr = "freezeDuration";
    static constexpr std::string_view odDmgStr = "overdriveDamageMultiplier";
    static constexpr std::string_view odProgStr = "overdriveProgressMultiplier";
    static constexpr std::string_view odSingleStr = "overdriveSingleIncrease";
    static constexpr std::string_view goldCostStr = "goldCost";  // The price of reaching a level in the skill store.

    StatData(const SkillStats& givenSS, std::string givenCategory);

    // A field after its modifiers, for T = bool, int, float or std::string. Levels run from 1 to 5; 0 reads as 1, and a
    // negative one means `currentLevel`. A modified int is rounded up. An unknown key is a logged error.
    template <class T>
    T GetValue(std::string_view fieldName, int level = -1);
    template <class T>
    T GetValue(const StatField& field, int level = -1);

    // The fields of one level, for reading many in a row as a hit record does: the level is worked out once.
    class Level {
    public:
        // As GetValue. Most fields hold a value of the type that they are read as, and most records have no modifiers:
        // such a value is taken as it is.
        template <class T>
        T Get(const StatField& field) const {
            if constexpr (!std::is_same_v<T, std::string>) {
                if (field.index >= 0 && data.numVarStatDict.empty() && data.boolVarStatDict.empty()) {
                    const SkillStats::Value& value = (*data.statDict)[static_cast<size_t>(field.index)][index];
                    if (const T* plain = std::get_if<T>(&value)) return *plain;
                }
            }
            return Read<T>(field);
        }

    private:
        friend class StatData;
        Level(StatData& data, size_t index) : data(data), index(index) {}
        template <class T>
        T Read(const StatField& field) const;

        StatData& data;
        size_t index;
    };
    Level AtLevel(int level = -1) { return {*this, LevelIndex(level)}; }

    // Changes the table value at one level, for T = int or float. Written as the other of the two types than the
    // field's own, it becomes the value at every level.
    template <class T>
    void SetValue(std::string_view fieldName, T newVal, int level = -1);

    // Any value as the field's modifiers would change it.
    float ApplyVarStatMod(std::string_view fieldName, float value);
    float ApplyVarStatMod(std::string_view fieldName, int value) {
        return ApplyVarStatMod(fieldName, static_cast<float>(value));
    }
    bool ApplyVarStatMod(std::string_view fieldName, bool value);

    void AddMod(std::string_view fieldName, const NumVarStatMod& newMod);
    void AddMod(std::string_view fieldName, const BoolVarStatMod& newMod);
    void RemoveMod(std::string_view fieldName, std::string_view modID);
    void ModifyMod(std::string_view givenField, const NumVarStatMod& givenMod, bool givenStatus);
    void ModifyMod(std::string_view givenField, const BoolVarStatMod& givenMod, bool givenStatus);
    bool HasOverrideMod(std::string_view fieldName) const;
    // Makes sure that both dictionaries below have the field.
    void EnsureVarStatEntry(std::string_view fieldName);

    std::string category;
    int currentLevel = 0;
    // The colliders that the skill may hit. Hit records built from here on take a copy.
    std::vector<std::string> targetNames;
    // What carries each field's modifiers; made when the first one is attached. An entry is never taken out.
    OrderedMap<std::string, SyncedNumVarStat> numVarStatDict;
    OrderedMap<std::string, BoolVarStat> boolVarStatDict;

private:
    // The stats of a field's modifiers, where the dictionaries have them.
    struct FieldStats {
        SyncedNumVarStat* number = nullptr;
        BoolVarStat* flag = nullptr;
    };

    // A field that is known to be one, at a level's place.
    template <class T>
    T ReadAt(int index, size_t level);
    SkillStats::Levels* FindField(std::string_view fieldName);
    size_t LevelIndex(int level);
    // Found again from the dictionaries whenever they have gained entries since.
    const FieldStats& StatsOf(int index);

    // The entry's, until SetValue changes a value: then a copy of its own.
    std::shared_ptr<const std::vector<SkillStats::Levels>> statDict;
    std::vector<FieldStats> fieldStats;
    size_t statsFound = 0;  // How many entries the dictionaries had when `fieldStats` was filled.
};
