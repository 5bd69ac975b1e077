/*
 * Runs two characters that change what a player wears: a merchant who stocks stands with locked
 * outfits and lends a cloak for platinum, and a tailor who strengthens the worn outfit for gold
 * and health, or for a token. The playerBuffed tables, indexed by player id, remember who has been
 * served, and static handlers clear an entry when its player is destroyed or changes outfit. On
 * one device a purchase takes effect within the talk. In a networked game the talk only sends a
 * message, and OnNetOutfitMerchantNpc or NetHandleUpgradeOutfit makes the change.
 */
#include "allies/npc/services/outfit_npcs.h"

#include "allies/npc/npc.h"
#include "allies/npc/services/service_npc.h"
#include "core/combat/health.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/player_count.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/outfits/outfit.h"
#include "player/outfits/outfit_mod_stat.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/stores/outfit_stand.h"
#include "relics/wallet.h"

NET_SENDS(TransportObject, OutfitMerchantNpcBuy, (int playerID));
NET_SENDS(TransportObject, SetUpgradeOutfit, (bool useToken));

REGISTER_COMPONENT(OutfitMerchantNpc);
REGISTER_COMPONENT(TailorNpc);

namespace {

constexpr std::string_view merchantDialogID = "OutfitMerchant-Hub", tailorToken = "TokenTailor";
constexpr float sparkleHeight = 0.25f;

// Returns a reference, so that callers both read and set the mark through it. A null player or an
// id outside the table, such as -1, gets a spare entry that is reset to false at each such call:
// it reads as not served, and what is written there is lost.
bool& BuffedEntry(std::array<bool, maxPlayerCount>& table, const Player* player) {
    static bool none = false;
    if (!player || player->playerID < 0 || player->playerID >= maxPlayerCount) return none = false;
    return table[static_cast<size_t>(player->playerID)];
}

void Sparkle(const Player& player, int count) {
    EmitEffect("SparkleAura", {.particleCount = count, .position = player.Position() + Vec2(0, sparkleHeight)});
}

}  // namespace

// Accepts an id only if the roster's player for it carries that same id. No player, or one with
// another id, counts as inactive.
bool IsActivePlayerID(int playerID) {
    const Player* player = Roster::ActivePlayer(playerID);
    return player && player->playerID == playerID;
}

// -- Outfit merchant

void OutfitMerchantNpc::Awake() {
    Npc::Awake();
    // Without an object of that name spawnOrigin keeps the value it had.
    if (const Ref<SceneObject> origin = Find("OutfitSpawnLocation")) spawnOrigin = origin->Position();
}

void OutfitMerchantNpc::Start() {
    Npc::Start();
    wardrobeUnlocked = GameDataManager::gameData.CheckNPCStatus("Wardrobe");
    overheadPromptHeight = 3;
    // The stands are filled only once the wardrobe is unlocked, so the status has to be read
    // first.
    if (wardrobeUnlocked) LoadOutfitItems();
    // The handlers are static and shared by every merchant. Removing before adding keeps one
    // subscription when a later scene starts another merchant.
    Player::playerDestroyEventHandlers.Remove(&OutfitMerchantNpc::PlayerDestroyEvent);
    Player::playerDestroyEventHandlers.Add(&OutfitMerchantNpc::PlayerDestroyEvent);
    Player::outfitEquipEventHandlers.Remove(&OutfitMerchantNpc::PlayerOutfitEquipEvent);
    Player::outfitEquipEventHandlers.Add(&OutfitMerchantNpc::PlayerOutfitEquipEvent);
}

void OutfitMerchantNpc::OnDestroy() {
    // The loan ends with its wearer even where the merchant is gone, as the party is when a run ends, so that the
    // next run's player of that id is lent the cloak anew.
    Player::outfitEquipEventHandlers.Remove(&OutfitMerchantNpc::PlayerOutfitEquipEvent);
}

// Gathers the outfits still locked, except HopeExt, and puts them on the stands in list order.
// Stands left over get an empty id.
void OutfitMerchantNpc::LoadOutfitItems() {
    lockedOutfitIDList.clear();
    Outfit::UpdateOutfitDictData();
    for (const Shared<Outfit>& outfit : Outfit::OutfitList()) {
        if (!outfit || outfit->unlocked || outfit->outfitID == Outfit::HopeExt) continue;
        lockedOutfitIDList.push_back(outfit->outfitID);
    }
    // Counts the locked outfits before their conditions are asked, so it can exceed the number on
    // the stands.
    availableOutfitCount = static_cast<int>(lockedOutfitIDList.size());
    noOutfitsAvailable = availableOutfitCount == 0;
    size_t stand = 0;
    // entry moves on with each pass but stand only when an outfit is placed, so a refused outfit
    // leaves no gap: if the second of three is refused, the first and third take stands 0 and 1.
    // outfitsOnSaleCount must not exceed the number of spawn positions, which stand indexes.
    for (size_t entry = 0; stand < static_cast<size_t>(outfitsOnSaleCount) && entry < lockedOutfitIDList.size();
         ++entry) {
        if (!ConditionalRequirementMet(lockedOutfitIDList[entry])) continue;
        CreateOutfitStoreItem(spawnOrigin + spawnPositions[stand], lockedOutfitIDList[entry]);
        ++stand;
    }
    for (; stand < spawnPositions.size(); ++stand) CreateOutfitStoreItem(spawnOrigin + spawnPositions[stand], "");
}

