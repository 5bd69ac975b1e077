/*
 * Trigger contacts put players on the list of shoppers, and each frame's update drops those who
 * have left or are nearer another stand, or turns an answered prompt into a purchase. On one
 * device that goes straight to Buy; on two it goes out as a message, and ReceivePurchase runs Buy
 * under a seeded generator. A paid purchase ends in MarkSold, after which the price stays as it is
 * and nobody is served. Awake finds the child objects and Start makes the price marker, and the
 * display code leans on both. Hiding and showing are routines that watch `visible`, so a change of
 * direction ends the older one.
 */
#include "relics/stores/store_item.h"

#include <algorithm>

#include "allies/npc/npc.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/skills/stat_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "fx/markers/emote_emitter.h"
#include "fx/sprites/animated_effects.h"
#include "fx/sprites/sorting.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "relics/pickups/currency.h"
#include "relics/pickups/interact_prompt.h"
#include "relics/stores/price_marker.h"
#include "relics/wallet.h"

NET_SENDS(TransportObject, SetBuyStoreItem, (const std::string& standName, int playerID));

namespace {

// Compared with squared distances, so a shopper is dropped beyond about 3.16 units: at 3 the
// square is 9 and he stays, at 3.2 it is 10.24 and he goes.
constexpr float shopperReachSquared = 10;
constexpr int netIndexOnSale = 4;
constexpr float fadeTime = 1, lightFadeRate = 2;

// Seeded while a purchase that the host announced is paid.
std::optional<Rng> purchaseDraws;

}  // namespace

// One shared object, so that switching the sale off names the same modifier that switched it on.
const NumVarStatMod& StoreItem::SaleMod() {
    static const NumVarStatMod saleMod{"StoreItemSale", -25};
    return saleMod;
}

void StoreItem::Bind(Fields& f) {
    f("costStat", costStat)("usePlatinumCost", usePlatinumCost)("saleChance", saleChance);
    f("disableRange", disableRange)("disablePriceMarker", disablePriceMarker)("priceMarkerYOffset", priceMarkerYOffset);
}

void StoreItem::Awake() {
    // TakeOffer accepts only records with this same number, so an offer meant for another scene is
    // not taken by a stand with the same index.
    offerScene = TransportObject::ScenesAnnounced();
    anim = Get<Animator>();
    itemSpriteRenderer = Find<SpriteRenderer>("ItemIcon");
    itemBGSpriteRenderer = Find<SpriteRenderer>("ItemSprite");
    itemLight = Find<Light>("ItemLight");
    // The full values are kept before any fade has touched them, as Fade scales towards them and
    // could not find its way back otherwise.
    itemSpriteAlpha = itemSpriteRenderer->color.a;
    itemBGAlpha = itemBGSpriteRenderer->color.a;
    itemLightIntensity = itemLight->intensity;
    promptTrigger = Find<Collider>("ItemInteractTrigger");
    FindTexts();
    ToggleItemInfo(false);
}

void StoreItem::FindTexts() {
    canvasTrans = Find("Canvas");
    infoBoxObj = canvasTrans->Find("InfoContainer");
    topText = canvasTrans->Find<Text>("TopText");
    // A stand without an information box has its name directly under the canvas; ToggleItemInfo
    // makes the same distinction.
    itemText = canvasTrans->Find<Text>(infoBoxObj ? "InfoContainer/InfoGroup/ItemName" : "ItemName");
    descText = canvasTrans->Find<Text>("InfoContainer/InfoGroup/DescText");
    costText = canvasTrans->Find<Text>("InfoContainer/InfoGroup/Cost");
    for (const Ref<Text>& text : {topText, itemText, descText, costText}) {
        if (text) TextManager::SetUITextByScale(text);
    }
}

void StoreItem::Start() {
    const Vec2 spot = Position() + Vec2(0, priceMarkerYOffset);
    // The marker hangs on the stand's parent, not on the stand, so that it survives when Close
    // destroys the stand.
    priceMarker =
        Instantiate<PriceMarker>("Environment/Store/PriceMarker", {.position = spot, .parent = Object().Parent()});
    priceMarker->SetPlatinumMarker(usePlatinumCost);
    ShowCost();
    SetPriceMarkerStatus(!disablePriceMarker);
}

// -- Shoppers

void StoreItem::Update() {
    ToggleVisibility(EnemyIsNear());
    ServeShoppers();
}

bool StoreItem::EnemyIsNear() const { return Entity::AnyTargetInRange(Roster::enemies, Position(), disableRange); }

