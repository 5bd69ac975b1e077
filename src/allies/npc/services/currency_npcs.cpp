/*
 * Runs four service characters: one turns the party's gold into platinum, one sells gold for
 * platinum, one takes an arcana or a token for heal drops and a relic, and one remarks on relics
 * thrown into its well. HandleConditionalInteraction looks at the current dialog index, makes the
 * deal that belongs to it and may move the index elsewhere. The money sits in wallets held
 * statically by Player, and a flag set with the deal (goldTraded or prescriptionWritten) bars a
 * second one. In a two-device game the deals also travel as messages, and TradesWith and ServesTo
 * test a request without changing anything.
 */
#include "allies/npc/services/currency_npcs.h"

#include "allies/npc/npc.h"
#include "allies/npc/services/service_npc.h"
#include "areaeffects/relic_well.h"
#include "core/spawning.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/emote_emitter.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/wallet.h"
#include "ui/dialog/dialog_manager.h"

NET_SENDS(TransportObject, GameLevelSet, (int level, int cost));
NET_SENDS(TransportObject, SetBankerTrade, (int playerID, bool givenBonus));
NET_SENDS(TransportObject, OnBankerTrade, (int playerID, int platinum));
NET_SENDS(TransportObject, SetPrescription, (int playerID, bool useToken, const std::string& fee));

REGISTER_COMPONENT(BankerNpc);
REGISTER_COMPONENT(JewelerNpc);
REGISTER_COMPONENT(DoctorNpc);
REGISTER_COMPONENT(CollectorNpc);

namespace {

constexpr std::string_view bankerToken = "TokenBanker", doctorToken = "TokenDoctor";
constexpr std::string_view discountGroup = "DiscountGroupItem", doctorDiscount = "DoctorDiscount";
constexpr float doctorEmoteHeight = 3;
// Goes out as the level argument of GameLevelSet, so the receiving end has to know this number as
// a jeweler's sale.
constexpr int jewelerLevelSetCode = 5;
const Wait waitForOne = Seconds(1);

}  // namespace

// -- Banker

void BankerNpc::Start() {
    // Only the marker: the dialog id stays as the room set it.
    ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::BankerRoom);
}

