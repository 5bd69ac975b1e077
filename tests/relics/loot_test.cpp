/*
 * Covers what relics and arcana may be offered, what they cost, and how pickups behave once they
 * lie on the floor. The draw tests change the unlock records or the inventory and then call
 * LootManager::Reset, which rebuilds the static lists that draws take from. The content and price
 * tests supply their own JSON tables, so their expected figures follow from the rows beside them.
 * Wallets are tested directly and through coins, while the pickup tests let time run until
 * something is collected, moved, expired or replaced.
 */
#include <gmock/gmock.h>

#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/records/game_data.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relic_fixture.h"
#include "relics/card/arcana_card.h"
#include "relics/item.h"
#include "relics/loot/drop_table.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/currency.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/orbs.h"
#include "relics/pickups/pickup_item.h"
#include "relics/relic_registry.h"
#include "relics/relic_stand_ins.h"
#include "relics/wallet.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/portal.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

using LootTest = RelicTest;

// Lets a test state just the fields it cares about. The parse result is dereferenced at once, so
// the text has to be valid JSON.
DropTableEntry Entry(std::string_view json) { return DropTableEntry::From(*Data::Parse(json)); }

TEST_F(GameTest, DrawsOfferOnlyWhatIsBuilt) {
    SpawnPlayer();
    for (const auto* ids : {&LootManager::availableItemIDList, &LootManager::lockedItemIDList})
        EXPECT_TRUE(std::ranges::all_of(*ids, RelicRegistry::IsBuilt));
    EXPECT_TRUE(std::ranges::all_of(LootManager::availableSkillList, ArcanaRegistry::IsBuilt));
    EXPECT_FALSE(LootManager::availableItemIDList.empty());
    // A table that names nothing but an unbuilt relic yields the no-drop ID, not the unknown name.
    EXPECT_EQ(Entry(R"({"itemDropList": ["NoSuchRelic"]})").ItemID(), LootManager::noDropID);

    // A party chest's themed sets name relics and arcana still to come; only the built ones drop.
    std::set<std::string> relics, arcana;
    // Contents vary from chest to chest, so many are opened and the IDs gathered in sets.
    for (int chest = 0; chest < 40; ++chest) {
        const auto party = Instantiate<TreasureChestParty>(TreasureChestParty::Template(), {.position = Vec2(8, 0)});
        RunFrames(2);
        party->health->TakeDie();
        RunFrames(2);
        for (const Ref<ItemDrop>& drop : Scenes::FindComponents<ItemDrop>()) relics.insert(drop->itemID);
        for (const Ref<SkillDrop>& drop : Scenes::FindComponents<SkillDrop>()) arcana.insert(drop->skillID);
        // Clears the floor, so that the next round doesn't gather this chest's drops again.
        for (const Ref<PickupItem>& pickup : Scenes::FindComponents<PickupItem>()) pickup->Object().Destroy();
        party->Object().Destroy();
        RunFrames(1);
    }
    // Guards the loops below, which would pass without checking anything if no chest had dropped a
    // relic.
    EXPECT_GT(relics.size(), 5u);
    for (const std::string& id : relics) EXPECT_TRUE(RelicRegistry::IsBuilt(id)) << id;
    for (const std::string& id : arcana) EXPECT_TRUE(ArcanaRegistry::IsBuilt(id)) << id;
}

