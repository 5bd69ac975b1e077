/*
 * Walks a player through talks with the characters who sell or trade services, and checks message
 * by message what each one says, takes and gives. Meet puts player and character side by side and
 * waits until they are bound; Step and Steps then drive the talk, and Rebind readies the same pair
 * for another one. Wallets, sold flags and the network state are statics, so a test sets them
 * before a talk and compares them after it. Many prices are tried from both sides, one coin short
 * and then exact. Tests that play the host set BattleServerManager::State to HOST and put NONE
 * back at the end.
 */
#include <functional>
#include <tuple>

#include "allies/npc/npc.h"
#include "allies/npc/services/chance_npcs.h"
#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/run_setup_npcs.h"
#include "areaeffects/explosion.h"
#include "areaeffects/relic_well.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run/run_modifier.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "net/records.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "relics/inventory.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/pickup_item.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/heal_stand.h"
#include "relics/stores/store_item.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/dialog/dialog_manager.h"

// Declared outside the unnamed namespace on purpose of scope: inside it, the name would mean a new
// class local to this file, and the EXPECT_THROW checks would not catch the one that is thrown.
class WireError;

namespace {

// A player beside one of the characters who serve, with the game's own dialogs. The steps are talk steps as a
// Confirm takes them; each returns the message then on screen, or -1 once the talk has closed.
class ServiceTest : public GameTest {
protected:
    // Reuses the player in slot 0 if there is one and spawns one otherwise, so a test that loops
    // over cases keeps its player, relics included, unless it destroys it between cases. The
    // character stands 1.2 units to the right of the player, who is always moved back to the
    // origin first.
    template <class T>
    Ref<T> Meet(std::string_view templateID, std::string_view dialogID = {}) {
        player = Roster::ActivePlayer(0) ? Ref(Roster::ActivePlayer(0)) : SpawnPlayer();
        player->SetPosition({0, 0});
        const Ref<T> npc = Instantiate<T>(Format("Npcs/{}", templateID), {.position = Vec2{1.2f, 0}});
        RunFrames(2);
        // The ID goes in after two frames have run, so it replaces whatever the character holds by
        // then, and before any talk begins. An empty argument leaves the character's own ID alone.
        if (!dialogID.empty()) npc->myDialogID = dialogID;
        // A failed wait is reported with EXPECT because ASSERT returns without a value and cannot
        // be used in a function that returns a Ref. The test therefore goes on even when the two
        // were not bound.
        EXPECT_TRUE(RunUntil([&] { return npc->player == player; }, 1));
        return npc;
    }

    // After a talk, the player is bound again as long as it stands there.
    void Rebind(const Npc& npc) const {
        EXPECT_TRUE(RunUntil([&] { return npc.player == player; }, 1));
    }
    // The dialog index is one past the message on screen, hence the subtraction: after the first
    // message the index is 1 and the step reports 0. It also means that SetCurrentDialogIndex(6)
    // followed by a step shows message 6.
    static int Step(Npc& npc) {
        npc.Interacted();
        RunFrames(2);
        return DialogManager::IsActive() ? npc.CurrentDialogIndex() - 1 : -1;
    }
    // Takes exactly count steps and does not stop at -1, so an expected list that closes the talk
    // should have -1 as its last entry; a further step would call Interacted on a talk already
    // over.
    static std::vector<int> Steps(Npc& npc, int count) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) shown.push_back(Step(npc));
        return shown;
    }
    // Counts what lies in the whole scene, leftovers of earlier cases included, which is why
    // callers compare it with a count taken beforehand.
    static size_t Pickups() { return Scenes::FindComponents<PickupItem>().size(); }
    // Writes both balances outright, so a 0 empties that wallet of whatever an earlier case left
    // in it.
    static void SetMoney(int gold, int platinum) {
        Player::goldWallet->balance = gold;
        Player::platWallet->balance = platinum;
    }
    bool Talking() const { return player->IsInState("Paused"); }
    // A talk holds its player in the Paused state. This gives the player up to a second to leave
    // it, and returns true at once if it is not held.
    bool ReleasedSoon() const {
        return RunUntil([this] { return !player->IsInState("Paused"); }, 1);
    }

    // Filled by Meet, or by the test itself. Rebind and ReleasedSoon read it, so neither can be
    // used before that.
    Ref<Player> player;
};

}  // namespace

