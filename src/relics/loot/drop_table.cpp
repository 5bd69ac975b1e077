/*
 * Loads the rows of the loot table and rolls from them how much of each kind drops, and which
 * arcana or relic. One field list serves both reading and printing, and the maxima are completed
 * once after reading, so the rolls can rely on them. The amounts draw from the loot generator, so
 * a caller should keep a result rather than ask twice. Gold also feeds a shared total that later
 * gold rolls read, and the functions at the end turn the state of the run into factors for the
 * rolls.
 */
#include "relics/loot/drop_table.h"
#include "core/assets/asset_lookup.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/globals.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"

namespace {

// Shows the visitor every field but the name, with its key in the file.
void VisitFields(auto& entry, auto&& visit) {
// The member's own name becomes the key, so renaming a field also changes what is read from the
// file.
#define FIELD(name) visit(#name, entry.name)
    FIELD(healthDropRate), FIELD(minHealth), FIELD(maxHealth);
    FIELD(itemDropRate), FIELD(minItem), FIELD(maxItem);
    FIELD(minSoul), FIELD(maxSoul);
    FIELD(goldDropRate), FIELD(goldCompensation), FIELD(minGold), FIELD(maxGold);
    FIELD(platDropRate), FIELD(minPlat), FIELD(maxPlat);
    FIELD(lockedSkillDropRate), FIELD(signatureSkillDropRate), FIELD(skillDropRate), FIELD(minSkill), FIELD(maxSkill);
    FIELD(skillElementList), FIELD(skillDropList), FIELD(itemDropList);
#undef FIELD
}

// The present value goes in as the fallback, so a row that leaves out goldDropRate keeps its
// default of 1.
void Read(const Data& value, int& field) { field = value.Int(field); }
void Read(const Data& value, float& field) { field = value.Float(field); }
void Read(const Data& value, bool& field) { field = value.Bool(field); }
// Appends, so it counts on a field that starts empty.
void Read(const Data& value, std::vector<std::string>& field) {
    for (const Data& item : value.Items()) field.push_back(item.String());
}

std::string Describe(auto number) { return Format("{}", number); }
// A bool matches this and the template equally well, and the plain function then wins.
std::string Describe(bool flag) { return flag ? "True" : "False"; }
// Each list ends in a comma, as in "[a,b,]", and an empty one prints nothing.
std::string Describe(const std::vector<std::string>& list) { return list.empty() ? "" : "[" + Join(list, ",") + ",]"; }

bool Happens(float rate) { return Random::Of(Purpose::Loot).Value() < rate; }
// The generator leaves out its upper bound, hence the one added: Between(1, 3) can give 3.
int Between(int least, int most) { return Random::Of(Purpose::Loot).Range(least, most + 1); }

// The least is certain, and each further one has its own trial: 1 to 3 at 0.5 makes two trials and
// averages 2. If most is not above least, the result is least.
int RollCount(int least, int most, float rate) {
    int count = least;
    for (int trial = least; trial < most; ++trial) count += Happens(rate);
    return count;
}

void CompleteMaximum(int least, int& most, float rate = 0) {
    // A maximum of 0 counts as left out. Least 0 with rate 0.3 gives 1, least 2 gives 2, and least
    // 0 without a rate stays 0.
    if (most == 0) most = least == 0 && rate > 0 ? 1 : least;
}

}  // namespace

DropTableEntry DropTableEntry::From(const Data& row) {
    DropTableEntry entry;
    entry.name = row["name"].String(entry.name);
    VisitFields(entry, [&](std::string_view key, auto& field) { Read(row[key], field); });
    // Must follow the reading, as it works from the minima and rates of the row.
    entry.SetMaxValues();
    return entry;
}

void DropTableEntry::SetMaxValues() {
    CompleteMaximum(minSoul, maxSoul);
    // Passes no rate, because goldDropRate is 1 by default and would let a row that names no gold
    // drop one.
    CompleteMaximum(minGold, maxGold);
    CompleteMaximum(minPlat, maxPlat, platDropRate);
    CompleteMaximum(minSkill, maxSkill, skillDropRate);
    CompleteMaximum(minHealth, maxHealth, healthDropRate);
    CompleteMaximum(minItem, maxItem, itemDropRate);
}

int DropTableEntry::SoulAmount() const { return Between(minSoul, maxSoul); }

int DropTableEntry::GoldAmount() const {
    if (!Happens(goldDropRate)) return 0;
    const float gold = static_cast<float>(Between(minGold, maxGold)) * LootManager::globalGoldModifier.ModifiedValue();
    if (goldCompensation) return Math::CeilToInt(gold * LootManager::GoldCompensationVal());
    // Booked apart so that GoldCompensationVal can subtract it: gold that ignores compensation
    // should not lower the compensated drops.
    LootManager::nonCompensatedGoldVal += std::ceil(gold);
    return Math::CeilToInt(gold);
}