// The trade hangs on index 2 alone. The token is tried first and needs no gold; without it the
// party must own at least 1 gold, or nothing happens and goldTraded stays false.
bool BankerNpc::HandleConditionalInteraction() {
    switch (CurrentDialogIndex()) {
        case 0:
            if (goldTraded) SetCurrentDialogIndex(3);
            return false;
        case 2:
            useBonus = ServiceNpc::Holds(player, bankerToken);
            if (!goldTraded && player) {
                if (useBonus) {
                    TradeGold(true);
                } else if (Player::goldWallet->balance >= 1) {
                    TradeGold(false);
                }
            }
            return false;
        case 3:
            // After a trade the talk goes on from here; a talk that arrives without one, for want
            // of gold and token, ends.
            if (goldTraded) return false;
            return ServiceNpc::EndTalk(*this);
        case 4: return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

// Marks the trade before any money moves, so that a second pass through index 2 does nothing. The
// sound, emote and voice are played on the device that calls this, whichever device does the
// paying.
void BankerNpc::TradeGold(bool givenBonus) {
    goldTraded = true;
    if (!BattleServerManager::IsClient()) {
        PayOut(player, givenBonus);
    } else if (const auto self = BattleServerManager::Self(); self && player) {
        // The host trades the party's gold, and takes the token, at the guest's word.
        Net::SetBankerTrade(self, player->playerID, givenBonus);
    }
    Sounds::PlayAudio("MenuBuy");
    ServiceNpc::Emote(*this, EmoteType::AwwYis);
    ServiceNpc::PlayVoice("Banker0", "Banker1");
    SetCurrentDialogIndex(3);
    RunData::miscBankerRoomFound = true;
}

void BankerNpc::PayOut(Player* trader, bool givenBonus) {
    // The better rate applies when either player holds the token, while the bonus further down
    // needs a trade made with it. This must be read before SpendItem uses the token up.
    const float share = Inventory::EitherPlayerHasItem(bankerToken) ? tokenRate : rate;
    // Rounds up: 130 gold gives 11.7 and so 12 platinum at the plain rate, or 16.25 and so 17 with
    // the token. The gold is withdrawn only afterwards, as the sum depends on its balance.
    const int platinum = Math::CeilToInt(share * static_cast<float>(Player::goldWallet->balance));
    // Pays at least 1 platinum, even for a token trade with an empty gold wallet, and at most what
    // the wallet can hold.
    Player::platWallet->Deposit(std::max(1, std::min(platinum, Player::platWallet->maxBalance)), true);
    RunCounters::levelPlat += platinum;
    RunCounters::totalPlat += platinum;
    Player::goldWallet->Withdraw(Player::goldWallet->balance);
    if (const auto self = BattleServerManager::Self(); self && trader && BattleServerManager::IsHost())
        Net::OnBankerTrade(self, trader->playerID, platinum);
    // The bonus comes as platinum dropped at the banker, on top of the deposit.
    if (!givenBonus || !trader) return;
    trader->inventory->SpendItem(bankerToken);
    LootManager::DropPlat(Position(), bonusAmount);
}

// The message names a player and no banker, so the banker closest to that player is taken as the
// one that traded. Wallets are left alone here; only the flag and the tallies follow the host.
void BankerNpc::TakeHostsTrade(const Player& trader, int platinum) {
    Ref<BankerNpc> nearest;
    for (const Ref<BankerNpc>& banker : Scenes::FindComponents<BankerNpc>()) {
        if (!nearest ||
            Distance(banker->Position(), trader.Position()) < Distance(nearest->Position(), trader.Position()))
            nearest = banker;
    }
    // With no banker in the loaded scenes the tallies are still counted.
    if (nearest) nearest->goldTraded = true;
    RunCounters::levelPlat += platinum;
    RunCounters::totalPlat += platinum;
    RunData::miscBankerRoomFound = true;
}

// Asks the same as index 2 of the talk does, so a token trade passes without any gold.
bool BankerNpc::TradesWith(const Player& trader, bool givenBonus) const {
    if (goldTraded) return false;
    return givenBonus ? ServiceNpc::Holds(&trader, bankerToken) : Player::goldWallet->balance >= 1;
}

// -- Jeweler

void JewelerNpc::Start() {
    Npc::Start();
    // The flag is static and outlives the scene, so a new jeweler must not clear it unless the hub
    // is being reset.
    if (RunCounters::resetHubVars) goldTraded = false;
}

bool JewelerNpc::HandleConditionalInteraction() {
    const int index = CurrentDialogIndex();
    // Once sold, a talk still below the end index skips the offer. At the end index itself Sell is
    // reached again and returns at once.
    if (goldTraded && index < endDialogIndex) {
        SetCurrentDialogIndex(endDialogIndex);
        return false;
    }
    switch (index) {
        case 1:
            // This is the only look at the platinum balance: Sell withdraws the cost without
            // testing it.
            if (Player::platWallet->balance >= cost) SetCurrentDialogIndex(2);
            return false;
        case 2: return ServiceNpc::EndTalk(*this);
        case 3: Sell(); return false;
        default: return false;
    }
}

void JewelerNpc::Sell() {
    // The other device's player may have bought it while this one heard the offer.
    if (goldTraded) return;
    if (BattleServerManager::IsNetworked()) {
        // The relayed message marks the sale on both devices; the host's own is sold at once, as a guest's word for it
        // may reach the host before this one.
        if (BattleServerManager::IsHost()) goldTraded = true;
        if (const auto self = BattleServerManager::Self()) Net::GameLevelSet(self, jewelerLevelSetCode, cost);
    } else {
        goldTraded = true;
    }
    // With the default fields the player gives 20 platinum and gets 200 gold. This part runs on
    // the device whose player is talking, not when the relayed message arrives.
    Player::goldWallet->Deposit(goldReturn, true);
    Player::platWallet->Withdraw(cost);
    Sounds::PlayAudio("MenuBuy");
    Sounds::PlayAudio("Jeweler0");
    ServiceNpc::Emote(*this, EmoteType::AwwYis);
}

// -- Doctor

std::vector<std::string>& DoctorNpc::ItemList() {
    // One list serves every doctor and is handed out by reference. RelicFor reorders it in place,
    // so the order written here is only the first one.
    static std::vector<std::string> list{"DoctorDiscount",   "DoctorPrescription", "DoctorPlacebo", "DoctorVial",
                                         "CritHealChanceUp", "HealRestock",        "DoctorHpDamage"};
    return list;
}

std::vector<std::string>& DoctorNpc::AltList() {
    static std::vector<std::string> list{"DoctorPrescription", "DoctorPlacebo", "DoctorVial",
                                         "CritHealChanceUp",   "HealRestock",   "DoctorHpDamage"};
    return list;
}

void DoctorNpc::Start() { ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::NurseRoom); }

bool DoctorNpc::HandleConditionalInteraction() {
    // Only tests that the player has an arcana to give; the one found is dropped, and ArcanaFee
    // names the fee later. It also covers a null player, which WritePrescription would
    // dereference.
    const auto hasArcana = [this] { return player && player->GetRandomStandardSkill(true, true); };
    switch (CurrentDialogIndex()) {
        case 0:
            if (prescriptionWritten) SetCurrentDialogIndex(5);
            // Voice and pitch are drawn from Looks, whereas the relic is drawn from the generator
            // for Services.
            Sounds::PlayAudio(Format("Doctor{}", Random::Looks().Range(0, 3)), Random::Looks().Range(0.85f, 0.95f));
            ServiceNpc::Emote(*this, EmoteType::Hmm, doctorEmoteHeight);
            return false;
        case 1:
            // A token holder is moved on here, and index 3 is where the token pays.
            if (!prescriptionWritten && ServiceNpc::Holds(player, doctorToken)) SetCurrentDialogIndex(2);
            return false;
        case 2:
            if (prescriptionWritten) return false;
            if (hasArcana()) {
                WritePrescription(false);
            } else {
                SetCurrentDialogIndex(3);
            }
            return false;
        case 3:
            if (!prescriptionWritten && player) WritePrescription(true);
            return false;
        case 4:
            if (prescriptionWritten) return false;
            return ServiceNpc::EndTalk(*this);
        case 5:
            if (!prescriptionWritten) return false;
            return ServiceNpc::EndTalk(*this);
        default: return false;
    }
}

void DoctorNpc::WritePrescription(bool useToken) {
    // Set before the fee is chosen or a message sent, so that a repeated press cannot order a
    // second prescription.
    prescriptionWritten = true;
    SetCurrentDialogIndex(4);
    // The fee is named once, here, and sent along, so that both devices remove the same arcana. It
    // stays empty when the token pays.
    const std::string fee = useToken ? "" : ServiceNpc::ArcanaFee(*player);
    if (BattleServerManager::IsNetworked()) {
        // The host serves, on both devices, and draws the relic: the other device's player may have been served
        // already. Whether one is left to give, a generator of its own tells, without a draw of the game's.
        Rng throwaway;
        if (RelicFor(*player, throwaway).empty()) SetCurrentDialogIndex(5);
        if (const auto self = BattleServerManager::Self()) Net::SetPrescription(self, player->playerID, useToken, fee);
        return;
    }
    // On a single device the relic is drawn and given at once. A false result, for no relic left
    // or one refused, moves the talk to index 5, though the fee is paid and the heal drops have
    // fallen.
    if (!Prescribe(*player, useToken, fee, RelicFor(*player, Random::Of(Purpose::Services)))) SetCurrentDialogIndex(5);
}

// With the token the fee is not looked at, as WritePrescription sends an empty one then.
bool DoctorNpc::ServesTo(const Player& patient, bool useToken, std::string_view fee) const {
    if (prescriptionWritten) return false;
    return useToken ? ServiceNpc::Holds(&patient, doctorToken) : ServiceNpc::TakesAsFee(patient, fee);
}

// A player with the discount group gets the discount first, if the group does not hold it yet, and
// no draw is used for that. Otherwise the list is put in an order taken from draws and the first
// relic not yet held wins; an empty string means that all are held.
std::string DoctorNpc::RelicFor(const Player& patient, Rng& draws) const {
    const bool inGroup = patient.inventory->ContainsItem(discountGroup);
    if (inGroup) {
        const auto group = std::dynamic_pointer_cast<GroupItem>(patient.inventory->GetItem(discountGroup));
        // The cast gives null if the item under that id is not a GroupItem, and the choice then
        // falls to the list without the discount.
        if (group && group->itemInventory && !group->itemInventory->ContainsItem(doctorDiscount))
            return std::string(doctorDiscount);
    }
    std::vector<std::string>& list = inGroup ? AltList() : ItemList();
    draws.OrderByID(list);
    for (const std::string& id : list) {
        if (!patient.inventory->ContainsItem(id)) return id;
    }
    return {};
}

bool DoctorNpc::Prescribe(Player& patient, bool useToken, const std::string& fee, const std::string& relic) {
    // Needed again here, because on the other device WritePrescription never ran.
    prescriptionWritten = true;
    // An arcana buys the default 3 drops, the token 3 + 2 = 5.
    int drops = healthDropCount;
    if (useToken) {
        patient.inventory->RemoveItem(doctorToken, false, true);
        drops += 2;
    } else {
        patient.RemoveSkill(fee);
    }
    LootManager::DropHealth(Position(), drops);
    RunData::miscNurseRoomFound = true;
    if (relic.empty()) return false;
    // A refusal (a full inventory of cursed relics, say) is no prescription; the discount of the group counts as given.
    return patient.inventory->AddItem(relic, true, false) || relic == doctorDiscount;
}

// -- Collector

void CollectorNpc::SpawnCompassTrigger() { ServiceNpc::SpawnRoomMarker(*this, CompassIndicatorType::CollectorRoom); }

void CollectorNpc::Start() {
    Npc::Start();
    relicWell = Spawning::MakeCopy<RelicWell>(RelicWell::Template(), Object().Parent(), Position() + Vec2(0, 1));
    // Removing before adding keeps it to one subscription, so that a relic is answered once.
    relicWell->collectRelicEventHandler.Remove(this, &CollectorNpc::OnRelicCollect);
    relicWell->collectRelicEventHandler.Add(this, &CollectorNpc::OnRelicCollect);
}

bool CollectorNpc::HandleConditionalInteraction() {
    // The talk closes on the frame after the second line.
    if (CurrentDialogIndex() == 1) playerLeavingDialog = true;
    return false;
}

void CollectorNpc::OnRelicCollect(int givenCost) {
    StartRoutine(DialogResponse(givenCost));
    // Counts the room as found even when the reply is dropped because another dialog is open.
    RunData::miscCollectorRoomFound = true;
}

Routine CollectorNpc::DialogResponse(int givenCost) {
    if (DialogManager::dialogInProgress) co_return;
    dialogResponseVal = givenCost > 199 ? 3 : givenCost > 149 ? 2 : 1;
    DialogManager::DisplayDialog(myDialogID, dialogResponseVal, {}, {}, {}, true);
    ServiceNpc::PlayVoice("Collector0", "Collector1");
    ServiceNpc::Emote(*this, EmoteType::Aaahh);
    co_await waitForOne;
    // Another talk may have opened during the wait, and closing that one would cut it off, so only
    // this character's own dialog is closed.
    if (DialogManager::currentDialogID == myDialogID) {
        DialogManager::ResetDialog(myDialogID, 0);
        DialogManager::Deactivate(false);
    }
    if (player) Exiting();
}