TEST_F(LootTest, RelicListsFollowUnlocksAndWhatIsHeld) {
    using IDs = LootManager::IDs;
    const auto& relics = LootManager::completeItemDict();
    const auto offered = [](const Item& relic) { return !relic.notForSale && !relic.combineOnly; };

    // With nothing unlocked the lowest tiers lend an offer's worth of locked relics, and the locked ones that are for
    // sale are all there is to draw: the starting relic among them is never offered.
    GameDataManager::gameData.itemDataDictionary.clear();
    LootManager::Reset();
    const IDs locked = LootManager::lockedItemIDList;
    EXPECT_GE(std::ssize(locked), LootManager::lockedOfferCount);
    IDs lockedOnSale;
    for (const std::string& id : locked) {
        if (!relics.at(id)->isCursed && offered(*relics.at(id))) lockedOnSale.push_back(id);
    }
    // Strictly fewer, so at least one locked relic is held back from the offer. Without such a
    // relic the comparison below would not show that any are filtered out.
    EXPECT_LT(lockedOnSale.size(), locked.size());
    EXPECT_THAT(LootManager::availableItemIDList, testing::UnorderedElementsAreArray(lockedOnSale));

    // With all unlocked each relic on sale is in the one list of its kind, and none is locked.
    for (const std::string& id : RelicRegistry::BuiltIDs()) GameDataManager::gameData.UpdateItemDataEntry(id, true);
    LootManager::Reset();
    EXPECT_EQ(LootManager::GetLockedItemID(), "");
    size_t plain = 0, cursed = 0, hubOnly = 0;
    for (const auto& [id, relic] : relics) {
        // Hub-only matters just for cursed relics: one that isn't cursed belongs in the plain list
        // either way.
        const IDs& list = !relic->isCursed ? LootManager::availableItemIDList
                          : relic->hubOnly ? LootManager::cursedHubOnlyItemIDList
                                           : LootManager::cursedItemIDList;
        // Being combine-only keeps a relic off its list unless it is both cursed and hub-only. Not
        // being for sale rules it out in any case.
        const bool expected = !relic->notForSale && ((relic->hubOnly && relic->isCursed) || !relic->combineOnly);
        EXPECT_EQ(Contains(list, id), expected) << id;
        if (expected) ++(!relic->isCursed ? plain : relic->hubOnly ? hubOnly : cursed);
    }
    // Membership was checked above relic by relic. Equal sizes add that no list holds an ID twice
    // or one the registry doesn't know.
    EXPECT_EQ(LootManager::availableItemIDList.size(), plain);
    EXPECT_EQ(LootManager::cursedItemIDList.size(), cursed);
    EXPECT_EQ(LootManager::cursedHubOnlyItemIDList.size(), hubOnly);
    EXPECT_GT(cursed, 0u);
    EXPECT_GT(hubOnly, 0u);

    // What is held, and the ingredients of a held set, are drawn no more: each of the rest once, and then nothing.
    Give({"GradSet", "FireAura", "FrostAura"});
    LootManager::Reset();
    std::set<std::string> drawn;
    // A draw takes the relic off the list. With 50 plain relics, 47 would remain after the three
    // that are ruled out; the last three draws then find nothing and all give the same answer, so
    // the set ends up with 47 + 1 = 48 entries. A relic drawn twice would make it smaller.
    for (size_t i = 0; i < plain; ++i) drawn.insert(LootManager::GetAvailableItemID(-1));
    EXPECT_EQ(drawn.size(), plain - 3 + 1) << "each once, and then nothing";
    for (const char* id : {"GradCap", "FireAura", "FrostAura"}) EXPECT_FALSE(drawn.contains(id)) << id;
    // The set's other ingredient is cursed, so it is missing from the cursed list and not among
    // the three subtracted above.
    EXPECT_FALSE(Contains(LootManager::cursedItemIDList, "GradBouquet"));
    // The argument picks the kind: 1 draws a cursed relic, where -1 drew from the plain list.
    EXPECT_TRUE(Item::IsCursedItem(LootManager::GetAvailableItemID(1)));

    // A set made of a set keeps out the ingredients of both.
    Give({"ParryTrio"});
    LootManager::Reset();
    // Both lists are searched, so the check holds whichever of the ingredients are cursed.
    for (const char* id : {"ParryStun", "ParryHeal", "ParrySidestep"}) {
        EXPECT_FALSE(Contains(LootManager::availableItemIDList, id)) << id;
        EXPECT_FALSE(Contains(LootManager::cursedItemIDList, id)) << id;
    }
}

