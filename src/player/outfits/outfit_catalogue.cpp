// Which outfits there are, and which of them can be worn.

#include <algorithm>

#include "core/util/shared.h"
#include "engine/assets/content_check.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/scene/scenes.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "player/outfits/outfit.h"
#include "player/outfits/outfit_mod_stat.h"
#include "player/player.h"

namespace {

using Kind = OutfitModStat::OutfitModType;
using Lines = std::vector<OutfitModStat>;

constexpr bool unlockedAtStart = true;
constexpr int hopeRow = 0, patienceRow = 11, hopeExtRow = 25, normalRow = 24;

// Each of these four fills one slot of a line and leaves the others at zero, which OutfitModStat
// reads as "not given". A line that adds, multiplies or overrides by exactly 0 can therefore not
// be expressed.
OutfitModStat Plus(Kind kind, float amount) { return OutfitModStat(kind, amount); }
OutfitModStat Share(Kind kind, float share) { return OutfitModStat(kind, 0, share); }
OutfitModStat Fixed(Kind kind, float value) { return OutfitModStat(kind, 0, 0, value); }
OutfitModStat Switch(Kind kind, bool on) { return OutfitModStat(kind, 0, 0, 0, on); }

// One line of kind None rather than no lines: it changes no stat, but still gives the wardrobe a
// sentence to show.
Lines Plain() { return {OutfitModStat(Kind::None)}; }
Lines HopeLines() {
    return {Share(Kind::Health, 0.05f), Share(Kind::Speed, 0.1f), Share(Kind::Damage, 0.05f),
            Plus(Kind::CritChance, 0.05f)};
}

Shared<Outfit> Make(std::string_view id, int row, Lines lines, bool unlocked = false) {
    return Shared<Outfit>::Make(id, row, std::move(lines), unlocked, id == Outfit::lvlStr);
}

// The id has to be one from OutfitList, since the search result is dereferenced as it is.
const Shared<Outfit>& Listed(std::string_view id) {
    return *std::ranges::find(Outfit::OutfitList(), id, [](const auto& outfit) { return outfit->outfitID; });
}

// Both variants are unlocked from the start, unlike the HopeExt entry in the list, so putting
// either into the dictionary makes the outfit wearable.
const Shared<Outfit>& HopeExtVariant(bool enhanced) {
    static const Shared<Outfit> baseHopeExt = Make(Outfit::HopeExt, hopeExtRow, Plain(), unlockedAtStart);
    static const Shared<Outfit> enhancedHopeExt = Make(Outfit::HopeExt, hopeExtRow, HopeLines(), unlockedAtStart);
    return enhanced ? enhancedHopeExt : baseHopeExt;
}

// The bare dictionary, which may still be empty. UpdateOutfitDictData fills it through here,
// because OutfitDict would call back into the rebuild for as long as it is empty.
OrderedMap<std::string, Shared<Outfit>>& Dictionary() {
    static OrderedMap<std::string, Shared<Outfit>> outfitDict;
    return outfitDict;
}

void Put(const Shared<Outfit>& outfit) { Outfit::OutfitDict()[outfit->outfitID] = outfit; }

bool AllUnlocked(std::initializer_list<std::string_view> ids) {
    return std::ranges::all_of(ids, Outfit::OutfitIsAvailable);
}

void SetHope(bool enhanced) {
    Put(enhanced ? Outfit::EnhancedHope() : Listed("Hope"));
    // Asked before the swap: a variant put in for a HopeExt that is still locked would unlock it.
    if (Outfit::OutfitIsAvailable(Outfit::HopeExt)) Put(HopeExtVariant(enhanced));
}

}  // namespace

const std::vector<Shared<Outfit>>& Outfit::OutfitList() {
    // Built once and shared with the dictionary by handle, so an unlock made through an entry that
    // came from here marks the outfit in this list too. The -0.5 shares of the levelling outfit
    // are only its starting look, as RestartLeveling overwrites them when it is put on.
    static const std::vector<Shared<Outfit>> outfitList = {
        Make("Hope", hopeRow, Plain(), unlockedAtStart),
        Make("Patience", patienceRow, Plain(), unlockedAtStart),
        Make("Vigor", 20, {Share(Kind::Health, 0.1f), Share(Kind::Cooldown, -0.1f)}),
        Make("Grit", 17, {Plus(Kind::Armor, 0.1f), Share(Kind::HealAmount, 0.1f)}),
        Make("Greed", 18, {Plus(Kind::Platinum, 1), Share(Kind::Gold, 0.1f)}),
        Make("Pink", 14, {Share(Kind::HealAmount, 0.2f), Plus(Kind::HealCrit, 0.1f)}),
        Make("Pace", 3, {Share(Kind::Speed, 0.15f), Share(Kind::Run, -0.3f)}),
        Make("Tempo", 5, {Share(Kind::Cooldown, -0.15f), Share(Kind::Speed, 0.1f)}),
        Make("Switch", 4, {Plus(Kind::Evade, 0.1f), Plus(Kind::CritChance, 0.05f)}),
        Make("Awe", 6, {Plus(Kind::CritChance, 0.1f), Plus(Kind::CritDamage, 0.25f)}),
        Make("Fury", 8, {Share(Kind::ODRate, 0.2f), Share(Kind::ODDamage, 0.25f)}),
        Make("Rule", 19, {Share(Kind::Damage, 0.1f), Plus(Kind::Armor, 0.1f)}),
        Make(lvlStr, 7, {Share(Kind::Health, -0.5f), Share(Kind::Damage, -0.5f), Share(Kind::ODRate, -0.5f)}),
        Make("Venture", 2,
             {Share(Kind::Health, -0.4f), Share(Kind::Damage, 0.1f), Share(Kind::Speed, 0.1f),
              Share(Kind::Cooldown, -0.1f)}),
        Make("Fall", 9, {Fixed(Kind::Health, 100), Switch(Kind::Fall, true), Switch(Kind::AllowUpgrade, false)}),
        Make("Pride", 15, {Fixed(Kind::Health, 1), Fixed(Kind::Pride, -1), Switch(Kind::AllowUpgrade, false)}),
        Make(HopeExt, hopeExtRow, Plain()),
    };
    return outfitList;
}

