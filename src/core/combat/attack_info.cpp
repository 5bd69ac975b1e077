/*
 * Makes hit records from the skill tables and keeps their keys and target names in step with them.
 * GetInfo looks the skill up and GetInfoFromData fills a record in: first the table's fields, then
 * the owner, category and level, and last the key and the damage scaling, which build on those.
 * Copy duplicates a record and mends a key that no longer fits. Each change to a TargetNames list
 * passes through Changed, which makes its kinds stale and, for a noted list, moves the side count
 * that shots compare.
 */
#include "core/combat/attack_info.h"

#include <array>
#include <charconv>
#include <string>

#include "core/combat/combat_hooks.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/globals.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/physics/collider_kinds.h"

namespace {

struct ColliderNames {
    std::string_view hurtBox, floorContact;
};

// Each row pairs the two names of one side. Aiming at bodies or feet swaps within a row, so a
// record keeps its side.
constexpr ColliderNames sides[] = {{GameNumbers::enemyHBStr, GameNumbers::enemyFCStr},
                                   {GameNumbers::allyHBStr, GameNumbers::allyFCStr},
                                   {GameNumbers::ffaHBStr, GameNumbers::ffaFCStr}};

// Hurt boxes and feet are told apart by name, so that a hit box need not be paired with those that it cannot strike.
[[maybe_unused]] const bool targetsHaveKinds = [] {
    for (const ColliderNames& side : sides) {
        ColliderKinds::Named(side.hurtBox);
        ColliderKinds::Named(side.floorContact);
    }
    // This name has no row in `sides`, so it is named on its own, and the aiming functions leave
    // it in a list as it is.
    ColliderKinds::Named(GameNumbers::destHBStr);
    return true;
}();

// The new name goes to the end, and only if the old one was there. A list of enemyHBStr and
// allyHBStr aimed at feet becomes enemyFCStr and allyFCStr.
void Swap(AttackInfo::TargetNames& names, std::string_view from, std::string_view to) {
    if (names.RemoveFirst(from)) names.Add(to);
}

// A record's level as its key writes it, with no string of its own.
struct LevelDigits {
    // Room for the longest 32-bit level, "-2147483648", which takes 11 characters.
    std::array<char, 12> digits{};
    // Must stay declared after `digits`. Members are initialised in that order, and working out
    // the size writes the text: the other way round, the zero fill would wipe it.
    size_t size = 0;

    explicit LevelDigits(int level)
        : size(static_cast<size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), level).ptr -
                                   digits.data())) {}
    // Points into this object, so it must not outlive it.
    std::string_view View() const { return {digits.data(), size}; }
};

// Category, id and level run together. Each record made and each copy has one, so it is put together in place.
std::string KeyOf(const AttackInfo& info) {
    const LevelDigits level(info.skillLevel);
    std::string key;
    key.reserve(info.skillCategory.size() + info.skillID.size() + level.size);
    key.append(info.skillCategory).append(info.skillID).append(level.View());
    return key;
}

// Whether the key is what KeyOf would make of the record, as a copy of a record mostly finds its own.
bool IsKeyOf(std::string_view key, const AttackInfo& info) {
    const std::string_view category = info.skillCategory, id = info.skillID;
    // Each test guards the next: substr throws when it starts past the end, and starts_with has by
    // then shown the key to be long enough. The rest must equal the level whole, so "FireStomp12"
    // is not the key of Fire, Stomp, level 1.
    return key.starts_with(category) && key.substr(category.size()).starts_with(id) &&
           key.substr(category.size() + id.size()) == LevelDigits(info.skillLevel).View();
}

// Easy mode softens every hit that is not a player's.
int ScaleEnemyDamage(int damage) {
    const float factor = CombatHooks::enemyDamageFactor ? CombatHooks::enemyDamageFactor() : 1;
    // Rounds up, so a factor of 0.5 turns 5 into 3 and leaves 1 at 1. A positive factor never
    // brings a positive damage down to 0.
    return factor == 1 ? damage : Math::CeilToInt(factor * static_cast<float>(damage));
}