void StoreItem::ServeShoppers() {
    // Loops over a copy, because RemoveShopper erases from the list itself. An answered prompt
    // ends the loop, so a stand requests at most one purchase a frame.
    for (const Ref<Player>& shopper : std::vector(shoppers)) {
        if (shopper && NearerStandServes(*shopper)) {
            RemoveShopper(shopper);
            continue;
        }
        if (shopper && !sold && InteractPrompt::IsAnsweredBy(*shopper)) return RequestPurchase(*shopper);
        if (!shopper || (shopper->HurtBoxPosition() - Position()).LengthSquared() > shopperReachSquared)
            RemoveShopper(shopper);
    }
}

// Only unsold stands that already list this shopper compete. With the shopper at x 0 and stands at
// -1 and 1 on the same height, the distances tie and the one at -1 serves.
bool StoreItem::NearerStandServes(const Player& shopper) const {
    const Vec2 at = shopper.HurtBoxPosition();
    const float own = (at - Position()).LengthSquared();
    return std::ranges::any_of(AllLive(), [&](const StoreItem* other) {
        if (other == this || other->sold ||
            std::ranges::none_of(other->shoppers, [&](const Ref<Player>& one) { return one.Get() == &shopper; }))
            return false;
        const float theirs = (at - other->Position()).LengthSquared();
        // Halfway between two, the one to the left.
        return theirs < own || (theirs == own && other->Position().x < Position().x);
    });
}

// In two-device play the press changes nothing here yet: it sends the stand's name and the
// player's number, and only for the player who is local to this device.
void StoreItem::RequestPurchase(Player& shopper) {
    if (!BattleServerManager::IsNetworked()) {
        Buy(&shopper);
    } else if (const auto self = BattleServerManager::Self(); self && shopper.IsLocal()) {
        Net::SetBuyStoreItem(self, Name(), shopper.playerID);
    }
}

void StoreItem::ReceivePurchase(std::string_view standName, int playerID, uint32_t drawSeed) {
    Player* buyer = Roster::ActivePlayer(playerID);
    for (const Ref<StoreItem>& stand : Scenes::FindComponents<StoreItem>()) {
        // Sold stands are passed over, so a second message for the same stand buys nothing there.
        if (stand->Name() != standName || stand->sold || !stand->HasStarted()) continue;
        if (!stand->PlayerIsValid(buyer)) return;
        // The generator exists only while Buy runs. Left in place, it would also feed later draws
        // through PurchaseDraws, which prefers it to the stores' stream.
        purchaseDraws.emplace(drawSeed);
        stand->Buy(buyer);
        purchaseDraws.reset();
        return;
    }
}

bool StoreItem::SellsTo(std::string_view standName, const Player& buyer, float reach) {
    const auto stands = Scenes::FindComponents<StoreItem>();
    return std::ranges::any_of(stands, [&](const Ref<StoreItem>& stand) {
        return stand->Name() == standName && !stand->sold && stand->HasStarted() && stand->HasOffer() &&
               stand->PlayerIsValid(&buyer) && Distance(stand->Position(), buyer.Position()) <= reach;
    });
}

Rng& StoreItem::PurchaseDraws() { return purchaseDraws ? *purchaseDraws : Random::Of(Purpose::Stores); }

Rng StoreItem::OwnDraws() const { return Random::For(Purpose::Stores, PlaceSeed(Position())); }

// Any negative allowed ID admits every player, while 0 and above admit only the player with that
// number. A null player is refused, which ReceivePurchase relies on.
bool StoreItem::PlayerIsValid(const Player* givenPlayer) const {
    return givenPlayer && (allowedShopperID < 0 || allowedShopperID == givenPlayer->playerID);
}

Ref<Player> StoreItem::ShopperOf(const Collider& collider) const {
    const Ref<Player> player = Player::CheckForPlayer(collider);
    return PlayerIsValid(player) ? player : nullptr;
}

// Runs again as long as the contact lasts, hence AddUnique. It also means that a shopper removed
// because of an enemy or a nearer stand comes back by himself once that reason is gone.
void StoreItem::OnTriggerStay(Collider& other) {
    const Ref<Player> player = ShopperOf(other);
    if (!player || sold || !HasOffer()) return;
    if (EnemyIsNear() || player->IsInState("Dead")) return RemoveShopper(player);
    if (NearerStandServes(*player)) return RemoveShopper(player);
    AddUnique(shoppers, player);
    // The prompt is for this device's player alone, but the card opens for any shopper.
    if (player->IsLocal()) prompt.Show(Object(), *player, overheadPromptHeight);
    ToggleItemInfo();
}

void StoreItem::OnTriggerExit(Collider& other) {
    if (const Ref<Player> player = ShopperOf(other)) RemoveShopper(player);
}

