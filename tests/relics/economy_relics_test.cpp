// The relics of rooms, gold and platinum, the stores, chests, the bank and wagers.

#include <gmock/gmock.h>

#include "core/combat/health.h"
#include "core/skills/stat_data.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/markers/overhead_number.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/relic_stand.h"
#include "relics/wallet.h"
#include "services/start/loading_screen.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

// The lucky purchase test runs this message's handler directly, so the parameters here have to
// match its call: the name of the stand, the buyer's ID and the host's draw.
NET_SENDS(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed));

namespace {

// Every test starts from an empty inventory, 100 of 100 health, no armor and two empty wallets,
// and the expected numbers below are worked out from that start. The gold and platinum wallets are
// static members of Player, so a second player spends from the same balance.
class EconomyRelics : public EnemyTest {
protected:
    EconomyRelics() {
        // The relics go first, so that none of them is still modifying the stats that are set up
        // next.
        Held().ClearInventory();
        player->health->healthStat.Initialize(100);
        player->health->RestoreHealth(0, false, false, true);
        player->health->armorStat.Initialize(0);
        // Balances are assigned here and in the tests wherever only the amount matters. Deposit
        // and Withdraw are kept for the cases in which a relic has to hear of the change.
        Player::goldWallet->balance = 0;
        Player::platWallet->balance = 0;
    }

    Inventory& Held() const { return *player->inventory; }
    // A failed ASSERT leaves only this helper, not the test that called it, so the ID is printed
    // to tell which relic could not be added.
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    // The relic has to be held, as what GetItem returns is dereferenced at once.
    std::string Info(std::string_view id) const { return Held().GetItem(id)->ExtraInfo(); }
    int Health() const { return player->health->CurrentHealthValue(); }
    // The stand always goes to (0, 5); the restocking test looks for the new stand at that same
    // spot.
    static Ref<ItemStoreItem> RelicStand() {
        const auto stand = Instantiate<ItemStoreItem>("Items/ItemStoreItem", {.position = Vec2(0, 5)});
        // Set before the first frames run, so that no sale can lower a price that a test relies
        // on.
        stand->saleChance = 0;
        RunFrames(4);
        return stand;
    }
    static void FinishLoading() {
        // Raises the event by hand in place of a real load, so the relics act before the next line
        // of the test. Without a loading screen it does nothing.
        if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen) screen->loadCompleteEventHandlers();
    }
};

// Each locator lights its room once a floor has loaded; the first to look wins the floor.
TEST_F(EconomyRelics, TheFirstRoomCompassToLookLightsItsRoomAndTheOddOneFindsTheFloorsOddRoom) {
    // Both rooms are entered in Level::ctDict by hand under their types. They stand on opposite
    // sides, and each check asks about the trigger of the relic held at that point.
    const auto tailor = CompassIndicatorTrigger::Spawn(CompassIndicatorType::TailorRoom, Vec2(10, 0));
    const auto store = CompassIndicatorTrigger::Spawn(CompassIndicatorType::ItemMerchant, Vec2(-10, 0));
    Level::ctDict[CompassIndicatorType::TailorRoom] = tailor;
    Level::ctDict[CompassIndicatorType::ItemMerchant] = store;
    // This makes the tailor the floor's odd room, so the relic for the odd room has to light that
    // trigger.
    Level::miscType = CompassIndicatorType::TailorRoom;
    Level::compassTriggered = false;
    Give("MiscRoomLocatorItem");
    FinishLoading();
    EXPECT_TRUE(tailor->revealed);

    Held().ClearInventory();
    // The flag is down while the relic is taken and goes up only afterwards, so what is tested is
    // the look at the flag when the floor has loaded, not when the relic is picked up.
    Level::compassTriggered = false;
    Give("ItemStoreLocatorItem");
    Level::compassTriggered = true;  // Another locator lit this floor already.
    FinishLoading();
    EXPECT_FALSE(store->revealed);
}