// A field of the record that comes from the tables, with the field that it comes from.
template <class T>
struct TableField {
    T AttackInfo::*member;
    StatField field;
};

// The fields a type at a time, each read in a loop of its own: a record is made for every shot, and the reads of all
// 33 written out one after another were more code than the rest of a shot's making asks of the caches.
struct TableFieldsByType {
    // A new field needs its array's count raised along with its entry.
    std::array<TableField<std::string>, 1> texts;
    std::array<TableField<ElementType>, 2> elements;
    std::array<TableField<bool>, 7> flags;
    std::array<TableField<int>, 6> counts;
    std::array<TableField<float>, 17> numbers;
};

const TableFieldsByType& TableFields() {
    using S = StatData;
    using A = AttackInfo;
    // Built at the first call and kept, so the StatFields are not made again for each record.
    static const TableFieldsByType fields{
        .texts{{{&A::skillID, StatField(S::idStr)}}},
        .elements{{{&A::elementType, StatField(S::eleStr)}, {&A::subElementType, StatField(S::subEleStr)}}},
        .flags{{
            {&A::showDamageNumber, StatField(S::showNumStr)},
            {&A::showDamageEffect, StatField(S::showEffStr)},
            {&A::shakeCamera, StatField(S::shakeCamStr)},
            {&A::canHitStun, StatField(S::canStunStr)},
            {&A::knockbackOverwrite, StatField(S::kbOverStr)},
            {&A::isStatusEffect, StatField(S::isStatStr)},
            {&A::odSingleIncrease, StatField(S::odSingleStr)},
        }},
        .counts{{
            {&A::damage, StatField(S::damageStr)},
            {&A::chaosLevel, StatField(S::chaosLvStr)},
            {&A::burnLevel, StatField(S::burnLvStr)},
            {&A::slowLevel, StatField(S::slowLvStr)},
            {&A::poisonLevel, StatField(S::psnLvStr)},
            {&A::shockLevel, StatField(S::shockLvStr)},
        }},
        .numbers{{
            {&A::sameTargetImmunityTime, StatField(S::sameTrgStr)},
            {&A::sameAttackImmunityTime, StatField(S::sameAtkStr)},
            {&A::hitStunDurationModifier, StatField(S::stunDurStr)},
            {&A::knockbackMultiplier, StatField(S::kbMultiStr)},
            {&A::critHitChance, StatField(S::critChStr)},
            {&A::critDmgModifier, StatField(S::critDmgStr)},
            {&A::chaosChance, StatField(S::chaosChStr)},
            {&A::burnChance, StatField(S::burnChStr)},
            {&A::slowChance, StatField(S::slowChStr)},
            {&A::poisonChance, StatField(S::psnChStr)},
            {&A::shockChance, StatField(S::shockChStr)},
            {&A::freezeChance, StatField(S::frzChStr)},
            {&A::freezeDuration, StatField(S::frzDurStr)},
            {&A::rootChance, StatField(S::rootChStr)},
            {&A::rootDuration, StatField(S::rootDurStr)},
            {&A::odDmgModifier, StatField(S::odDmgStr)},
            {&A::odProgMultiplier, StatField(S::odProgStr)},
        }},
    };
    return fields;
}

template <class T, size_t count>
void ReadEach(AttackInfo& info, const StatData::Level& values, const std::array<TableField<T>, count>& fields) {
#pragma clang loop unroll(disable)
    for (const TableField<T>& entry : fields) info.*entry.member = values.Get<T>(entry.field);
}

void ReadTableValues(AttackInfo& info, StatData& data, int level) {
    const StatData::Level values = data.AtLevel(level);
    const TableFieldsByType& fields = TableFields();
    ReadEach(info, values, fields.texts);
#pragma clang loop unroll(disable)
    // Elements stand in the tables as text and need converting, so ReadEach cannot serve them.
    for (const TableField<ElementType>& entry : fields.elements)
        info.*entry.member = Globals::StrToElement(values.Get<std::string>(entry.field));
    ReadEach(info, values, fields.flags);
    ReadEach(info, values, fields.counts);
    ReadEach(info, values, fields.numbers);
}

}  // namespace