// Null is allowed: with an empty list it just hides the prompt and closes the card, as HideSelf
// needs. If another shopper remains, the card closes too, and his next trigger contact opens it
// again.
void StoreItem::RemoveShopper(Player* shopper) {
    RemoveFirst(shoppers, shopper);
    if (shoppers.empty()) {
        prompt.Hide();
    } else if (shopper) {
        prompt.Leave(*shopper);
    }
    ToggleItemInfo(false);
}

// -- Paying

bool StoreItem::Buy(Player* givenPlayer) {
    // Announced before the balance is compared, so that what the handlers do to balance or price
    // counts in the check.
    AnnounceBalanceCheckEvent(givenPlayer);
    if (Player::goldWallet->balance < Cost()) {
        PlayDenyBuyEffects();
        return false;
    }
    int finalCost = Cost();
    // Handlers may change `finalCost`, as when a relic makes the purchase free. At 0 there is no
    // sound and no entry in the end stats, but the stand is still sold and the purchase announced.
    AnnouncePreBuyEvent(givenPlayer, finalCost);
    Player::goldWallet->Withdraw(finalCost);
    if (finalCost > 0) {
        Sounds::PlayAudio("MenuBuy");
        HandleGoldEndStat(givenPlayer);
    }
    // Comes before the announcement, so handlers find the stand already sold.
    MarkSold();
    AnnounceBuyEvent(givenPlayer);
    PlayOwnerEmote();
    return true;
}

bool StoreItem::BuyWithPlat() {
    // Withdraw checks the balance itself, so no comparison is needed here. A missing wallet counts
    // as a refusal.
    if (!Player::platWallet || !Player::platWallet->Withdraw(Cost())) {
        PlayDenyBuyEffects();
        return false;
    }
    Sounds::PlayAudio("MenuBuy");
    MarkSold();
    return true;
}

void StoreItem::HandleGoldEndStat(Player* givenPlayer) {
    if (givenPlayer) givenPlayer->stats.ModifyValue(EndStat::Spent, Cost());
}

void StoreItem::AnnounceBuyEvent(Player* player) {
    buyEventHandlers(player, this);
    globalBuyEventHandlers(player, this);
}

void StoreItem::PlayDenyBuyEffects() const {
    Sounds::PlayAudio("MenuError");
    if (parentNpc) parentNpc->PlayEmote(EmoteType::No);
}

void StoreItem::PlayOwnerEmote() const {
    if (parentNpc) parentNpc->PlayDefaultEmote();
}

void StoreItem::MarkSold() {
    sold = true;
    prompt.Hide();
    // A stand can be closed before its Start, when it has no marker yet.
    if (priceMarker) priceMarker->SetText(PriceMarker::soldText);
}

void StoreItem::Close() {
    MarkSold();
    DestroyObject();
}

int StoreItem::NumberedStandLimit() {
    if (Scenes::Active() == "Hub") return 4;
    return BattleServerManager::IsNetworked() ? 5 : 0;
}

std::optional<std::string> StoreItem::TakeOffer(std::vector<StoreItemInfo>& records, int index, bool isCurse) const {
    const auto found = std::ranges::find_if(records, [&](const StoreItemInfo& record) {
        return record.scene == offerScene && record.index == index && record.isCurse == isCurse;
    });
    // No match means that the offer has not come, and the caller gets an empty optional rather
    // than an empty name.
    if (found == records.end()) return {};
    // The name is moved out before the erase destroys its record. Erasing makes each record good
    // for one stand; of two equal ones the second stays for the next call.
    std::string offer = std::move(found->newId);
    records.erase(found);
    return offer;
}

Ref<StoreItem> StoreItem::MakeSuccessor(const Template* source) const {
    const auto next = Instantiate<StoreItem>(source, {.position = Position(), .parent = Object().Parent()});
    // The new stand's Start reads the currency and the offset when it makes its marker, so both
    // must be set before that runs.
    next->usePlatinumCost = usePlatinumCost;
    next->priceMarkerYOffset = priceMarkerYOffset;
    next->parentNpc = parentNpc;
    // If this stand has a sorter, the source template must have one too, as it is used unchecked.
    if (const auto sorter = Get<SortGenericLayer>()) next->Get<SortGenericLayer>()->yValueOffset = sorter->yValueOffset;
    // The successor makes its own marker on the same spot. This one must exist, so the stand must
    // have started.
    priceMarker->DestroyObject();
    return next;
}

bool StoreItem::RollSale(int netIndex) const {
    // Two devices go by the index, so they agree without a draw. On one device a chance of 0.15
    // puts the stand on sale when the draw is below 0.15.
    return BattleServerManager::IsNetworked() ? netIndex == netIndexOnSale
                                              : Random::Of(Purpose::Loot).Value() < saleChance;
}