TEST_F(EconomyRelics, TheGreedyNeedleSwallowsTheCompassesAndBecomesTheLodestar) {
    // The order of the gifts matters: two compasses first join into a group, the needle then
    // swallows that group, and the last compass turns the needle into the lodestar.
    Give("ItemStoreLocatorItem");
    Give("SkillStoreLocatorItem");
    ASSERT_TRUE(Held().ContainsItem("RoomLocatorGroupItem"));
    Give("ExitRoomLocatorItem");
    EXPECT_FALSE(Held().ContainsItem("RoomLocatorGroupItem"));
    // A line break means that the text has more than one line, which is how the swallowed relics
    // show.
    EXPECT_NE(Info("ExitRoomLocatorItem").find('\n'), std::string::npos) << "it lists what it swallowed";
    Give("MiscRoomLocatorItem");
    EXPECT_TRUE(Held().ContainsItem("PerfectRoomLocatorItem"));
    EXPECT_FALSE(Held().ContainsItem("ExitRoomLocatorItem"));
    EXPECT_FALSE(Held().ContainsItem("MiscRoomLocatorItem"));
}

TEST_F(EconomyRelics, TheGraduationHalvesMakeTheSetAndTheLootStatsFollow) {
    // The starting values are read rather than assumed, as these modifiers are static and the
    // expectations are multiples of them.
    const float gold = LootManager::globalGoldModifier.CurrentValue();
    const float relics = LootManager::itemDropModifier.CurrentValue();
    Give("GradBouquet");
    EXPECT_FLOAT_EQ(LootManager::globalGoldModifier.CurrentValue(), gold * 0.5f);
    Give("GradCap");
    EXPECT_TRUE(Held().ContainsItem("GradSet"));
    EXPECT_FALSE(Held().ContainsItem("GradBouquet"));
    EXPECT_FALSE(Held().ContainsItem("GradCap"));
    // The set's factor applies to the starting value. Had the bouquet's half stayed, a start of 1
    // would give 0.575 instead of 1.15.
    EXPECT_FLOAT_EQ(LootManager::globalGoldModifier.CurrentValue(), gold * 1.15f);
    EXPECT_FLOAT_EQ(LootManager::itemDropModifier.CurrentValue(), relics * 2);
    // Platinum is compared with fixed numbers, since the modifier rests at 0 without the set and
    // any multiple of that would still be 0.
    EXPECT_FLOAT_EQ(LootManager::globalPlatModifier.CurrentValue(), 1);
    Held().RemoveItem("GradSet", true);
    EXPECT_FLOAT_EQ(LootManager::globalGoldModifier.CurrentValue(), gold);
    EXPECT_FLOAT_EQ(LootManager::globalPlatModifier.CurrentValue(), 0);
}

TEST_F(EconomyRelics, TheBloodBankSlipTakesATenthOfHealthForAsMuchGold) {
    // From 95 health 10 is taken, leaving 85. From 1 health the last point is taken, leaving 0,
    // and it still pays 1 gold.
    const struct {
        int health, taken;
    } cases[] = {{95, 10}, {1, 1}};
    for (const auto& [start, taken] : cases) {
        // The same player serves both cases, so the relic and the gold of the first must be gone
        // before the second begins.
        Held().ClearInventory();
        Player::goldWallet->balance = 0;
        player->health->SetCurrentHealthValue(start);
        Give("HealthToGold");
        EXPECT_EQ(Health(), start - taken) << start;
        EXPECT_EQ(Player::goldWallet->balance, taken) << start;
        // The gold shows beside the blow's number, which would otherwise come with nothing to say why.
        RunFrames(1);
        // For 95 health the texts looked for are "10" from the blow and "+10" from the gold. Other
        // numbers may be on show as well, hence a superset and not an exact match.
        std::vector<std::string> shown;
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) shown.push_back(number->Text());
        EXPECT_THAT(shown, testing::IsSupersetOf({std::to_string(taken), "+" + std::to_string(taken)})) << start;
        Held().RemoveItem("HealthToGold", true);
        // Gives the numbers of this case time to go before the next case looks for its own.
        RunSeconds(1);
    }
}

