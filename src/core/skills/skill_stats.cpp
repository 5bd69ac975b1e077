#include <deque>
#include <unordered_map>

#include "core/skills/stat_data.h"
#include "engine/base/data.h"

namespace {

using Value = SkillStats::Value;

// A field of the skill files. Its default also gives its type.
struct FieldRule {
    std::string_view key;
    Value fallback;
};

const std::vector<FieldRule>& FieldRules() {
    using S = StatData;
    static const Value noId = StatText("NoID"), neutral = StatText("Neutral");
    static const std::vector<FieldRule> rules = {
        {S::idStr, noId},       {S::eleStr, neutral},   {S::subEleStr, neutral}, {S::showNumStr, true},
        {S::showEffStr, true},  {S::shakeCamStr, true}, {S::sameTrgStr, 0.0f},   {S::sameAtkStr, 0.0f},
        {S::canStunStr, true},  {S::stunDurStr, 1.0f},  {S::kbMultiStr, 0.0f},   {S::kbOverStr, false},
        {S::damageStr, 0},      {S::cdStr, 0.0f},       {S::durStr, 0.0f},       {S::hitCountStr, 0},
        {S::intervalStr, 0.0f}, {S::spawnStr, 0},       {S::healthStr, 0},       {S::critChStr, 0.05f},
        {S::critDmgStr, 1.5f},  {S::isStatStr, false},  {S::rootChStr, 0.0f},    {S::rootDurStr, 2.0f},
        {S::chaosChStr, 0.0f},  {S::chaosLvStr, 1},     {S::burnChStr, 0.0f},    {S::burnLvStr, 1},
        {S::slowChStr, 0.0f},   {S::slowLvStr, 1},      {S::psnChStr, 0.0f},     {S::psnLvStr, 1},
        {S::shockChStr, 0.0f},  {S::shockLvStr, 1},     {S::frzChStr, 0.0f},     {S::frzDurStr, 1.5f},
        {S::odDmgStr, 1.0f},    {S::odProgStr, 1.0f},   {S::odSingleStr, false}, {S::goldCostStr, 0},
    };
    return rules;
}

// `given` as the type of `fallback`, or the fallback itself.
Value Read(const Data& given, const Value& fallback) {
    if (const auto* flag = std::get_if<bool>(&fallback)) return given.Bool(*flag);
    if (const auto* whole = std::get_if<int>(&fallback)) return given.Int(*whole);
    if (const auto* number = std::get_if<float>(&fallback)) return given.Float(*number);
    return StatText(given.String(std::get<StatText>(fallback).String()));
}

SkillStats::Levels InitField(const Data& given, Value previous) {
    SkillStats::Levels levels;
    int index = 0;
    for (Value& level : levels) previous = level = Read(given[index++], previous);
    return levels;
}

}  // namespace

namespace {

// Every text that a record has held, once each, by its number. Never destroyed, as the records that name them may
// outlive it; made with the first text, so that a text's string is found without asking whether it is made yet.
struct StatTexts {
    std::deque<std::string> byNumber;  // Where a text stays once it is added, which its key in `numbers` views.
    std::unordered_map<std::string_view, uint32_t> numbers;
};
StatTexts* statTexts = nullptr;

}  // namespace

StatText::StatText(std::string_view given) {
    if (!statTexts) statTexts = new StatTexts;
    if (const auto found = statTexts->numbers.find(given); found != statTexts->numbers.end()) {
        number = found->second;
    } else {
        number = static_cast<uint32_t>(statTexts->byNumber.size());
        statTexts->numbers.emplace(statTexts->byNumber.emplace_back(given), number);
    }
}

const std::string& StatText::String() const { return statTexts->byNumber[number]; }

SkillStats::SkillStats(const Data& entry) {
    std::vector<Levels> read;
    read.reserve(FieldRules().size());
    targetNames.reserve(maxSkillLevel);
    for (const auto& [key, fallback] : FieldRules()) {
        // The second element defaults to the first, which is the field before it.
        read.push_back(InitField(entry[key], key == StatData::subEleStr ? read.back()[0] : fallback));
    }
    fields = std::make_shared<std::vector<Levels>>(std::move(read));
    for (int i = 0; i < maxSkillLevel; ++i) targetNames.push_back(entry[StatData::targetStr][i].String());
}

// Nearly every caller names a field by its constant in StatData, as a hit record is read field by field for each shot
// that is made: that constant's text lies where it lies for as long as the program runs, so a key that starts there and
// is as long is that field, found without hashing the text. Any other key is looked up by its text.
int SkillStats::FieldIndex(std::string_view key) {
    struct Placed {
        int index;
        size_t size;
    };
    static const auto byText = [] {
        std::unordered_map<std::string_view, int> map;
        for (const FieldRule& rule : FieldRules()) map.emplace(rule.key, static_cast<int>(map.size()));
        return map;
    }();
    static const auto byPlace = [] {
        std::unordered_map<const char*, Placed> map;
        int index = 0;
        for (const FieldRule& rule : FieldRules()) map.emplace(rule.key.data(), Placed{index++, rule.key.size()});
        return map;
    }();
    if (const auto placed = byPlace.find(key.data()); placed != byPlace.end() && placed->second.size == key.size())
        return placed->second.index;
    const auto found = byText.find(key);
    return found == byText.end() ? -1 : found->second;
}
