/*
 * Runs the stand that offers one arcana, from the roll to the sale. Unless the device is a guest,
 * Update waits until a player is within rollRadius, rolls an offer and sets the stand up with
 * Initialize a frame later. A guest holds a placeholder instead and takes the offer that SocketRec
 * finds in the host's record. The static lists and flags are shared by the stands of a floor, so
 * the empowered rolls of one skip what another has drawn. Each sale ends in Remove, and a platinum
 * sale puts a successor in place before that.
 */
#include "relics/stores/arcana_stand.h"

#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/store_item.h"
#include "ui/hud/icon_manager.h"

NET_SENDS(TransportObject, SetSkillItemStoreItemInfo, (int standIndex, const std::string& skillID));

REGISTER_COMPONENT(SkillStoreItem);

namespace {

// A guest's offer until the host's has arrived.
constexpr std::string_view awaitedOffer = "ReadySetSkill";

// In the players' slots and reserves.
std::vector<Ref<Player::SkillState>> HeldSkills() {
    std::vector<Ref<Player::SkillState>> held;
    for (Player* player : Roster::LivePlayers()) {
        held.insert(held.end(), player->assignedSkills.begin(), player->assignedSkills.end());
        held.push_back(player->stockSkill);
    }
    // The callers dereference the entries unchecked, so an empty slot or reserve must not get
    // through.
    RemoveNullValues(held);
    return held;
}

}  // namespace

const Template* SkillStoreItem::Template() { return ::Template::Find("Items/SkillStoreItem"); }

// Without this, the ids of the last floor would go on barring arcana from the empowered rolls, and
// neither the character nor the sound of a first sale would come again.
void SkillStoreItem::ResetSpawnedSkills() {
    currentSkillIDs.clear();
    currentSkills.clear();
    spellBookNpcSpawned = shufflerHasChaos = audioPlayed = false;
}

void SkillStoreItem::SpawnSpellBookNpc() { BringInCharacter("Npcs/SpellBookNpc", {14, 8}, 2); }

void SkillStoreItem::Bind(Fields& f) {
    StoreItem::Bind(f);
    f("rollRadius", rollRadius)("signatureOnly", signatureOnly)("isEmpowered", isEmpowered);
    f("ignoreEmpoweredReqs", ignoreEmpoweredReqs);
    f("standardSR", standardSR)("empoweredSR", empoweredSR)("sigSR", sigSR);
}

void SkillStoreItem::Awake() {
    StoreItem::Awake();
    overheadPromptHeight = 2.5f;
}

void SkillStoreItem::Start() {
    if (BattleServerManager::IsClient()) {
        // A guest never runs RollOffer, which sets this flag elsewhere; left false, Initialize
        // would remove a platinum stand as soon as its offer came.
        lockedSkillSelected = true;
        skillID = awaitedOffer;
    }
    StoreItem::Start();
    SetNetIndex();
}

void SkillStoreItem::Update() {
    // Read first, so that an offer from the host is set up in this very frame and the check below
    // ends the update.
    SocketRec();
    StoreItem::Update();
    if (initialized || IsSold()) return;
    // One step a frame: a player comes near, the next frame rolls, the one after sets up. An id
    // that was set beforehand skips the roll, and a guest's placeholder stops both later steps.
    if (!inRange) {
        inRange = PlayerIsInRange();
    } else if (skillID.empty()) {
        RollOffer();
    } else if (skillID != awaitedOffer) {
        Initialize();
    }
}

bool SkillStoreItem::PlayerIsInRange() const {
    // Asked by every stand in every frame until a player comes near: the players are read where they are kept.
    return std::ranges::any_of(Roster::activePlayers, [&](const Player* player) {
        // The list can hold null entries. The edge counts as near: with a rollRadius of 14, a
        // player exactly 14 away starts the roll.
        return player && Distance(player->Position(), Position()) <= rollRadius;
    });
}

// -- The offer

void SkillStoreItem::RollOffer() {
    const StreamInPlace stock(Purpose::Loot, OwnDraws());
    // A platinum stand asks for a locked arcana first. If it has to fall back on the plain draw,
    // the flag stays false and Initialize removes the stand.
    lockedSkillSelected = usePlatinumCost && SetSkillIDFromList(true);
    if (!lockedSkillSelected && SetSkillIDFromList(false)) isOnSale = RollSale(currentIndex);
    if (skillID.empty()) Remove();
}