// Platinum handlers run in the order they were hooked: a swallowed deposit heals nothing.
TEST_F(EconomyRelics, ThePlatinumCursesSwallowDepositsBeforeTheGeodeSeesThem) {
    // The curse has to be given before the geode, because that is the order in which their
    // handlers are hooked.
    Give("NoPlatinumDamageUp");
    Give("HealOnPlatPickup");
    // Half health leaves room for healing; at full health a geode that wrongly healed would not
    // show.
    player->health->SetCurrentHealthValue(50);
    // At 0.1% for each piece, 300 would make 30%, so the deposit runs well past the cap of 20%.
    Player::platWallet->Deposit(300);
    EXPECT_EQ(Player::platWallet->balance, 0);
    EXPECT_EQ(Info("NoPlatinumDamageUp"), Item::PercentToStr(0.2f, "+")) << "it stops at a fifth";
    EXPECT_EQ(Health(), 50);
    Held().RemoveItem("NoPlatinumDamageUp", true);
    // With the curse gone the same geode hears the deposit: 3 platinum at 2 health each lift 50 to
    // 56.
    Player::platWallet->Deposit(3);
    EXPECT_EQ(Health(), 56);
}

TEST_F(EconomyRelics, APoundOfFleshPaysAShortfallInHealth) {
    Give("BuyWithHP");
    const auto stand = RelicStand();
    // Fixes the price after the stand has set itself up. With 5 gold against 40 the shortfall is
    // 35, so health goes from 100 to 65.
    stand->costStat.Initialize(40);
    Player::goldWallet->balance = 5;
    EXPECT_TRUE(stand->Buy(player));
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_EQ(Health(), 65);
    EXPECT_EQ(stand->costStat.Modifiers().size(), 0u) << "the price is back once it is bought";
}

// 10 gold for a price of 40 leaves a shortfall of 30: 25 platinum is not enough, 30 is.
TEST_F(EconomyRelics, APawnedJewelPaysAShortfallInPlatinumOnlyIfItCovers) {
    Give("BuyWithPlat");
    const auto stand = RelicStand();
    stand->costStat.Initialize(40);
    Player::goldWallet->balance = 10;
    Player::platWallet->balance = 25;
    // A refused purchase must not take part of the platinum, and it leaves the stand for sale, as
    // the same stand is bought below.
    EXPECT_FALSE(stand->Buy(player));
    EXPECT_EQ(Player::platWallet->balance, 25);
    // One piece more than the shortfall of 30, so the 1 left over shows that only the shortfall is
    // taken and not the whole balance.
    Player::platWallet->balance = 31;
    EXPECT_TRUE(stand->Buy(player));
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_EQ(Player::platWallet->balance, 1);
}

