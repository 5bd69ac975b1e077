/*
 * Turns one line of an outfit into modifiers on a player's stats and into text for the wardrobe. A
 * table gives each kind its modifier name, its text and, for arcana stats, the field to look up.
 * Initialize builds the modifiers from plain numbers, SetModStatus finds the stats that the kind
 * stands for and adds or removes them there, and GetDescription words the same values. The
 * modifiers live as long as the line, so what was put on can be taken off through the same
 * handles.
 */
#include "player/outfits/outfit_mod_stat.h"

#include "core/combat/health.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/text/text_manager.h"
#include "player/player.h"
#include "relics/loot/loot_manager.h"

namespace {

using Kind = OutfitModStat::OutfitModType;

// An empty modifierID marks a kind whose text stands without an amount, and an empty
// statDescription one that shows no text at all.
struct KindInfo {
    Kind kind = Kind::None;
    std::string_view modifierID, statDescription;
    std::string_view statDataFieldKey;  // For a stat that every arcana has.
};

constexpr KindInfo kindInfos[] = {
    {Kind::None, "", "wardrobeUI-statNone"},
    {Kind::Health, "Health", "wardrobeUI-statHealth"},
    {Kind::Speed, "MoveSpeed", "wardrobeUI-statSpeed"},
    {Kind::Run, "RunTime", "wardrobeUI-statRun"},
    {Kind::Evade, "Evade", "wardrobeUI-statEvade"},
    {Kind::Armor, "Armor", "wardrobeUI-statArmor"},
    {Kind::CritChance, "CritChance", "wardrobeUI-statCritChance", StatData::critChStr},
    {Kind::CritDamage, "CritDamage", "wardrobeUI-statCritDamage", StatData::critDmgStr},
    {Kind::Damage, "Damage", "wardrobeUI-statDamage", StatData::damageStr},
    {Kind::Cooldown, "Cooldown", "wardrobeUI-statCooldown", StatData::cdStr},
    {Kind::Pride, "", "wardrobeUI-statPride"},
    {Kind::Fall, "", "wardrobeUI-statFall"},
    {Kind::ODRate, "ODRate", "wardrobeUI-statODRate", StatData::odProgStr},
    {Kind::ODDamage, "ODDamage", "wardrobeUI-statODDamage", StatData::odDmgStr},
    {Kind::HealAmount, "HealAmount", "wardrobeUI-statHealAmount"},
    {Kind::HealCrit, "HealCrit", "wardrobeUI-statHealCrit"},
    {Kind::Gold, "Gold", "wardrobeUI-gold"},
    {Kind::Platinum, "Platinum", "wardrobeUI-platinum"},
    {Kind::AllowUpgrade},
};

// Relies on every kind having a row in the table; a new kind needs one before a line can be built
// with it.
const KindInfo& InfoOf(Kind kind) { return *std::ranges::find(kindInfos, kind, &KindInfo::kind); }

// Collects the given stat from each arcana in the player's skill category, leaving out status
// effects. The pointers lead into the rows' own dictionaries, so they are gathered anew for each
// change and not kept.
std::vector<NumVarStat*> ArcanaStats(const Player& player, std::string_view field) {
    std::vector<NumVarStat*> stats;
    for (const Shared<StatData>& row : StatManager::GetAllStatData(StatManager::statFieldStr, player.skillCategory)) {
        if (!StatManager::IsNotStatusEffect(*row)) continue;
        // Has to come first, because at() needs the entry to exist.
        row->EnsureVarStatEntry(field);
        stats.push_back(&row->numVarStatDict.at(field));
    }
    return stats;
}

}  // namespace

OutfitModStat::OutfitModStat(OutfitModType kind, float add, float multi, float overrideValue, bool boolValue) {
    Initialize(kind, add, multi, overrideValue, boolValue);
}

OutfitModStat::OutfitModStat(const OutfitModStat& other) { *this = other; }

OutfitModStat& OutfitModStat::operator=(const OutfitModStat& other) {
    // Passes on values, not handles, so the copy gets modifiers of its own. With shared ones,
    // levelling one outfit would shift the lines of another that was copied from it.
    Initialize(other.modType, other.addModifier->modValue, other.multiModifier->modValue,
               other.overrideModifier->modValue, other.boolModifier->modValue);
    return *this;
}

void OutfitModStat::Initialize(OutfitModType kind, float add, float multi, float overrideValue, bool boolValue) {
    // A Health line's multiplier, for example, is named "OutfitModifierMultiHealth".
    const auto id = [&](std::string_view way) { return Format("OutfitModifier{}{}", way, InfoOf(kind).modifierID); };
    modType = kind;
    // Overrides do not enter into this, so a line with nothing but a fixed value counts as no
    // increase.
    isIncrease = add + multi > 0;
    hasAddValue = add != 0;
    hasMultiValue = multi != 0;
    // Tests for non-zero rather than positive, so that the -1 of the Pride line counts as given.
    hasOverrideValue = overrideValue != 0;
    addModifier = {id("Add"), add};
    multiModifier = {id("Multi"), multi, varStatDefaultPriority, VarStatModType::Multiplicative};
    overrideModifier = {id("Override"), overrideValue, 1, VarStatModType::Override};
    boolModifier = {id("Bool"), boolValue};
}