bool SkillStoreItem::SetSkillIDFromList(bool locked) {
    // The first shuffler stand to draw a chaos arcana raises the shared flag, so those that roll
    // after it skip the empowered offers and go straight to the loot lists.
    if (isShufflerItem) ignoreEmpoweredReqs = shufflerHasChaos;
    std::string offer = skillID;
    if (isEmpowered && !ignoreEmpoweredReqs) {
        offer = TryChaosOffer();
        if (offer.empty() && !isShufflerItem) offer = TryOwnedOffer();
    }
    if (offer.empty()) offer = LootManager::GetSkillID(locked, signatureOnly);
    // A signature stand that finds nothing gives up its limit for good and draws once more; its
    // price and card then follow the cleared flag.
    if (offer.empty() && std::exchange(signatureOnly, false)) offer = LootManager::GetSkillID(true);
    if (offer.empty()) return false;
    skillID = offer;
    currentSkillIDs.push_back(offer);
    return true;
}

std::string SkillStoreItem::TryChaosOffer() {
    // The second draw is made only if the first condition fails. With the item held and the loop
    // reached, the chance to try is 1 - 0.25 * 0.65, or about 84%.
    const bool tries =
        (Inventory::EitherPlayerHasItem("PlayerWin") && Random::Of(Purpose::Loot).Value() < winItemChance) ||
        (RunCounters::loopCount >= chaosLoopReq && Random::Of(Purpose::Loot).Value() < chaosChance);
    if (!tries) return {};
    std::vector<std::string> empIDList = LootManager::ChaosSkillList();
    std::erase_if(empIDList, [](const std::string& id) {
        return !ArcanaRegistry::IsBuilt(id) || !GameDataManager::gameData.CheckSkillDataEntry(id) ||
               Contains(currentSkillIDs, id);
    });
    for (const auto& skill : HeldSkills()) RemoveFirst(empIDList, skill->skillID);
    if (empIDList.empty()) return {};
    // Flagged only once a pick is certain: isChaosSpell spares the stand the empowered surcharge,
    // and shufflerHasChaos ends the attempts of the other shuffler stands.
    isChaosSpell = true;
    if (isShufflerItem) shufflerHasChaos = true;
    return Random::Of(Purpose::Loot).PickByID(empIDList);
}

std::string SkillStoreItem::TryOwnedOffer() {
    if (Random::Of(Purpose::Loot).Value() >= ownedEmpowerChance) return {};
    auto held = HeldSkills();
    // Leaves the held arcana that are still plain and that no stand of this floor has drawn. If
    // none is left, the empty result sends the caller on to the loot lists.
    std::erase_if(held,
                  [](const auto& skill) { return skill->IsEmpowered() || Contains(currentSkillIDs, skill->skillID); });
    isOwnedEmpowered = !held.empty();
    return isOwnedEmpowered ? Random::Of(Purpose::Loot).Pick(held)->skillID : "";
}

void SkillStoreItem::SetSkillID(std::string_view value) {
    // A guest may clear its id, as Remove does, but a new one comes only through ReceiveOffer,
    // which writes skillID directly.
    if (BattleServerManager::IsClient() && !value.empty()) return;
    skillID = value;
    SocketSend();
}

void SkillStoreItem::WriteTexts() {
    if (skillID.empty()) return;
    itemText->SetText(TextManager::GetSkillName(skillID));
    descText->SetText(TextManager::GetSkillDescription(skillID, false, true));
}

void SkillStoreItem::Initialize() {
    if (skillID.empty()) return;
    if (usePlatinumCost && !lockedSkillSelected) return Remove();
    // RollOffer stores the id without sending it, so this is where the guest first hears of it.
    // The call does nothing on a guest or without a connection.
    SocketSend();

    itemSpriteRenderer->sprite = IconManager::GetSkillIcon(skillID);
    WriteTexts();
    SetCardSprite();
    SetPrice();
    // From here on Buy accepts the stand and Update leaves it alone, so the price and texts have
    // to be in place. The listeners are told last, and find it complete.
    initialized = true;
    AddUnique(currentSkills, this);
    AnnounceSpawnEvent();
}

void SkillStoreItem::SetPrice() {
    int price = LootManager::GetPrice(skillID);
    if (usePlatinumCost) {
        // Platinum prices ignore the gold price: 50 for a signature, otherwise at least
        // leastPlatCost. For gold, an empowered arcana priced at 60 costs 60 + 50 = 110, a held
        // one a flat 100, and a chaos one its own price.
        price = signatureOnly ? signatureCost : std::max(LootManager::GetPlatPrice(skillID, false), leastPlatCost);
    } else if (isEmpowered && !isChaosSpell) {
        price = isOwnedEmpowered ? empoweredBaseCost : price + empoweredCostIncrease;
    }
    costStat.Initialize(static_cast<float>(price));
    // The sale is rolled without regard to the kind of stand, so a result that a platinum or
    // empowered stand may not use is dropped here, before it is shown.
    isOnSale = isOnSale && !usePlatinumCost && !isEmpowered;
    ShowSale();
    if (isEmpowered) topText->color = newSkillColor;
    ShowCost();
}