void StoreItem::BringInCharacter(std::string_view templateID, Vec2 spot, float blastScale) {
    PlayAnimEffect("TeleportEffect", spot);
    // An unknown ID brings no character, but the effect and the blast still come.
    if (const Template* character = Template::Find(templateID)) {
        Instantiate(character, {.position = spot});
    } else {
        NotBuiltYet(templateID);
    }
    const auto blast = Instantiate<Attack>(Attack::CircleTemplate(), {.position = spot});
    blast->SetAttackInfo(StatManager::playerBaseCategory, "ShootFireball");
    blast->Object().SetLocalScale(Vec3::One * blastScale);
    blast->DestroyObject(0.25f);
}

// -- What it shows

void StoreItem::UpdatePrice(std::optional<std::string_view> forceTopText) {
    // Before Start there is no marker, and Start shows the price itself. After the sale a new
    // price would overwrite the sold text.
    if (!priceMarker || sold) return;
    if (forceTopText) SetTopText(*forceTopText);
    ShowCost();
}

void StoreItem::ShowCost() const {
    priceMarker->SetText(std::to_string(Cost()));
    if (!costText) return;
    // The card leaves the price out when it is 0 or when the stand shows no marker.
    costText->SetText(disablePriceMarker || Cost() == 0 ? "" : priceMarker->GetText());
    costText->color = usePlatinumCost ? Platinum::platinumColor : Gold::goldTextColor;
}

void StoreItem::SetTopText(std::string_view text) const {
    if (topText) topText->SetText(text);
}

void StoreItem::ShowSale() {
    costStat.Modify(SaleMod(), isOnSale);
    SetTopText(isOnSale ? TextManager::GetUIText("storeItem-sale") : "");
    if (topText) topText->color = saleColor;
}

void StoreItem::ToggleItemInfo(bool status) {
    // The texts are written first, because the box opens only if the name is not empty.
    if (status && !sold) WriteTexts();
    if (!infoBoxObj) return itemText->SetEnabled(status);
    infoBoxObj->SetActive(status && !itemText->GetText().empty());
    topText->SetEnabled(!status);
}

std::optional<Rect> StoreItem::InfoBoxArea() const {
    if (!infoBoxObj || !infoBoxObj->IsActive()) return std::nullopt;
    return Layout::Of(*infoBoxObj).WorldArea();
}

void StoreItem::SetCanvasStatus(bool status) const { canvasTrans->SetActive(status); }

// Switches the whole trigger object, while Fade switches the colliders themselves, so a trigger
// turned off here stays off when the stand fades back in.
void StoreItem::SetPromptTriggerStatus(bool status) const {
    if (promptTrigger) promptTrigger->Object().SetActive(status);
}

void StoreItem::SetLightStatus(bool status) const { itemLight->Object().SetActive(status); }

void StoreItem::SetPriceMarkerStatus(bool status) const {
    if (priceMarker) priceMarker->Object().SetActive(status);
}

void StoreItem::ToggleVisibility(bool status) {
    // `status` asks for hiding, so equal values mean a change: with an enemy near (true) and the
    // stand visible (true) it hides, and on the next frame true against false does nothing.
    if (status != visible) return;
    visible = !visible;
    StartRoutine(visible ? ShowSelf() : HideSelf());
}

Routine StoreItem::HideSelf() {
    shoppers.clear();
    RemoveShopper(nullptr);
    co_await Fade(false);
}

Routine StoreItem::ShowSelf() { co_await Fade(true); }

Routine StoreItem::Fade(bool shown) {
    const float share = shown ? 1 : 0;
    // Colliders switch at once, before the picture has faded, so nobody can shop at a half-hidden
    // stand.
    for (const auto& collider : GetAllInChildren<Collider>(Inactive::Include)) collider->SetEnabled(shown);
    for (const auto& graphic : GetAllInChildren<Graphic>(Inactive::Include)) graphic->CrossFadeAlpha(share, fadeTime);

    const auto approach = [share](float& value, float full, float rate) {
        // Moves on from the present value, so a fade turned round midway does not jump. At a rate
        // of 2 a light of intensity 3 takes 1.5 seconds.
        value = Math::MoveTowards(value, full * share, rate * Time::Delta());
        return value == full * share;
    };
    // Ends as soon as the stand is to go the other way; otherwise two fades would pull at the same
    // values.
    while (visible == shown) {
        // Kept in variables so that each part moves every frame; chained with && alone, one would
        // wait until the one before it was done.
        const bool iconDone = approach(itemSpriteRenderer->color.a, itemSpriteAlpha, 1 / fadeTime);
        const bool backdropDone = approach(itemBGSpriteRenderer->color.a, itemBGAlpha, 1 / fadeTime);
        if (approach(itemLight->intensity, itemLightIntensity, lightFadeRate) && iconDone && backdropDone) break;
        co_await NextFrame();
    }
}