// Venture needs at least one boss of the list defeated, and Fall, Pride and Level need the game
// cleared. Other outfits have no condition.
bool OutfitMerchantNpc::ConditionalRequirementMet(std::string_view outfitID) const {
    if (outfitID == "Venture") {
        const auto& stats = GameDataManager::gameData.gameStats;
        return std::ranges::any_of(bossNameList,
                                   [&](std::string_view boss) { return stats.GetEnemyDefeatedCount(boss) > 0; });
    }
    if (outfitID == "Fall" || outfitID == "Pride" || outfitID == "Level") return GameDataManager::GameCleared();
    return true;
}

void OutfitMerchantNpc::CreateOutfitStoreItem(Vec2 position, const std::string& id) {
    const auto stand = Spawning::MakeCopy<OutfitStoreItem>(OutfitStoreItem::Template(), &Object(), position);
    if (!stand) return;
    // The stand is tied back to this merchant and priced in platinum instead of its default
    // currency.
    stand->outfitMerchant = this;
    stand->parentNpc = this;
    stand->outfitID = id;
    stand->usePlatinumCost = true;
}

// Acts in the hub dialog only; with another dialog id, or with nobody talking, it leaves the index
// alone. Index 2 checks the price and index 4 makes the purchase.
bool OutfitMerchantNpc::HandleConditionalInteraction() {
    if (myDialogID != merchantDialogID || !player) return false;
    const int index = CurrentDialogIndex();
    // A player already wearing the cloak is taken past the offer, so the cloak cannot be bought
    // twice.
    if (BuffedEntry(playerBuffed, player) && index < endDialogIndex) {
        SetCurrentDialogIndex(endDialogIndex);
        return false;
    }
    switch (index) {
        case 0:
            // Index 6 ends the talk for a player whose outfit may not be enhanced at present.
            if (!player->outfitEnhanceAllowStat.CurrentValue()) SetCurrentDialogIndex(6);
            return false;
        case 2:
            if (Player::platWallet->balance >= cost) SetCurrentDialogIndex(3);
            return false;
        case 3:
        case 6: return ServiceNpc::EndTalk(*this);
        case 4:
            // Over the network nothing is paid or worn yet: ChargeFor takes the price on the host,
            // and the cloak goes on when the message is handled.
            if (BattleServerManager::IsNetworked()) {
                if (const auto self = BattleServerManager::Self()) Net::OutfitMerchantNpcBuy(self, player->playerID);
            } else {
                LendCloak(*player);
            }
            return false;
        default: return false;
    }
}

// The purchase on a single device. It relies on the balance test at index 2 and ignores what
// Withdraw returns.
void OutfitMerchantNpc::LendCloak(Player& buyer) {
    Player::platWallet->Withdraw(cost);
    DressInCloak(buyer);
}

// A guest's own withdrawal changes nothing: the host takes the price once, from the shared wallet.
void OutfitMerchantNpc::ChargeFor(const Player& buyer) {
    // Tested before the withdrawal, so that a repeated request is refused without costing the
    // party anything.
    if (BuffedEntry(playerBuffed, &buyer)) throw WireError("the player wears the merchant's cloak already");
    if (!Player::platWallet->Withdraw(cost)) throw WireError("the party cannot pay for it");
    // Lent from now on: a second word of the same purchase may come before this one has reached both.
    BuffedEntry(playerBuffed, &buyer) = true;
}

// Puts the cloak on without touching any wallet, so both the local and the networked purchase can
// use it. The mark is set here as well, because ChargeFor does not run before it on every path.
void OutfitMerchantNpc::DressInCloak(Player& buyer) {
    BuffedEntry(playerBuffed, &buyer) = true;
    Sounds::PlayAudio("MenuBuy");
    Sounds::PlayAudio("Tailor0");
    const Shared<Outfit>& cloak = Outfit::CorlenOutfit();
    cloak->outfitColorIndex = buyer.outfitColorIndex;
    // The worn outfit comes off before the cloak goes on, so that the two are not equipped
    // together. It is looked up by outfitID, which this method does not write.
    if (const Shared<Outfit> worn = Outfit::GetAvailableOutfit(buyer.outfitID)) worn->SetEquipStatus(&buyer, false);
    cloak->SetEquipStatus(&buyer, true);
    buyer.equippedOutfit = cloak;
    Sparkle(buyer, 13);
    GameDataManager::Save(true, false);
}