TEST_F(ServiceTest, TheBankerTurnsAllGoldIntoPlatinumOnceAndATokenPaysItsHolder) {
    // The figures follow a rate of 0.09 rounded up: 100 gold gives exactly 9 in single precision,
    // while 300 lands just above 27. With neither gold nor token the banker refuses with message 2
    // and the talk closes.
    struct Case {
        int gold;
        bool token;
        int platinum;
        std::vector<int> shown;
    };
    // 300 gold: the single-precision product 27.000002 rounds up to 28.
    for (const Case& c : {Case{100, false, 9, {0, 1, 3}}, Case{300, false, 28, {0, 1, 3}},
                          Case{0, false, 0, {0, 1, 2, -1}}, Case{0, true, 1, {0, 1, 3}}}) {
        const auto banker = Meet<BankerNpc>("BankerNpc");
        SetMoney(c.gold, 0);
        if (c.token) player->inventory->AddItem("TokenBanker");
        const size_t dropsBefore = Pickups();
        // The counter keeps running over the cases, so only its growth is checked. The platinum
        // that the token pays is not counted there: in the last case the balance is 1 and the
        // growth 0.
        const int counted = RunCounters::levelPlat;
        EXPECT_EQ(Steps(*banker, static_cast<int>(c.shown.size())), c.shown) << c.gold;
        EXPECT_EQ(Player::platWallet->balance, c.platinum) << c.gold;
        EXPECT_EQ(Player::goldWallet->balance, 0);
        EXPECT_EQ(RunCounters::levelPlat - counted, c.token ? 0 : c.platinum);
        RunFrames(5);
        EXPECT_EQ(Pickups() > dropsBefore, c.token) << "the bonus falls only for the token's holder";
        EXPECT_FALSE(player->inventory->ContainsItem("TokenBanker"));
        // In the cases that were served the talk is still open on message 3 here, so this also
        // checks that a character removed in the middle of a talk lets its player go.
        banker->Object().Destroy();
        EXPECT_TRUE(ReleasedSoon());
    }
}

