#include "core/skills/stat_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "core/assets/asset_lookup.h"
#include "core/game_numbers.h"
#include "core/skills/stat_data.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"

namespace {

using Records = OrderedMap<std::string, Shared<StatData>>;

// The answers given last, as most records are asked for again soon: every shot that a foe looses arms its hit box with
// its skill by name, and reads its damage by the same names again. Loading any table forgets them.
class Answers {
public:
    const Shared<StatData>* Find(std::string_view statID, std::string_view category, std::string_view skillID) const {
        for (size_t i = 0; i < kept; ++i) {
            const Answer& answer = answers[(next + answers.size() - 1 - i) % answers.size()];
            if (answer.skillID == skillID && answer.category == category && answer.statID == statID)
                return &answer.record;
        }
        return nullptr;
    }
    const Shared<StatData>& Note(std::string_view statID, std::string_view category, std::string_view skillID,
                                 Shared<StatData> record) {
        Answer& answer = answers[next];
        answer = {std::string(statID), std::string(category), std::string(skillID), std::move(record)};
        next = (next + 1) % answers.size();
        kept = std::min(kept + 1, answers.size());
        return answer.record;
    }
    void Forget() { *this = Answers(); }

private:
    struct Answer {
        std::string statID, category, skillID;
        Shared<StatData> record;
    };

    std::array<Answer, 8> answers;
    size_t next = 0, kept = 0;
};

struct Tables {
    OrderedMap<std::string, OrderedMap<std::string, Records>> data;  // by table, then category
    Records globalSkillData;                                         // of each id, the record loaded last
    Answers answers;
};

Tables& Loaded() {
    static Tables tables;
    return tables;
}

const Records* FindCategory(std::string_view statID, std::string_view category) {
    const auto* table = Loaded().data.Find(statID);
    return table ? table->Find(category) : nullptr;
}

// What one kind of collider is called on each side.
struct SideNames {
    std::string_view ally, enemy, ffa;
};

constexpr SideNames colliderKinds[] = {{GameNumbers::allyHBStr, GameNumbers::enemyHBStr, GameNumbers::ffaHBStr},
                                       {GameNumbers::allyFCStr, GameNumbers::enemyFCStr, GameNumbers::ffaFCStr}};

// Whatever hits either side also hits those who belong to neither.
void AddFreeForAllTargets(std::vector<std::string>& targets) {
    for (const SideNames& kind : colliderKinds) {
        if (Contains(targets, kind.ally) || Contains(targets, kind.enemy)) targets.emplace_back(kind.ffa);
    }
}

void AimEnemySkill(std::vector<std::string>& targets, std::string_view categoryModifier) {
    for (const SideNames& kind : colliderKinds) {
        if (categoryModifier == "Only" && RemoveFirst(targets, kind.ally)) targets.emplace_back(kind.enemy);
        if (categoryModifier == "FFA" && Contains(targets, kind.ally)) targets.emplace_back(kind.enemy);
        if (categoryModifier == "AsAlly") RemoveFirst(targets, kind.ffa);
    }
}

// What a value must be for the field whose default is `fallback`, or empty if it is that.
std::string_view WrongKind(const Data& value, const SkillStats::Value& fallback) {
    if (std::holds_alternative<bool>(fallback)) return value.IsBool() ? "" : "true or false";
    if (std::holds_alternative<StatText>(fallback)) return value.IsString() ? "" : "a text";
    if (!value.IsNumber()) return "a number";
    if (std::holds_alternative<int>(fallback) && value.Double() != std::floor(value.Double())) return "a whole number";
    return "";
}

// The loader would quietly give such a cell its default: a value of the wrong kind, or an empty list. A null is a level
// left out, which repeats the one before it.
void FindWrongCells(std::string_view file, const Data& entry, std::vector<std::string>& problems) {
    static const SkillStats blank{Data()};
    const std::string row =
        entry[StatData::idStr].IsList() ? entry[StatData::idStr][0].String() : entry[StatData::idStr].String();
    for (const auto& [key, cell] : entry.Members()) {
        const int field = SkillStats::FieldIndex(key);
        if (field < 0 || key == StatData::idStr) continue;
        const auto report = [&, &key = key](std::string_view problem) {
            problems.push_back(Format("{}: row '{}', field '{}': {}", file, row, key, problem));
        };
        if (cell.IsList() && cell.Items().empty()) report("an empty list");
        const std::vector<Data> levels = cell.IsList() ? cell.Items() : std::vector{cell};
        for (size_t level = 0; level < levels.size(); ++level) {
            const std::string_view wanted = WrongKind(levels[level], (*blank.fields)[field][0]);
            if (wanted.empty() || levels[level].IsNull()) continue;
            const std::string place = cell.IsList() ? Format(" at level {}", level + 1) : std::string();
            report(Format("{}{} where {} belongs", levels[level].Json(), place, wanted));
        }
    }
}

// The rows of a skill file as read, kept while its bytes stay the same: the game loads each file for several categories
// as it starts, and again for each player who joins, and reading a row from the file's text is most of that work.
struct ReadFile {
    std::string bytes;
    std::vector<SkillStats> rows;
    std::vector<std::string> wrongCells;  // logged again with each load of the file's base category
    // The rows with the targets that each category aims them at, by category and modifier.
    std::map<std::string, std::vector<SkillStats>, std::less<>> aimed;
};

ReadFile& Read(std::string_view assetPath) {
    static std::map<std::string, ReadFile, std::less<>> files;
    std::optional<std::string> bytes = AssetLookup::GetText(assetPath);
    const auto known = files.find(assetPath);
    if (bytes && known != files.end() && known->second.bytes == *bytes) return known->second;

    ReadFile read;
    std::string error;
    const std::optional<Data> file = bytes ? Data::Parse(*bytes, &error) : Data();
    if (!file) {
        // Read again next time, so that each load reports it.
        Log::Error("{}: {}", assetPath.substr(assetPath.starts_with("Assets/") ? 7 : 0), error);
        static ReadFile unreadable;
        return unreadable;
    }
    for (const Data& entry : (*file)["skillStats"].Items()) {
        FindWrongCells(assetPath, entry, read.wrongCells);
        read.rows.emplace_back(entry);
    }
    read.bytes = std::move(bytes).value_or("");
    return files.insert_or_assign(std::string(assetPath), std::move(read)).first->second;
}

const std::vector<SkillStats>& AimedRows(ReadFile& file, std::string_view category, std::string_view categoryModifier) {
    const std::string key = Format("{}/{}", category, categoryModifier);
    if (const auto known = file.aimed.find(key); known != file.aimed.end()) return known->second;
    std::vector<SkillStats> rows = file.rows;
    for (SkillStats& row : rows) {
        AddFreeForAllTargets(row.targetNames);
        if (category == StatManager::enemyBaseCategory) AimEnemySkill(row.targetNames, categoryModifier);
    }
    return file.aimed.emplace(key, std::move(rows)).first->second;
}

}  // namespace