void OutfitMerchantNpc::OnNetOutfitMerchantNpc(int playerID) {
    // The id comes from the other device.
    if (!IsActivePlayerID(playerID)) return;
    // LendCloak would withdraw the price again here, after ChargeFor has taken it.
    DressInCloak(*Roster::ActivePlayer(playerID));
}

// Frees the entry, since a later player can come with the same id.
void OutfitMerchantNpc::PlayerDestroyEvent(Player* player) { BuffedEntry(playerBuffed, player) = false; }

void OutfitMerchantNpc::PlayerOutfitEquipEvent(Player* player, const std::string&) {
    bool& buffed = BuffedEntry(playerBuffed, player);
    if (!buffed) return;
    // Cleared before the cloak is taken off, so that if taking it off raised this event again, the
    // second call would return at once.
    buffed = false;
    Outfit::CorlenOutfit()->SetEquipStatus(player, false);
}

// -- Tailor

const ::Template* TailorNpc::SparkleTemplate() {
    // Looked up on the first call and kept from then on, even if the result was null.
    static const ::Template* sparkleTemplate = ::Template::Find("Effects/OutfitSparkle");
    return sparkleTemplate;
}

void TailorNpc::Start() {
    Npc::Start();
    overheadPromptHeight = 3;
    ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::TailorRoom);
    Player::playerDestroyEventHandlers.Remove(&TailorNpc::PlayerDestroyEvent);
    Player::playerDestroyEventHandlers.Add(&TailorNpc::PlayerDestroyEvent);
    Player::outfitEquipEventHandlers.Remove(&TailorNpc::PlayerOutfitEquipEvent);
    Player::outfitEquipEventHandlers.Add(&TailorNpc::PlayerOutfitEquipEvent);
}

void TailorNpc::OnDestroy() {
    // The mark of a player served goes with the player even where the tailor is gone, so that the next run's player
    // of that id is served anew.
    Player::outfitEquipEventHandlers.Remove(&TailorNpc::PlayerOutfitEquipEvent);
}