const Shared<Outfit>& Outfit::EnhancedHope() {
    static const Shared<Outfit> enhancedHope = Make("Hope", hopeRow, HopeLines(), unlockedAtStart);
    return enhancedHope;
}

const Shared<Outfit>& Outfit::EnhancedPatience() {
    static const Shared<Outfit> enhancedPatience =
        Make("Patience", patienceRow,
             {Share(Kind::Health, 0.05f), Share(Kind::Speed, 0.1f), Plus(Kind::Armor, 0.05f), Plus(Kind::Evade, 0.05f)},
             unlockedAtStart);
    return enhancedPatience;
}

const Shared<Outfit>& Outfit::NormalOutfit() {
    // Starts with no lines and without levelling. HandleNOutfit changes this one object in place,
    // so whoever holds it sees the borrowed lines.
    static const Shared<Outfit> normalOutfit = Make(normalID, normalRow, {}, unlockedAtStart);
    return normalOutfit;
}

const Shared<Outfit>& Outfit::CorlenOutfit() {
    static const Shared<Outfit> corlen = Make(
        "Corlen", hopeRow,
        {Share(Kind::Health, 0.05f), Share(Kind::Speed, 0.1f), Plus(Kind::Evade, 0.05f), Share(Kind::Cooldown, -0.1f)});
    return corlen;
}

OrderedMap<std::string, Shared<Outfit>>& Outfit::OutfitDict() {
    if (Dictionary().empty()) UpdateOutfitDictData();
    return Dictionary();
}

void Outfit::UpdateOutfitDictData() {
    // This also drops entries from outside the list, such as the one that SetNormal adds.
    Dictionary().clear();
    for (const Shared<Outfit>& outfit : OutfitList()) Dictionary()[outfit->outfitID] = outfit;
    // The saved unlocks have to be in before the starters are chosen, because that choice asks
    // which outfits are available.
    GameDataManager::gameData.PullOutfitData();
    UpdateStarterOutfits(Scenes::Active());
}

void Outfit::UpdateStarterOutfits(std::string_view sceneName) {
    const bool isEvenGround = sceneName == "Tutorial" || sceneName == "Epilogue" || Contains(sceneName, "PvP");
    // Vigor and Venture are the condition for both starters; each then needs three more of its
    // own. With those two plus Pace, Awe and Rule, but without Grit, Hope gets its enhanced lines
    // while the Patience entry stays as it is.
    if (isEvenGround || !AllUnlocked({"Vigor", "Venture"})) {
        // The plain forms are put back explicitly, since the dictionary may still hold enhanced
        // ones from an earlier scene.
        SetHope(false);
        Put(Listed("Patience"));
        return;
    }
    if (AllUnlocked({"Pace", "Awe", "Rule"})) SetHope(true);
    if (AllUnlocked({"Grit", "Switch", "Tempo"})) Put(EnhancedPatience());
}

Shared<Outfit> Outfit::GetAvailableOutfit(std::string_view id) {
    const Shared<Outfit>* outfit = OutfitDict().Find(id);
    return outfit && (*outfit)->unlocked ? *outfit : nullptr;
}

bool Outfit::OutfitIsInUse(std::string_view id, int playerID) {
    // Only players in the live roster are looked at, and the asker's own ID is skipped, so wearing
    // an outfit oneself does not count as in use.
    return std::ranges::any_of(Roster::LivePlayers(), [&](const Player* other) {
        return other->playerID != playerID && GameDataManager::gameData.GetPlayerData(other->playerID).outfitName == id;
    });
}

void Outfit::UnlockOutfit(std::string_view id, bool pushData) {
    // An unknown id is ignored, which also keeps the lookup below from missing.
    if (!OutfitExists(id)) return;
    OutfitDict().at(id)->unlocked = true;
    // Without pushData the unlock is set on the outfit but not handed to the game data here.
    if (pushData) GameDataManager::gameData.PushOutfitData();
}

void Outfit::SetNormal() {
    NormalOutfit()->unlocked = true;
    Put(NormalOutfit());
}

void Outfit::HandleNOutfit(std::string_view previousID) {
    const Shared<Outfit> previous = GetAvailableOutfit(previousID);
    // A locked or unknown outfit, or the Borrowed Shadow itself, leaves the lines taken over
    // earlier in place.
    if (!previous || previousID == normalID) return;
    // Levelling is borrowed too, but not the progress: putting the outfit on sets the copied
    // values back to the negative bound.
    NormalOutfit()->useLeveling = previousID == lvlStr;
    // Copying a line builds new modifiers, so the two outfits can be put on and taken off without
    // touching each other's. This has to happen before the Borrowed Shadow is equipped, as
    // SetEquipStatus applies whatever lines are there at that moment.
    NormalOutfit()->modList = previous->modList;
    Put(NormalOutfit());
}

CONTENT_CHECK(OutfitsHaveNames) {
    std::vector<Shared<Outfit>> outfits = Outfit::OutfitList();
    // These two are not in the list. The enhanced starters need no entry, because they share their
    // ids with the plain ones.
    outfits.insert(outfits.end(), {Outfit::NormalOutfit(), Outfit::CorlenOutfit()});
    for (const auto& outfit : outfits)
        check.RequireRecord("Data/UI/OutfitsInfo_eng.json", "uiTextID", outfit->outfitID);
}