AttackInfo::TargetNames& AttackInfo::TargetNames::operator=(const TargetNames& other) {
    // Only the names are taken over. Whether a list is noted belongs to the list itself, so a shot
    // that noted this one still learns of the change.
    if (this != &other) *this = other.names;
    return *this;
}

AttackInfo::TargetNames& AttackInfo::TargetNames::operator=(std::vector<std::string> given) {
    names = std::move(given);
    Changed();
    return *this;
}

void AttackInfo::TargetNames::Add(std::string_view name) {
    names.emplace_back(name);
    Changed();
}

bool AttackInfo::TargetNames::AddUnique(std::string_view name) {
    if (Contains(names, name)) return false;
    Add(name);
    return true;
}

bool AttackInfo::TargetNames::RemoveFirst(std::string_view name) {
    // The `::` reaches the free function, which the member of the same name hides.
    if (!::RemoveFirst(names, name)) return false;
    Changed();
    return true;
}

void AttackInfo::TargetNames::Changed() {
    kindsNamed = stale;
    // The note stays, so later changes count too. One successful Swap moves the count by two, once
    // for the removal and once for the addition.
    if (noted) ++sideChanges;
}

ColliderKinds::Mask AttackInfo::TargetNames::WorkOutKinds() const {
    // The count is taken before the kinds. Should it grow in between, the next Kinds() works them
    // out again rather than keep a mask that lacks a name.
    kindsNamed = ColliderKinds::Count();
    return kinds = ColliderKinds::OfAll(names);
}

Shared<AttackInfo> AttackInfo::GetInfo(Entity* owner, std::string_view category, std::string_view id, int level,
                                       bool ultimate) {
    return GetInfoFromData(owner, StatManager::GetSkillData(category, id), level, ultimate);
}

Shared<AttackInfo> AttackInfo::GetInfoFromData(Entity* owner, const Shared<StatData>& data, int level, bool ultimate) {
    // An unknown skill comes through GetInfo as empty data and leaves as an empty record.
    if (!data) return nullptr;
    const auto info = Shared<AttackInfo>::Make();
    ReadTableValues(*info, *data, level);
    info->entity = owner;
    if (owner) info->gameObject = owner->Object();
    info->skillCategory = data->category;
    info->skillLevel = level;
    info->isUltimate = ultimate;
    // Needs the id that ReadTableValues has read as well as the category and level set just above.
    info->attackInfoKey = KeyOf(*info);
    *info->targetNames = data->targetNames;
    info->isDamageOverride = data->HasOverrideMod(StatData::damageStr);
    // A hit without an owner counts as an enemy's. The scaling happens here alone, so Copy carries
    // the scaled damage over and does not soften it twice.
    if (!owner || !Contains(owner->Name(), "Player")) info->damage = ScaleEnemyDamage(info->damage);
    return info;
}

// Copies of a record share one list, so aiming it turns them all.
void AttackInfo::SetHurtTargets(TargetNames& names) {
    for (const ColliderNames& side : sides) Swap(names, side.floorContact, side.hurtBox);
}

void AttackInfo::SetFloorTargets(TargetNames& names) {
    for (const ColliderNames& side : sides) Swap(names, side.hurtBox, side.floorContact);
}

Shared<AttackInfo> AttackInfo::Copy() const {
    const auto copy = Shared<AttackInfo>::Make(*this);
    // The key is stale if the category, id or level was set after it was made: a record raised
    // from level 1 to 2 may still say "FireStomp1", and its copy gets "FireStomp2". This record's
    // own key stays as it was.
    if (!IsKeyOf(copy->attackInfoKey, *this)) copy->attackInfoKey = KeyOf(*this);
    return copy;
}