// The relic table against the classes: each fault names where the wrong fact stands.
TEST(RelicContent, EachFaultNamesTheFileAndLineOfTheFactThatIsWrong) {
    // DamageUp lacks both tier and price and so earns two faults. GoldGroupItem claims to be
    // tiered although its class is a group, and the last row lists a member that has no row.
    // ArmorUp is the sound one: its tier of 0 is a real tier and must not be taken for a missing
    // one.
    Assets::Provide("Data/Loot/Relics.json", R"({"relics": [
        {"id": "DamageUp", "category": "Offense", "source": "Tiered"},
        {"id": "GoldGroupItem", "category": "Misc", "source": "Tiered", "tier": 4, "price": 8},
        {"id": "ArmorUp", "category": "Defense", "source": "Tiered", "tier": 0, "price": 4},
        {"id": "StatusChanceUpGroupItem", "category": "Offense", "source": "Group", "members": ["Nowhere"]}]})");
    const RelicStandIns standIns;
    // The fault is expected to name the line of the Add call, so that call has to stay directly
    // below this one.
    const int line = __LINE__ + 1;
    RelicRegistry::Add("Rowless", [] { return Shared<Item>::Make("Rowless"); });

    std::vector<std::string> faults;
    for (const std::string& fault : ContentCheck::RunAll()) {
        // The run covers all registered content, so faults about other relics are left out.
        // ArmorUp must stay in this list, or the last expectation could never fail.
        for (const char* id : {"'Rowless'", "'DamageUp'", "'GoldGroupItem'", "'ArmorUp'", "'Nowhere'"}) {
            if (Contains(fault, id)) faults.push_back(fault);
        }
    }
    using testing::HasSubstr;
    EXPECT_THAT(faults, testing::IsSupersetOf({
                            HasSubstr(Format("loot_test.cpp:{}: 'Rowless' is registered but has no row", line)),
                            HasSubstr("'DamageUp' is tiered but has no tier of 0 to 4"),
                            HasSubstr("'DamageUp' is sold but its row has no price"),
                            HasSubstr("'GoldGroupItem' is made otherwise than its row's source, Tiered, says"),
                            HasSubstr("'Nowhere' is in StatusChanceUpGroupItem but has no row"),
                        }));
    EXPECT_THAT(faults, testing::Not(testing::Contains(HasSubstr("'ArmorUp'")))) << "its facts agree";
}

TEST(Prices, FollowTheRowsTheFileAndTheTier) {
    Assets::Provide("Data/Loot/Relics.json", R"({"relics": [
        {"id": "FireAura", "category": "Offense", "source": "Tiered", "tier": 4, "price": 10},
        {"id": "DamageUp", "category": "Offense", "source": "Tiered", "tier": 0}]})");
    Assets::Provide("Data/Loot/StorePrices.json", R"({"storePrices": [
        {"name": "ChaosDash", "price": 2}, {"name": "ChaosDash", "price": 3}]})");
    // Gold comes to 25 for each point of price: 10 gives 250, and a missing price counts as 1 and
    // gives 25. ChaosDash is listed twice and the later entry counts, 3 * 25 = 75 and not 50.
    // Platinum for the two relics goes by tier instead, 30 at tier 4 and 5 at tier 0.
    const std::tuple<const char*, bool, int, int> cases[] = {{"FireAura", true, 250, 30},
                                                             {"DamageUp", true, 25, 5},
                                                             {"ChaosDash", false, 75, 8},
                                                             {"FireDash", false, 25, 6},
                                                             {"UseFlameWolf", false, 25, 21}};
    for (const auto& [id, isRelic, gold, platinum] : cases) {
        EXPECT_EQ(LootManager::GetPrice(id), gold) << id;
        EXPECT_EQ(LootManager::GetPlatPrice(id, isRelic), platinum) << id;
    }
}