void SkillStoreItem::SetCardSprite() const {
    // Exactly one of the three cards shows, and the signature card wins over the empowered one.
    sigSR->SetEnabled(signatureOnly);
    empoweredSR->SetEnabled(!signatureOnly && isEmpowered);
    standardSR->SetEnabled(!signatureOnly && !isEmpowered);
}

void SkillStoreItem::Remove() {
    // Unless the stand is marked as sold, the id is emptied first, and a host passes that on
    // before the stand closes.
    if (!IsSold()) SetSkillID({});
    Close();
    Log::Info("{}: its arcana is taken away", Name());
}

// -- Two devices

void SkillStoreItem::SetNetIndex() {
    const Ref<GameController> game = GameController::Instance();
    if (!game) return;
    int& counter = game->skillIndex;
    // A stand is numbered once, and one that comes after the limit keeps 0. With the counter at 2,
    // both the counter and the stand become 3.
    if (currentIndex != 0 || counter >= NumberedStandLimit()) return;
    currentIndex = ++counter;
    Object().SetName(Format("SkillStoreItem_{}", currentIndex));
}

void SkillStoreItem::SocketSend() {
    const auto self = BattleServerManager::Self();
    if (!self || !BattleServerManager::IsHost()) return;
    SetNetIndex();
    Net::SetSkillItemStoreItemInfo(self, currentIndex, skillID);
}

void SkillStoreItem::SocketRec() {
    const auto host = BattleServerManager::Server();
    // A sold stand ignores the record, so a late offer cannot set it up again.
    if (!host || !BattleServerManager::IsClient() || IsSold()) return;
    if (const auto offer = TakeOffer(host->skillStoreItemInfo, currentIndex)) ReceiveOffer(*offer);
}

// The record names only the arcana, so the guest works out for itself what the host charges for it.
void SkillStoreItem::ReceiveOffer(const std::string& offer) {
    // If the same id is read again it is passed over, so that Initialize and its announcement run
    // once for an offer.
    if (offer == skillID) return;
    skillID = offer;
    if (!ArcanaRegistry::IsBuilt(offer)) return Remove();
    isOnSale = RollSale(currentIndex);
    // Neither flag is in the record, and SetPrice needs both, so they are worked out before
    // Initialize.
    isChaosSpell = isEmpowered && Contains(LootManager::ChaosSkillList(), offer);
    isOwnedEmpowered =
        isEmpowered && std::ranges::any_of(HeldSkills(), [&](const auto& skill) { return skill->skillID == offer; });
    Initialize();
}

// -- Selling

bool SkillStoreItem::Buy(Player* player) {
    if (IsSold() || !initialized) return false;
    if (!(usePlatinumCost ? SellUnlock(*player) : SellForGold(*player))) return false;
    // Noted before Remove, which may empty skillID.
    storeItemInfo.oldId = skillID;
    // disablePriceMarker is tested first, so a stand without a marker does not use up the floor's
    // one sound.
    if (!disablePriceMarker && !std::exchange(audioPlayed, true)) Sounds::PlayAudio("Virtuoso0");
    PlayOwnerEmote();
    Remove();
    return true;
}

bool SkillStoreItem::SellForGold(Player& player) {
    if (!StoreItem::Buy(&player)) return false;
    player.PickUpSkill(skillID, false, isEmpowered);
    RunData::reqSkillStoreFound = true;
    return true;
}

bool SkillStoreItem::SellUnlock(Player& player) {
    if (!BuyWithPlat()) return false;
    player.HandleSkillUnlock(skillID, signatureOnly);
    if (!std::exchange(spellBookNpcSpawned, true)) SpawnSpellBookNpc();
    // Has to come before Buy calls Remove, since the successor takes its oldId from skillID.
    Restock();
    return true;
}

// The successor keeps the number, and with it the name, instead of taking the counter's next one.
// If the roll had cleared signatureOnly, the successor starts without it too.
Ref<SkillStoreItem> SkillStoreItem::Restock() {
    const Ref<SkillStoreItem> next = MakeSuccessor(Template()).As<SkillStoreItem>();
    next->signatureOnly = signatureOnly;
    next->currentIndex = currentIndex;
    next->storeItemInfo.oldId = skillID;
    next->Object().SetName(Format("SkillStoreItem_{}", currentIndex));
    return next;
}
