/*
 * Reads and changes one skill's values, level by level, and runs them through whatever modifiers
 * are attached to their fields. A read turns the key into a field index and the level into an
 * array place, converts the table value to the type asked for, and passes it through the field's
 * stat if that has modifiers. Modifiers never alter the table itself; only SetValue does, after
 * taking a private copy if the table is shared. Reading is not const: it may reset a negative
 * current level, refill the stat pointers and leave a new base value in a stat.
 */
#include "core/skills/stat_data.h"

#include <algorithm>

#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/log.h"
#include "engine/base/math.h"

namespace {

// Branch order matters: text read as text is caught first, so the next branch sees only mismatches
// of text and number, which log and give an empty or zero value. Numbers convert freely: 2.6f read
// as int is rounded to 3, and any nonzero number read as bool is true.
template <class T>
T Convert(const SkillStats::Value& value) {
    return std::visit(
        []<class Stored>(const Stored& stored) -> T {
            if constexpr (std::is_same_v<Stored, T>) {
                return stored;
            } else if constexpr (std::is_same_v<Stored, StatText> && std::is_same_v<T, std::string>) {
                return stored.String();
            } else if constexpr (std::is_same_v<Stored, StatText> || std::is_same_v<T, std::string>) {
                Log::Error("A skill's text and number fields cannot be read as each other");
                return {};
            } else if constexpr (std::is_same_v<T, int>) {
                return Math::RoundToInt(stored);
            } else {
                return static_cast<T>(stored);
            }
        },
        value);
}

// The stat serves as a workspace: the value becomes its base, the modifiers are applied, and the
// result is read back. One stat can therefore serve every level of a field, since nothing depends
// on the base left by the read before.
template <class T>
T ThroughModifiers(VarStat<T>* stat, T value) {
    if (!stat) return value;
    stat->SetInitialBaseValue(value);
    stat->Recalculate();
    return stat->CurrentValue();
}

template <class T>
T NoSuchField(std::string_view fieldName) {
    Log::Error("Skills have no field \"{}\"", fieldName);
    return {};
}

// A stat without modifiers would still raise a negative table value to its floor.
template <class Stat>
Stat* IfModified(Stat* stat) {
    return stat && !stat->Modifiers().empty() ? stat : nullptr;
}

}  // namespace

StatData::StatData(const SkillStats& givenSS, std::string givenCategory)
    : category(std::move(givenCategory)), targetNames(givenSS.targetNames), statDict(givenSS.fields) {}

SkillStats::Levels* StatData::FindField(std::string_view fieldName) {
    const int index = SkillStats::FieldIndex(fieldName);
    if (index >= 0) {
        // Other holders of the table must not see the coming write, so a shared table is copied
        // first and this record moves to the copy.
        if (statDict.use_count() > 1) statDict = std::make_shared<std::vector<SkillStats::Levels>>(*statDict);
        // Only this record holds it now, and it was made writable.
        return const_cast<SkillStats::Levels*>(&(*statDict)[static_cast<size_t>(index)]);
    }
    Log::Error("Skills have no field \"{}\"", fieldName);
    return nullptr;
}

// Gives an array place from 0 to 4: level 0 and level 1 both give 0, level 3 gives 2, and level 9
// is held to 5 and gives 4.
size_t StatData::LevelIndex(int level) {
    if (level < 0 && currentLevel < 0) {
        Log::Info("Stat data current level is negative!! Resetting to zero. Fix plz!");
        currentLevel = 0;
    }
    return static_cast<size_t>(std::clamp(level < 0 ? currentLevel : level, 1, SkillStats::maxSkillLevel) - 1);
}

const StatData::FieldStats& StatData::StatsOf(int index) {
    static const FieldStats none;
    const size_t entries = numVarStatDict.size() + boolVarStatDict.size();
    if (entries == 0) return none;
    // Comparing counts is enough because entries are only ever added. Any addition refills all the
    // pointers, including those to stats that the growing dictionary may have moved.
    if (entries != statsFound) {
        fieldStats.assign(statDict->size(), {});
        for (auto& [key, stat] : numVarStatDict) {
            if (const int field = SkillStats::FieldIndex(key); field >= 0)
                fieldStats[static_cast<size_t>(field)].number = &stat;
        }
        for (auto& [key, stat] : boolVarStatDict) {
            if (const int field = SkillStats::FieldIndex(key); field >= 0)
                fieldStats[static_cast<size_t>(field)].flag = &stat;
        }
        statsFound = entries;
    }
    return fieldStats[static_cast<size_t>(index)];
}

