#include "core/combat/attack_info.h"

#include <tuple>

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

constexpr ColliderNames sides[] = {{GameNumbers::enemyHBStr, GameNumbers::enemyFCStr},
                                   {GameNumbers::allyHBStr, GameNumbers::allyFCStr},
                                   {GameNumbers::ffaHBStr, GameNumbers::ffaFCStr}};

// Hurt boxes and feet are told apart by name, so that a hit box need not be paired with those that it cannot strike.
[[maybe_unused]] const bool targetsHaveKinds = [] {
    for (const ColliderNames& side : sides) {
        ColliderKinds::Named(side.hurtBox);
        ColliderKinds::Named(side.floorContact);
    }
    ColliderKinds::Named(GameNumbers::destHBStr);
    return true;
}();

void Swap(AttackInfo::TargetNames& names, std::string_view from, std::string_view to) {
    if (names.RemoveFirst(from)) names.Add(to);
}

// Category, id and level run together. Each record made and each copy has one, so it is put together in place.
std::string KeyOf(const AttackInfo& info) {
    const std::string level = std::to_string(info.skillLevel);
    std::string key;
    key.reserve(info.skillCategory.size() + info.skillID.size() + level.size());
    key.append(info.skillCategory).append(info.skillID).append(level);
    return key;
}

// Whether the key is what KeyOf would make of the record, as a copy of a record mostly finds its own.
bool IsKeyOf(std::string_view key, const AttackInfo& info) {
    const std::string_view category = info.skillCategory, id = info.skillID;
    return key.starts_with(category) && key.substr(category.size()).starts_with(id) &&
           key.substr(category.size() + id.size()) == std::to_string(info.skillLevel);
}

// Easy mode softens every hit that is not a player's.
int ScaleEnemyDamage(int damage) {
    const float factor = CombatHooks::enemyDamageFactor ? CombatHooks::enemyDamageFactor() : 1;
    return factor == 1 ? damage : Math::CeilToInt(factor * static_cast<float>(damage));
}

// A field of the record that comes from the tables, with the field that it comes from.
template <class T>
struct TableField {
    T AttackInfo::*member;
    StatField field;
};

template <class T>
TableField(T AttackInfo::*, StatField) -> TableField<T>;

// In the order in which they are read.
const auto& TableFields() {
    using S = StatData;
    using A = AttackInfo;
    static const std::tuple fields{
        TableField{&A::skillID, StatField(S::idStr)},
        TableField{&A::elementType, StatField(S::eleStr)},
        TableField{&A::subElementType, StatField(S::subEleStr)},
        TableField{&A::showDamageNumber, StatField(S::showNumStr)},
        TableField{&A::showDamageEffect, StatField(S::showEffStr)},
        TableField{&A::shakeCamera, StatField(S::shakeCamStr)},
        TableField{&A::sameTargetImmunityTime, StatField(S::sameTrgStr)},
        TableField{&A::sameAttackImmunityTime, StatField(S::sameAtkStr)},
        TableField{&A::canHitStun, StatField(S::canStunStr)},
        TableField{&A::hitStunDurationModifier, StatField(S::stunDurStr)},
        TableField{&A::knockbackMultiplier, StatField(S::kbMultiStr)},
        TableField{&A::knockbackOverwrite, StatField(S::kbOverStr)},
        TableField{&A::damage, StatField(S::damageStr)},
        TableField{&A::critHitChance, StatField(S::critChStr)},
        TableField{&A::critDmgModifier, StatField(S::critDmgStr)},
        TableField{&A::isStatusEffect, StatField(S::isStatStr)},
        TableField{&A::chaosChance, StatField(S::chaosChStr)},
        TableField{&A::chaosLevel, StatField(S::chaosLvStr)},
        TableField{&A::burnChance, StatField(S::burnChStr)},
        TableField{&A::burnLevel, StatField(S::burnLvStr)},
        TableField{&A::slowChance, StatField(S::slowChStr)},
        TableField{&A::slowLevel, StatField(S::slowLvStr)},
        TableField{&A::poisonChance, StatField(S::psnChStr)},
        TableField{&A::poisonLevel, StatField(S::psnLvStr)},
        TableField{&A::shockChance, StatField(S::shockChStr)},
        TableField{&A::shockLevel, StatField(S::shockLvStr)},
        TableField{&A::freezeChance, StatField(S::frzChStr)},
        TableField{&A::freezeDuration, StatField(S::frzDurStr)},
        TableField{&A::rootChance, StatField(S::rootChStr)},
        TableField{&A::rootDuration, StatField(S::rootDurStr)},
        TableField{&A::odDmgModifier, StatField(S::odDmgStr)},
        TableField{&A::odProgMultiplier, StatField(S::odProgStr)},
        TableField{&A::odSingleIncrease, StatField(S::odSingleStr)},
    };
    return fields;
}

void ReadTableValues(AttackInfo& info, StatData& data, int level) {
    const StatData::Level values = data.AtLevel(level);
    const auto read = [&]<class T>(const TableField<T>& entry) {
        T& value = info.*entry.member;
        if constexpr (std::is_same_v<T, ElementType>) {
            value = Globals::StrToElement(values.Get<std::string>(entry.field));
        } else {
            value = values.Get<T>(entry.field);
        }
    };
    std::apply([&](const auto&... entries) { (read(entries), ...); }, TableFields());
}

}  // namespace

AttackInfo::TargetNames& AttackInfo::TargetNames::operator=(const TargetNames& other) {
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
    if (!::RemoveFirst(names, name)) return false;
    Changed();
    return true;
}

void AttackInfo::TargetNames::Changed() {
    kindsNamed = stale;
    if (noted) ++sideChanges;
}

ColliderKinds::Mask AttackInfo::TargetNames::WorkOutKinds() const {
    kindsNamed = ColliderKinds::Count();
    return kinds = ColliderKinds::OfAll(names);
}

Shared<AttackInfo> AttackInfo::GetInfo(Entity* owner, std::string_view category, std::string_view id, int level,
                                       bool ultimate) {
    return GetInfoFromData(owner, StatManager::GetSkillData(category, id), level, ultimate);
}

Shared<AttackInfo> AttackInfo::GetInfoFromData(Entity* owner, const Shared<StatData>& data, int level, bool ultimate) {
    if (!data) return nullptr;
    const auto info = Shared<AttackInfo>::Make();
    ReadTableValues(*info, *data, level);
    info->entity = owner;
    if (owner) info->gameObject = owner->Object();
    info->skillCategory = data->category;
    info->skillLevel = level;
    info->isUltimate = ultimate;
    info->attackInfoKey = KeyOf(*info);
    *info->targetNames = data->targetNames;
    info->isDamageOverride = data->HasOverrideMod(StatData::damageStr);
    if (!owner || !Contains(owner->Name(), "Player")) info->damage = ScaleEnemyDamage(info->damage);
    return info;
}

void AttackInfo::SetHurtTargets(TargetNames& names) {
    for (const ColliderNames& side : sides) Swap(names, side.floorContact, side.hurtBox);
}

void AttackInfo::SetFloorTargets(TargetNames& names) {
    for (const ColliderNames& side : sides) Swap(names, side.hurtBox, side.floorContact);
}

Shared<AttackInfo> AttackInfo::Copy() const {
    const auto copy = Shared<AttackInfo>::Make(*this);
    if (!IsKeyOf(copy->attackInfoKey, *this)) copy->attackInfoKey = KeyOf(*this);
    return copy;
}