std::vector<NumVarStat*> OutfitModStat::NumberTargets(Player& player) const {
    // Arcana kinds are settled here and can reach many stats; the kinds in the switch reach one
    // each.
    if (const std::string_view field = InfoOf(modType).statDataFieldKey; !field.empty())
        return ArcanaStats(player, field);
    switch (modType) {
        case Kind::Health: return {&player.health->healthStat};
        case Kind::Speed: return {&player.movement->moveSpeedStat};
        case Kind::Run: return {&player.runSpeedupStat};
        case Kind::Evade: return {&player.health->evadeStat};
        case Kind::Armor: return {&player.health->armorStat};
        case Kind::Pride: return {&player.health->shieldStat};
        case Kind::HealAmount: return {&player.health->healModifierStat};
        case Kind::HealCrit: return {&player.health->critHealModStat};
        // Gold and platinum belong to the loot manager and not to the player, so these lines act
        // on a value shared by the whole game.
        case Kind::Gold: return {&LootManager::globalGoldModifier};
        case Kind::Platinum: return {&LootManager::globalPlatModifier};
        // None has no target, while Fall and AllowUpgrade act on a switch instead, through
        // SwitchTarget.
        default: return {};
    }
}

BoolVarStat* OutfitModStat::SwitchTarget(Player& player) const {
    if (modType == Kind::Fall) return &player.healthRegenStat;
    return modType == Kind::AllowUpgrade ? &player.outfitEnhanceAllowStat : nullptr;
}

void OutfitModStat::SetModStatus(Player* player, bool status, bool allowUpdate) {
    if (!player) return;
    // Worked out again because levelling moves the values: a multiplier that began at -0.5 turns
    // into an increase once it has passed 0.
    isIncrease = addModifier->modValue + multiModifier->modValue > 0;
    for (NumVarStat* stat : NumberTargets(*player)) {
        // The has flags stay as Initialize set them, so a levelling multiplier that happens to
        // stand at 0 is still applied and still removed.
        if (hasAddValue) stat->Modify(addModifier, status);
        if (hasMultiValue) stat->Modify(multiModifier, status);
        if (hasOverrideValue) stat->Modify(overrideModifier, status);
        // Comes after the modifiers, so that the current value follows the new total, both when
        // putting on and when taking off. Kills pass false, which keeps levelling from resetting
        // it each time.
        if (allowUpdate && modType == Kind::Health) stat->SetCurrentValue(stat->ModifiedValue());
    }
    if (BoolVarStat* flag = SwitchTarget(*player)) flag->Modify(boolModifier, status);
}

std::string OutfitModStat::AmountText() const {
    // Platinum is a count and not a share: an added 1 reads " + 1 ".
    if (modType == Kind::Platinum) return Format(" + {} ", Math::FloorToInt(addModifier->modValue));
    if (modType == Kind::Gold) return TextManager::LocalNumber(Globals::PercentToStr(multiModifier, "+"));
    const std::string_view sign = isIncrease ? "+" : "-";
    // One amount is shown per line: an added value goes before a multiplier, and a multiplier
    // before a fixed value, which appears as a bare whole number such as 100.
    if (hasAddValue) return TextManager::LocalNumber(Globals::PercentToStr(addModifier, sign));
    if (hasMultiValue) return TextManager::LocalNumber(Globals::PercentToStr(multiModifier, sign));
    return hasOverrideValue ? std::to_string(Math::ToInt(overrideModifier->modValue)) : "";
}

std::string OutfitModStat::GetDescription(bool addExtra) const {
    const KindInfo& info = InfoOf(modType);
    // AllowUpgrade ends here. Outfit::GetDescription still adds its line break after the empty
    // text.
    if (info.statDescription.empty()) return "";
    std::string text = TextManager::GetUIText(info.statDescription);
    // The kinds without a modifier id are whole sentences with no amount.
    if (info.modifierID.empty()) return text;
    // The other kinds get a lead-in that says whether the stat goes up or down; gold and platinum
    // go without it.
    if (modType != Kind::Gold && modType != Kind::Platinum) {
        text.insert(0, TextManager::GetUIText(isIncrease ? "wardrobeUI-increaseStat" : "wardrobeUI-decreaseStat"));
    }
    if (!addExtra) return text;
    return Format("{} <color=#009999>( </color><color=#00dddd>{}</color><color=#009999> )</color>", text, AmountText());
}