TEST_F(ServiceTest, TheJewelerSellsGoldForPlatinumOncePerVisit) {
    const auto jeweler = Meet<JewelerNpc>("JewelerNpc", "Jeweler-Hub");
    // The price is 20 platinum for 200 gold. One platinum short, the talk turns to message 1 and
    // closes without touching the wallet.
    SetMoney(0, 19);
    EXPECT_EQ(Steps(*jeweler, 3), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(Player::platWallet->balance, 19);
    EXPECT_TRUE(ReleasedSoon());

    SetMoney(0, 20);
    Rebind(*jeweler);
    EXPECT_EQ(Steps(*jeweler, 3), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Player::goldWallet->balance, 200);
    EXPECT_EQ(Player::platWallet->balance, 0);
    // The sale left message 3 on screen. This step moves past it, so that the next one opens a new
    // talk, which starts at message 3 and not at the greeting.
    Step(*jeweler);
    Rebind(*jeweler);
    EXPECT_EQ(Step(*jeweler), 3) << "a second sale in one visit";
}

TEST_F(ServiceTest, TheDoctorTakesAnArcanaOrATokenForHealsAndARemedy) {
    // An arcana alone pays for three drops; a token is taken first, gives five and spares the
    // arcana; with neither, message 3 refuses and nothing falls.
    struct Case {
        bool token, arcana;
        std::vector<int> shown;
        size_t drops;
    };
    for (const Case& c :
         {Case{false, true, {0, 1, 4}, 3}, Case{true, true, {0, 2, 4}, 5}, Case{false, false, {0, 1, 3, -1}, 0}}) {
        const auto doctor = Meet<DoctorNpc>("DoctorNpc");
        // A new player comes with an arcana, so the refusal has to be set up by removing skills
        // until none is found. The loop ends only because each pass takes one away.
        if (!c.arcana) {
            while (const auto skill = player->GetRandomStandardSkill(true, true)) player->RemoveSkill(skill.Get());
        }
        if (c.token) player->inventory->AddItem("TokenDoctor");
        // Counted after the token is added, so the token is part of the figure: with it the count
        // goes up by the remedy and down by the token and ends unchanged, while a service paid by
        // arcana ends one higher.
        const int relics = player->inventory->Count();
        const bool hadArcana = static_cast<bool>(player->GetRandomStandardSkill(true, true));
        const size_t dropsBefore = Pickups();
        EXPECT_EQ(Steps(*doctor, static_cast<int>(c.shown.size())), c.shown) << c.token;
        RunFrames(5);
        EXPECT_EQ(Pickups() - dropsBefore, c.drops) << c.token;
        const bool served = c.drops > 0;
        // The token is used up, an arcana pays otherwise, and a remedy joins.
        EXPECT_EQ(player->inventory->Count(), relics + (served ? 1 : 0) - (c.token ? 1 : 0));
        if (c.token) EXPECT_EQ(static_cast<bool>(player->GetRandomStandardSkill(true, true)), hadArcana);
        doctor->Object().Destroy();
        EXPECT_TRUE(ReleasedSoon());
        // The next case needs a player with its arcana back and no remedy yet, and Meet would
        // otherwise reuse this one. The player goes last, since ReleasedSoon still reads its
        // state.
        player->Object().Destroy();
        RunFrames(2);
    }
}

TEST_F(ServiceTest, TheDoctorSaysNoRemedyWasGivenWhenTheInventoryRefusesIt) {
    // In the hub a full inventory cannot make room by dropping a relic, so it refuses the remedy.
    EnterScene("Hub");
    const auto doctor = Meet<DoctorNpc>("DoctorNpc");
    // The doctor's own remedies are left out of the filling, so that a refusal can only come from
    // the lack of room and not from a remedy already held.
    for (const std::string& id : RelicRegistry::BuiltIDs()) {
        if (player->inventory->IsFull()) break;
        if (!Contains(DoctorNpc::ItemList(), id)) player->inventory->AddItem(id);
    }
    // Without this stop, a list of relics too short to fill the inventory would leave room for the
    // remedy and test something else.
    ASSERT_TRUE(player->inventory->IsFull());
    const std::vector<std::string> held = player->inventory->GetItemIDList();
    // Message 5 stands where a successful service shows message 4.
    EXPECT_EQ(Steps(*doctor, 3), (std::vector<int>{0, 1, 5}));
    EXPECT_EQ(player->inventory->GetItemIDList(), held);
}

TEST_F(ServiceTest, TheCollectorsWellPaysForARelicAndTheCollectorRemarksOnIt) {
    const auto collector = Meet<CollectorNpc>("CollectorNpc");
    ASSERT_TRUE(collector->relicWell);
    collector->Object().SetPosition({8, 0});  // The coins still fall where the well first stood.
    const std::string relic = "DamageUp";
    // The well pays 40 percent of the relic's price, rounded up to whole gold.
    const int paid = Math::CeilToInt(0.4f * static_cast<float>(LootManager::GetPrice(relic)));
    LootManager::DropItem(collector->relicWell->Position() + Vec2(1.2f, 0), 1, relic, false, 0);
    // This wait is meant to run out: it spends 0.9 seconds next to the well and fails if any gold
    // shows up in that time. The wait after it then allows the sale.
    EXPECT_FALSE(RunUntil([&] { return collector->relicWell->goldValue > 0; }, 0.9f)) << "sold within its first second";
    ASSERT_TRUE(RunUntil([&] { return collector->relicWell->goldValue > 0; }, 4));
    EXPECT_EQ(collector->relicWell->goldValue, paid);
    // The remark depends on the sum paid, with steps at 150 and 200: a relic priced 375 pays 150
    // and earns remark 2, one priced 500 pays 200 and earns remark 3, and anything less than 150
    // earns remark 1.
    EXPECT_EQ(collector->dialogResponseVal, paid > 199 ? 3 : paid > 149 ? 2 : 1);
    EXPECT_TRUE(RunUntil([] { return !DialogManager::IsActive(); }, 2)) << "the remark closes by itself";
}

// A guest's request for a service is a request: the host charges its own trader's price, from the party's platinum,
// and turns away what the party cannot pay and what has been sold, as to the other device a moment before.
TEST_F(ServiceTest, AGuestsServiceCostsTheHostsOwnPriceOnce) {
    // Services are told apart by plain numbers, and ChargeGuest and MarkSold take the same one.
    // The tests below use 1 and 2 for easy mode off and on, 3 for the hard run, 4 for the random
    // build and 5 for the jeweler's sale.
    constexpr int hardRun = 3;
    const auto wizard = Meet<DifficultyNpc>("DifficultyNpc", "DifficultyNpc-Hub");
    const auto seer = Meet<ElementSeerNpc>("ElementSeerNpc", "ElementSeer-Hub");
    const auto merchant = Meet<OutfitMerchantNpc>("OutfitMerchantNpc", "OutfitMerchant-Hub");
    BattleServerManager::State = NETWORKSTATE::HOST;
    SetMoney(0, 30);
    // The wallet could pay either sum, so what is refused is a price that differs from the
    // trader's own, whether too low or too high.
    for (const int asked : {0, wizard->cost + 5}) EXPECT_THROW(DifficultyNpc::ChargeGuest(hardRun, asked), WireError);
    EXPECT_THROW(ElementSeerNpc::ChargeFor("Nowhere"), WireError) << "no tier that the seer offers";
    EXPECT_EQ(Player::platWallet->balance, 30);

    const std::tuple<const char*, int, std::function<void()>> services[] = {
        {"the hard run", wizard->cost,
         [&] {
             // For the hard run, charging and marking as sold are two calls, and without the
             // second the repeat below would be charged again. The other two services record the
             // sale within their single call.
             DifficultyNpc::ChargeGuest(hardRun, wizard->cost);
             DifficultyNpc::MarkSold(hardRun);
         }},
        {"the seer's tier", seer->cost, [] { ElementSeerNpc::ChargeFor("Fire"); }},
        {"the merchant's cloak", merchant->cost, [&] { merchant->ChargeFor(*player); }},
    };
    for (const auto& [what, price, buy] : services) {
        // One short comes first, while nothing is sold yet, so that this refusal is about money.
        // With 30 the party can still pay after buying once, so the second refusal is about the
        // sale already made.
        SetMoney(0, price - 1);
        EXPECT_THROW(buy(), WireError) << what << ", short of platinum";
        EXPECT_EQ(Player::platWallet->balance, price - 1) << what;
        SetMoney(0, 30);
        buy();
        EXPECT_EQ(Player::platWallet->balance, 30 - price) << what;
        EXPECT_THROW(buy(), WireError) << what << ", bought again";
        EXPECT_EQ(Player::platWallet->balance, 30 - price) << what;
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// Easy mode is the difficulty seller's, and is off for a hard run: a guest's word for it elsewhere, as on a floor, or
// once the hard run is bought, is turned away, and turning it off is always taken where the seller stands.
TEST_F(ServiceTest, AGuestSetsEasyModeOnlyAtTheSellerAndNotForAHardRun) {
    constexpr int easyOff = 1, easyOn = 2, hardRun = 3;
    BattleServerManager::State = NETWORKSTATE::HOST;
    // Has to come before Meet, while no seller stands in the scene.
    EXPECT_THROW(DifficultyNpc::ChargeGuest(easyOn, 0), WireError) << "with no seller here";
    const auto wizard = Meet<DifficultyNpc>("DifficultyNpc", "DifficultyNpc-Hub");
    EXPECT_NO_THROW(DifficultyNpc::ChargeGuest(easyOn, 0));
    EXPECT_NO_THROW(DifficultyNpc::ChargeGuest(easyOff, 0));
    // Easy mode went through at a price of 0 above; the hard run needs the full cost, and from
    // here on only turning easy mode off is accepted.
    SetMoney(0, wizard->cost);
    DifficultyNpc::ChargeGuest(hardRun, wizard->cost);
    DifficultyNpc::MarkSold(hardRun);
    EXPECT_THROW(DifficultyNpc::ChargeGuest(easyOn, 0), WireError) << "for a hard run";
    EXPECT_NO_THROW(DifficultyNpc::ChargeGuest(easyOff, 0));
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// What sells once sells once to the party on two devices: the host's own sale is sold at once, as on one device, so
// that a guest's word for it that reaches the host before the host's own word has come back is turned away; and a sale
// that the host took from its guest while its own player heard the offer is not made again to that player.
TEST_F(ServiceTest, WhatSellsOnceIsSoldOnceWhicheverDeviceComesFirst) {
    constexpr int hardRun = 3, randomBuild = 4, jewelerSale = 5;
    player = SpawnPlayer();
    BattleServerManager::State = NETWORKSTATE::HOST;
    // Each brings the host's player to the offer, whose Confirm buys.
    const std::tuple<const char*, int, std::function<Ref<Npc>()>> sellers[] = {
        {"the hard run", hardRun,
         [&] {
             // Four steps reach the choice, message 3. The flag and the index are then set by hand
             // to do what Cancel does there, and the next step shows message 6, the offer.
             const auto wizard = Meet<DifficultyNpc>("DifficultyNpc", "DifficultyNpc-Hub");
             Steps(*wizard, 4);
             DialogManager::ifClickCancelBtn = true;  // Cancel on the choice hears the offer of the hard way.
             wizard->SetCurrentDialogIndex(6);
             EXPECT_EQ(Step(*wizard), 6);
             return Ref<Npc>(wizard);
         }},
        {"the random build", randomBuild,
         [&] {
             // Two steps stop at message 1, the offer; a third would already buy.
             const auto seller = Meet<Npc>("RandomBuildNpc", "RandomBuildNpc-Hub");
             EXPECT_EQ(Steps(*seller, 2), (std::vector<int>{0, 1}));
             return seller;
         }},
        {"the jeweler", jewelerSale,
         [&] {
             const auto jeweler = Meet<JewelerNpc>("JewelerNpc", "Jeweler-Hub");
             EXPECT_EQ(Steps(*jeweler, 2), (std::vector<int>{0, 2}));
             return Ref<Npc>(jeweler);
         }},
    };
    // No word comes back here: the next visit begins afresh.
    const auto forget = [] { DifficultyNpc::difficultySet = JewelerNpc::goldTraded = RandomBuildNpc::sold = false; };
    for (const auto& [what, code, hearOffer] : sellers) {
        // First half: the host's player buys, and the guest's request comes second. Its refusal
        // must leave the balance as the first sale left it.
        SetMoney(0, 30);
        Ref<Npc> seller = hearOffer();
        Step(*seller);
        const int left = Player::platWallet->balance;
        EXPECT_LT(left, 30) << what << ", bought by the host's player";
        // Its own trader's price: only that it is sold turns it away.
        EXPECT_THROW(DifficultyNpc::ChargeGuest(code, code == jewelerSale ? 20 : 10), WireError) << what;
        EXPECT_EQ(Player::platWallet->balance, left) << what;
        seller->Object().Destroy();
        RunFrames(2);
        forget();

        SetMoney(0, 30);
        // The offer must be heard before the sale is marked. Marked earlier, the seller would
        // greet a buyer and the messages expected inside hearOffer would not come.
        seller = hearOffer();
        DifficultyNpc::MarkSold(code);  // as the host takes the guest's word
        Step(*seller);
        // The step confirms an offer that went stale while it was on screen, so the seller has to
        // look at the sold flag again when it is confirmed, not just when the talk starts.
        EXPECT_EQ(Player::platWallet->balance, 30) << what << ", bought by the guest's player first";
        seller->Object().Destroy();
        RunFrames(2);
        forget();
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

TEST_F(ServiceTest, TheDifficultySellerSetsEasyModeFreeAndSellsTheHardRun) {
    const auto wizard = Meet<DifficultyNpc>("DifficultyNpc", "DifficultyNpc-Hub");
    // An empty wallet shows that easy mode costs nothing.
    SetMoney(0, 0);
    EXPECT_EQ(Steps(*wizard, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(GameDataManager::gameSettings.isEasyMode);
    EXPECT_EQ(Steps(*wizard, 2), (std::vector<int>{5, -1}));
    EXPECT_TRUE(ReleasedSoon());

    Rebind(*wizard);
    Steps(*wizard, 4);
    // Four steps bring the talk back to the choice, and TwoBtn picks its second answer, which
    // clears the setting made above.
    wizard->TwoBtn();
    RunFrames(2);
    EXPECT_FALSE(GameDataManager::gameSettings.isEasyMode) << "the other choice turns it off";

    for (const auto& [platinum, bought] : {std::pair{9, false}, std::pair{10, true}}) {
        // Ends the talk that the previous pass, or the choice above, left open, so that each pass
        // starts again from the greeting.
        wizard->Exiting();
        Rebind(*wizard);
        SetMoney(0, platinum);
        Steps(*wizard, 4);
        DialogManager::ifClickCancelBtn = true;  // Cancel on the choice hears the offer of the hard way.
        wizard->SetCurrentDialogIndex(6);
        EXPECT_EQ(Step(*wizard), 6);
        // Confirming the offer leads to message 7 with 10 platinum and to message 8, with nothing
        // taken, at 9.
        EXPECT_EQ(Step(*wizard), bought ? 7 : 8);
        EXPECT_EQ(Player::platWallet->balance, bought ? 0 : platinum);
        EXPECT_EQ(DifficultyNpc::difficultySet, bought);
    }
    EXPECT_TRUE(GameScreens::runModifier->HasMod("HardRunMod"));
    wizard->Exiting();
    Rebind(*wizard);
    EXPECT_EQ(Step(*wizard), 7) << "a buyer is greeted as one";
}

TEST_F(ServiceTest, TheRunSellersChargeTenPlatinumOrRefuse) {
    // Both lists share their beginning, and the balance decides where they part: after message 2
    // for the boss rush, after message 1 for the random build.
    struct Case {
        std::string_view templateID, dialogID, mod;
        std::vector<int> refused, bought;
    };
    const Case cases[] = {{"BossRushNpc", "BossRushNpc-Hub", "RushRunMod", {0, 1, 2, 3, -1}, {0, 1, 2, 4}},
                          {"RandomBuildNpc", "RandomBuildNpc-Hub", "RandomRun", {0, 1, 2, -1}, {0, 1, 3}}};
    for (const Case& c : cases) {
        const auto seller = Meet<Npc>(c.templateID, c.dialogID);
        SetMoney(0, 9);
        EXPECT_EQ(Steps(*seller, static_cast<int>(c.refused.size())), c.refused) << c.templateID;
        EXPECT_FALSE(GameScreens::runModifier->HasMod(c.mod));
        // The same seller is asked again, so a refusal must not count as a sale or leave the talk
        // stuck.
        Rebind(*seller);
        SetMoney(0, 10);
        EXPECT_EQ(Steps(*seller, static_cast<int>(c.bought.size())), c.bought) << c.templateID;
        EXPECT_TRUE(GameScreens::runModifier->HasMod(c.mod)) << c.templateID;
        EXPECT_EQ(Player::platWallet->balance, 0);
        seller->Object().Destroy();
        EXPECT_TRUE(ReleasedSoon());
    }
}

TEST_F(ServiceTest, TheSeerForeseesTheLastTiersElementAndFixesItAsTheFirst) {
    const auto seer = Meet<ElementSeerNpc>("ElementSeerNpc", "ElementSeer-Hub");
    SetMoney(0, 9);
    EXPECT_EQ(Steps(*seer, 4), (std::vector<int>{0, 1, 2, -1}));
    Rebind(*seer);
    SetMoney(0, 10);
    // Named by hand before the talk, so that the element to be foreseen is known and can be
    // compared with the next level's name afterwards.
    LevelRoute::lastTierName = "Earth";
    EXPECT_EQ(Steps(*seer, 4), (std::vector<int>{0, 1, 4, 8}));
    EXPECT_TRUE(ElementSeerNpc::levelLocked);
    EXPECT_EQ(LevelRoute::NextLevelName(), "Earth");
    EXPECT_EQ(Player::platWallet->balance, 0);
}

TEST_F(ServiceTest, TheLoopSellerWaitsForAWonGameThenTurnsTheGlassIntoTheNextLoop) {
    SpawnPlayer();
    // Placed away from the player and kept apart from the keeper met later. That one is created
    // only after the win is recorded, and is the one expected to be active.
    const auto hidden = Instantiate<LoopNpc>("Npcs/LoopNpc", {.position = Vec2{-6, 0}});
    RunFrames(2);
    EXPECT_FALSE(hidden->Object().IsActiveSelf()) << "before the first win";
    GameDataManager::gameData.gameStats.enemiesDefeatedDictionary["FinalBoss"] = 1;
    const auto keeper = Meet<LoopNpc>("LoopNpc", "LoopNpc-Hub");
    // The loop costs 25 platinum: with 24 the talk goes from message 2 to 4 and closes, with 25 it
    // goes on to 3 and 5.
    SetMoney(0, 24);
    EXPECT_EQ(Steps(*keeper, 5), (std::vector<int>{0, 1, 2, 4, -1}));
    EXPECT_TRUE(ReleasedSoon());
    Rebind(*keeper);
    SetMoney(0, 25);
    EXPECT_EQ(Steps(*keeper, 5), (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_TRUE(keeper->loopReady);
    // The seer, paid in the same visit, foresaw the tier that the loop begins with.
    ElementSeerNpc::levelLocked = true;
    LevelRoute::SetNextLevelName("Earth");
    // Paying only makes the loop ready; it starts when the talk ends.
    keeper->Exiting();
    EXPECT_TRUE(keeper->loopStarted);
    // Read before the scene changes, as the count is expected to be one higher in the new scene.
    const int loop = RunCounters::loopCount;
    ASSERT_TRUE(RunUntil([] { return IsChangingScene(); }, 15));
    FinishSceneChange();
    EXPECT_EQ(RunCounters::loopCount, loop + 1);
    EXPECT_EQ(Scenes::Active(), "Earth");
    // Looked up again in the roster, since the stored player was taken before the scene changed.
    const Ref<Player> arrived = Roster::ActivePlayer(0);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(RunUntil([&] { return !arrived->IsInState("Paused"); }, 5)) << "the new loop must free the players";
}

TEST_F(ServiceTest, TheOutfitMerchantLendsItsCloakUntilThePlayerChangesOutfit) {
    const auto merchant = Meet<OutfitMerchantNpc>("OutfitMerchantNpc", "OutfitMerchant-Hub");
    SetMoney(0, 4);
    EXPECT_EQ(Steps(*merchant, 4), (std::vector<int>{0, 1, 2, -1}));
    Rebind(*merchant);
    SetMoney(0, 5);
    EXPECT_EQ(Steps(*merchant, 5), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(player->equippedOutfit, Outfit::CorlenOutfit());
    EXPECT_EQ(Player::platWallet->balance, 0);
    Step(*merchant);
    Rebind(*merchant);
    // A talk with someone who wears the cloak begins at message 4, past the greeting and the
    // offer.
    EXPECT_EQ(Step(*merchant), 4) << "a wearer is greeted as one";
    merchant->Exiting();

    player->EquipOutfit("Hope");
    // The flags are kept by player number, and 0 is the first player.
    EXPECT_FALSE(OutfitMerchantNpc::playerBuffed[0]) << "changing outfit gives the cloak back";
}

TEST_F(ServiceTest, APurchaseRelayedFromTheOtherDeviceServesOnlyARealPlayerAndKeepsTheLocalTalk) {
    const auto merchant = Meet<OutfitMerchantNpc>("OutfitMerchantNpc", "OutfitMerchant-Hub");
    const auto tailor = Meet<TailorNpc>("TailorNpc");
    const Ref<Player> partner = SpawnPlayer({-6, 0});
    partner->EquipOutfit("Hope");
    // Enough of both currencies, so that a request left unserved cannot be put down to an empty
    // wallet.
    SetMoney(500, 50);
    // With two players the valid numbers are 0 and 1; these try one below, the first one past the
    // end and one far beyond.
    for (const int id : {-1, 2, 7}) merchant->OnNetOutfitMerchantNpc(id);
    EXPECT_EQ(Player::platWallet->balance, 50) << "no player of that id";
    merchant->OnNetOutfitMerchantNpc(1);
    EXPECT_EQ(partner->equippedOutfit, Outfit::CorlenOutfit()) << "the partner is served";
    EXPECT_NE(player->equippedOutfit, Outfit::CorlenOutfit());

    // Opens the local player's talk first, so that the relayed purchase arrives in the middle of
    // it. The purchase must mark player 1 and leave the talk's own binding as it was.
    Step(*tailor);
    tailor->NetHandleUpgradeOutfit(false, false);
    EXPECT_EQ(tailor->player, player) << "the local talk is still bound to its player";
    EXPECT_TRUE(TailorNpc::playerBuffed[1]);
    EXPECT_FALSE(TailorNpc::playerBuffed[0]);
    tailor->Exiting();
    EXPECT_TRUE(ReleasedSoon());
}

TEST_F(ServiceTest, TheTailorStrengthensTheOutfitForGoldAndHealthOrForItsToken) {
    struct Case {
        int gold, health;
        bool token;
        std::vector<int> shown;
        int goldAfter, healthAfter;
    };
    // The price is 100 gold and some health. With 60 health the payment stops at 1, and the token
    // waives both: 500 stays 500.
    for (const Case& c : {Case{99, 500, false, {0, 2, 5, -1}, 99, 500}, Case{100, 60, false, {0, 2, 3, 4}, 0, 1},
                          Case{0, 500, true, {0, 1, 4}, 0, 500}}) {
        // Each case is a run of its own, whose player is dressed before it meets the tailor.
        SpawnPlayer()->EquipOutfit("Hope");
        const auto tailor = Meet<TailorNpc>("TailorNpc");
        if (c.token) player->inventory->AddItem("TokenTailor");
        SetMoney(c.gold, 0);
        player->health->SetCurrentHealthValue(c.health);
        EXPECT_EQ(Steps(*tailor, static_cast<int>(c.shown.size())), c.shown) << c.gold;
        EXPECT_EQ(Player::goldWallet->balance, c.goldAfter);
        EXPECT_EQ(player->health->CurrentHealthValue(), c.healthAfter) << "the price in health never kills";
        // Derived from the row: a service shows as gold spent or as a token used, so 99 gold left
        // at 99 without a token means the outfit stays as it was.
        const bool served = c.goldAfter != c.gold || c.token;
        EXPECT_EQ(player->equippedOutfit == Outfit::EnhancedHope(), served);
        EXPECT_FALSE(player->inventory->ContainsItem("TokenTailor"));
        tailor->Object().Destroy();
        EXPECT_TRUE(ReleasedSoon());
        // The run ends with the tailor gone, and the next one's player is served anew.
        player->Object().Destroy();
        RunFrames(2);
    }
}

TEST_F(ServiceTest, TheShufflerDealsFiveFreeCardsOfWhichThePayerTakesTwo) {
    const auto shuffler = Meet<ShufflerNpc>("ShufflerNpc");
    while (const auto skill = player->GetRandomStandardSkill(true, true)) player->RemoveSkill(skill.Get());
    EXPECT_EQ(Steps(*shuffler, 4), (std::vector<int>{0, 2, 3, -1})) << "no arcana and no token, no game";
    EXPECT_FALSE(shuffler->cardShuffleInitiated);

    Rebind(*shuffler);
    player->inventory->AddItem("TokenShuffler");
    // Copied by value, so it keeps the state before the shuffle; a reference would follow the
    // generator and compare equal to itself.
    const Rng servicesBefore = Random::Of(Purpose::Services);
    EXPECT_EQ(Steps(*shuffler, 3), (std::vector<int>{0, 1, -1}));
    EXPECT_TRUE(shuffler->shufflingInProgress);
    // The cards lie as the game's draws for its services say, which move on: a copy of them left the next service
    // drawing what the shuffle drew.
    EXPECT_NE(Random::Of(Purpose::Services), servicesBefore);
    EXPECT_FALSE(player->inventory->ContainsItem("TokenShuffler"));
    // The shuffle runs on after the talk has closed, and the card list is read next, so the test
    // stops here if the picking never starts.
    ASSERT_TRUE(RunUntil([&] { return shuffler->pickingInProgress; }, 12));
    for (const Ref<SkillStoreItem>& card : shuffler->skillItems) {
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Cost(), 0);
        EXPECT_EQ(card->allowedShopperID, player->playerID);
    }
    RunFrames(2);
    EXPECT_FALSE(shuffler->player) << "while the cards are out, only they offer the use button";
    // Calls the handler directly for two cards instead of walking the player to them; the second
    // choice is the one that ends the picking.
    shuffler->OnCardSelected(player, shuffler->skillItems[0].Get());
    shuffler->OnCardSelected(player, shuffler->skillItems[1].Get());
    EXPECT_FALSE(shuffler->pickingInProgress) << "two cards, and the rest hide";
    Rebind(*shuffler);
    EXPECT_EQ(Step(*shuffler), 4) << "served once";
}

TEST_F(ServiceTest, TheSlotMachineTakesTwentyFiveGoldARollAndVanishesAfterAWin) {
    const auto slots = Meet<SlotsNpc>("SlotsNpc");
    SetMoney(24, 0);
    EXPECT_EQ(Steps(*slots, 3), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(Player::goldWallet->balance, 24);
    EXPECT_FALSE(slots->isRolling);

    Rebind(*slots);
    SetMoney(25, 0);
    // A paid roll closes the talk at once, with no message after the greeting, and the reels turn
    // afterwards.
    EXPECT_EQ(Steps(*slots, 2), (std::vector<int>{0, -1}));
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_TRUE(slots->isRolling);
    EXPECT_EQ(player->stats.GetStatValue(EndStat::Spent), 25);
    // The result is drawn at random, so both endings are accepted: the machine stops rolling, or
    // it has already vanished after a win.
    ASSERT_TRUE(RunUntil([&] { return !slots->isRolling || !slots->Object().IsActiveSelf(); }, 5));
    EXPECT_TRUE(ReleasedSoon());

    // Counted after the real roll, which may have dropped something itself. The jackpot is then
    // given directly, so the rest does not depend on luck.
    const size_t dropsBefore = Pickups();
    slots->SpawnReward(SlotsNpc::RollType::Jackpot);
    const auto blasts = Scenes::FindComponents<Explosion>();
    ASSERT_EQ(blasts.size(), 1u) << "it goes up in a puff";
    EXPECT_NEAR_VEC2(blasts[0]->Position(), slots->Position(), 0.001f);
    RunFrames(5);
    EXPECT_GE(Pickups() - dropsBefore, 3u) << "gold, a heal and an arcana or a relic";
    EXPECT_FALSE(slots->Object().IsActiveSelf());
}

// On two devices the host rolls for either player, at moments of its own. Its reels draw apart from the game's numbers,
// which both devices keep in step, and they still turn up a match now and then.
TEST_F(ServiceTest, OnTwoDevicesTheReelsLeaveTheGamesNumbersAlone) {
    const auto slots = Meet<SlotsNpc>("SlotsNpc");
    BattleServerManager::State = NETWORKSTATE::HOST;
    const uint64_t untouched = Random::RulesDigest();
    // Adds one for each roll with a match. Strictly between 0 and 40 shows that matches happen and
    // that they are not the rule.
    int matches = 0;
    for (int roll = 0; roll < 40; ++roll) {
        slots->SetRollResults();
        matches += slots->matchTwo;
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(Random::RulesDigest(), untouched);
    EXPECT_GT(matches, 0);
    EXPECT_LT(matches, 40);
}

TEST_F(ServiceTest, ARelicMerchantSetsOutItsStandsAndTheRepeatPrescriptionRestocksItsPotionOnce) {
    player = SpawnPlayer();
    const Ref<SceneObject> pitch = Instantiate("Environment/Store/ItemMerchant", {.position = Vec2{0, 4}});
    RunFrames(3);
    const std::vector<Ref<StoreItem>> stands = pitch->GetAllInChildren<StoreItem>();
    // Stops here on a wrong count, because the potion checks below rely on the full set.
    ASSERT_EQ(stands.size(), 6u);
    for (const Ref<StoreItem>& stand : stands) EXPECT_TRUE(stand->parentNpc) << "every stand knows its merchant";

    player->inventory->AddItem("HealRestock");
    SetMoney(9999, 0);
    // Searches again at each call, since buying removes a stand and restocking adds one.
    const auto potions = [&] { return pitch->GetAllInChildren<HealStoreItem>(); };
    // The first purchase is followed by a new potion, so one is left; the second is not, so none
    // is. The frames after each purchase give the stand time to change.
    for (const size_t left : {1u, 0u}) {
        ASSERT_EQ(potions().size(), 1u);
        EXPECT_TRUE(potions().front()->Buy(player));
        RunFrames(3);
        EXPECT_EQ(potions().size(), left) << "restocked once, and only once";
    }
}