// On two devices a lucky purchase is rolled from the host's draw for it, which comes with the host's word of the
// purchase: each device rolled from its own numbers, so a guest could show the confetti of a purchase that the host
// had charged for.
TEST_F(EconomyRelics, ALuckyPurchaseIsRolledFromTheHostsDrawForItAlone) {
    const auto manager = Instantiate<BattleServerManager>("Network/SocketManager");
    // Port 0 lets the system choose a free port, so the test does not depend on a fixed one being
    // unused. It has to be set before hosting starts.
    manager->port = manager->networkDiscovery->port = 0;
    manager->StartHost();
    RunFrames(1);
    // The list is static, so the entry is popped again at the end of the test; otherwise later
    // tests would take this scene for a floor.
    LevelRoute::levelNameList.emplace_back(Scenes::Active());  // The relic works on the floors alone.
    // Makes 24 purchases with the host's draws 1 to 24 and notes which of them were free. The
    // device's own generator is seeded once beforehand, so two calls differ in that seed alone.
    const auto buyEach = [&](uint64_t ownSeed) {
        Random::Seed(ownSeed);
        std::vector<bool> free;
        for (uint32_t drawSeed = 1; drawSeed <= 24; ++drawSeed) {
            // What was bought goes, as it may bar the relic.
            Held().ClearInventory();
            Give("FreePurchaseChance");
            Player::goldWallet->balance = 1000;
            Net::OnBuyStoreItem.Run(*BattleServerManager::Self(), RelicStand()->Name(), 0, drawSeed);
            // The gold is set to 1000 before each purchase, so an unchanged balance means that
            // nothing was charged.
            free.push_back(Player::goldWallet->balance == 1000);
        }
        return free;
    };
    const std::vector<bool> first = buyEach(1);
    EXPECT_EQ(buyEach(77), first) << "whatever else this device drew";
    EXPECT_EQ(first.size(), 24u);
    // Two runs would also agree if the relic never worked or always did, so some of the 24
    // purchases must be free and some must not.
    const auto lucky = std::ranges::count(first, true);
    EXPECT_GT(lucky, 0);
    EXPECT_LT(lucky, 24);
    LevelRoute::levelNameList.pop_back();
}

// Held by both players, the Bottomless Crate puts one new stand where one was bought, not one for each holder.
TEST_F(EconomyRelics, ABoughtStandIsRestockedOnceWhoeverHoldsTheCrate) {
    const Ref<Player> partner = SpawnPlayer(Vec2(2, 0));
    partner->inventory->ClearInventory();
    // Nothing is taken back between the rounds: in the first only the player holds the crate, in
    // the second both do.
    for (Player* holder : {player.Get(), partner.Get()}) {
        SCOPED_TRACE(holder == player.Get() ? "one holder" : "both");
        ASSERT_TRUE(holder->inventory->AddItem("StoreRestock"));
        Player::goldWallet->balance = 1000;
        const Ref<ItemStoreItem> bought = RelicStand();
        ASSERT_TRUE(bought->Buy(player));
        RunFrames(2);
        // Counts the stands other than the bought one that are unsold and within 0.01 of its
        // place; each comparison adds 0 or 1.
        int standing = 0;
        for (const Ref<ItemStoreItem>& stand : Scenes::FindComponents<ItemStoreItem>())
            standing += stand != bought && !stand->IsSold() && Distance(stand->Position(), Vec2(0, 5)) < 0.01f;
        EXPECT_EQ(standing, 1) << "new stands in the bought one's place";
        // Destroyed at once, so that the next round's search does not find the stands of this one.
        for (const Ref<ItemStoreItem>& stand : Scenes::FindComponents<ItemStoreItem>()) stand->Object().DestroyNow();
    }
}

// The Almsgiver's Purse spends the gold as a floor loads and heals each player half of it, with one heal to see,
// however many of the players hold it.
TEST_F(EconomyRelics, TheAlmsgiversPurseHealsEachPlayerOnceWhoeverHoldsIt) {
    EnterScene("FireBossLevel");
    const Ref<Player> partner = SpawnPlayer(Vec2(2, 0));
    partner->inventory->ClearInventory();
    // Counts the heal effects attached to a player by name. An effect of an earlier round may
    // still be there, so the checks compare the counts before and after the load.
    const auto heals = [](const Player& healed) {
        return std::ranges::count_if(healed.Object().Children(), [](const Ref<SceneObject>& child) {
            return Contains(child->Name(), "HealEffect");
        });
    };
    for (Player* holder : {partner.Get(), player.Get()}) {
        SCOPED_TRACE(holder == player.Get() ? "both hold it" : "the partner holds it");
        ASSERT_TRUE(holder->inventory->AddItem("HealOnStartZeroGold"));
        // Half of 99 is 49.5, and the heal comes to 50, so 100 health becomes 150. With a second
        // heal for the second holder it would be 200.
        Player::goldWallet->balance = 99;
        for (Player* each : {player.Get(), partner.Get()}) {
            // A maximum of 200 leaves room for a doubled heal, which a lower maximum would cut off
            // and hide.
            each->health->healthStat.Initialize(200);
            each->health->SetCurrentHealthValue(100);
        }
        const long before[] = {heals(*player), heals(*partner)};
        FinishLoading();
        EXPECT_EQ(Player::goldWallet->balance, 0);
        EXPECT_EQ(player->health->CurrentHealthValue(), 150);
        EXPECT_EQ(partner->health->CurrentHealthValue(), 150);
        EXPECT_EQ(heals(*player) - before[0], 1);
        EXPECT_EQ(heals(*partner) - before[1], 1);
    }
}