int DropTableEntry::PlatAmount() const {
    const float bonus = LootManager::PlatPerStageMultiplier();
    // A roll that succeeds gives at least 1 even if the minimum is 0; one that fails still gives
    // the minimum.
    const int count = Happens(platDropRate) ? Between(std::max(minPlat, 1), maxPlat) : minPlat;
    // Rounded down: 3 with a bonus of 0.5 makes 4.5, so 4.
    if (count >= 2) return Math::FloorToInt((bonus + 1) * static_cast<float>(count));
    // Rounding down would lose any bonus below 1 on a single piece, so here the bonus is the
    // chance of one more.
    if (count == 1) return 1 + Math::ToInt(LootManager::globalPlatModifier.CurrentValue()) + Happens(bonus);
    return count;
}

int DropTableEntry::SkillAmount() const { return RollCount(minSkill, maxSkill, skillDropRate); }

int DropTableEntry::HealthAmount() const {
    // Scales the chance of the further drops only; the minimum stays certain.
    return RollCount(minHealth, maxHealth, healthDropRate * LootManager::HealthDropCompensationVal());
}

int DropTableEntry::ItemAmount() const {
    const int count = RollCount(minItem, maxItem, itemDropRate);
    return Math::ToInt(LootManager::itemDropModifier.CurrentValue() * static_cast<float>(count));
}

std::string DropTableEntry::SkillID() const {
    if (skillDropList.empty()) return {};
    std::vector<std::string> ids = CalcSkillDropList();
    // An arcana stays in the list while at least one player lacks it. The relics in ItemID are
    // stricter: one player who holds a relic rules it out.
    std::erase_if(
        ids, [](const std::string& id) { return Player::AllPlayersHaveSkill(id) || !Player::SkillStateExists(id); });
    if (!ids.empty()) return Random::Of(Purpose::Loot).PickByID(ids);
    // With nothing left of the fixed list, a row that names elements falls back to a random
    // arcana, and one that names none drops nothing.
    return SkillElementSet().empty() ? std::string(LootManager::noDropID) : "";
}

std::string DropTableEntry::ItemID() const {
    if (itemDropList.empty()) return {};
    std::vector<std::string> ids = CalcItemDropList();
    std::erase_if(
        ids, [](const std::string& id) { return !RelicRegistry::IsBuilt(id) || Inventory::EitherPlayerHasItem(id); });
    return ids.empty() ? std::string(LootManager::noDropID) : Random::Of(Purpose::Loot).PickByID(ids);
}

std::set<ElementType> DropTableEntry::SkillElementSet() const {
    std::set<ElementType> elements;
    for (const std::string& element : skillElementList) elements.insert(Globals::StrToElement(element));
    return elements;
}

std::string DropTableEntry::ToString() const {
    std::string text = "name: " + name;
    VisitFields(*this,
                [&](std::string_view key, const auto& field) { text += Format("\n{}: {}", key, Describe(field)); });
    return text + "\n";
}

void LootManager::LoadDropTable() {
    lootDropTable.clear();
    const Data file = AssetLookup::GetData("Assets/Data/Loot/LootTable.json");
    for (const Data& row : file["dropTableEntries"].Items()) {
        const DropTableEntry entry = DropTableEntry::From(row);
        // The first row of a name stays; a later one is reported and ignored.
        if (!lootDropTable.emplace(entry.name, entry).second) Log::Error("The loot table has {} twice", entry.name);
    }
}

void LootManager::SetCoopGoldMod(bool on) {
    // The same modifier serves for switching on and off, so what is taken off matches what was put
    // on.
    static const NumVarStatMod coopGoldMod{"CoopGoldMod", 0.1f, varStatDefaultPriority, VarStatModType::Multiplicative};
    globalGoldModifier.Modify(coopGoldMod, on);
}

float LootManager::GoldCompensationVal() {
    // Early in a level little gold has been earned yet, which would look like a shortfall, so the
    // factor stays 1 until enough enemies are defeated.
    if (Level::EnemyDefeatedPercentage() < minPercentageForCompensation) return 1;
    const float earned = static_cast<float>(RunCounters::levelGold) - nonCompensatedGoldVal;
    // Earned gold of 0 gives 1 + minMaxCompVal, a product of exactly 1 gives 1, and a product of 2
    // or more gives 1 - minMaxCompVal.
    return 1 + minMaxCompVal * Math::Clamp(1 - earned * targetGoldPerStageMulti, -1.0f, 1.0f);
}

float LootManager::PlatPerStageMultiplier() {
    // Difficulty 2 gives 0.5; from 4 on it stays at 1.
    return std::min(static_cast<float>(RunCounters::CurrentDifficulty()) * 0.25f, 1.0f);
}

float LootManager::HealthDropCompensationVal() {
    constexpr float atFullHealth = 0.5f;
    float lowestHealthPercentage = 1;
    for (Player* player : Roster::LivePlayers()) {
        const float share = player->health->HealthPercentage();
        // A player with no health left is skipped, as a share of 0 would push the chance to its
        // maximum.
        if (share > 0) lowestHealthPercentage = std::min(lowestHealthPercentage, share);
    }
    // The weakest player decides. With a stat of 1.5, a lowest share of 0.25 gives 1.25, and full
    // health gives 0.5.
    return Math::Lerp(maxHealthDropStat.CurrentValue(), atFullHealth, lowestHealthPercentage);
}