template <class T>
T StatData::ReadAt(int index, size_t level) {
    T value = Convert<T>((*statDict)[static_cast<size_t>(index)][level]);
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else {
        if (numVarStatDict.empty() && boolVarStatDict.empty()) return value;
        if constexpr (std::is_same_v<T, bool>) {
            return ThroughModifiers(IfModified(StatsOf(index).flag), value);
        } else if constexpr (std::is_same_v<T, float>) {
            return ThroughModifiers(IfModified(StatsOf(index).number), value);
        } else {
            SyncedNumVarStat* stat = IfModified(StatsOf(index).number);
            // The modifiers work on floats, so an int goes through as one: a damage of 10 that
            // they raise to 12.5 reads as 13. Without modifiers the int skips the trip.
            return stat ? Math::CeilToInt(ThroughModifiers(stat, static_cast<float>(value))) : value;
        }
    }
}

template <class T>
T StatData::GetValue(std::string_view fieldName, int level) {
    const int index = SkillStats::FieldIndex(fieldName);
    return index >= 0 ? ReadAt<T>(index, LevelIndex(level)) : NoSuchField<T>(fieldName);
}

template <class T>
T StatData::GetValue(const StatField& field, int level) {
    return field.index >= 0 ? ReadAt<T>(field.index, LevelIndex(level)) : NoSuchField<T>(field.key);
}

template <class T>
T StatData::Level::Read(const StatField& field) const {
    return field.index >= 0 ? data.ReadAt<T>(field.index, index) : NoSuchField<T>(field.key);
}

// The type held at the chosen level decides. Writing 7 to an int field changes that level alone,
// while writing 2.5f to it makes all five levels the float 2.5, after which a float write changes
// one level again.
template <class T>
void StatData::SetValue(std::string_view fieldName, T newVal, int level) {
    SkillStats::Levels* levels = FindField(fieldName);
    if (!levels) return;
    if (SkillStats::Value& entry = (*levels)[LevelIndex(level)]; std::holds_alternative<T>(entry)) {
        entry = newVal;
    } else {
        levels->fill(newVal);
    }
}

// The template bodies are visible only here, so other sources can link only to the types
// instantiated below.
template bool StatData::GetValue(std::string_view, int);
template int StatData::GetValue(std::string_view, int);
template float StatData::GetValue(std::string_view, int);
template std::string StatData::GetValue(std::string_view, int);
template bool StatData::GetValue(const StatField&, int);
template int StatData::GetValue(const StatField&, int);
template float StatData::GetValue(const StatField&, int);
template std::string StatData::GetValue(const StatField&, int);
template bool StatData::Level::Read(const StatField&) const;
template int StatData::Level::Read(const StatField&) const;
template float StatData::Level::Read(const StatField&) const;
template std::string StatData::Level::Read(const StatField&) const;
template void StatData::SetValue(std::string_view, int, int);
template void StatData::SetValue(std::string_view, float, int);

// Takes any key that has a stat, even one that is no skill field. Without a stat the value comes
// back unchanged; a stat whose modifiers are all gone is still applied, unlike in ReadAt.
float StatData::ApplyVarStatMod(std::string_view fieldName, float value) {
    return ThroughModifiers(numVarStatDict.Find(fieldName), value);
}

bool StatData::ApplyVarStatMod(std::string_view fieldName, bool value) {
    return ThroughModifiers(boolVarStatDict.Find(fieldName), value);
}

void StatData::AddMod(std::string_view fieldName, const NumVarStatMod& newMod) {
    numVarStatDict[std::string(fieldName)].AddMod(newMod);
}

void StatData::AddMod(std::string_view fieldName, const BoolVarStatMod& newMod) {
    boolVarStatDict[std::string(fieldName)].AddMod(newMod);
}

// An ID does not tell which kind of modifier it names, so both dictionaries are tried. The stat
// stays behind, perhaps empty.
void StatData::RemoveMod(std::string_view fieldName, std::string_view modID) {
    if (auto* stat = numVarStatDict.Find(fieldName)) stat->RemoveMod(modID);
    if (auto* stat = boolVarStatDict.Find(fieldName)) stat->RemoveMod(modID);
}

void StatData::ModifyMod(std::string_view givenField, const NumVarStatMod& givenMod, bool givenStatus) {
    if (givenMod) givenStatus ? AddMod(givenField, givenMod) : RemoveMod(givenField, givenMod->ID);
}

void StatData::ModifyMod(std::string_view givenField, const BoolVarStatMod& givenMod, bool givenStatus) {
    if (givenMod) givenStatus ? AddMod(givenField, givenMod) : RemoveMod(givenField, givenMod->ID);
}

bool StatData::HasOverrideMod(std::string_view fieldName) const {
    if (const auto* stat = numVarStatDict.Find(fieldName)) return stat->HasOverrideMod();
    const auto* stat = boolVarStatDict.Find(fieldName);
    return stat && stat->HasOverrideMod();
}

void StatData::EnsureVarStatEntry(std::string_view fieldName) {
    numVarStatDict.emplace(std::string(fieldName));
    boolVarStatDict.emplace(std::string(fieldName));
}