// Index 2 is where the token pays and index 4 where gold and health do; index 3 turns away a
// player short of gold, through index 5.
bool TailorNpc::HandleConditionalInteraction() {
    if (!player) return false;
    const bool hasToken = ServiceNpc::Holds(player, tailorToken);
    switch (CurrentDialogIndex()) {
        case 0:
            // A player already served is sent to index 4, where HandleUpgradeOutfit finds the mark
            // and takes nothing.
            if (BuffedEntry(playerBuffed, player)) {
                SetCurrentDialogIndex(4);
            } else if (!player->outfitEnhanceAllowStat.CurrentValue()) {
                SetCurrentDialogIndex(6);
            }
            return false;
        case 1:
            if (!hasToken) SetCurrentDialogIndex(2);
            return false;
        case 2:
            if (hasToken) {
                HandleUpgradeOutfit(true, true);
                SetCurrentDialogIndex(4);
            } else {
                SetCurrentDialogIndex(3);
            }
            return false;
        case 3:
            if (Player::goldWallet->balance < goldCost) SetCurrentDialogIndex(5);
            return false;
        case 4: HandleUpgradeOutfit(false, true); return false;
        case 5:
        case 6: return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

// Works on the member player, which callers must have set. isNotNet is true from a talk and false
// when a message is being carried out; a networked talk only sends the request, and the mark,
// price and upgrade wait for the call with false.
void TailorNpc::HandleUpgradeOutfit(bool useToken, bool isNotNet) {
    bool& buffed = BuffedEntry(playerBuffed, player);
    if (buffed) {
        SetCurrentDialogIndex(4);
        return;
    }
    if (BattleServerManager::IsNetworked() && isNotNet) {
        if (const auto self = BattleServerManager::Self()) Net::SetUpgradeOutfit(self, useToken);
        return;
    }
    buffed = true;
    // Taken before the outfits are swapped and written back after, so whatever the swap does to
    // health is overwritten. The token spares the price in health. A player with 2 health facing a
    // price of 3 comes to -1 here and is left with 1.
    currentHealth = player->health->CurrentHealthValue() - (useToken ? 0 : healthCost);
    Sparkle(*player, 15);
    Sounds::PlayAudio("MenuBuy");
    Sounds::PlayAudio("Tailor0");
    UpgradePlayerOutfit();
    if (useToken) {
        player->inventory->RemoveItem(tailorToken, false, true);
    } else {
        Player::goldWallet->Withdraw(goldCost);
    }
    // The price in health never kills.
    player->health->SetCurrentHealthValue(std::max(1, currentHealth));
    RunData::miscTailorRoomFound = true;
}

void TailorNpc::NetHandleUpgradeOutfit(bool useToken, bool is1P) {
    // The message tells the first player from the second by a flag, which becomes id 0 or 1.
    const int buyerID = is1P ? 0 : 1;
    if (!IsActivePlayerID(buyerID)) return;
    // A local player may be talking to the tailor meanwhile: it is served the buyer, then bound again.
    const Ref<Player> previous = player;
    player = Roster::ActivePlayer(buyerID);
    // Passing false carries the upgrade out here; true would send the request out again.
    HandleUpgradeOutfit(useToken, false);
    player = previous;
}

// Asks what the talk asks, plus the distance: a player exactly at reach is still served. Health is
// not tested, because its price stops at 1 health.
bool TailorNpc::Serves(const Player& player, bool useToken, float reach) const {
    if (Distance(Position(), player.Position()) > reach || BuffedEntry(playerBuffed, &player) ||
        !player.outfitEnhanceAllowStat.CurrentValue())
        return false;
    return useToken ? ServiceNpc::Holds(&player, tailorToken)
                    : Player::goldWallet && Player::goldWallet->balance >= goldCost;
}

// Multiplies the line's modifiers in place. With a factor of 1.5, a speed line of -2 would become
// -3, while a health line of -2 stays and one of 2 becomes 3. An override on a health line is
// never touched.
void TailorNpc::Strengthen(OutfitModStat& line) {
    const bool isHealth = line.modType == OutfitModStat::OutfitModType::Health;
    for (NumVarStatMod* mod : {&line.addModifier, &line.multiModifier}) {
        // A penalty grows too, but a health line only grows where it gives.
        if (*mod && (!isHealth || (*mod)->modValue > 0)) (*mod)->modValue *= upgradeValue;
    }
    if (!isHealth && line.overrideModifier) line.overrideModifier->modValue *= upgradeValue;
}

// Takes one of two ways. An outfit that levels keeps its object and gets a modifier on its level
// stat; any other is replaced by a stronger one. Both set outfitEnhanced on the player and, if
// there is one, on the run record.
void TailorNpc::UpgradePlayerOutfit() {
    const Shared<Outfit> available = Outfit::GetAvailableOutfit(player->outfitID);
    if (!available) return;
    PlayerRunData* record = RunData::playerRecords.Find(player->playerID);
    if (player->equippedOutfit && player->equippedOutfit->useLeveling) {
        // The modifier takes the gain and not the whole factor, so a factor of 1.5 is passed as
        // 0.5.
        player->equippedOutfit->levelModStat.AddMod(
            NumVarStatMod("TailorNPC", upgradeValue - 1, 10, VarStatModType::Multiplicative));
        if (record) record->outFitEnhanced = true;
        player->outfitEnhanced = true;
    } else {
        // Strengthen writes into the lines it is given, so it works on a copy and not on the
        // outfit that GetAvailableOutfit returned.
        currentOutfit = Shared<Outfit>::Make(*available);
        available->SetEquipStatus(player, false);
        // Hope and Patience with at most one line are swapped for prepared enhanced outfits. With
        // two or more lines they are strengthened line by line like the others.
        const bool plain = currentOutfit->modList.size() <= 1;
        if (plain && currentOutfit->outfitID == "Hope") {
            currentOutfit = Outfit::EnhancedHope();
        } else if (plain && currentOutfit->outfitID == "Patience") {
            currentOutfit = Outfit::EnhancedPatience();
        } else {
            for (OutfitModStat& line : currentOutfit->modList) Strengthen(line);
        }
        currentOutfit->SetEquipStatus(player, true);
        player->outfitEnhanced = true;
        player->equippedOutfit = currentOutfit;
        if (record) record->outFitEnhanced = true;
    }
    // The effect is made a child of the attack origin, and is left out if the player has none.
    if (const Ref<SceneObject> origin = player->attackOriginTrans)
        Spawning::MakeCopy(SparkleTemplate(), origin.Get(), origin->Position());
}

void TailorNpc::PlayerDestroyEvent(Player* player) { BuffedEntry(playerBuffed, player) = false; }

// Only the mark goes, as there is no loan to take back; in the new outfit the player can be served
// again.
void TailorNpc::PlayerOutfitEquipEvent(Player* player, const std::string&) {
    BuffedEntry(playerBuffed, player) = false;
}
