// What the player wears and starts with, chosen or drawn at random.

#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "fx/sprites/elemental_variants.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "level/minimap/player_minimap_portrait.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/player_marker.h"
#include "player/skills/skill_equip_type.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/hud/player_status_bar.h"

namespace {

// Fallbacks for an outfit that does not exist or is in use. ChooseOutfit gives the first to player
// 0 and the second to any other player.
constexpr std::string_view starterOutfits[] = {"Hope", "Patience"};
constexpr float markerAlpha = 0.75f;
// The relics "SevenFlushFire" and so on reward a build of one element.
constexpr std::string_view flushPrefix = "SevenFlush";

// The palette texture is read as paletteCount rows of colours, and the cape's colour is taken from
// one fixed column in the row of the current paletteIndex. In a palette 16 wide and 8 high with 8
// rows, index 3 reads column 16 * 0.5625 = 9 and row 8 * 3 / 8 = 3.
Color CapeColorOf(const Material& material) {
    constexpr float capeColumnShare = 0.5625f;
    const Vec2 size = material.palette->Size();
    return material.palette->GetPixel(Math::CeilToInt(size.x * capeColumnShare),
                                      Math::CeilToInt(size.y * material.paletteIndex / material.paletteCount));
}

// Neutral stands for "no element forced". It comes back for an empty ID, for a relic without the
// prefix, and for a prefix followed by something that names no element; "SevenFlushFire" is cut to
// "Fire" and parsed.
ElementType ElementForcedBy(std::string_view relicID) {
    if (!relicID.starts_with(flushPrefix)) return ElementType::Neutral;
    return ParseEnum<ElementType>(relicID.substr(flushPrefix.size())).value_or(ElementType::Neutral);
}

}  // namespace

// -- Outfit and first relic

Material& Player::SpriteMaterial() const { return spriteRenderer->GetMaterial(); }

// An unknown ID is first swapped for this player's starter. Then the wanted outfit and both
// starters are tried in turn, and the first that is not in use wins. When all are in use the
// wanted one is returned all the same, so a caller cannot take the result as free.
std::string Player::ChooseOutfit(std::string_view wantedID) const {
    if (!Outfit::OutfitExists(wantedID)) wantedID = starterOutfits[playerID == 0 ? 0 : 1];
    for (const std::string_view id : {wantedID, starterOutfits[0], starterOutfits[1]}) {
        if (!Outfit::OutfitIsInUse(id, playerID)) return std::string(id);
    }
    return std::string(wantedID);
}

// Returns false with the worn outfit unchanged when the chosen one is not available. The outfit
// put on may differ from the one asked for, so outfitID is the place to read what is worn.
bool Player::EquipOutfit(std::string_view newOutfitID) {
    RegisterSpeaker();
    const std::string id = ChooseOutfit(newOutfitID);
    if (!Outfit::OutfitIsAvailable(id)) return false;

    // These handlers and HandleNOutfit are given the outfit being taken off, so both must run
    // before outfitID is overwritten. The second event, at the end, carries the new ID.
    outfitEquipEventHandlers(this, outfitID);
    if (id == Outfit::normalID) Outfit::HandleNOutfit(outfitID);
    if (equippedOutfit) equippedOutfit->SetEquipStatus(this, false);
    equippedOutfit = Outfit::GetAvailableOutfit(id);
    equippedOutfit->SetEquipStatus(this, true);
    outfitID = id;
    // The value goes into the mod first, because SetPlayerOutfitColor works out the palette row
    // from the stat at once.
    outfitColorMod->modValue = static_cast<float>(equippedOutfit->outfitColorIndex);
    SetPlayerOutfitColor(outfitColorMod, true);
    outfitEquipActualEventHandlers(this, outfitID);
    return true;
}

// The palette row comes from the stat's current value, not straight from the mod. The material's
// paletteIndex must be set before CapeColorOf reads it, and the marker and minimap portrait come
// after, since they take the resulting cape colour.
void Player::SetPlayerOutfitColor(const NumVarStatMod& givenMod, bool givenStatus) {
    outfitColorStat.Modify(givenMod, givenStatus);
    outfitColorIndex = Math::ToInt(outfitColorStat.CurrentValue());
    RegisterSpeaker();
    SpriteMaterial().paletteIndex = static_cast<float>(outfitColorIndex);
    capeColor = CapeColorOf(SpriteMaterial());

    playerMarker->Initialize(this, capeColor.WithAlpha(markerAlpha));
    playerMarker->Activate();
    playerMinimapPortrait->Initialize(&Object(), capeColor);
    if (statusBar) statusBar->Claim(this);
}

void Player::RegisterSpeaker() const { DialogManager::SetPlayerSpeaker(*this); }

// An empty ID means the one in the player's saved data. An ID that is unknown or cursed is
// replaced by the starting item, and designatedItemID records what was really given.
void Player::GiveDesignatedItem(std::string_view givenID) {
    std::string id(givenID.empty() ? GameDataManager::gameData.GetPlayerData(playerID).designatedItemName : givenID);
    if (!LootManager::completeItemDict().contains(id) || Item::IsCursedItem(id)) id = GameNumbers::startingItemID;
    inventory->AddItem(id);
    designatedItemID = id;
}

// -- Random builds

void Player::UpdateRandRelicIDs([[maybe_unused]] bool excludeCursed) {
    randRelicIDs.clear();
    for (const auto& [id, relic] : LootManager::completeItemDict()) {
        // These stay out of the draw even when unlocked. The starting item is still what
        // RandomizeRelic hands out when the pool is empty.
        const bool isSpecial = relic->combineOnly || id == "BuffWithFriendship" || id == GameNumbers::startingItemID;
        if (!isSpecial && !(excludeCursed && relic->isCursed) && Item::IsUnlocked(id)) randRelicIDs.push_back(id);
    }
}