void StatManager::LoadPlayerSkills(std::string_view categoryModifier) {
    LoadData(playerSkillAssetPath, statFieldStr, playerBaseCategory, categoryModifier);
}

void StatManager::LoadEnemySkills(std::string_view categoryModifier) {
    LoadData(enemySkillAssetPath, statFieldStr, enemyBaseCategory, categoryModifier);
}

void StatManager::LoadData(std::string_view assetPath, std::string_view statID, std::string_view category,
                           std::string_view categoryModifier) {
    const std::string fullCategory = Format("{}{}", category, categoryModifier);
    Loaded().answers.Forget();
    Records& records = Loaded().data[std::string(statID)][fullCategory];
    records.clear();

    ReadFile& file = Read(assetPath);
    if (categoryModifier.empty()) {
        for (const std::string& problem : file.wrongCells) Log::Error("{}", problem);
    }
    for (const SkillStats& row : AimedRows(file, category, categoryModifier)) {
        const auto record = Shared<StatData>::Make(row, fullCategory);
        if (category == enemyBaseCategory) record->currentLevel = 1;
        const auto id = record->GetValue<std::string>(StatData::idStr, 1);
        records[id] = Loaded().globalSkillData[id] = record;
    }
}

Shared<StatData> StatManager::GetSkillData(std::string_view category, std::string_view skillID) {
    return GetStatData(statFieldStr, category, skillID);
}

Shared<StatData> StatManager::GetStatData(std::string_view statID, std::string_view category,
                                          std::string_view skillID) {
    Answers& answers = Loaded().answers;
    if (const Shared<StatData>* known = answers.Find(statID, category, skillID)) return *known;
    const Records* records = FindCategory(statID, category);
    const Shared<StatData>* record = records ? records->Find(skillID) : nullptr;
    if (records && !record) record = Loaded().globalSkillData.Find(skillID);
    return answers.Note(statID, category, skillID, record ? *record : nullptr);
}

std::vector<Shared<StatData>> StatManager::GetAllStatData(std::string_view statID, std::string_view fullCategoryStr) {
    const Records* records = FindCategory(statID, fullCategoryStr);
    return records ? records->Values() : std::vector<Shared<StatData>>();
}

void StatManager::ModifyAllStatData(const NumVarStatMod& givenMod, std::string_view givenCategory,
                                    std::string_view field, const ModApplyConditional& condition, bool addMod) {
    ModifyAllStatData(FieldMods{{std::string(field), givenMod}}, givenCategory, condition, addMod);
}

void StatManager::ModifyAllStatData(const FieldMods& givenDict, std::string_view givenCategory,
                                    const ModApplyConditional& condition, bool addMod) {
    const std::vector<Shared<StatData>> records = GetAllStatData(statFieldStr, givenCategory);
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (condition && !condition(**record)) continue;
        for (const auto& [field, mod] : givenDict) (*record)->ModifyMod(field, mod, addMod);
    }
}
