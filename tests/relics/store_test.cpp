/*
 * Puts stands into a scene, buys from them and checks what a sale did to the wallets, the
 * inventory, the end statistics and the saved data. The fixture fills both wallets first; a stand
 * then gets frames to settle on its offer before a test calls Buy, whose answer says whether the
 * sale went through. The tests of online play start a host, and two of them flip the global
 * network state to act as a guest and hand the host's messages straight to their receivers.
 * Balances, the locked list and that state are static, so the order in which a test sets them
 * matters.
 */
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/language.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"
#include "relic_fixture.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/floor_drops.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/outfit_stand.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/relic_stand.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"

// SetBuyStoreItem is called with the transport object first, which sends the request. The other
// three go through Run, which takes the receiving object and then the arguments listed here.
NET_SENDS(TransportObject, OnChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, OnItemStoreItemInfo, (const std::string& json));
NET_SENDS(TransportObject, OnSkillItemStoreItemInfo, (int standIndex, const std::string& skillID));
NET_SENDS(TransportObject, SetBuyStoreItem, (const std::string& standName, int playerID));

namespace {

class StoreTest : public RelicTest {
protected:
    StoreTest() {
        Player::goldWallet->balance = 1000;
        // The unlock test subtracts its three costs from these 100 platinum, so the two figures
        // must change together.
        Player::platWallet->balance = 100;
    }

    // One that has had the time to choose its offer.
    template <class Stand>
    static Ref<Stand> Open(const std::string& name, float saleChance = 0) {
        const Ref<Stand> stand = Instantiate<Stand>("Items/" + name, {.position = Vec2(0, 5)});
        // Has to be set before the frames below, in which the stand chooses its offer.
        stand->saleChance = saleChance;
        RunFrames(4);
        return stand;
    }