// Replaces the inventory, but for what keepHubOnly spares, with one uncursed relic. The ID is
// returned so that RandomizeBuild can see whether it forces an element.
std::string Player::RandomizeRelic() {
    UpdateRandRelicIDs(true);
    const int count = static_cast<int>(randRelicIDs.size());
    std::string id(count > 0 ? randRelicIDs[GetRandomForRand(count)] : GameNumbers::startingItemID);
    inventory->ClearInventory({.keepHubOnly = true});
    inventory->AddItem(id);
    return id;
}

void Player::UpdateRandOutfitIDs() {
    randOutfitIDs.clear();
    for (const auto& [id, outfit] : Outfit::OutfitDict()) {
        if (outfit->unlocked && id != "Pride") randOutfitIDs.push_back(id);
    }
}

// Sorts the unlocked arcana into one pool for each kind of slot. With a forced element the result
// is false if any pool is empty: Fire without an unlocked Fire dash fails. The narrowed pools are
// left in place even then, so the caller must fill them again.
bool Player::UpdateRandSkillsDict(ElementType forcedElement) {
    using enum SkillEquipType;
    const bool isForced = forcedElement != ElementType::Neutral;
    // All four kinds are entered up front, so that one without arcana shows as an empty list in
    // the check at the end.
    randSkillsDict = {{Basic, {}}, {Dash, {}}, {Optional, {}}, {Signature, {}}};
    for (const auto& [id, skill] : skillsDict) {
        if (!skill->isUnlocked || (isForced && skill->element != forcedElement)) continue;
        const SkillEquipType kind = skill->isBasic ? Basic : skill->isDash ? Dash : Optional;
        randSkillsDict[kind].push_back(id);
        // Such an arcana is in two pools at once, which is why RandomizeArcana has to keep it from
        // being drawn twice.
        if (kind == Optional && skill->hasSignatureVariant && skill->signatureUnlocked)
            randSkillsDict[Signature].push_back(id);
    }
    return !isForced || std::ranges::none_of(randSkillsDict.Values(), &std::vector<std::string>::empty);
}

void Player::RandomizeBuild(bool randomOutfit, bool randomRelic, bool randomArcana) {
    constexpr int mostRedraws = 10;
    if (randomOutfit) {
        UpdateRandOutfitIDs();
        EquipOutfit(randOutfitIDs.at(GetRandomForRand(static_cast<int>(randOutfitIDs.size()))));
    }
    // The relic is drawn before the arcana because it may force their element. Without a random
    // relic the ID is empty and forces nothing, whatever the player holds.
    std::string relicID = randomRelic ? RandomizeRelic() : "";
    if (!randomArcana) return;
    if (!UpdateRandSkillsDict(ElementForcedBy(relicID))) {
        // The forced element cannot fill every kind of slot, so the relic is redrawn until it is
        // no flush relic, at most ten times. The pools are then refilled without a forced element.
        for (int i = 0; i < mostRedraws && Contains(relicID, flushPrefix); ++i) relicID = RandomizeRelic();
        UpdateRandSkillsDict();
    }
    RandomizeArcana();
    RefreshCooldownEntries();
}

// A kind of slot that the player lacks, or for which nothing is unlocked, stays as it is.
void Player::RandomizeArcana() {
    const auto slotToDraw = [&](SkillState* held, SkillEquipType kind) {
        return held && !randSkillsDict[kind].empty() ? held->SetSkillSlot() : -1;
    };
    const auto draw = [&](SkillEquipType kind) {
        return ListExtension::GetRandomValue(randSkillsDict[kind], Random::Of(Purpose::Services));
    };
    // Slot numbers are found through the arcana now held, so all four are read before any slot
    // changes.
    const int basicSlot = slotToDraw(GetBasicSkill(), SkillEquipType::Basic);
    const int dashSlot = slotToDraw(GetDashSkill(), SkillEquipType::Dash);
    const int standardSlot = slotToDraw(GetAnyStandardSkill(), SkillEquipType::Optional);
    const int signatureSlot = slotToDraw(GetSignatureSkill(), SkillEquipType::Signature);

    if (basicSlot >= 0) AssignSkillSlot(basicSlot, draw(SkillEquipType::Basic));
    if (dashSlot >= 0) AssignSkillSlot(dashSlot, draw(SkillEquipType::Dash));
    // Emptied before the signature is drawn, which may turn out to be the very arcana held here.
    // The slot is filled last, once the signature is known.
    if (standardSlot >= 0) AssignSkillSlot(standardSlot, "");
    if (signatureSlot >= 0) {
        // The signature flag and the empowerment belong to the arcana, not the slot, so the old
        // one must lose them before it is replaced.
        assignedSkills[signatureSlot]->isSignature = false;
        assignedSkills[signatureSlot]->SetEmpowered(false, EmpowerStatMods::DefaultEmpowerMod());
        AssignSkillSlot(signatureSlot, draw(SkillEquipType::Signature), true, true);
    }
    if (standardSlot < 0) return;
    std::vector<std::string> standards = randSkillsDict[SkillEquipType::Optional];
    // With standards A and B and signature A, only B can be drawn. If nothing remains, the slot
    // stays empty.
    if (const Ref<SkillState> signature = GetSignatureSkill()) std::erase(standards, signature->skillID);
    if (!standards.empty())
        AssignSkillSlot(standardSlot, ListExtension::GetRandomValue(standards, Random::Of(Purpose::Services)));
}