TEST_F(LootTest, TablesBendToGoldDifficultyAndHealth) {
    // Only the minimum amounts are given, so the results are exact and can be compared without a
    // range.
    const DropTableEntry entry = Entry(R"({"minGold": 8, "minPlat": 3, "platDropRate": 1, "itemDropRate": 0.3})");
    EXPECT_EQ(entry.maxItem, 1);
    Level::totalEnemyCount = 10;
    // With 4 of 10 enemies defeated the 8 gold stays as it is. At 5 of 10 the gold already found
    // in the level counts: 100 is little and raises the drop to 10, 500 is plenty and halves it to
    // 4.
    for (const auto& [defeated, levelGold, gold] : {std::tuple(4, 0, 8), {5, 100, 10}, {5, 500, 4}}) {
        Level::enemiesDefeatedCount = defeated;
        RunCounters::levelGold = levelGold;
        EXPECT_EQ(entry.GoldAmount(), gold);
    }
    // Set after the gold cases, so their figures don't include it. It lifts the platinum from 3 to
    // 4 and is still in force when the health compensation is read.
    SetDifficulty(2);
    EXPECT_EQ(entry.PlatAmount(), 4);
    player->health->SetCurrentHealthValue(50);
    EXPECT_FLOAT_EQ(LootManager::HealthDropCompensationVal(), 1.625f);
}

TEST(Wallets, CapDepositsAndRefuseOverdrafts) {
    GoldWallet wallet(9990);
    std::vector<int> changes;
    // Gets the amount by reference before the cap applies, so the deposit of 10 below becomes 20.
    wallet.preDepositEventHandlers.Add(&wallet, [](int& amount) { amount *= 2; });
    wallet.depositEventHandlers.Add(&wallet, [&](int amount) { changes.push_back(amount); });
    wallet.withdrawEventHandlers.Add(&wallet, [&](int amount) { changes.push_back(-amount); });
    // Of the 20 only 9 fit under the cap of 9999, and the event reports those 9. A full wallet
    // then refuses even 1.
    EXPECT_TRUE(wallet.Deposit(10));
    EXPECT_FALSE(wallet.Deposit(1));
    EXPECT_FALSE(wallet.Withdraw(10000));
    EXPECT_TRUE(wallet.Withdraw(9998));
    // Takes what there is, the 1 left after 9999 - 9998, and fails only once the wallet is empty.
    // Plain Withdraw refuses any amount above the balance.
    EXPECT_TRUE(wallet.WithdrawIfAny(3));
    EXPECT_FALSE(wallet.WithdrawIfAny(3));
    // The refused calls raise no event, so three changes are recorded for six calls.
    EXPECT_EQ(changes, (std::vector{9, -9998, -1}));
}

TEST(Wallets, AGuestsGoldWaitsForTheHostButItsDebtIsItsOwn) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    GoldWallet gold(10);
    DebtWallet debt(10);
    // Both calls report success on a client, but just the debt changes at once; the gold balance
    // stays put.
    EXPECT_TRUE(gold.Withdraw(4) && debt.Withdraw(4));
    EXPECT_EQ(gold.balance, 10);
    EXPECT_EQ(debt.balance, 6);
    // The state is global and would carry over into the tests that run after this one.
    BattleServerManager::State = NETWORKSTATE::NONE;
}

TEST_F(LootTest, CoinsFlyToThePlayerAndPayOffDebtFirst) {
    Player::goldDebtWallet->Deposit(3);
    LootManager::DropGold({0.5f, 0}, 12);
    EXPECT_EQ(Scenes::FindComponents<Gold>().size(), 4u);
    RunSeconds(0.5f);
    EXPECT_EQ(Player::goldDebtWallet->balance, 3) << "they are still settling";
    EXPECT_TRUE(RunUntil([] { return !Scenes::FindComponent<Gold>(); }));
    EXPECT_EQ(Player::goldDebtWallet->balance, 0);
    // Of the 12 gold 3 pays off the debt and 9 reaches the wallet. The level's count goes up by
    // those 9 too, not by the 12 dropped.
    EXPECT_EQ(Player::goldWallet->balance, 9);
    EXPECT_EQ(RunCounters::levelGold, 9);
}

TEST_F(LootTest, AHealthOrbWaitsUntilItIsNeeded) {
    // Without the random offset and movement the orb lies right on the player, so distance can't
    // be why it isn't taken. It stays for two seconds and goes only once health is down, adding
    // 25.
    ItemSpawner::Instance()->SpawnItem(PickupPool::HealthPowerup, player->HurtBoxPosition(),
                                       {.randomizeSpawnLocation = false, .randomizeMovement = false});
    RunSeconds(2);
    ASSERT_TRUE(Scenes::FindComponent<HealthPowerup>());
    player->health->SetCurrentHealthValue(100);
    RunSeconds(1);
    EXPECT_EQ(player->health->CurrentHealthValue(), 125);
    EXPECT_FALSE(Scenes::FindComponent<HealthPowerup>());
}

