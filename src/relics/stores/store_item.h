#pragma once

#include <optional>

#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "relics/pickups/interact_prompt.h"

class Animator;
class Collider;
class Fields;
class Light;
class Npc;
class NumVarStatMod;
class Player;
class PriceMarker;
struct Rect;
class Routine;
class SceneObject;
class SpriteRenderer;
struct StoreItemInfo;
class Template;
class Text;
struct Vec2;

// The base of every shop stand: its price, the shoppers who stand at it, and the payment. It fades away while an enemy
// is near. In two-device play a purchase is made on both devices, on the stand of the same name. The enabled stands are
// listed (`AllLive`), for the view of a store.
class StoreItem : public Component, public LiveList<StoreItem> {
public:
    using BalanceCheckEvent = Event<Player*, StoreItem*>;
    using GlobalPreBuyEvent = Event<Player*, StoreItem*, int&>;  // May change what is paid.
    using BuyEventHandler = Event<Player*, StoreItem*>;

    static const NumVarStatMod& SaleMod();
    // On both devices, with the seed of what the purchase draws, which the host drew. It is ignored unless it names an
    // unsold stand and an active player who may shop there.
    static void ReceivePurchase(std::string_view standName, int playerID, uint32_t drawSeed);
    // Whether a stand of that name has something to sell, unsold, to that player standing within reach of it: what the
    // host asks of a guest's purchase before it passes it on.
    static bool SellsTo(std::string_view standName, const Player& buyer, float reach);
    // What a purchase being paid draws that both devices must see alike, as whether a relic lets it go for nothing:
    // on two devices a generator seeded by the host for that purchase; otherwise the stores' stream.
    static Rng& PurchaseDraws();
    // The stand's own numbers, from where it stands, from which it stocks its offer.
    Rng OwnDraws() const;

    void Bind(Fields& f) override;
    void Awake() override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The payment in gold.
    virtual bool Buy(Player* givenPlayer);
    virtual void HandleGoldEndStat(Player* givenPlayer = nullptr);
    virtual void OnChangeItemID(std::string_view) {}
    // Writes the name and description of what is on offer in the language in use. The card writes them each time it
    // opens, so that a change of language on this floor reaches the stands already standing.
    virtual void WriteTexts() {}
    // False while there is nothing to sell yet, as on a guest until the host's offer has come: nobody can shop.
    virtual bool HasOffer() const { return true; }

    int Cost() const { return Math::FloorToInt(costStat.CurrentValue()); }
    // Shows a changed price, and optionally another line above the stand.
    void UpdatePrice(std::optional<std::string_view> forceTopText = {});
    bool IsSold() const { return sold; }
    void ToggleItemInfo(bool status = true);
    // The card of the offer's name and words, which a shopper's stand shows, and where it stands in the world while it
    // shows.
    const Ref<SceneObject>& InfoBox() const { return infoBoxObj; }
    std::optional<Rect> InfoBoxArea() const;
    // True hides the stand.
    void ToggleVisibility(bool status);
    void RemoveShopper(Player* shopper);
    void SetAllowedPlayerID(int givenID) { allowedShopperID = givenID; }
    bool PlayerIsValid(const Player* givenPlayer) const;

    void SetCanvasStatus(bool status) const;
    void SetPromptTriggerStatus(bool status) const;
    void SetLightStatus(bool status) const;
    void SetPriceMarkerStatus(bool status) const;

    void AnnounceBalanceCheckEvent(Player* player) { globalBalanceCheckEventHandlers(player, this); }
    void AnnouncePreBuyEvent(Player* player, int& finalCost) { globalPreBuyEventHandlers(player, this, finalCost); }
    void AnnounceBuyEvent(Player* player);

    Ref<Npc> parentNpc;  // The merchant, who reacts to purchases and refusals.
    SyncedNumVarStat costStat;
    bool usePlatinumCost = false;
    bool isOnSale = false;
    float saleChance = 0.15f;
    Color saleColor{1, 0, 0.3f, 1};
    float disableRange = 7;
    bool visible = true;
    int allowedShopperID = -1;
    std::vector<Ref<Player>> shoppers;

    Ref<PriceMarker> priceMarker;  // From its first frame on. It stays behind, crossed out, when the stand is gone.
    float priceMarkerYOffset = -1.5f;
    bool disablePriceMarker = false;
    float overheadPromptHeight = 1.75f;
    Ref<Animator> anim;
    Ref<SpriteRenderer> itemSpriteRenderer, itemBGSpriteRenderer;
    Ref<Text> topText, itemText, descText;

    // Raised in this order by a purchase in gold, and by none in platinum.
    static inline BalanceCheckEvent globalBalanceCheckEventHandlers;
    static inline GlobalPreBuyEvent globalPreBuyEventHandlers;
    BuyEventHandler buyEventHandlers;
    static inline BuyEventHandler globalBuyEventHandlers;

protected:
    static constexpr int leastPlatCost = 10;

    // On a guest: removes the first of the host's records for that stand in this stand's scene, and gives its offer.
    std::optional<std::string> TakeOffer(std::vector<StoreItemInfo>& records, int index, bool isCurse = false) const;
    // How many stands of a kind get a network index: in the hub, and on a floor of two devices.
    static int NumberedStandLimit();
    // Teleports a character in, with a blast that clears the spot.
    static void BringInCharacter(std::string_view templateID, Vec2 spot, float blastScale);

    // A fresh stand in this one's place, for the same merchant and currency.
    Ref<StoreItem> MakeSuccessor(const Template* source) const;
    bool BuyWithPlat();
    void PlayDenyBuyEffects() const;
    void PlayOwnerEmote() const;
    // Whether a stand with that network index is the one on sale or, on one device, whether chance says so.
    bool RollSale(int netIndex) const;
    void ShowSale();
    void SetTopText(std::string_view text) const;
    void ShowCost() const;
    void MarkSold();
    // Crosses out its price and destroys it.
    void Close();

    Ref<Collider> promptTrigger;
    InteractPrompt prompt;

private:
    void FindTexts();
    bool EnemyIsNear() const;
    Ref<Player> ShopperOf(const Collider& collider) const;
    void ServeShoppers();
    // Whether another stand that serves `shopper` stands nearer: between two stands a shopper is at the nearer alone,
    // which shows its prompt and its wares' words and takes the press, so that one press buys one offer.
    bool NearerStandServes(const Player& shopper) const;
    void RequestPurchase(Player& shopper);
    Routine HideSelf();
    Routine ShowSelf();
    Routine Fade(bool shown);

    Ref<SceneObject> canvasTrans, infoBoxObj;
    Ref<Text> costText;  // In the information box, as the shopper stands on the price tag.
    Ref<Light> itemLight;
    float itemSpriteAlpha = 1, itemBGAlpha = 1, itemLightIntensity = 0;
    bool sold = false;
    // The host's changes of scene heard when the stand was made; it takes only the offers that came after them.
    int offerScene = 0;
};