TEST_F(EconomyRelics, AMarkupRaisesGoldPricesAndLeavesPlatinumAndSoldStandsAlone) {
    const auto gold = RelicStand();
    const auto platinum = RelicStand();
    platinum->usePlatinumCost = true;
    // Both prices are noted before the relic is taken, as they are the base of the comparison and
    // of the return to normal at the end.
    const int goldCost = gold->Cost(), platCost = platinum->Cost();
    Give("DamageUpStorePriceUp");
    // The raised price is rounded down: a price of 25 would become 37, not 37.5 or 38.
    EXPECT_EQ(gold->Cost(), Math::FloorToInt(static_cast<float>(goldCost) * 1.5f));
    EXPECT_EQ(gold->priceMarker->GetText(), std::to_string(gold->Cost()));
    EXPECT_EQ(platinum->Cost(), platCost);
    Held().RemoveItem("DamageUpStorePriceUp", true);
    EXPECT_EQ(gold->Cost(), goldCost);
}

TEST_F(EconomyRelics, AChestHoldsMoreTheFurtherTheRunHasGone) {
    // Each tier adds two relics, from 1 to 3 to 5. The last row adds a loop to a chest that
    // already holds 5, and it stays at 5.
    const struct {
        int loops, tiers, count;
    } cases[] = {{0, 0, 1}, {0, 1, 3}, {0, 2, 5}, {1, 2, 5}};
    Give("RandomRelicChest");
    // The chest is given once, before the loop, so its line has to follow the counters as they
    // change.
    for (const auto& [loops, tiers, count] : cases) {
        RunCounters::loopCount = loops;
        RunCounters::tierCount = tiers;
        EXPECT_EQ(Info("RandomRelicChest"), std::to_string(count)) << loops << " " << tiers;
    }
}

TEST_F(EconomyRelics, ThePiggyBankIsWorthAPointAFloorAndThreeATier) {
    Give("PortableTreasure");
    // The counters are moved by steps rather than set, as the relic counts from where they stood
    // when it was taken.
    RunCounters::stageCount += 2;
    EXPECT_EQ(Info("PortableTreasure"), "2");
    RunCounters::stageCount -= 2;
    ++RunCounters::tierCount;
    EXPECT_EQ(Info("PortableTreasure"), "3") << "a new tier begins its floors afresh";
    RunCounters::loopCount += 3;
    // The loops take the worth up to its cap of 20.
    EXPECT_EQ(Info("PortableTreasure"), "20");
}