// Whoever stepped up to take it would be carried off across the floor instead.
TEST_F(LootTest, NoDropComesToRestOnATeleporter) {
    const Vec2 portalSpot{6, 0};
    const Ref<Portal> portal = Instantiate<Portal>(Portal::Template(), {.position = portalSpot});
    // Leaves a single teleporter in the room, so the distances below need measuring from one spot
    // only.
    portal->createReturnPortal = false;
    portal->targetLocation = {-6, 0};
    RunFrames(2);
    for (int i = 0; i < 6; ++i) ItemSpawner::Instance()->SpawnItem(PickupPool::HealthPowerup, portalSpot);
    // The six above scatter at random and might clear the portal by luck. This one is placed half
    // a unit from its centre with no random movement, so it has to be moved away.
    ItemSpawner::Instance()->SpawnItem(PickupPool::HealthPowerup, portalSpot + Vec2(0.5f, 0),
                                       {.randomizeSpawnLocation = false, .randomizeMovement = false});
    RunSeconds(2);
    const std::vector<Ref<HealthPowerup>> orbs = Scenes::FindComponents<HealthPowerup>();
    // Six scattered and one placed: none may be lost in being moved.
    EXPECT_EQ(orbs.size(), 7u);
    for (const Ref<HealthPowerup>& orb : orbs) {
        EXPECT_GT((orb->Position() - portalSpot).Length(), 1.5f)
            << "at " << orb->Position().x << ", " << orb->Position().y;
    }
}

TEST_F(LootTest, AMarkedArcanaExpiresAndARespawnerReplacesWhatIsGone) {
    const auto drop =
        ItemSpawner::Instance()
            ->SpawnItem(PickupPool::SkillDrop, {8, 0}, {.otherValue = "NewShootFireballSignature", .useLifeTime = true})
            .As<SkillDrop>();
    // New and Signature are not part of the arcana's ID: they are split off the requested value
    // and show up as flags on the drop.
    EXPECT_EQ(drop->skillID, "ShootFireball");
    EXPECT_TRUE(drop->isSignature && drop->lockedSkillSelected && !drop->isEmpowered);

    const auto respawner = Instantiate<ItemRespawner>("Items/ItemRespawner", {.position = Vec2(-8, 0)});
    RunFrames(2);
    // Disabling the item stands in for its being taken, and starts the wait for a replacement.
    respawner->currentItem->Disable();
    RunSeconds(9.5f);
    // After 9.5 seconds the marked arcana is the one pickup left in play, so it hasn't expired and
    // nothing has been respawned. One more second sees both happen.
    EXPECT_EQ(Scenes::FindComponent<PickupItem>(), drop);
    RunSeconds(1);
    // The expired drop is switched off and can still be reached through the reference held here.
    EXPECT_FALSE(drop->Object().IsActive());
    EXPECT_TRUE(Scenes::FindComponent<HealthPowerup>());
}

TEST_F(LootTest, ACardRevealsItsEnemyAndReturnsToItsPool) {
    const Ref<Enemy> enemy = Enemy::Spawn("Knight", {9, 0}, {.spawnCard = true});
    RunSeconds(0.5f);
    // The enemy exists from the start but stays inactive while its card is showing.
    EXPECT_FALSE(enemy->Object().IsActive());
    EXPECT_TRUE(Scenes::FindComponent<Arcana>()->iconRenderer->sprite);
    EXPECT_TRUE(RunUntil([&] { return enemy->Object().IsActive(); }, 1));
    // The card outlasts the reveal a little, so its going is awaited separately.
    EXPECT_TRUE(RunUntil([] { return !Scenes::FindComponent<Arcana>(); }, 1));
}

}  // namespace