    static void Host() {
        const auto manager = Instantiate<BattleServerManager>("Network/SocketManager");
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. Both
        // ports must be set before StartHost.
        manager->port = manager->networkDiscovery->port = 0;
        manager->StartHost();
        RunFrames(1);
    }
};

TEST_F(StoreTest, ARelicOnSaleSellsOnceAndOnlyToWhoCanPay) {
    const auto stand = Open<ItemStoreItem>("ItemStoreItem", 1);
    const std::string id = stand->ItemID();
    // Held apart from the stand because the tag outlives it: after the sale the stand's reference
    // turns false while the tag still shows its "x".
    const Ref<PriceMarker> tag = stand->priceMarker;
    const int cost = LootManager::GetPrice(id) - 25;
    EXPECT_EQ(tag->GetText(), std::to_string(cost));

    // One gold short is refused and the exact price is accepted, down to a balance of 0. Spent
    // then equals a single cost, so the refused attempt was not recorded.
    Player::goldWallet->balance = cost - 1;
    EXPECT_FALSE(stand->Buy(player));
    Player::goldWallet->balance = cost;
    EXPECT_TRUE(stand->Buy(player));
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_EQ(player->stats.GetStatValue(EndStat::Spent), cost);
    EXPECT_TRUE(Held().ContainsItem(id));
    RunFrames(1);
    EXPECT_FALSE(stand);
    EXPECT_EQ(tag->GetText(), "x");
}

// A change of language on the floor reaches the cards of the stands already standing there.
TEST_F(StoreTest, AStandsCardSpeaksTheLanguageInUseWhenItOpens) {
    const auto stand = Open<SkillStoreItem>("SkillStoreItem");
    const Ref<Text> name = stand->Object().Find<Text>("Canvas/InfoContainer/InfoGroup/ItemName");
    ASSERT_TRUE(name);
    for (const Language language : {Language::Chinese, Language::English, Language::German}) {
        // The language changes while the card is closed, so the right name can appear only if
        // opening the card looks it up again.
        TextManager::SetLanguage(language);
        stand->ToggleItemInfo();
        EXPECT_EQ(name->GetText(), TextManager::GetSkillName(stand->SkillID())) << EnumName(language);
        stand->ToggleItemInfo(false);
    }
}

TEST_F(StoreTest, TakingOneCurseWithdrawsTheOthers) {
    const auto taken = Open<ItemStoreItem>("CursedItemStoreItem", 1),
               other = Open<ItemStoreItem>("CursedItemStoreItem");
    // A sale chance of 1 still gives no sale, so a cursed offer takes no notice of it.
    EXPECT_FALSE(taken->isOnSale);
    EXPECT_TRUE(taken->Buy(player));
    EXPECT_FALSE(other->Buy(player));
    EXPECT_EQ(Held().CursedCount(), 1);
}

TEST_F(StoreTest, PlatinumUnlocksSurviveARestartAndTheStandsRestock) {
    // With one name in the list the relic stand can offer nothing but ReduceCooldown. The list is
    // replaced once that stand has chosen, which leaves GoldUp as the one relic to restock with.
    LootManager::lockedItemIDList = {"ReduceCooldown"};
    const auto relicStand = Open<ItemStoreItem>("UnlockItemStoreItem");
    LootManager::lockedItemIDList = {"GoldUp"};
    const auto arcanaStand = Open<SkillStoreItem>("UnlockSkillStoreItem");
    const auto outfitStand = Instantiate<OutfitStoreItem>(OutfitStoreItem::Template());
    const auto locked =
        std::ranges::find_if(Outfit::OutfitList(), [](const auto& outfit) { return !outfit->unlocked; });
    const std::string outfit = outfitStand->outfitID = (*locked)->outfitID;
    RunFrames(1);
    // Names and costs are noted before the purchases, because the stands restock or vanish
    // afterwards.
    const std::string relic = relicStand->ItemID(), arcana = arcanaStand->SkillID();
    const int left = 100 - relicStand->Cost() - arcanaStand->Cost() - outfitStand->Cost();
    EXPECT_EQ(relicStand->Cost(), 10) << "the least that an unlock costs";
    EXPECT_TRUE(relicStand->Buy(player) && arcanaStand->Buy(player) && outfitStand->Buy(player));
    RunFrames(5);
    // An unlock does not hand over the relic: the inventory stays empty, and the relic stand found
    // in the scene now offers GoldUp.
    EXPECT_EQ(Held().Count(), 0);
    EXPECT_EQ(Scenes::FindComponent<ItemStoreItem>()->ItemID(), "GoldUp");
    EXPECT_FALSE(outfitStand);

    // Emptying the data in memory plays the restart: what the checks below find can only have come
    // from the saved copy that Load reads.
    GameDataManager::gameData = {};
    ASSERT_TRUE(GameDataManager::Load());
    EXPECT_TRUE(Item::IsUnlocked(relic));
    EXPECT_TRUE(GameDataManager::gameData.CheckSkillDataEntry(arcana));
    EXPECT_TRUE(GameDataManager::gameData.outfitDataDictionary[outfit]);
    EXPECT_EQ(GameDataManager::gameData.GetPlatinumBalance(), left);
}

TEST_F(StoreTest, AnEmpoweredArcanaCostsMoreAndIsNeverOnSale) {
    const auto stand = Open<SkillStoreItem>("EmpoweredSkillStoreItem", 1);
    const std::string id = stand->SkillID();
    // The sale chance of 1 takes nothing off either price. A list price of 100, for example, would
    // make 150 here, while the other case is a flat 100.
    EXPECT_EQ(stand->Cost(), stand->isOwnedEmpowered ? 100 : LootManager::GetPrice(id) + 50);
    EXPECT_TRUE(stand->Buy(player));
    EXPECT_TRUE(player->HasSkill(id) && player->GetSkill(id)->IsEmpowered());
}

TEST_F(StoreTest, PotionsWeakenAndWakeAFallenPartner) {
    const Ref<Player> partner = SpawnPlayer({4, 0});
    Player::goldWallet->balance = 200;
    partner->health->TakeDie();
    // The first potion heals 200 and the second 175. Starting from 1 health of 500 leaves room for
    // the whole amount, so the maximum cannot hide the difference.
    for (const int heal : {200, 175}) {
        player->health->SetCurrentHealthValue(1);
        EXPECT_TRUE(Open<HealStoreItem>("HealStoreItem")->Buy(player));
        EXPECT_NEAR(player->health->CurrentHealthValue(), 1 + heal, 1);
        EXPECT_FALSE(partner->IsDead());
    }
    // Only the player buys, yet the partner's own record grows too, to 100 over the two potions.
    EXPECT_EQ(partner->stats.GetStatValue(EndStat::Spent), 100);
    // The count is static and sets the strength of the next potion. Nine further losses of 25
    // would take 200 below zero; the potion still heals 50.
    HealStoreItem::healBuyCount = 9;
    EXPECT_EQ(Open<HealStoreItem>("HealStoreItem")->GetHealValue(*player), 50);
}

TEST_F(StoreTest, AStandHidesFromEnemies) {
    const auto stand = Open<ItemStoreItem>("ItemStoreItem");
    player->SetPosition({0, 3.3f});
    RunFrames(3);
    EXPECT_EQ(stand->shoppers.size(), 1u);
    const Ref<Enemy> enemy = SpawnEnemy("Knight", {5, 5});
    // A disabled enemy stays where it is put, and the stand still takes notice of it.
    enemy->SetEnabled(false);
    RunSeconds(1.1f);
    EXPECT_TRUE(stand->shoppers.empty());
    EXPECT_EQ(stand->itemSpriteRenderer->color.a, 0);
    // The stand is at (0, 5), so the enemy goes from 5 units away to 15. The shopper comes back
    // although the player has not moved.
    enemy->SetPosition({15, 5});
    RunSeconds(1.1f);
    EXPECT_EQ(stand->shoppers.size(), 1u);
    EXPECT_EQ(stand->itemSpriteRenderer->color.a, 1);
}

TEST_F(StoreTest, APurchaseRequestMustNameAnUnsoldStandAndAPlayer) {
    Host();
    const int cost = Open<ItemStoreItem>("ItemStoreItem")->Cost();
    const auto self = BattleServerManager::Self();
    // None of these three may charge anything: the first names the player's object instead of a
    // stand, the others ask for players 1 and -1, while the one player here has the number 0.
    Net::SetBuyStoreItem(self, player->Name(), 0);
    Net::SetBuyStoreItem(self, "ItemStoreItem_1", 1);
    Net::SetBuyStoreItem(self, "ItemStoreItem_1", -1);
    RunFrames(3);
    EXPECT_EQ(Player::goldWallet->balance, 1000);
    // Both requests are sent before a frame runs, so the second one meets a stand that is already
    // sold. One cost and one relic show that it was ignored.
    Net::SetBuyStoreItem(self, "ItemStoreItem_1", 0);
    Net::SetBuyStoreItem(self, "ItemStoreItem_1", 0);
    RunFrames(3);
    EXPECT_EQ(Player::goldWallet->balance, 1000 - cost);
    EXPECT_EQ(Held().Count(), 1);
}

TEST_F(StoreTest, AGuestsStandsWaitForTheHostAndChargeWhatItDoes) {
    Host();
    // The state is flipped only after the host has started, as the receivers below run on its
    // server object.
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    // Stands are numbered from this counter plus one, so the arcana stand gets 4, the number in
    // its message below.
    GameController::Instance()->skillIndex = 3;
    const auto relicStand = Open<ItemStoreItem>("ItemStoreItem");
    const auto arcanaStand = Open<SkillStoreItem>("SkillStoreItem");
    EXPECT_FALSE(relicStand->Buy(player) || arcanaStand->Buy(player));
    EXPECT_EQ(player->stats.GetStatValue(EndStat::Spent), 0);

    Net::OnItemStoreItemInfo.Run(*BattleServerManager::Server(), StoreItemInfo{1, "Init", "ArmorUp"}.ToJson());
    Net::OnSkillItemStoreItemInfo.Run(*BattleServerManager::Server(), 4, "ShootFireArc");
    RunFrames(2);
    EXPECT_EQ(relicStand->Cost(), LootManager::GetPrice("ArmorUp"));
    // The stand was opened with a sale chance of 0, so the 25 off does not come from the guest's
    // own chance.
    EXPECT_EQ(arcanaStand->Cost(), LootManager::GetPrice("ShootFireArc") - 25);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// After a loss the link hands over at once all that it held back, so the host's change of scene can come together with
// the offers of the floor it leads to while the guest still stands in the last scene, and the guest begins to build
// that floor only later.
TEST_F(StoreTest, AGuestsStandsTakeTheOffersOfTheirOwnSceneHoweverLateItLoads) {
    Host();
    const Ref<Player> own = SpawnPlayer({0, 3.3f});
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    TransportObject& host = *BattleServerManager::Server();
    const auto offer = [&](int index, const std::string& id) {
        Net::OnItemStoreItemInfo.Run(host, StoreItemInfo{index, "Init", id}.ToJson());
    };
    const auto lastScenes = Open<ItemStoreItem>("ItemStoreItem");
    offer(1, "ArmorUp");
    // This offer stays unclaimed. If it outlived its scene, the second stand of the next one would
    // wrongly show GoldUp.
    offer(2, "GoldUp");  // Its stand was never set up.
    RunFrames(1);
    ASSERT_EQ(lastScenes->ItemID(), "ArmorUp");

    // From here on offers belong to the next scene. The old stand also has the number 1, yet it
    // must keep ArmorUp when HealthUp arrives for that number.
    Net::OnChangeScene.Run(host, {.info = "Fire"});
    offer(1, "HealthUp");
    Net::OnSkillItemStoreItemInfo.Run(host, 1, "ShootFireArc");
    RunFrames(2);
    EXPECT_EQ(lastScenes->ItemID(), "ArmorUp");
    lastScenes->DestroyObject();
    // Numbering starts again, so the new stands are 1 and 2 for relics and 1 for arcana, matching
    // the offers held back for them.
    GameController::Instance()->itemIndex = GameController::Instance()->skillIndex = 0;
    host.ClearScene();

    const auto first = Open<ItemStoreItem>("ItemStoreItem"), second = Open<ItemStoreItem>("ItemStoreItem");
    EXPECT_EQ(Open<SkillStoreItem>("SkillStoreItem")->SkillID(), "ShootFireArc");
    EXPECT_EQ(first->ItemID(), "HealthUp");
    EXPECT_FALSE(second->HasOffer()) << second->ItemID();
    // Both relic stands are at the same spot, so only the missing offer can keep the player away
    // from the second.
    EXPECT_EQ(first->shoppers, std::vector{own});
    EXPECT_TRUE(second->shoppers.empty()) << "nobody shops at a stand that shows nothing";
    BattleServerManager::State = NETWORKSTATE::HOST;
}

TEST_F(StoreTest, AHostLaysDownTheFixedRelicAndGivesItWhenItsReportComesBack) {
    Host();
    // The relic is fixed before the drop's first frame, so the drop lays down this one and makes
    // no choice of its own.
    Instantiate<RelicDrop>("Items/RelicDrop", {.position = Vec2(6, 0)})->itemID = "SevenFlushFire";
    RunFrames(2);
    EXPECT_EQ(RelicsOnTheFloor(), IDs{"SevenFlushFire"});
    Scenes::FindComponent<ItemDrop>()->OnInteract(player);
    // On a host, interacting only starts the pickup. The relic reaches the inventory, and leaves
    // the floor, within the next frames.
    EXPECT_EQ(Held().Count(), 0);
    RunFrames(3);
    EXPECT_EQ(Held().GetItemIDList(), IDs{"SevenFlushFire"});
    EXPECT_EQ(RelicsOnTheFloor(), IDs{});
}

}  // namespace