// 1 for the vow, 4 loose relics and 3 in a group: 8 twentieths more damage; curses stay.
TEST_F(EconomyRelics, TheAsceticsVowCountsEveryRelicGivenUpAndKeepsTheCurses) {
    // The three gold relics join into one group, which the vow must count as 3 and not as 1.
    // DoubleToil is the curse that has to survive it.
    for (const char* id : {"MoveSpeedUp", "EvadeUp", "HealthUp", "ReduceCooldown", "GoldUp", "GoldOnTakeDamage",
                           "GoldOnKillStreak", "DoubleToil"})
        Give(id);
    ASSERT_TRUE(Held().ContainsItem("GoldGroupItem"));
    Give("DamageUpClearInventory");
    EXPECT_EQ(Info("DamageUpClearInventory"), Item::PercentToStr(0.4f, "+"));
    std::vector<std::string> kept = Held().GetItemIDList();
    // Sorted so that the comparison does not depend on the order in which the inventory lists its
    // relics.
    std::ranges::sort(kept);
    EXPECT_EQ(kept, (std::vector<std::string>{"DamageUpClearInventory", "DoubleToil"}));
}

// The relics that count what is held take the vow for itself and every relic that it took.
TEST_F(EconomyRelics, TheCountersOfRelicsCountWhatTheVowGaveUp) {
    for (const char* id : {"MoveSpeedUp", "EvadeUp", "HealthUp", "ReduceCooldown"}) Give(id);
    Give("DamageUpClearInventory");
    Give("DamageUpWithInventoryCount");
    // Four relics given up, the vow and this relic make 6, at 1% each.
    EXPECT_EQ(Info("DamageUpWithInventoryCount"), Item::PercentToStr(0.06f, "+"));
    // One more relic makes 7, and the one taken earlier must follow. The fixture set armor to 0,
    // so the stat shows this relic's share alone.
    Give("ArmorUpWithInventoryCount");
    EXPECT_EQ(Info("DamageUpWithInventoryCount"), Item::PercentToStr(0.07f, "+"));
    EXPECT_FLOAT_EQ(player->health->armorStat.CurrentValue(), 0.07f);
}

TEST_F(EconomyRelics, TheTollCoinStrikesHarderOnlyWhenPaid) {
    Give("DamageUpSkillsCostGold");
    const Ref<Player::SkillState> skill = player->GetAnyStandardSkill();
    ASSERT_TRUE(skill);
    // Run on a base of 100, the modifiers give a result that reads as a percentage: 125 is a
    // quarter more and 75 a quarter less.
    const auto damage = [&] { return skill->skillData->ApplyVarStatMod(StatData::damageStr, 100); };
    // Enough to pay for one skill only, so the second use goes unpaid. Its result of exactly 75
    // also shows that the bonus of the first is gone.
    Player::goldWallet->balance = 1;
    player->skillEnterEventHandlers(&*skill);
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_NEAR(damage(), 125, 0.01f);
    player->skillEnterEventHandlers(&*skill);
    EXPECT_NEAR(damage(), 75, 0.01f);
}

// The debt comes with the first scene after the loan, with a tenth of interest on each floor, and the contract goes
// once gold pickups have paid it.
TEST_F(EconomyRelics, TheMoneylendersDebtGrowsOnFloorsAndTheContractGoesWhenItIsPaid) {
    Wallet& debt = *Player::goldDebtWallet;
    // The fixture resets the gold and platinum wallets but not this one.
    debt.balance = 0;
    Give("BankLoan");
    EXPECT_EQ(Info("BankLoan"), "");
    // The loan of 250 is entered with its first tenth of interest already on it, which makes 275.
    Scenes::Loaded()("Fire");
    EXPECT_EQ(debt.balance, 275);
    EXPECT_EQ(Info("BankLoan"), "275");
    Scenes::Loaded()("PlayerRoom");
    EXPECT_EQ(debt.balance, 275) << "no interest off the floors";
    Scenes::Loaded()("Ice");
    // A tenth on 275 gives 302.5, which comes out as 303.
    EXPECT_EQ(debt.balance, 303);
    // Leaves a debt of 3, to show that the contract goes at zero and not merely when most of it is
    // paid.
    debt.Withdraw(300);
    EXPECT_TRUE(Held().ContainsItem("BankLoan"));
    debt.Withdraw(3);
    EXPECT_FALSE(Held().ContainsItem("BankLoan"));
}

}  // namespace
