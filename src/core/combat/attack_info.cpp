#include "core/combat/attack_info.h"

#include "core/combat/combat_hooks.h"
#include "core/core.h"
#include "engine/physics/collider_kinds.h"

namespace {

struct ColliderNames {
    std::string_view hurtBox, floorContact;
};

constexpr ColliderNames sides[] = {{Globals::enemyHBStr, Globals::enemyFCStr},
                                   {Globals::allyHBStr, Globals::allyFCStr},
                                   {Globals::ffaHBStr, Globals::ffaFCStr}};

// Hurt boxes and feet are told apart by name, so that a hit box need not be paired with those that it cannot strike.
[[maybe_unused]] const bool targetsHaveKinds = [] {
    for (const ColliderNames& side : sides) {
        ColliderKinds::Named(side.hurtBox);
        ColliderKinds::Named(side.floorContact);
    }
    ColliderKinds::Named(Globals::destHBStr);
    return true;
}();

void Swap(AttackInfo::TargetNames& names, std::string_view from, std::string_view to) {
    if (names.RemoveFirst(from)) names.Add(to);
}

std::string KeyOf(const AttackInfo& info) {
    return Format("{}{}{}", info.skillCategory, info.skillID, info.skillLevel);
}

// Easy mode softens every hit that is not a player's.
int ScaleEnemyDamage(int damage) {
    const float factor = CombatHooks::enemyDamageFactor ? CombatHooks::enemyDamageFactor() : 1;
    return factor == 1 ? damage : Math::CeilToInt(factor * static_cast<float>(damage));
}

void ReadTableValues(AttackInfo& info, StatData& data, int level) {
    const auto read = [&]<class T>(T& field, std::string_view key) {
        if constexpr (std::is_same_v<T, ElementType>) {
            field = Globals::StrToElement(data.GetValue<std::string>(key, level));
        } else {
            field = data.GetValue<T>(key, level);
        }
    };
    read(info.skillID, StatData::idStr);
    read(info.elementType, StatData::eleStr);
    read(info.subElementType, StatData::subEleStr);
    read(info.showDamageNumber, StatData::showNumStr);
    read(info.showDamageEffect, StatData::showEffStr);
    read(info.shakeCamera, StatData::shakeCamStr);
    read(info.sameTargetImmunityTime, StatData::sameTrgStr);
    read(info.sameAttackImmunityTime, StatData::sameAtkStr);
    read(info.canHitStun, StatData::canStunStr);
    read(info.hitStunDurationModifier, StatData::stunDurStr);
    read(info.knockbackMultiplier, StatData::kbMultiStr);
    read(info.knockbackOverwrite, StatData::kbOverStr);
    read(info.damage, StatData::damageStr);
    read(info.critHitChance, StatData::critChStr);
    read(info.critDmgModifier, StatData::critDmgStr);
    read(info.isStatusEffect, StatData::isStatStr);
    read(info.chaosChance, StatData::chaosChStr);
    read(info.chaosLevel, StatData::chaosLvStr);
    read(info.burnChance, StatData::burnChStr);
    read(info.burnLevel, StatData::burnLvStr);
    read(info.slowChance, StatData::slowChStr);
    read(info.slowLevel, StatData::slowLvStr);
    read(info.poisonChance, StatData::psnChStr);
    read(info.poisonLevel, StatData::psnLvStr);
    read(info.shockChance, StatData::shockChStr);
    read(info.shockLevel, StatData::shockLvStr);
    read(info.freezeChance, StatData::frzChStr);
    read(info.freezeDuration, StatData::frzDurStr);
    read(info.rootChance, StatData::rootChStr);
    read(info.rootDuration, StatData::rootDurStr);
    read(info.odDmgModifier, StatData::odDmgStr);
    read(info.odProgMultiplier, StatData::odProgStr);
    read(info.odSingleIncrease, StatData::odSingleStr);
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
    copy->attackInfoKey = KeyOf(*this);
    return copy;
}
