#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

#include "allies/minions/basic_minion.h"
#include "allies/npc/home/player_room_npcs.h"
#include "allies/npc/museum/museum_npcs.h"
#include "allies/npc/npc.h"
#include "allies/npc/services/chance_npcs.h"
#include "allies/npc/services/currency_npcs.h"
#include "allies/npc/services/outfit_npcs.h"
#include "allies/npc/services/service_npc.h"
#include "allies/npc/store_npc.h"
#include "allies/phantoms/phantoms.h"
#include "areaeffects/ice/frost_nova.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/damage_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/skills/cooldown.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "game/build_messages.h"
#include "game/flow/next_level_loader.h"
#include "game/game_controller.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/level_route.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_vars.h"
#include "game/roster.h"
#include "game/run/achievement.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "level/minimap/minimap_section.h"
#include "net/battle_server_manager.h"
#include "net/copy_reach.h"
#include "net/enemy_proxy.h"  // IWYU pragma: keep (a Ref to an enemy's controller is sent)
#include "net/player_sync.h"
#include "net/records.h"
#include "net/room_discovery.h"
#include "net/shared_digest.h"
#include "player/ghost.h"
#include "player/outfits/outfit.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/currency.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "relics/stores/relic_stand.h"
#include "relics/wallet.h"
#include "relics/wallet_type.h"
#include "rooms/boss/boss_room.h"
#include "rooms/challenge/challenge_merchant.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/ending/ending_room.h"
#include "rooms/exit/exit_room.h"
#include "rooms/exit/mini_boss_altar.h"
#include "rooms/home/museum_tutorial.h"
#include "rooms/portals/exit_portal.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "support/log_recorder.h"
#include "ui/dialog/dialog_manager.h"
#include "ui/menus/character_select.h"
#include "ui/menus/credits.h"
#include "ui/menus/death_summary.h"
#include "ui/menus/level_summary.h"
#include "ui/room/relic_chest.h"
#include "ui/store/skill_store_purchase.h"

NET_SENDS(TransportObject, GameLevelSet, (int level, int cost));
NET_SENDS(TransportObject, GetChangeItem, (const std::string& itemID));
NET_SENDS(TransportObject, SetBankerTrade, (int playerID, bool givenBonus));
NET_SENDS(TransportObject, OnBankerTrade, (int playerID, int platinum));
NET_SENDS(TransportObject, SetBuyStoreItem, (const std::string& standName, int playerID));
NET_SENDS(TransportObject, SetSkillLevelBought, (int playerID, const std::string& skillID));
NET_SENDS(TransportObject, OnSkillLevel, (int playerID, const std::string& skillID, int level));
NET_SENDS(TransportObject, SetChangeItem, (const std::string& itemID));
NET_SENDS(TransportObject, SetChangeSkill, (const std::string& json, int playerID));
NET_SENDS(TransportObject, SetChangeWardrobe, (const std::string& outfitID));
NET_SENDS(TransportObject, SetPickupItem, (const PoolInfo& pickup));
NET_SENDS(TransportObject, SetWalletDis, (const std::string& json));
NET_SENDS(TransportObject, GetChangeSkill, (const std::string& json, int playerID));
NET_SENDS(TransportObject, GetGhostInput, (const std::string& input));
NET_SENDS(TransportObject, GetPlayersStat, (int playerID, EndStat stat, int value));
NET_SENDS(TransportObject, GetPvPEnter, (const std::string& exitName));
NET_SENDS(TransportObject, GetPvPResult, (int choice));
NET_SENDS(TransportObject, GetWalletCost, (const std::string& json));
NET_SENDS(TransportObject, GetWalletDis, (const std::string& json));
NET_SENDS(TransportObject, OnBossRoomEventTrigger, (int playerID));
NET_SENDS(TransportObject, OnBuyStoreItem, (const std::string& standName, int playerID, uint32_t drawSeed));
NET_SENDS(TransportObject, OnChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, OnCreateTreasureChest, (const std::string& chestName));
NET_SENDS(TransportObject, OnDestructibleBreak, (const std::string& objectName));
NET_SENDS(TransportObject, OnEnterNextScene, ());
NET_SENDS(TransportObject, OnFallState, (int playerID));
NET_SENDS(TransportObject, OnPickupItem, (const PoolInfo& pickup));
NET_SENDS(TransportObject, OnPlaceFound, (int place));
NET_SENDS(TransportObject, OnPlayer1HealthChange, (int health));
NET_SENDS(TransportObject, OnPlayer2HealthChange, (int health));
NET_SENDS(TransportObject, OnSetDeathNext, (int option));
NET_SENDS(TransportObject, SetDeathNext, (int option));
NET_SENDS(TransportObject, BossRoomEventTrigger, (int playerID));
NET_SENDS(TransportObject, SkipCredits, ());
NET_SENDS(TransportObject, SetMiniBossSelected, (int groupIndex));
NET_SENDS(TransportObject, SetGoHome, ());
NET_SENDS(TransportObject, SetMuseumExit, ());
NET_SENDS(TransportObject, SetSdkName, (const std::string& name));
NET_SENDS(TransportObject, GetMiniBossSelected, (int groupIndex));
NET_SENDS(TransportObject, OnSkipCredits, ());
NET_SENDS(TransportObject, ReCallMapCreatedState, ());
NET_SENDS(TransportObject, SetArcanaTaken, (int playerID, const std::string& skillID));
NET_SENDS(TransportObject, SetBossPerfect, ());
NET_SENDS(TransportObject, SetCurrentPos, (Vec2 position));
NET_SENDS(TransportObject, SetDashChargesFreed, (int playerID));
NET_SENDS(TransportObject, SetEnemyChest, (const std::string& lootTable, Vec2 position));
NET_SENDS(TransportObject, SetKillBurst, (int playerID, const std::string& relicID, Vec2 position));
NET_SENDS(TransportObject, SetEvasion,
          (const std::string& targetName, bool playersBlow, Ref<NetEnemyController> proxy));
NET_SENDS(TransportObject, SetHalfGlassKills, (int playerID, int kills));
NET_SENDS(TransportObject, SetFireBomb,
          (int playerID, const std::string& relicID, const std::string& foeName, Ref<NetEnemyController> proxy,
           Vec2 push));
NET_SENDS(TransportObject, SetMaxSkill, (uint32_t drawSeed));
NET_SENDS(TransportObject, SetSlotsRoll, (int x, int y, int playerID));
NET_SENDS(TransportObject, SetCardShuffle, (int playerID, bool useToken, const std::string& fee));
NET_SENDS(TransportObject, SetPrescription, (int playerID, bool useToken, const std::string& fee));
NET_SENDS(TransportObject, SetChallengeTaken, (int playerID));
NET_SENDS(TransportObject, OnChallengeEnded, (Vec2 place, bool won));
NET_SENDS(TransportObject, SetEnemiesFallen, (int count));
NET_SENDS(TransportObject, OnSlotsRoll,
          (int x, int y, int playerID, int reel0, int reel1, int reel2, int resultMessage));
NET_SENDS(TransportObject, SetRelicSpent, (int playerID, const std::string& relicID));
NET_SENDS(TransportObject, SetRunSeed, (uint64_t runSeed));
NET_SENDS(TransportObject, SetRunTimes, (float floorTime, float runTime));
NET_SENDS(TransportObject, SetSkillInfo, (SocketSkillInfo cast));
NET_SENDS(TransportObject, SetUpgradeOutfit, (bool useToken));
NET_SENDS(TransportObject, SetGhostInput, (const std::string& input));
NET_SENDS(TransportObject, SendChangeScene, (const DataInfo& change));
NET_SENDS(TransportObject, LevelChange, (const std::string& levelName));
NET_SENDS(TransportObject, NetOnWakeup, ());
NET_SENDS(TransportObject, SetNextDialog, ());
NET_SENDS(TransportObject, SendEnterNextScene, ());
NET_SENDS(TransportObject, OnGameProgressChange, (const std::string& json));
NET_SENDS(TransportObject, GetTakeDamage,
          (const std::string& targetName, const std::string& json, Ref<NetEnemyController> proxy));
NET_SENDS(TransportObject, SpawnPlayer, (bool isHost));
NET_SENDS(TransportObject, SpawnItemInfo, (const std::string& json));
NET_SENDS(TransportObject, GetSpawnEnemyInfo, (const std::string& json));

namespace {

// A host that has let a guest in, with both players. The guest's object is the partner's, so its messages are handled
// as a guest's would be.
class PeerTest : public GameTest {
protected:
    PeerTest() {
        host = SpawnPlayer();
        guest = SpawnPlayer();
        manager = Instantiate<BattleServerManager>("Network/SocketManager");
        manager->port = manager->networkDiscovery->port = 0;
        manager->StartHost();
        const NetWriter hello = NetEnvelope::Write<NetEnvelope::Hello>(0, NetMessage::ProtocolVersion(), std::string());
        manager->ReceivePacket(NetWriter()(static_cast<uint32_t>(hello.Bytes().size())).Bytes() + hello.Bytes());
        RunFrames(1);
        partner = BattleServerManager::Client();
    }

    // What the host sent itself in its last frame, each player's health among it, comes in before what a test hands on.
    static void BecomeGuest() {
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        RunFrames(1);
    }

    // What the player's slots hold, as the equipment menus send it.
    static BuildMessages::SkillChangeInfo SlotsOf(const Player& player) {
        BuildMessages::SkillChangeInfo slots;
        for (int slot = 0; slot < Player::maxSkillCount; ++slot) {
            const Ref<Player::SkillState>& there = player.assignedSkills[static_cast<size_t>(slot)];
            slots.id[slot] = there ? there->skillID : "";
            slots.isSig[slot] = there && there->isSignature;
        }
        return slots;
    }

    // The basic attack, the dash and the signature that the player holds, which a service's fee never takes.
    static std::vector<std::string> KeptFromFees(const Player& player) {
        std::vector<std::string> ids;
        for (const auto& skill : player.assignedSkills) {
            if (skill && !skill->IsStandard()) ids.push_back(skill->skillID);
        }
        EXPECT_GE(ids.size(), 2u) << "a basic attack and a dash";
        return ids;
    }

    std::vector<std::string> ArcanaOf(const Player& player) const {
        std::vector<std::string> ids;
        for (const auto& skill : player.assignedSkills) ids.push_back(skill ? skill->skillID : "");
        return ids;
    }

    Ref<Player> host, guest;
    Ref<BattleServerManager> manager;
    Ref<TransportObject> partner;
};

TEST_F(PeerTest, AShortListOfArcanaChangesNoSlot) {
    ASSERT_TRUE(partner);
    const std::vector<std::string> before = ArcanaOf(*guest);
    EXPECT_THROW(Net::GetChangeSkill.Run(*partner, R"({"id": ["WindSlashBasic"], "isSig": [false]})", 1), WireError);
    EXPECT_THROW(Net::GetChangeSkill.Run(*partner, R"({"id": "WindSlashBasic"})", 1), WireError);
    EXPECT_EQ(ArcanaOf(*guest), before);

    Net::GetChangeSkill.Run(
        *partner,
        R"({"id": ["WindSlashBasic", "Dash", "", "", "", ""], "isSig": [false, false, false, false, false, false]})",
        1);
    EXPECT_EQ(ArcanaOf(*guest), (std::vector<std::string>{"WindSlashBasic", "Dash", "", "", "", ""}));
}

// The host decides the purse, and makes every deposit itself: a guest's word of one, or of a withdrawal, counts for
// nothing. A deposit of INT_MIN overflowed the purse, -1000 and then a cost of -500 took 100 gold to 9499, and one of
// 9999 filled it.
TEST_F(PeerTest, AGuestsDepositIsARequestThatTheHostChecks) {
    Player::goldWallet->balance = 100;
    const auto deposit = [&](int amount) { Net::GetWalletDis.Run(*partner, WalletData{amount}.ToJson()); };
    for (const int amount : {std::numeric_limits<int>::min(), -1000, 0, 50, 9999, 10000})
        EXPECT_THROW(deposit(amount), WireError) << amount;
    EXPECT_THROW(Net::GetWalletCost.Run(*partner, WalletData{-500}.ToJson()), WireError);
    EXPECT_THROW(Net::GetWalletDis.Run(*partner, R"({"cost": 5, "walletType": 7})"), WireError);
    EXPECT_EQ(Player::goldWallet->balance, 100);

    // What the host tells a guest, it books within the purse's bounds.
    BecomeGuest();
    for (const auto& [amount, balance] :
         {std::pair{std::numeric_limits<int>::max(), 9999}, {std::numeric_limits<int>::min(), 0}}) {
        Net::GetWalletDis.Run(*partner, WalletData{amount}.ToJson());
        EXPECT_EQ(Player::goldWallet->balance, balance) << amount;
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// A guest asks, and the host passes on only what its own state bears out. Each claim here is one that the host did not
// see: money paid in, a relic from a chest that the guest's player does not stand at, or one that is locked or cursed,
// an outfit from afar, a purchase at a stand across the room, a pickup out of reach or never made, a trade with a
// banker or a jeweler that is not here, and an arcana in a slot or the reserve that the player does not hold. The
// host's purse and both players' relics and health stay as they were; the same asks where the host sees them are taken.
TEST_F(PeerTest, AGuestsClaimThatTheHostDidNotSeeIsRefused) {
    LoadLevel("Fire");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Entity::worldTileGrid; }, 60));
    guest = Roster::ActivePlayer(1);
    ASSERT_TRUE(guest);
    const Vec2 here = guest->Position(), across = here + Vec2(30, 0);
    const Ref<MimicNpc> chest = Instantiate<MimicNpc>(MimicNpc::Template(), {.position = across});
    const Ref<ItemStoreItem> stand = Instantiate<ItemStoreItem>("Items/ItemStoreItem", {.position = across});
    const Ref<PickupItem> heart = ItemSpawner::Instance()->SpawnItem(PickupPool::HealthPowerup, across);
    ASSERT_TRUE(heart);
    RunFrames(4);
    std::string locked, unlocked, cursed, combined;
    for (const auto& [id, relic] : LootManager::completeItemDict()) {
        if (id == guest->designatedItemID) continue;
        std::string& kind = Item::IsCursedItem(id)        ? cursed
                            : relic->combineOnly          ? combined
                            : Item::IsUnlocked(id, false) ? unlocked
                                                          : locked;
        if (kind.empty() && id != RelicChestUI::playerWinItemID) kind = id;
    }
    ASSERT_FALSE(locked.empty() || unlocked.empty() || cursed.empty() || combined.empty());
    // A party that has made it once has it unlocked, though only combining gives it.
    GameDataManager::gameData.UpdateItemDataEntry(combined, true);
    Player::goldWallet->balance = 500;
    Player::platWallet->balance = 50;
    guest->health->SetCurrentHealthValue(50);
    const auto shared = [&] {
        return std::tuple{Player::goldWallet->balance,
                          Player::platWallet->balance,
                          host->inventory->GetItemIDList(),
                          guest->inventory->GetItemIDList(),
                          guest->designatedItemID,
                          ArcanaOf(*guest),
                          guest->stockSkill.Get(),
                          host->health->CurrentHealthValue(),
                          guest->health->CurrentHealthValue()};
    };
    const auto before = shared();
    const std::string held = ArcanaOf(*guest)[0];
    // The guest's slots as the host's copy holds them.
    const auto heldSlots = [&] { return SlotsOf(*guest); };
    const std::vector<std::pair<std::string, std::function<void()>>> claims = {
        {"gold paid in", [&] { Net::SetWalletDis(partner.Get(), WalletData{100}.ToJson()); }},
        {"platinum paid in",
         [&] {
             Net::SetWalletDis(partner.Get(), WalletData{999, WalletType::plat}.ToJson());
         }},
        {"a relic from a chest across the room", [&] { Net::SetChangeItem.Run(*partner, unlocked); }},
        {"a locked relic at the chest", [&] { Net::SetChangeItem.Run(*partner, locked); }},
        {"a cursed relic at the chest", [&] { Net::SetChangeItem.Run(*partner, cursed); }},
        {"a relic that only combining gives, at the chest", [&] { Net::SetChangeItem.Run(*partner, combined); }},
        {"an outfit from afar", [&] { Net::SetChangeWardrobe.Run(*partner, "Normal"); }},
        {"a purchase across the room", [&] { Net::SetBuyStoreItem.Run(*partner, stand->Name(), 1); }},
        {"a pickup out of reach",
         [&] {
             Net::SetPickupItem.Run(*partner, {PickupPool::HealthPowerup, "", heart->netSpawnId, 1});
         }},
        {"a pickup never made",
         [&] {
             Net::SetPickupItem.Run(*partner, {PickupPool::HealthPowerup, "", 9999, 1});
         }},
        {"a trade with no banker", [&] { Net::SetBankerTrade.Run(*partner, 1, true); }},
        {"a jeweler's sale with no jeweler", [&] { Net::GameLevelSet.Run(*partner, 5, 20); }},
        {"an arcana that is not held",
         [&] {
             BuildMessages::SkillChangeInfo slots;
             slots.id = {held, "Dash", "MeteorShower", "", "", ""};
             Net::SetChangeSkill.Run(*partner, slots.Json(), 1);
         }},
        {"an arcana in reserve that is not held",
         [&] {
             BuildMessages::SkillChangeInfo slots = heldSlots();
             slots.reserve = "MeteorShower";
             Net::SetChangeSkill.Run(*partner, slots.Json(), 1);
         }},
    };
    for (const auto& [name, claim] : claims) {
        SCOPED_TRACE(name);
        if (name == "a locked relic at the chest") chest->Object().SetPosition(here);
        try {
            claim();
        } catch (const WireError&) {
            // The host turned it away at once.
        }
        RunFrames(2);
        EXPECT_EQ(shared(), before);
    }

    // At the chest an unlocked relic is exchanged, a heart at the player's feet taken, and a banker beside it trades
    // the party's gold on the host.
    Net::SetChangeItem.Run(*partner, unlocked);
    const Ref<PickupItem> near = ItemSpawner::Instance()->SpawnItem(PickupPool::HealthPowerup, here);
    ASSERT_TRUE(Instantiate<BankerNpc>("Npcs/BankerNpc", {.position = here + Vec2(1.2f, 0)}));
    RunFrames(2);
    Net::SetPickupItem.Run(*partner, {PickupPool::HealthPowerup, "", near->netSpawnId, 1});
    Net::SetBankerTrade.Run(*partner, 1, false);
    // A loadout taken at home dresses the player and gives it the loadout's relic, away from the chest and wardrobe.
    chest->Object().SetPosition(across);
    ASSERT_TRUE(Instantiate<LoadoutNpc>("Allies/LoadoutNpc", {.position = here + Vec2(0, 1.2f)}));
    RunFrames(2);
    EXPECT_NO_THROW(Net::SetChangeWardrobe.Run(*partner, guest->outfitID));
    EXPECT_NO_THROW(Net::SetChangeItem.Run(*partner, unlocked));
    // The equipment menu exchanges the reserve with a slot anywhere on the floor: the host's copy takes the reserve's
    // arcana into the slot and the slot's into the reserve.
    const auto spare = std::ranges::find_if(guest->skillStates, [&](const Ref<Player::SkillState>& skill) {
        return skill->isBasic && !guest->HasSkill(skill->skillID) && skill->skillID != "FlameStrikeBasic";
    });
    ASSERT_NE(spare, guest->skillStates.end());
    guest->stockSkill = *spare;
    BuildMessages::SkillChangeInfo slots = heldSlots();
    slots.reserve = std::exchange(slots.id[0], (*spare)->skillID);
    ASSERT_FALSE(slots.reserve.empty());
    Net::SetChangeSkill.Run(*partner, slots.Json(), 1);
    RunFrames(2);
    EXPECT_EQ(ArcanaOf(*guest)[0], (*spare)->skillID);
    ASSERT_TRUE(guest->stockSkill);
    EXPECT_EQ(guest->stockSkill->skillID, slots.reserve);
    // At the arcana store's keeper an arcana that the player owns and holds in no slot goes into one.
    ASSERT_TRUE(Instantiate<StoreNPC>("Npcs/ArcanaStoreKeeper", {.position = here + Vec2(-1.2f, 0)}));
    slots = heldSlots();
    slots.id[4] = "FlameStrikeBasic";
    RunFrames(2);
    Net::SetChangeSkill.Run(*partner, slots.Json(), 1);
    RunFrames(2);
    EXPECT_EQ(ArcanaOf(*guest)[4], "FlameStrikeBasic");
    EXPECT_EQ(guest->designatedItemID, unlocked);
    EXPECT_GT(guest->health->CurrentHealthValue(), 50);
    EXPECT_EQ(Player::goldWallet->balance, 0);
    EXPECT_EQ(Player::platWallet->balance, 50 + 45);
    EXPECT_THROW(Net::SetBankerTrade.Run(*partner, 1, false), WireError) << "it trades once";
}

// Between runs the spell book and the loadouts give any arcana that the party has unlocked, and a signature once that
// is unlocked too: the host took a guest's slots of any arcana of the game there, locked or not, and in the duels.
TEST_F(PeerTest, BetweenRunsAGuestsSlotsHoldOnlyArcanaThatThePartyHasUnlocked) {
    const auto findSkill = [&](auto&& fits) -> std::string {
        const auto found = std::ranges::find_if(guest->skillStates, [&](const Ref<Player::SkillState>& skill) {
            return skill->IsStandard() && !guest->HasSkill(skill->skillID) && fits(*skill);
        });
        return found == guest->skillStates.end() ? "" : (*found)->skillID;
    };
    const std::string locked = findSkill([](const auto& skill) { return !skill.isUnlocked; });
    const std::string unlocked = findSkill([](const auto& skill) { return skill.isUnlocked; });
    const std::string signature = findSkill([&](const auto& skill) {
        return skill.hasSignatureVariant && skill.skillID != locked && skill.skillID != unlocked;
    });
    ASSERT_FALSE(locked.empty() || unlocked.empty() || signature.empty());
    Player::SkillState& unsigned_ = *guest->GetSkill(signature);
    unsigned_.isUnlocked = true;
    unsigned_.signatureUnlocked = false;
    const auto put = [&](int slot, const std::string& id, bool isSig, const std::string& reserve = "") {
        BuildMessages::SkillChangeInfo slots = SlotsOf(*guest);
        slots.id[slot] = id;
        slots.isSig[slot] = isSig;
        slots.reserve = reserve;
        Net::SetChangeSkill.Run(*partner, slots.Json(), 1);
        RunFrames(2);
    };
    const std::vector<std::string> before = ArcanaOf(*guest);
    EXPECT_THROW(put(2, locked, false), WireError) << "a locked arcana";
    EXPECT_THROW(put(2, signature, true), WireError) << "a signature still locked";
    EXPECT_THROW(put(2, unlocked, false, locked), WireError) << "a locked arcana in reserve";
    EXPECT_EQ(ArcanaOf(*guest), before);
    put(2, unlocked, false);
    EXPECT_EQ(ArcanaOf(*guest)[2], unlocked);
    put(3, signature, false);
    EXPECT_EQ(ArcanaOf(*guest)[3], signature);

    // In the duels' lobby, as on a floor, only what the player holds.
    LoadLevel("PvP");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::Active() == "PvP"; }, 60));
    guest = Roster::ActivePlayer(1);
    ASSERT_TRUE(guest);
    const std::string spare = findSkill([](const auto& skill) { return skill.isUnlocked; });
    ASSERT_FALSE(spare.empty());
    EXPECT_THROW(put(2, spare, false), WireError) << "an unlocked arcana that the player does not hold";
}

// A guest reports what its own player takes, and a mana orb or a soul as it sees either player or its ghost touch it:
// the host gave the host's player a heart, an arcana or a relic at a guest's word, and a soul to a player who had no
// ghost. Each pickup lies six units off, in
// the player's reach and out of the range from which it homes in on anyone.
TEST_F(PeerTest, AGuestClaimsForTheHostsPlayerOnlyAManaOrbOrASoul) {
    Time::SetScale(0);  // So that no pickup flies or is touched on the host on its own.
    guest->SetPosition(host->Position());
    const Vec2 off = host->Position() + Vec2(6, 0);
    const auto claim = [&](PickupPool pool, const std::string& id, int playerID, Vec2 at) {
        const Ref<PickupItem> pickup = ItemSpawner::Instance()->SpawnItem(
            pool, at, {.randomizeSpawnLocation = false, .otherValue = id, .randomizeMovement = false});
        EXPECT_TRUE(pickup);
        if (!pickup) return false;
        RunFrames(1);
        try {
            Net::SetPickupItem.Run(*partner, {pool, id, pickup->netSpawnId, playerID});
        } catch (const WireError&) {
            // The host turned it away.
        }
        RunFrames(2);
        return !pickup->Object().IsActive();
    };
    for (const auto& [pool, id, playerID, taken] : {std::tuple(PickupPool::HealthPowerup, "", 1, true),
                                                    {PickupPool::HealthPowerup, "", 0, false},
                                                    {PickupPool::ManaPowerup, "", 1, true},
                                                    {PickupPool::ManaPowerup, "", 0, true},
                                                    {PickupPool::SkillDrop, "FlameStrikeBasic", 1, true},
                                                    {PickupPool::SkillDrop, "FlameStrikeBasic", 0, false},
                                                    {PickupPool::ItemDrop, "DamageUp", 1, true},
                                                    {PickupPool::ItemDrop, "DamageUp", 0, false},
                                                    // Neither player has fallen, so no ghost gathers souls.
                                                    {PickupPool::SoulPowerup, "", 1, false},
                                                    {PickupPool::SoulPowerup, "", 0, false}}) {
        SCOPED_TRACE(EnumName(pool) + " for player " + std::to_string(playerID));
        EXPECT_EQ(claim(pool, id, playerID, off), taken);
    }
    EXPECT_FALSE(host->HasSkill("FlameStrikeBasic"));
    EXPECT_FALSE(host->inventory->ContainsItem("DamageUp"));

    // The guest's copy of the host's ghost gathers souls for the host's player.
    host->health->SetCurrentHealthValue(0);
    host->fsm->ChangeState("Dead");
    RunFrames(3);
    const Ref<Ghost> ghost = Ghost::currentGhost;
    ASSERT_TRUE(ghost);
    EXPECT_TRUE(claim(PickupPool::SoulPowerup, "", host->playerID, ghost->Position() + Vec2(0, 6)));
    EXPECT_EQ(ghost->soulCount, 1);
}

// A mana orb that both devices see touched, both report, and the later word finds it taken: it is let go, where it was
// refused as a guest's claim of a pickup that was never out, which honest play logged as a warning.
TEST_F(PeerTest, TheLaterWordOfAManaOrbTakenIsLetGo) {
    Time::SetScale(0);
    const Ref<PickupItem> orb =
        ItemSpawner::Instance()->SpawnItem(PickupPool::ManaPowerup, host->Position() + Vec2(2, 0),
                                           {.randomizeSpawnLocation = false, .randomizeMovement = false});
    ASSERT_TRUE(orb);
    RunFrames(1);
    const PoolInfo word{PickupPool::ManaPowerup, "", orb->netSpawnId, host->playerID};
    Net::SetPickupItem.Run(*BattleServerManager::Self(), word);
    RunFrames(2);
    ASSERT_FALSE(orb->Object().IsActive());
    EXPECT_NO_THROW(Net::SetPickupItem.Run(*partner, word));
    // A heart is its taker's own to report: one that is not out is still no honest word.
    EXPECT_THROW(Net::SetPickupItem.Run(*partner, {PickupPool::HealthPowerup, "", orb->netSpawnId, 1}), WireError);
}

// A guest's claim, as it comes over the link. The host refused a relic where its copy of the guest's player had yet to
// reach the drop, and took the claim where the player's inventory turned the relic away, as one that the host's copy
// still held; either way every repeat of that claim was then refused as heard already, and the relic lay on the guest's
// floor for good. Once the player can take it, the same claim takes it; and a pickup goes once, however many claims
// come for it, together or after.
TEST_F(PeerTest, AClaimThatTookNothingTakesThePickupWhenItComesAgain) {
    Time::SetScale(0);
    const std::string relic = "DamageUp";
    const auto lay = [&](PickupPool pool, Vec2 at, const std::string& id = {}) {
        const Ref<PickupItem> pickup = ItemSpawner::Instance()->SpawnItem(
            pool, at, {.randomizeSpawnLocation = false, .otherValue = id, .randomizeMovement = false});
        RunFrames(1);
        return pickup;
    };
    const Ref<PickupItem> drop = lay(PickupPool::ItemDrop, guest->Position() + Vec2(30, 0), relic);
    ASSERT_TRUE(drop);
    const auto all = NetMessage::All();
    const auto setPickupItem = std::ranges::find(all, "TransportObject.SetPickupItem", &NetMessage::name);
    ASSERT_NE(setPickupItem, all.end());
    const LogRecorder log;
    const auto claim = [&](const Ref<PickupItem>& pickup, PickupPool pool, const std::string& id, int copies = 1) {
        NetWriter message =
            NetEnvelope::Write<NetEnvelope::Message>(partner->NetId(), partner->BehaviourIndex(), (*setPickupItem)->id);
        message(manager->Floor(), PoolInfo{pool, id, pickup->netSpawnId, guest->playerID});
        std::string packet;
        for (int i = 0; i < copies; ++i)
            packet += NetWriter()(static_cast<uint32_t>(message.Bytes().size())).Bytes() + message.Bytes();
        manager->ReceivePacket(packet);
        RunFrames(3);
        return !pickup->Object().IsActive();
    };

    EXPECT_FALSE(claim(drop, PickupPool::ItemDrop, relic)) << "from thirty units off";
    EXPECT_THAT(log.text, testing::HasSubstr("out of the player's reach"));
    Net::SetCurrentPos.Run(*partner, drop->Position());
    RunFrames(1);
    ASSERT_TRUE(guest->inventory->AddItem(relic, false));
    EXPECT_FALSE(claim(drop, PickupPool::ItemDrop, relic)) << "while it is held already";
    ASSERT_TRUE(guest->inventory->RemoveItem(relic, true, false));
    EXPECT_TRUE(claim(drop, PickupPool::ItemDrop, relic));
    EXPECT_TRUE(guest->inventory->ContainsItem(relic));
    const std::vector<std::string> held = guest->inventory->GetItemIDList();
    claim(drop, PickupPool::ItemDrop, relic);
    EXPECT_THAT(log.text, testing::HasSubstr("names no pickup that is out"));
    EXPECT_EQ(guest->inventory->GetItemIDList(), held);

    guest->health->SetCurrentHealthValue(10);
    const Ref<PickupItem> heart = lay(PickupPool::HealthPowerup, guest->Position());
    ASSERT_TRUE(heart);
    EXPECT_TRUE(claim(heart, PickupPool::HealthPowerup, "", 2));
    EXPECT_EQ(guest->health->CurrentHealthValue(), 10 + RunCounters::healAmount);
}

// The tailor serves the partner's player only where the host sees it stand before her, not yet served, with the token
// that it pays with or the party's gold: a guest's word of her service from across the floor, with no token or short of
// gold, strengthened its outfit on both devices for nothing.
TEST_F(PeerTest, TheTailorServesAGuestOnlyWhereTheHostSeesItPaid) {
    guest->EquipOutfit("Hope");
    const Vec2 tailor = guest->Position() + Vec2(1.2f, 0), far = guest->Position() + Vec2(40, 0);
    ASSERT_TRUE(Instantiate<TailorNpc>("Npcs/TailorNpc", {.position = tailor}));
    RunFrames(2);
    for (const auto& [what, at, gold, token, served] : {std::tuple("across the floor", far, 100, false, false),
                                                        {"short of gold", tailor, 99, false, false},
                                                        {"with a token it lacks", tailor, 100, true, false},
                                                        {"for the gold", tailor, 100, false, true},
                                                        {"once more", tailor, 100, false, false}}) {
        SCOPED_TRACE(what);
        guest->SetPosition(at);
        Player::goldWallet->balance = gold;
        try {
            Net::SetUpgradeOutfit.Run(*partner, token);
        } catch (const WireError&) {
            // The host turned it away.
        }
        RunFrames(2);
        EXPECT_EQ(Player::goldWallet->balance, served ? 0 : gold);
        EXPECT_EQ(guest->equippedOutfit == Outfit::EnhancedHope(), served || std::string_view(what) == "once more");
    }
}

// A guest's purse only follows the host's, so a level that its player bought at the arcana store cost the party
// nothing and raised the arcana on the guest alone. The host pays for it where the player stands at the store's keeper
// and the party can, and the guest takes the host's level of it, which puts back one that the host turned down.
TEST_F(PeerTest, AnArcanaLevelThatTheGuestBuysIsPaidForByTheHost) {
    const Ref<Player::SkillState> skill = guest->GetSkill("WindSlashBasic");
    ASSERT_TRUE(skill);
    const int cost = SkillStorePurchase::NextLevelCost(*skill).value_or(0);
    ASSERT_GT(cost, 0);
    const Vec2 keeper = guest->Position() + Vec2(1.2f, 0), far = guest->Position() + Vec2(40, 0);
    ASSERT_TRUE(Instantiate<StoreNPC>("Npcs/ArcanaStoreKeeper", {.position = keeper}));
    for (const auto& [what, at, gold, paid] : {std::tuple("at the keeper", keeper, cost, cost),
                                               {"across the floor", far, cost, 0},
                                               {"short of gold", keeper, cost - 1, 0}}) {
        guest->SetPosition(at);
        Player::goldWallet->balance = gold;
        const int level = skill->currentLevel;
        Net::SetSkillLevelBought.Run(*partner, 1, "WindSlashBasic");
        RunFrames(2);
        EXPECT_EQ(gold - Player::goldWallet->balance, paid) << what;
        EXPECT_EQ(skill->currentLevel - level, paid > 0 ? 1 : 0) << what;
    }
    BecomeGuest();
    const int level = skill->currentLevel;
    skill->SetSkillLevel(level + 1);
    Net::OnSkillLevel.Run(*partner, 1, "WindSlashBasic", level);
    EXPECT_EQ(skill->currentLevel, level);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The card dealer serves each device's own player, but its fee and its cards are the party's: the host deals once,
// to a player who stands by the dealer and pays with an arcana that it holds, and both devices take the fee.
TEST_F(PeerTest, TheCardDealerDealsOnceAtTheHostsWordAndTakesItsFeeOnBothDevices) {
    const Ref<ShufflerNpc> dealer =
        Instantiate<ShufflerNpc>("Npcs/ShufflerNpc", {.position = guest->Position() + Vec2(1.2f, 0)});
    ASSERT_TRUE(dealer);
    RunFrames(2);
    const std::string fee = ServiceNpc::ArcanaFee(*guest);
    ASSERT_FALSE(fee.empty());
    EXPECT_THROW(Net::SetCardShuffle.Run(*partner, 1, false, "MeteorShower"), WireError) << "a fee that it lacks";
    for (const std::string& kept : KeptFromFees(*guest))
        EXPECT_THROW(Net::SetCardShuffle.Run(*partner, 1, false, kept), WireError) << kept << ", which no fee takes";
    EXPECT_THROW(Net::SetCardShuffle.Run(*partner, 1, true, ""), WireError) << "a token that it lacks";
    EXPECT_THROW(Net::SetCardShuffle.Run(*partner, 0, false, fee), WireError) << "the host's player";
    Net::SetCardShuffle.Run(*partner, 1, false, fee);
    RunFrames(2);
    EXPECT_FALSE(guest->HasSkill(fee));
    EXPECT_EQ(dealer->shuffledPlayer, guest);
    // With the token in hand the player could pay again: only what was served already turns it away.
    ASSERT_TRUE(guest->inventory->AddItem("TokenShuffler"));
    EXPECT_THROW(Net::SetCardShuffle.Run(*partner, 1, true, ""), WireError) << "once";
}

// So does the doctor: the host serves once, a player who stands by the doctor and pays with an arcana that it holds,
// drops the heal drops and draws the relic, which both devices give.
TEST_F(PeerTest, TheDoctorServesOnceAtTheHostsWordAndBothDevicesGiveTheRelic) {
    const Ref<DoctorNpc> doctor =
        Instantiate<DoctorNpc>("Npcs/DoctorNpc", {.position = guest->Position() + Vec2(1.2f, 0)});
    ASSERT_TRUE(doctor);
    RunFrames(2);
    const std::string fee = ServiceNpc::ArcanaFee(*guest);
    ASSERT_FALSE(fee.empty());
    const size_t relics = guest->inventory->GetItemIDList().size(),
                 pickups = Scenes::FindComponents<PickupItem>().size();
    EXPECT_THROW(Net::SetPrescription.Run(*partner, 1, false, "MeteorShower"), WireError) << "a fee that it lacks";
    for (const std::string& kept : KeptFromFees(*guest))
        EXPECT_THROW(Net::SetPrescription.Run(*partner, 1, false, kept), WireError) << kept << ", which no fee takes";
    EXPECT_THROW(Net::SetPrescription.Run(*partner, 1, true, ""), WireError) << "a token that it lacks";
    Net::SetPrescription.Run(*partner, 1, false, fee);
    RunFrames(2);
    EXPECT_FALSE(guest->HasSkill(fee));
    EXPECT_EQ(guest->inventory->GetItemIDList().size(), relics + 1);
    EXPECT_EQ(Scenes::FindComponents<PickupItem>().size(), pickups + doctor->healthDropCount);
    // With the token in hand the player could pay again: only what was served already turns it away.
    ASSERT_TRUE(guest->inventory->AddItem("TokenDoctor"));
    EXPECT_THROW(Net::SetPrescription.Run(*partner, 1, true, ""), WireError) << "once";
}

// The doctor and the card dealer serve once for the party, and the host promises the service as it takes an ask: a
// second ask that came before the first one's word had come back was taken too, and the player paid twice.
TEST_F(PeerTest, ADoctorOrADealerTakesNoSecondAskBeforeItsWordComesBack) {
    const std::vector<std::tuple<std::string, std::string, std::function<void(bool, const std::string&)>>> services = {
        {"Npcs/DoctorNpc", "TokenDoctor",
         [&](bool useToken, const std::string& fee) { Net::SetPrescription.Run(*partner, 1, useToken, fee); }},
        {"Npcs/ShufflerNpc", "TokenShuffler",
         [&](bool useToken, const std::string& fee) { Net::SetCardShuffle.Run(*partner, 1, useToken, fee); }},
    };
    for (const auto& [what, token, ask] : services) {
        const Ref<Npc> server = Instantiate<Npc>(what, {.position = guest->Position() + Vec2(1.2f, 0)});
        ASSERT_TRUE(server) << what;
        RunFrames(2);
        const std::string fee = ServiceNpc::ArcanaFee(*guest);
        ASSERT_FALSE(fee.empty()) << what;
        ASSERT_TRUE(guest->inventory->AddItem(token)) << what;
        ask(true, "");
        EXPECT_THROW(ask(false, fee), WireError) << what;
        RunFrames(2);
        EXPECT_FALSE(guest->inventory->ContainsItem(token)) << what;
        EXPECT_TRUE(guest->HasSkill(fee)) << what << ": paid twice";
        server->Object().Destroy();
        RunFrames(1);
    }
}

// The challenger's fight is the party's: the host gives it once, to a player who stands by it, and both devices open
// its room and take the arcana of a challenge without them.
TEST_F(PeerTest, TheChallengeIsTakenOnceAtTheHostsWordAndOpensOnBothDevices) {
    const Ref<ChallengeMerchant> merchant = Instantiate<ChallengeMerchant>(
        "Environment/ChallengeMerchant", {.position = guest->Position() + Vec2(1.2f, 0)});
    ASSERT_TRUE(merchant);
    merchant->challengeType = ChallengeMerchant::ChallengeType::SkillRemoval;
    RunFrames(2);
    const std::string basic = ArcanaOf(*guest).at(0);
    const Vec2 stood = guest->Position();
    guest->Object().SetPosition(stood + Vec2(40, 0));
    EXPECT_THROW(Net::SetChallengeTaken.Run(*partner, 1), WireError) << "a player far from it";
    guest->Object().SetPosition(stood);
    EXPECT_THROW(Net::SetChallengeTaken.Run(*partner, 0), WireError) << "the host's player";
    Net::SetChallengeTaken.Run(*partner, 1);
    EXPECT_THROW(Net::SetChallengeTaken.Run(*partner, 1), WireError) << "once";
    RunFrames(2);
    EXPECT_TRUE(merchant->taken);
    EXPECT_FALSE(merchant->spriteObject->IsActiveSelf());
    EXPECT_TRUE(merchant->challengeRoom->IsActiveSelf());
    EXPECT_EQ(ArcanaOf(*guest).at(0), "") << "its basic attack, taken for the fight";

    // A guest's own reckoning still finds the fight under way until its copies of the last foes fall: the end, and
    // how it went, are the host's word.
    BecomeGuest();
    Net::OnChallengeEnded.Run(*BattleServerManager::Server(), merchant->Position(), true);
    EXPECT_EQ(merchant->status, ChallengeMerchant::ChallengeStatus::Completed);
    EXPECT_EQ(ArcanaOf(*guest).at(0), basic) << "given back";
}

// A guest's player opens a boss's arena, which seals both players in with the boss, only where the host's copy stands
// at its trigger: a guest's word of it from anywhere began the fight and brought the host's player there.
TEST_F(PeerTest, AGuestsPlayerOpensABossArenaOnlyAtItsTrigger) {
    LoadLevel("FireBossLevel");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::FindComponent<BossRoomEventHandler>(); }, 60));
    const Ref<BossRoomEventHandler> room = Scenes::FindComponent<BossRoomEventHandler>();
    room->playBossDialog = false;
    guest = Roster::ActivePlayer(1);
    ASSERT_TRUE(guest);
    const Ref<SceneObject> trigger = Scenes::Find("BossRoom");
    const Vec2 at = trigger->Position() + trigger->Get<Collider>()->Offset();
    // The copy stands where the guest last reported it, which the frames between would bring it back to.
    guest->SetPosition(at + Vec2(0, -40));
    EXPECT_THROW(Net::BossRoomEventTrigger.Run(*partner, 1), WireError) << "far from it";
    // Short of the trigger, as a copy trails its player, so that the host's own trigger does not see it.
    guest->SetPosition(at + Vec2(0, -5));
    EXPECT_THROW(Net::BossRoomEventTrigger.Run(*partner, 0), WireError) << "the host's player";
    EXPECT_FALSE(room->Triggered());
    Net::BossRoomEventTrigger.Run(*partner, 1);
    RunFrames(2);
    EXPECT_TRUE(room->Triggered());
    EXPECT_THROW(Net::BossRoomEventTrigger.Run(*partner, 1), WireError) << "once sealed";
}

// In a boss rush the players come into the last hall at its arena's door, and the host's word that its arena had sealed
// could come while the guest still built the hall: the guest's arena never sealed, and its hall never ended.
TEST_F(PeerTest, AGuestsArenaSealsAtTheHostsWordThatCameBeforeItsHallWasBuilt) {
    LoadLevel("FireBossLevel");
    ASSERT_FALSE(Scenes::FindComponent<BossRoomEventHandler>());
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    Net::OnBossRoomEventTrigger.Run(*BattleServerManager::Server(), 0);
    BattleServerManager::State = NETWORKSTATE::HOST;
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::FindComponent<BossRoomEventHandler>(); }, 60));
    const Ref<BossRoomEventHandler> room = Scenes::FindComponent<BossRoomEventHandler>();
    RunFrames(2);
    EXPECT_TRUE(room->Triggered());
}

// A death summary's choice and a skip of the credits go to both devices only while the host's summary shows or its
// credits run, and only the first: a guest's word of one before any death, or before the credits, waited and led the
// host's next summary to the title as it opened, or skipped its next credits as they began, and so did a second word,
// sent as the first went round. A choice is one of the summary's.
TEST_F(PeerTest, ASummarysChoiceOrASkipOfTheCreditsIsTakenWhileItIsUpAndOnce) {
    const Ref<TransportObject> hosts = BattleServerManager::Server();
    struct Prompt {
        std::string what;
        std::function<void()> open, close;
        std::function<void(int)> answer;
        std::function<bool()> answered;
    };
    const std::vector<Prompt> prompts = {
        {"the death summary", [] { DeathSummaryUI::Instance()->Activate(); },
         [&] {
             DeathSummaryUI::Instance()->Deactivate();
             hosts->deathLevelIndex = 0;
         },
         [&](int option) { Net::SetDeathNext.Run(*partner, option); }, [&] { return hosts->deathLevelIndex == 1; }},
        {"the credits",
         [] {
             LoadLevel("Credits");
             ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::FindComponent<Credits>(); }, 60));
         },
         [&] { hosts->isNetSkipCredits = false; }, [&](int) { Net::SkipCredits.Run(*partner); },
         [&] { return hosts->isNetSkipCredits; }},
    };
    for (const auto& [what, open, close, answer, answered] : prompts) {
        EXPECT_THROW(answer(2), WireError) << what << ", before it is up";
        RunFrames(2);
        EXPECT_FALSE(answered()) << what;
        open();
        RunFrames(1);
        answer(1);
        EXPECT_THROW(answer(2), WireError) << what << ", a second time";
        RunFrames(2);
        EXPECT_TRUE(answered()) << what;
        close();
    }
    EXPECT_THROW(Net::SetDeathNext.Run(*partner, 3), WireError) << "no choice of the summary's";
}

// A guest's player wakes the exit room's guard only where the host's copy of it stands by the guard's circle, and only
// once: a guest's word of it from anywhere on the floor began the fight.
TEST_F(PeerTest, AGuestsPlayerWakesTheExitRoomsGuardOnlyAtItsCircle) {
    LoadLevel("Fire");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Entity::worldTileGrid; }, 60));
    const Ref<MiniBossActivationCircle> circle = MiniBossActivationCircle::currentMiniBossActivationCircle;
    ASSERT_TRUE(circle);
    guest = Roster::ActivePlayer(1);
    ASSERT_TRUE(guest);
    guest->SetPosition(circle->Position() + Vec2(0, -40));
    EXPECT_THROW(Net::SetMiniBossSelected.Run(*partner, 1), WireError) << "far from it";
    RunFrames(2);
    EXPECT_FALSE(circle->miniBossActivated);
    guest->SetPosition(circle->Position() + Vec2(0, -5));
    Net::SetMiniBossSelected.Run(*partner, 1);
    RunFrames(2);
    EXPECT_TRUE(circle->miniBossActivated);
    EXPECT_THROW(Net::SetMiniBossSelected.Run(*partner, 1), WireError) << "once";
}

// Where both players wake the guard at once, each device draws a group and the host turns the guest's word of its own
// away: the guest kept its draw, and the two devices went on with different groups. The host's holds on both.
TEST_F(PeerTest, WhereBothPlayersWakeTheGuardAtOnceTheHostsGroupHolds) {
    LoadLevel("Fire");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Entity::worldTileGrid; }, 60));
    const Ref<MiniBossActivationCircle> circle = MiniBossActivationCircle::currentMiniBossActivationCircle;
    ASSERT_TRUE(circle);
    BecomeGuest();
    circle->Activate(false);
    // This process is both devices, and hears the guest's own word too, which the host would turn away.
    RunFrames(2);
    const int guests = ExitRoomEventHandler::miniBossSelectedIndex, hosts = (guests + 1) % 7;
    Net::GetMiniBossSelected.Run(*BattleServerManager::Server(), hosts);
    RunFrames(2);
    EXPECT_EQ(ExitRoomEventHandler::miniBossSelectedIndex, hosts);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The museum's last guide sends both players home as either ends its talk: a guest's word of it began the way home
// from anywhere in the museum, and where both players ended the talk the way home ran twice over, its relic rising
// twice as far.
TEST_F(PeerTest, AGuestsPlayerLeavesTheMuseumOnlyFromItsLastGuideAndOnce) {
    LoadLevel("Tutorial");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::Find("Museum"); }, 60));
    const Ref<MuseumTutorial> museum = Scenes::Find("Museum")->Get<MuseumTutorial>();
    ASSERT_TRUE(museum && museum->lastGuide);
    // The museum's players come as the first visitor steps in.
    host = SpawnPlayer();
    guest = SpawnPlayer();
    ASSERT_EQ(Roster::ActivePlayer(1), guest);
    const Vec2 guide = museum->lastGuide->Position();
    guest->SetPosition(guide + Vec2(0, -40));
    EXPECT_THROW(Net::SetMuseumExit.Run(*partner), WireError) << "far from the guide";
    RunFrames(2);
    EXPECT_TRUE(museum->playCrowdAudio) << "the visit goes on";

    const Ref<SceneObject> relic = museum->Find("Areas/Vault/Relic");
    const float from = relic->Position().y;
    guest->SetPosition(guide + Vec2(0, -3));
    Net::SetMuseumExit.Run(*BattleServerManager::Server());
    Net::SetMuseumExit.Run(*partner);
    ASSERT_TRUE(RunUntil([&] { return relic->Position().y > from + 1; }, 20));
    RunFrames(5);
    EXPECT_NEAR(relic->Position().y, from + 2.5f, 0.01f);
    guest->SetPosition(guide + Vec2(0, -40));
    EXPECT_THROW(Net::SetMuseumExit.Run(*partner), WireError) << "far from the guide, on the way home";
}

// A guest's player's name, which it gives itself, is cut to what the room screens show, and never turned away.
TEST_F(PeerTest, AGuestsNameIsCutToTheLengthThatTheRoomScreensShow) {
    Net::SetSdkName.Run(*partner, std::string(500, 'W'));
    EXPECT_EQ(partner->sdkName.Value(), std::string(BattleServerManager::longestName, 'W'));
}

// The ending's altar carries both players home where either takes it: a guest's word of it took them home from
// anywhere in the hall, and began the way home again once they were on it. The guest's player stands still as it takes
// the altar, and its copy may already do so.
TEST_F(PeerTest, AGuestsPlayerTakesTheAltarHomeOnlyWhereItStandsAndOnce) {
    LoadLevel("Ending");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Scenes::FindComponent<EndingAltar>(); }, 60));
    const Ref<EndingAltar> altar = Scenes::FindComponent<EndingAltar>();
    guest = Roster::ActivePlayer(1);
    ASSERT_TRUE(guest);
    Roster::PauseAllPlayers(false);
    RunFrames(1);
    guest->SetPosition(altar->Position() + Vec2(0, -40));
    EXPECT_THROW(Net::SetGoHome.Run(*partner), WireError) << "far from it";
    guest->SetPosition(altar->Position() + Vec2(0, -3));
    Roster::PauseAllPlayers(true);
    EndingRoomEventHandler::playCrowdAudio = true;
    Net::SetGoHome.Run(*partner);
    RunFrames(2);
    EXPECT_FALSE(EndingRoomEventHandler::playCrowdAudio) << "on the way home, the crowd falls silent";
    guest->SetPosition(altar->Position() + Vec2(0, -3));
    EXPECT_THROW(Net::SetGoHome.Run(*partner), WireError) << "once";
}

// The host digests what both devices share once a second of play, and the guest compares it with its own as it comes:
// the two are the same here, where one process is both, until the purse and a relic are changed behind the host's back,
// and then the guest says at which frame of the host's and in what they differ.
TEST_F(PeerTest, TheGuestComparesTheHostsDigestOfWhatBothShareAndSaysWhereTheyDiffer) {
    const SharedDigest now = SharedDigest::Take();
    EXPECT_EQ(SharedDigest::FromText(now.ToText()).parts, now.parts);
    EXPECT_THROW(SharedDigest::FromText("1: 500/500\n"), WireError);

    BattleServerManager::Server()->isLoadedScene = partner->isLoadedScene = true;
    DigestRecord::OfThisGame() = {};
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    RunSeconds(3.1f);
    BattleServerManager::State = NETWORKSTATE::HOST;
    EXPECT_EQ(DigestRecord::OfThisGame().compared, 3);
    EXPECT_EQ(DigestRecord::OfThisGame().apart, 0) << DigestRecord::OfThisGame().firstApart;

    // Apart for a moment is not apart: a difference counts once it still holds half a second later.
    DigestRecord record;
    Player::goldWallet->balance += 7;
    ASSERT_TRUE(guest->inventory->AddItem("DamageUp"));
    guest->stockSkill = guest->GetSkill("UseFrostFan");
    const LogRecorder log;
    const int since = Time::Frame();
    record.Compare(180, now, SharedDigest::Take());
    RunFrames(10);
    record.Compare(190, now, SharedDigest::Take());
    EXPECT_EQ(record.apart, 0);
    RunFrames(30);
    record.Compare(240, now, SharedDigest::Take());
    EXPECT_EQ(record.apart, 3);
    EXPECT_THAT(record.firstApart, testing::HasSubstr(Format("from the host's frame 180 (this device's {})", since)));
    EXPECT_THAT(record.firstApart, testing::HasSubstr("in the players"));
    EXPECT_THAT(log.text, testing::HasSubstr("reserve UseFrostFan"));
    EXPECT_THAT(log.text, testing::HasSubstr("in the purses: the host has \"0 gold"));
    EXPECT_THAT(log.text, testing::HasSubstr("in the relics"));
    EXPECT_THAT(log.text, testing::HasSubstr("DamageUp"));
}

TEST_F(PeerTest, MessagesThatNameNoPlayerSlotOrPoolChangeNothing) {
    const int health = guest->health->CurrentHealthValue();
    const std::vector<std::pair<std::string, std::function<void()>>> messages = {
        {"stat of player 2", [&] { Net::GetPlayersStat.Run(*partner, 2, EndStat::Taken, 5); }},
        {"stat of player -1", [&] { Net::GetPlayersStat.Run(*partner, -1, EndStat::Taken, 5); }},
        {"stat of kind 9", [&] { Net::GetPlayersStat.Run(*partner, 1, static_cast<EndStat>(9), 5); }},
        {"purchase by player 5", [&] { Net::OnBuyStoreItem.Run(*partner, "SkillStoreItem", 5, 0); }},
        {"pickup of pool 42", [&] { Net::OnPickupItem.Run(*partner, {.poolType = static_cast<PickupPool>(42)}); }},
        {"pickup never spawned",
         [&] {
             Net::OnPickupItem.Run(*partner, {PickupPool::HealthPowerup, "", 999, 1});
         }},
        {"cast from slot 6", [&] { Net::SetSkillInfo.Run(*partner, {.index = 6, .skillId = "Dash"}); }},
        {"cast from slot -1", [&] { Net::SetSkillInfo.Run(*partner, {.index = -1, .skillId = "Dash"}); }},
        {"fall of player 7", [&] { Net::OnFallState.Run(*partner, 7); }},
    };
    for (const auto& [name, receive] : messages) {
        // Some of them are for the guest's side only.
        for (const NETWORKSTATE side : {NETWORKSTATE::HOST, NETWORKSTATE::CLIENT}) {
            BattleServerManager::State = side;
            try {
                receive();
            } catch (const WireError&) {
                // Dropped by the host, as a player of the partner's is all that it may name.
            }
        }
        BattleServerManager::State = NETWORKSTATE::HOST;
        RunFrames(1);
        EXPECT_FALSE(partner->skillInfo.isNetSend) << name;
        EXPECT_EQ(guest->health->CurrentHealthValue(), health) << name;
        EXPECT_EQ(guest->stats.GetStatValue(EndStat::Taken), 0) << name;
        EXPECT_FALSE(guest->IsInState("Fall")) << name;
    }
}

// The versus arena's question takes only its two answers, and the lobby's word closes only one of its portals.
TEST_F(PeerTest, AVersusAnswerIsPlayAgainOrLeaveAndAPortalsNameClosesOnlyAPortal) {
    EXPECT_THROW(Net::GetPvPResult.Run(*partner, 7), WireError);
    EXPECT_EQ(BattleServerManager::Server()->pvpSelectIndex, -1);
    Net::GetPvPResult.Run(*partner, 1);
    EXPECT_EQ(BattleServerManager::Server()->pvpSelectIndex, 1);
    // Neither the lobby nor a portal.
    EXPECT_THROW(Net::GetPvPEnter.Run(*partner, host->Object().Name()), WireError);
}

// The partner's cast is of the arcana in the slot that it names. Every arcana of the game has its state on each player,
// held or not, and the host's copy of the guest's player cast any that it did not hold from a slot that held another.
TEST_F(PeerTest, APartnersCastIsOnlyOfTheArcanaInItsSlot) {
    guest->RefreshCooldownEntries();
    RunFrames(2);
    const Ref<Player::SkillState> held = guest->assignedSkills[0];
    ASSERT_TRUE(held);
    const auto unheld = std::ranges::find_if(guest->skillStates, [&](const Ref<Player::SkillState>& skill) {
        return skill->isBasic && !guest->HasSkill(skill->skillID);
    });
    ASSERT_NE(unheld, guest->skillStates.end());
    const std::string& other = (*unheld)->skillID;
    Net::SetSkillInfo.Run(*partner, SocketSkillInfo{0, other, guest->Object().Position3()});
    EXPECT_FALSE(RunUntil([&] { return guest->IsInState(other); }, 3)) << other;
    Net::SetSkillInfo.Run(*partner, SocketSkillInfo{0, held->skillID, guest->Object().Position3()});
    EXPECT_TRUE(RunUntil([&] { return guest->IsInState(held->skillID); }, 3));
}

// The partner's cast of a wind, lightning or chaos seeker, minion or ward calls up on this device what it called up
// there, the void shard's signature monolith too.
TEST_F(PeerTest, APartnersSummonsComeUpOnThisDeviceToo) {
    struct Case {
        const char* arcana;
        bool signature;
        const char* summon;
        size_t count;
    };
    const Case cases[] = {
        {"UseWindSeekers", false, "WindSeeker", 3},  {"UseThunderSeekers", false, "ThunderSeeker", 3},
        {"UseWindMinion", false, "WindMinion", 1},   {"UseLightningMinion", false, "LightningMinion", 1},
        {"UseChaosMinion", false, "ChaosMinion", 1}, {"UseChaosMinion", true, "ChaosMinion", 1},
        {"UseWindWard", false, "WindWard", 1}};
    for (const auto& [arcana, signature, summon, count] : cases) {
        SCOPED_TRACE(Format("{}{}", arcana, signature ? " signature" : ""));
        if (const auto old = guest->GetSignatureSkill(); old && signature)
            guest->AssignSkillSlot(old->skillSlot, old->skillID, true, false);
        guest->AssignSkillSlot(4, arcana, true, signature);
        guest->RefreshCooldownEntries();
        if (signature) guest->SetOverdriveProgress(Player::overdriveMaxValue);
        RunFrames(1);
        // A signature goes by the word that the meter was spent on it.
        if (signature) {
            Net::SetMaxSkill.Run(*partner, 7u);
        } else {
            Net::SetSkillInfo.Run(*partner, SocketSkillInfo{4, arcana, guest->Object().Position3()});
        }
        ASSERT_TRUE(RunUntil([&] { return guest->IsInState(arcana); }, 1));
        ASSERT_TRUE(RunUntil([&] { return !guest->IsInState(arcana); }, 3));
        size_t called = 0;
        for (const Ref<SceneObject>& object : guest->playerSummonsList) {
            if (!object || object->Name() != Format("{}{}", summon, guest->skillCategory)) continue;
            ++called;
            if (const Ref<BasicMinion> minion = object->Get<BasicMinion>()) EXPECT_EQ(minion->isUltimate, signature);
        }
        EXPECT_EQ(called, count);
        for (const Ref<SceneObject>& object : guest->playerSummonsList) {
            if (object && object != &guest->Object()) object->Destroy();
        }
        RunFrames(1);
        guest->CleanUpPlayerSummonsList();
    }
}

// Where a partner's message names a player, the host takes it only for the partner's own, and a chest only if it has
// it.
TEST_F(PeerTest, APartnersMessageNamesOnlyItsOwnPlayerAndWhatTheHostHas) {
    const std::vector<std::pair<std::string, std::function<void()>>> messages = {
        {"chest", [&] { Net::OnCreateTreasureChest.Run(*partner, "TreasureChest1"); }},
        {"fall", [&] { Net::OnFallState.Run(*partner, 0); }},
        {"purchase", [&] { Net::OnBuyStoreItem.Run(*partner, "SkillStoreItem", 0, 0); }},
        {"boss room", [&] { Net::OnBossRoomEventTrigger.Run(*partner, 0); }},
    };
    for (const auto& [name, receive] : messages) EXPECT_THROW(receive(), WireError) << name;
    RunFrames(1);
    EXPECT_FALSE(host->IsInState("Fall"));
    EXPECT_NO_THROW(Net::OnFallState.Run(*partner, 1));
}

// The host counts its own statistics and tells the guest; the guest adds up what it is told for either player.
// On a floor the host takes only places on its floor for the guest's player, so that its copy is never carried into a
// wall or out of the world, and a cast from anywhere else goes from the place last taken, where it carried the copy
// there. Off a floor it takes no place beyond any scene: one of 1e30 overflowed the order of the figures' drawing.
TEST_F(PeerTest, AGuestsReportedPlaceIsTakenOnlyOnTheHostsFloor) {
    Net::SetCurrentPos.Run(*partner, {3, 2});
    Net::SetCurrentPos.Run(*partner, {3, 1e30f});
    EXPECT_NEAR_VEC2(partner->currentPos, Vec2(3, 2), 0.001f);

    LoadLevel("Fire");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Entity::worldTileGrid; }, 60));
    std::optional<Vec2> wall;
    Level::tileGrid->ForEachTile([&](const Tile& tile, int row, int col) {
        if (!wall && tile.IsWall()) wall = Entity::worldTransform->Position() + CellCenter({row, col});
    });
    ASSERT_TRUE(wall);
    Net::SetCurrentPos.Run(*partner, Level::startPosition);
    for (const Vec2 elsewhere : {*wall, Level::startPosition + Vec2(5000, -5000), Vec2(-3e38f, 3e38f)}) {
        SCOPED_TRACE(elsewhere.x);
        Net::SetCurrentPos.Run(*partner, elsewhere);
        EXPECT_NEAR_VEC2(partner->currentPos, Level::startPosition, 0.001f);
        Net::SetSkillInfo.Run(*partner, SocketSkillInfo{0, "Dash", Vec3(elsewhere)});
        RunFrames(1);
        EXPECT_NEAR_VEC2(partner->skillInfo.currentPos.XY(), Level::startPosition, 0.001f);
    }
}

// A place, an offset or a way inside a record from the other device is held to the bound of one on the wire, which
// the record's text passed by: a hit shown, a pickup thrown or a survival room's plan beyond any scene is refused.
TEST_F(PeerTest, APlaceInARecordBeyondAnySceneIsRefusedAsOnTheWire) {
    BecomeGuest();
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    const auto hit = [&](Vec2 at, Vec2 from) {
        const Health::DamageInfo report{.d_currentPosition = at, .attackPos = from};
        Net::GetTakeDamage.Run(*hostObject, host->health->Name(), report.ToJson(), nullptr);
    };
    const auto pickup = [&](int x, Vec2 way, Vec2 nudge) {
        ItemSpawner::ItemInfo info{.poolType = PickupPool::HealthPowerup, .x = x, .y = 2, .posRandom = nudge};
        info.tempXval = way.x, info.tempYval = way.y;
        Net::SpawnItemInfo.Run(*hostObject, info.ToJson());
    };
    const auto plan = [&](Vec2 place) {
        Net::GetSpawnEnemyInfo.Run(*hostObject, SurvivalPlan{.place = place, .order = 1}.ToJson());
    };
    const std::pair<const char*, std::function<void(float)>> records[] = {
        {"where a hit lands",
         [&](float y) {
             hit({3, y}, {2, 0});
         }},
        {"where a hit comes from",
         [&](float y) {
             hit({3, 0}, {2, y});
         }},
        {"where a pickup falls", [&](float x) { pickup(Math::ToInt(x), {}, {}); }},
        {"a pickup's way to its spot",
         [&](float y) {
             pickup(3, {1, y}, {});
         }},
        {"a pickup's nudge",
         [&](float y) {
             pickup(3, {}, {0, y});
         }},
        {"a survival room's place",
         [&](float y) {
             plan({3, y});
         }},
    };
    for (const auto& [what, receive] : records) {
        EXPECT_NO_THROW(receive(4)) << what;
        for (const float far : {2 * NetReader::farthestPlace, -1e30f}) EXPECT_THROW(receive(far), WireError) << what;
    }
    EXPECT_EQ(TransportObject::factoryInfos.size(), 1u);
    TransportObject::factoryInfos.clear();
    RunFrames(1);
}

TEST_F(PeerTest, StatisticsFromTheHostAddUpOnTheGuestOnly) {
    for (const NETWORKSTATE side : {NETWORKSTATE::HOST, NETWORKSTATE::CLIENT}) {
        BattleServerManager::State = side;
        for (const Ref<Player>& player : {host, guest}) {
            for (int kill = 0; kill < 2; ++kill)
                Net::GetPlayersStat.Run(*partner, player->playerID, EndStat::Enemies, 1);
        }
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
    EXPECT_EQ(host->stats.GetStatValue(EndStat::Enemies), 2);
    EXPECT_EQ(guest->stats.GetStatValue(EndStat::Enemies), 2);
}

// A guest's copy falls with the host's enemy and records the kill there too; the host's word of it counted on top.
TEST_F(PeerTest, AKillOnTheGuestCountsOnceForEitherPlayer) {
    const Ref<Enemy> fallen = Enemy::Spawn("Knight", {8, 0});
    ASSERT_TRUE(fallen);
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    for (const Ref<Player>& player : {host, guest}) {
        player->OnEnemyKill(fallen.Get());
        Net::GetPlayersStat.Run(*partner, player->playerID, EndStat::Enemies, 1);
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
    EXPECT_EQ(host->stats.GetStatValue(EndStat::Enemies), 1);
    EXPECT_EQ(guest->stats.GetStatValue(EndStat::Enemies), 1);
}

// Each device's doves are its own and fall there alone, so a guest that counted the floor's fallen itself put its
// skulls out at other moments than the host's: the count is the host's, and it reaches the guest with each fall.
TEST_F(PeerTest, TheFloorsCountOfTheFallenIsTheHostsOnTheGuest) {
    Level::totalEnemyCount = 10;
    Level::enemiesDefeatedCount = 0;
    const auto fell = [](const char* kind) {
        const Ref<Enemy> foe = Enemy::Spawn(kind, {8, 0});
        ASSERT_TRUE(foe);
        RunFrames(1);
        foe->fsm->ChangeState("Dead");
        RunFrames(1);
    };
    fell("Knight");
    EXPECT_EQ(Level::enemiesDefeatedCount, 1);
    BecomeGuest();
    EXPECT_EQ(Level::enemiesDefeatedCount, 1) << "the host's word of its count";
    fell("Knight");
    EXPECT_EQ(Level::enemiesDefeatedCount, 1) << "a guest's own copy";
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    EXPECT_THROW(Net::SetEnemiesFallen.Run(*hostObject, -1), WireError);
    Net::SetEnemiesFallen.Run(*hostObject, 4);
    EXPECT_FLOAT_EQ(Level::EnemyDefeatedPercentage(), 0.4f);
}

// Behind a slow link the guest's report that it has built the new scene can arrive while this device still waits its
// two frames before loading it. That second step forgot the report, which comes once, and the loading never ended.
TEST_F(PeerTest, AReportOfTheNewSceneThatComesBeforeItLoadsHereIsKept) {
    LoadLevel("DevHub");
    Net::ReCallMapCreatedState.Run(*partner);
    EXPECT_TRUE(RunUntil([] { return !IsChangingScene(); }, 30));
    EXPECT_TRUE(partner->isMapCreated);
}

// After a loss the guest can be handed the host's change of scene and its report of the new scene built in one frame,
// before it begins to follow. That report is kept; one of the scene before, or the guest's own, is not.
TEST_F(PeerTest, AGuestKeepsTheHostsReportOfTheSceneItIsAboutToLoad) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    Net::ReCallMapCreatedState.Run(*hostObject);
    Net::ReCallMapCreatedState.Run(*partner);
    Net::OnChangeScene.Run(*hostObject, {.info = "DevHub"});
    Net::ReCallMapCreatedState.Run(*hostObject);
    LoadLevel("DevHub");
    EXPECT_TRUE(hostObject->isMapCreated);
    EXPECT_FALSE(partner->isMapCreated);

    LoadLevel("DevHub");
    RunFrames(1);
    LoadLevel("DevHub");
    EXPECT_FALSE(hostObject->isMapCreated) << "no change was announced for this one";
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The host's word of what it broke: all that comes in one frame, as after a stall, breaks in the next, where the guest
// broke one a frame and so fell behind the host's breaks by each of them; and a word that no thing of its floor met
// is forgotten with that floor, where it broke a thing of the same name and place on a later one.
TEST_F(PeerTest, AGuestBreaksAllThatTheHostBrokeAtOnceAndOnlyOnItsFloor) {
    BecomeGuest();
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    const auto pot = [](Vec2 at) {
        return Instantiate<Destructible>("Environment/Destructibles/Pot", {.position = at});
    };
    std::vector<Ref<Destructible>> pots;
    for (const float x : {4.0f, 6.0f, 8.0f, 10.0f}) pots.push_back(pot({x, 6}));
    const Ref<Destructible> gone = pot({12, 6});
    RunFrames(1);
    const std::string goneKey = gone->NetKey();
    gone->Object().DestroyNow();
    for (const Ref<Destructible>& each : pots) Net::OnDestructibleBreak.Run(*hostObject, each->NetKey());
    Net::OnDestructibleBreak.Run(*hostObject, goneKey);
    RunFrames(1);
    for (const Ref<Destructible>& each : pots) EXPECT_TRUE(!each || each->destroyed);

    Net::OnChangeScene.Run(*hostObject, {.info = "DevHub"});
    const Ref<Destructible> successor = pot({12, 6});
    RunFrames(2);
    ASSERT_EQ(successor->NetKey(), goneKey);
    EXPECT_FALSE(successor->destroyed) << "the last floor's word broke it";
    Net::OnDestructibleBreak.Run(*hostObject, goneKey);
    RunFrames(1);
    EXPECT_TRUE(!successor || successor->destroyed);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The chest that a fallen enemy leaves stands on the guest where the host's enemy fell. The guest's copy, trailing the
// host's, left one of its own where it fell, which could stand a unit off under another name: the host's word of
// its opening never found it, and it stood on the guest alone.
TEST_F(PeerTest, AFallenEnemysChestStandsOnTheGuestWhereTheHostsFell) {
    const auto chests = [] { return Scenes::FindComponents<TreasureChest>(); };
    const auto fall = [](Vec2 at) {
        const Ref<Enemy> foe = Enemy::Spawn("Contestant", at);
        RunFrames(1);
        // As the host's word of its state has a copy fall.
        ASSERT_TRUE(foe->fsm->ChangeNetState("Dead"));
        RunFrames(2);
    };
    // The host's own, once: its echo of the word makes no second one.
    fall({20, 6});
    ASSERT_EQ(chests().size(), 1u);
    chests().front()->Object().DestroyNow();

    BecomeGuest();
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    fall({20.6f, 6});
    EXPECT_TRUE(chests().empty()) << "the copy left a chest of its own";
    const Vec2 hostsSpot{19.8f, 6.3f};
    Net::SetEnemyChest.Run(*hostObject, "TreasureChestMiniBoss", hostsSpot);
    RunFrames(2);
    ASSERT_EQ(chests().size(), 1u);
    EXPECT_NEAR_VEC2(chests().front()->Position(), hostsSpot, 0.001f);
    EXPECT_THROW(Net::SetEnemyChest.Run(*hostObject, "NoSuchTable", hostsSpot), WireError);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The host's word of a fallen enemy's chest, a blow on it and its opening can reach the guest in one frame, as after a
// stall. The chest takes its name as it starts, a frame later, so the blow found nothing there and the guest saw the
// chest open without the spark of the blow that opened it.
TEST_F(PeerTest, ABlowThatComesWithItsChestSparksOnTheGuestBeforeTheChestOpens) {
    static std::vector<std::pair<Vec2, bool>> sparks;  // where, and whether the chest had opened
    static Ref<TreasureChest> chest;
    const auto showSpark = CombatHooks::showHitSpark;
    CombatHooks::showHitSpark = [](HitSparkType, Vec2, Vec2 at, bool) { sparks.emplace_back(at, chest->destroyed); };
    const Vec2 spot{19.8f, 6.3f};
    // The host's own chest gives the names that its words use, which the guest's takes alike.
    const int chestsMade = TransportObject::netTreasureChestIndex;
    const Ref<TreasureChest> hosts = TreasureChest::Spawn("TreasureChestMiniBoss", spot);
    RunFrames(1);
    const std::string name = hosts->Name(), key = hosts->NetKey();
    hosts->Object().DestroyNow();
    TransportObject::netTreasureChestIndex = chestsMade;

    BecomeGuest();
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    const Health::DamageInfo blow{
        .d_currentPosition = spot, .e_showHitSpark = true, .attackPos = spot + Vec2::Left, .atkDamage = 40};
    Net::SetEnemyChest.Run(*hostObject, "TreasureChestMiniBoss", spot);
    Net::GetTakeDamage.Run(*hostObject, name, blow.ToJson(), nullptr);
    Net::OnDestructibleBreak.Run(*hostObject, key);
    // A blow on something that never comes is let go.
    Net::GetTakeDamage.Run(*hostObject, "TreasureChest99", blow.ToJson(), nullptr);
    chest = Scenes::FindComponent<TreasureChest>();
    RunFrames(40);
    CombatHooks::showHitSpark = showSpark;
    ASSERT_TRUE(chest);
    EXPECT_TRUE(chest->destroyed);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_NEAR_VEC2(sparks[0].first, spot, 0.001f);
    EXPECT_FALSE(sparks[0].second) << "the spark came after the opening";
    chest = nullptr;
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The guest shows the host's hits as the host showed them: no spark on a target that shows none, and the spark where
// the host's stood whether or not a number showed there.
TEST_F(PeerTest, AGuestSparksOnlyWhereTheHostDid) {
    struct Sent {
        std::string target, report;
    };
    static std::vector<Sent> sent;
    static std::vector<Vec2> sparks;
    const auto sendHit = CombatHooks::sendHit;
    const auto showSpark = CombatHooks::showHitSpark;
    CombatHooks::sendHit = [](const Health& target, const Health::DamageInfo& report) {
        sent.push_back({target.Name(), report.ToJson()});
    };
    CombatHooks::showHitSpark = [](HitSparkType, Vec2, Vec2 at, bool) { sparks.push_back(at); };
    struct Look {
        bool spark, numbers;
    };
    for (const Look look : {Look{true, true}, Look{false, true}, Look{true, false}, Look{false, false}}) {
        const Ref<Destructible> crystal = Instantiate<Destructible>("Environment/Destructibles/HealthCrystal",
                                                                    {.position = Vec2(4.0f * std::ssize(sent) - 6, 5)});
        crystal->Object().SetName(Format("Crystal{}", sent.size()));
        crystal->health->showHitSpark = look.spark;
        crystal->health->showDamageNumbers = look.numbers;
        RunFrames(1);
        AttackInfo blow;
        blow.damage = 5;
        blow.skillCategory = "Player";
        blow.attackerPosition = crystal->Position() + Vec2::Left;
        crystal->health->TakeDamage(blow, nullptr);
    }
    const std::vector<Vec2> hosts = std::exchange(sparks, {});
    BecomeGuest();
    for (const Sent& hit : sent) Net::GetTakeDamage.Run(*partner, hit.target, hit.report, nullptr);
    CombatHooks::sendHit = sendHit;
    CombatHooks::showHitSpark = showSpark;
    BattleServerManager::State = NETWORKSTATE::HOST;
    const std::vector<Vec2> guests = std::exchange(sparks, {});
    sent.clear();
    ASSERT_EQ(hosts.size(), 2u);
    ASSERT_EQ(guests.size(), hosts.size());
    for (size_t i = 0; i < hosts.size(); ++i) EXPECT_NEAR_VEC2(guests[i], hosts[i], 0.001f) << i;
}

// A hurt box that hands its blows on, as the Lightning boss's partner's does, bears the name of every hurt box, and the
// first of that name to be found may hold no health: the guest sparks on the one that does, where before it let the
// host's hit go.
TEST_F(PeerTest, AGuestSparksOnTheHurtBoxOfTheNameThatHoldsAHealth) {
    static std::vector<Vec2> sparks;
    const auto showSpark = CombatHooks::showHitSpark;
    CombatHooks::showHitSpark = [](HitSparkType, Vec2, Vec2 at, bool) { sparks.push_back(at); };
    const Ref<SceneObject> bare = SceneObject::Create("EnemyHurtBox");
    const Vec2 spot{6, 5};
    const Ref<Destructible> crystal =
        Instantiate<Destructible>("Environment/Destructibles/HealthCrystal", {.position = spot});
    RunFrames(1);
    crystal->Object().SetName("EnemyHurtBox");
    ASSERT_EQ(Scenes::Find("EnemyHurtBox"), bare);
    BecomeGuest();
    const Health::DamageInfo blow{
        .d_currentPosition = spot, .e_showHitSpark = true, .attackPos = spot + Vec2::Left, .atkDamage = 40};
    Net::GetTakeDamage.Run(*partner, "EnemyHurtBox", blow.ToJson(), nullptr);
    RunFrames(40);
    CombatHooks::showHitSpark = showSpark;
    BattleServerManager::State = NETWORKSTATE::HOST;
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_NEAR_VEC2(sparks[0], spot, 0.001f);
    sparks.clear();
}

// A wooden prop that a blow breaks tells the guest once: a second word of the same break is refused as a repeat.
TEST_F(PeerTest, AHostTellsOfABrokenWoodenPropOnce) {
    const Ref<Destructible> barrel =
        Instantiate<Destructible>("Environment/Destructibles/Barrel", {.position = Vec2(10, 4)});
    RunFrames(2);
    const LogRecorder log;
    AttackInfo blow;
    blow.damage = 1000;
    blow.skillCategory = "Player";
    barrel->health->TakeDamage(blow, nullptr);
    RunFrames(2);
    EXPECT_TRUE(!barrel || barrel->destroyed);
    // One that stands where it stood, as a boss's wall raised again, and breaks there, the host tells no more.
    const Ref<Destructible> again =
        Instantiate<Destructible>("Environment/Destructibles/Barrel", {.position = Vec2(10, 4)});
    RunFrames(2);
    again->health->TakeDamage(blow, nullptr);
    RunFrames(2);
    EXPECT_TRUE(!again || again->destroyed);
    EXPECT_EQ(log.text.find("came once already"), std::string::npos) << log.text;
}

// Behind a stalled link the host's change of scene and its closing of the floor's summary reach the guest in one frame,
// before the guest's exit has opened that summary. The closing was dropped, and the guest waited at its summary for
// good while the host waited on its loading screen for the guest.
TEST_F(PeerTest, AGuestTakesTheHostsClosingOfASummaryThatItsExitHasStillToOpen) {
    const Ref<NextLevelLoader> exit = MakeObjectWith<NextLevelLoader>({15, 10});
    exit->showLevelSummary = true;
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    Net::OnChangeScene.Run(*hostObject, {.info = "DevHub"});
    EXPECT_NO_THROW(Net::OnEnterNextScene.Run(*hostObject));
    EXPECT_FALSE(hostObject->SceneDataInfo);
    EXPECT_FALSE(LevelSummary::Instance()->activated);
    EXPECT_EQ(GameController::queuedLevelName, "DevHub");
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// Found by the host's fuzzer, whose frames slowed and whose memory grew with every request: a guest that asks for its
// player again and again gets one, and says so in a few lines, not one a request; and ghost presses that no ghost
// takes queue only so far, the latest kept.
TEST_F(PeerTest, RepeatedRequestsGrowNothingWithoutBound) {
    const size_t players = Scenes::FindComponents<Player>(Inactive::Include).size();
    const LogRecorder log;
    NetWriter packet;
    for (int i = 0; i < 200; ++i) {
        const NetWriter ask = NetEnvelope::Write<NetEnvelope::Message>(partner->NetId(), uint8_t{0},
                                                                       Net::SpawnPlayerMessage({}).id)(false);
        packet(static_cast<uint32_t>(ask.Bytes().size())).Append(ask.Bytes());
    }
    manager->ReceivePacket(packet.Bytes());
    RunFrames(2);
    EXPECT_EQ(Scenes::FindComponents<Player>(Inactive::Include).size(), players + 1);
    EXPECT_TRUE(partner->selfPlayer);
    EXPECT_LE(log.lines, 8);

    for (int i = 0; i < 1000; ++i) Net::GetGhostInput.Run(*partner, Format("press {}", i));
    const std::vector<std::string>& queued = BattleServerManager::Server()->emojiList;
    EXPECT_LE(queued.size(), 32u);
    EXPECT_EQ(queued.back(), "press 999");
}

// Found by the guest's fuzzer: the host closed a summary that no exit had opened, which loaded a scene without a name.
TEST_F(PeerTest, ASummaryThatNoExitOpenedIsNotClosed) {
    EXPECT_THROW(Net::OnEnterNextScene.Run(*partner), WireError);
    RunFrames(1);
    EXPECT_FALSE(IsChangingScene());
}

TEST_F(PeerTest, APartnersChosenRelicReplacesItsOldOneAndHealsIt) {
    guest->health->SetCurrentHealthValue(100);
    const std::string old = guest->designatedItemID;
    Net::GetChangeItem.Run(*partner, "ArmorUp");
    EXPECT_EQ(guest->designatedItemID, "ArmorUp");
    EXPECT_TRUE(guest->inventory->ContainsItem("ArmorUp"));
    EXPECT_FALSE(old != "ArmorUp" && guest->inventory->ContainsItem(old));
    EXPECT_FLOAT_EQ(guest->health->HealthPercentage(), 1);

    // An id that names no relic gives the starting one; the host's own player is not the partner's to change.
    Net::GetChangeItem.Run(*partner, "../../relic");
    EXPECT_EQ(guest->designatedItemID, GameNumbers::startingItemID);
    Net::GetChangeItem.Run(*BattleServerManager::Server(), "ArmorUp");
    EXPECT_NE(host->designatedItemID, "ArmorUp");
}

// Only the host judges when a relic is spent, or what a curse takes: each device's copy of a blow, a roll or the purse
// may differ, and a guest that judged for itself kept a relic that the host's player had spent on a boss. A relic
// that converts health into gold pays on the host alone, as a guest's payment reached the host's purse too.
TEST_F(PeerTest, AGuestLosesARelicOrAnArcanaAtTheHostsWordAndJudgesNone) {
    constexpr std::string_view prize = "GoldOnBossKillWithWeakness";
    ASSERT_TRUE(guest->inventory->AddItem(prize));
    EXPECT_TRUE(guest->inventory->SpendItem(prize));
    EXPECT_FALSE(guest->inventory->ContainsItem(prize));
    // The guest's device still holds its copy, until the word that the host sent comes.
    ASSERT_TRUE(guest->inventory->AddItem(prize));
    BecomeGuest();
    EXPECT_FALSE(guest->inventory->ContainsItem(prize));

    ASSERT_TRUE(host->inventory->AddItem(prize));
    EXPECT_FALSE(host->inventory->SpendItem(prize)) << "a guest spends nothing by itself";
    EXPECT_TRUE(host->inventory->ContainsItem(prize));
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    for (const int playerID : {-1, 2})
        EXPECT_THROW(Net::SetRelicSpent.Run(*hostObject, playerID, std::string(prize)), WireError) << playerID;
    Net::SetRelicSpent.Run(*hostObject, 0, std::string(prize));
    EXPECT_FALSE(host->inventory->ContainsItem(prize));

    guest->AssignSkillSlot(2, "UsePhantomKnights");
    ASSERT_TRUE(guest->HasSkill("UsePhantomKnights"));
    EXPECT_THROW(Net::SetArcanaTaken.Run(*hostObject, 3, "UsePhantomKnights"), WireError);
    Net::SetArcanaTaken.Run(*hostObject, 1, "UsePhantomKnights");
    EXPECT_FALSE(guest->HasSkill("UsePhantomKnights"));

    // The host's word of a boss beaten unhurt.
    int perfect = 0;
    BossRoomEventHandler::bossPerfectEventHandlers.Add(this, [&] { ++perfect; });
    Net::SetBossPerfect.Run(*hostObject);
    BossRoomEventHandler::bossPerfectEventHandlers.RemoveAll(this);
    EXPECT_EQ(perfect, 1);

    Player::goldWallet->balance = 0;
    ASSERT_TRUE(guest->inventory->AddItem("HealthToGold"));
    BattleServerManager::State = NETWORKSTATE::HOST;
    RunFrames(1);
    EXPECT_EQ(Player::goldWallet->balance, 0) << "the guest paid the host for its own conversion";
}

// A lucky kill frees the dash's charges for a while. The host rolls for either player and tells the guest: a guest
// that rolled for itself freed them where the host had not, and the two devices' charges parted.
TEST_F(PeerTest, AGuestsDashChargesAreFreedAtTheHostsRollAlone) {
    guest->AssignSkillSlot(1, "PoisonDash");
    const Ref<Player::SkillState> dash = guest->GetDashSkill();
    ASSERT_TRUE(dash && dash->isChargeSkill && dash->cooldownRef);
    const auto charges = [&] { return dash->cooldownRef->maxChargeStat.CurrentValue(); };
    ASSERT_TRUE(guest->inventory->AddItem("FreeDashChargesOnKillChance"));
    auto* relic = dynamic_cast<ModWithKills*>(guest->inventory->GetItem("FreeDashChargesOnKillChance").get());
    ASSERT_TRUE(relic);
    AttackInfo blow;
    const auto killMany = [&] {
        for (int kill = 0; kill < 60 && charges() < 2; ++kill) relic->HandleKillEvent(nullptr, blow);
    };
    killMany();
    EXPECT_EQ(charges(), 99) << "the host rolls for its guest's player";
    RunSeconds(6.5f);
    ASSERT_EQ(charges(), 1);

    BecomeGuest();
    killMany();
    EXPECT_EQ(charges(), 1) << "a guest rolls for none";
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    for (const int playerID : {-1, 2}) EXPECT_THROW(Net::SetDashChargesFreed.Run(*hostObject, playerID), WireError);
    Net::SetDashChargesFreed.Run(*hostObject, 0);
    EXPECT_EQ(charges(), 1) << "the word was for the other player";
    Net::SetDashChargesFreed.Run(*hostObject, 1);
    EXPECT_EQ(charges(), 99);
}

// A half glass wins back its holder's health kill by kill. The guest's copies of the blows that fell a foe do not all
// name who struck, so its count fell behind the host's, and the two devices showed the same player with a maximum
// apart: the host counts for either player and tells the guest.
TEST_F(PeerTest, AGuestsHalfGlassCountsTheHostsKills) {
    const float whole = guest->health->healthStat.ModifiedValue();
    ASSERT_TRUE(guest->inventory->AddItem("HalfGlass"));
    auto* relic = dynamic_cast<ModWithKills*>(guest->inventory->GetItem("HalfGlass").get());
    ASSERT_TRUE(relic);
    const auto share = [&] { return guest->health->healthStat.ModifiedValue() / whole; };
    ASSERT_FLOAT_EQ(share(), 0.5f);
    AttackInfo blow;
    const auto kill = [&](int kills) {
        for (int each = 0; each < kills; ++each) relic->HandleKillEvent(nullptr, blow);
    };
    kill(10);
    EXPECT_FLOAT_EQ(share(), 0.6f) << "the host counts its guest's player's kills";

    BecomeGuest();
    EXPECT_FLOAT_EQ(share(), 0.6f) << "the guest takes the host's count";
    kill(5);
    EXPECT_FLOAT_EQ(share(), 0.6f) << "a guest counts none of its own";
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    for (const auto& [playerID, kills] : {std::pair{2, 30}, {1, -1}, {1, 101}})
        EXPECT_THROW(Net::SetHalfGlassKills.Run(*hostObject, playerID, kills), WireError) << playerID << " " << kills;
    Net::SetHalfGlassKills.Run(*hostObject, 0, 30);
    EXPECT_FLOAT_EQ(share(), 0.6f) << "the word was for a player without the relic";
    Net::SetHalfGlassKills.Run(*hostObject, 1, 30);
    EXPECT_FLOAT_EQ(share(), 0.8f);
}

// Half of a holder's kills break into frost. Each device rolled for itself, so one showed a ring where the other
// showed none: the host rolls for either player, and the guest makes the host's rings where the host made them.
TEST_F(PeerTest, AGuestsKillBurstsAreTheHostsAlone) {
    Time::SetScale(0);  // So that every ring stays until it is counted.
    ASSERT_TRUE(guest->inventory->AddItem("FreezeOnKillChance"));
    auto* relic = dynamic_cast<ModWithKills*>(guest->inventory->GetItem("FreezeOnKillChance").get());
    ASSERT_TRUE(relic);
    const auto rings = [] {
        std::multiset<std::pair<float, float>> at;
        for (const Ref<FrostNova>& nova : Scenes::FindComponents<FrostNova>())
            at.emplace(nova->Position().x, nova->Position().y);
        return at;
    };
    AttackInfo blow;
    const auto killMany = [&] {
        for (int kill = 0; kill < 20; ++kill) {
            host->SetPosition({static_cast<float>(kill), 3});
            relic->HandleKillEvent(host.Get(), blow);
        }
    };
    killMany();
    const auto hosts = rings();
    ASSERT_GT(hosts.size(), 0u);
    ASSERT_LT(hosts.size(), 20u);

    BecomeGuest();
    auto both = hosts;
    both.insert(hosts.begin(), hosts.end());
    EXPECT_EQ(rings(), both) << "the guest makes each of the host's rings where the host made it";
    killMany();
    EXPECT_EQ(rings(), both) << "a guest rolls for none";
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    EXPECT_THROW(Net::SetKillBurst.Run(*hostObject, 2, "FreezeOnKillChance", Vec2()), WireError);
    Net::SetKillBurst.Run(*hostObject, 0, "FreezeOnKillChance", Vec2());
    EXPECT_EQ(rings(), both) << "the word was for a player without the relic";
}

// Now and then a holder's hit sticks a fire bomb to its foe. Only the host judges hits, and the guest, whose replayed
// hits name no arcana, never rolled: the host's bombs burst on foes that the guest saw bare. The host rolls for either
// player and tells the guest, which sticks the bomb to its copy of the foe.
TEST_F(PeerTest, AGuestSeesTheBombsThatTheHostsRollsStick) {
    Time::SetScale(0);  // So that every bomb stays until it is counted.
    const std::vector<Ref<Enemy>> foes{Enemy::Spawn("Knight", {4, 0}), Enemy::Spawn("Knight", {-4, 0})};
    foes[1]->Object().SetName("Knight (2)");
    // How many bombs each foe bears, by its side of the origin.
    const auto bombsOn = [&] {
        std::multiset<bool> onTheRight;
        for (const Ref<FireBomb>& bomb : Scenes::FindComponents<FireBomb>()) onTheRight.insert(bomb->Position().x > 0);
        return onTheRight;
    };
    for (const char* relic : {"FireBombChance", "FireBombChanceOnBasic"}) ASSERT_TRUE(guest->inventory->AddItem(relic));
    const auto strikeMany = [&] {
        for (int blow = 0; blow < 60; ++blow) {
            AttackInfo hit;
            hit.skillCategory = guest->skillCategory;
            hit.skillID = guest->assignedSkills[0]->skillID;  // its basic
            Health::globalTakeDamageActualHandlers(hit, guest.Get(), foes[blow % 2].Get());
        }
    };
    BattleServerManager::State = NETWORKSTATE::HOST;
    strikeMany();
    const auto hosts = bombsOn();
    ASSERT_GT(hosts.size(), 0u);
    ASSERT_LT(hosts.size(), 120u);

    BecomeGuest();
    auto both = hosts;
    both.insert(hosts.begin(), hosts.end());
    EXPECT_EQ(bombsOn(), both) << "the guest sticks each of the host's bombs to the foe that the host's took";
    strikeMany();
    EXPECT_EQ(bombsOn(), both) << "a guest rolls for none";
    const Ref<TransportObject> hostObject = BattleServerManager::Server();
    EXPECT_THROW(Net::SetFireBomb.Run(*hostObject, 2, "FireBombChance", foes[0]->Object().Name(), nullptr, Vec2()),
                 WireError);
    Net::SetFireBomb.Run(*hostObject, 0, "FireBombChance", foes[0]->Object().Name(), nullptr, Vec2());
    EXPECT_EQ(bombsOn(), both) << "the word was for a player without the relic";
}

// The guest hears of a drop's point in whole units only, and chose a free spot of its own near it, so a relic that
// flew came down up to one and a half units from the host's. And where something stood on the host's spot on the
// guest's floor alone for the moment, as a gate that the guest's clock had yet to open, a coin came down a unit or
// more away. Here the host's own message comes back to it as to a guest.
TEST_F(PeerTest, ADropThatFliesComesDownWhereTheHostsDoes) {
    Time::SetScale(0);  // So that neither flies before the two are held side by side.
    for (const auto& [point, kind, blockedOnTheGuest] : {std::tuple(Vec2(3.7f, 2.6f), PickupPool::ItemDrop, false),
                                                         {Vec2(-6.4f, -3.3f), PickupPool::ItemDrop, false},
                                                         {Vec2(18.6f, 10.7f), PickupPool::ItemDrop, false},
                                                         {Vec2(-0.5f, 0.5f), PickupPool::ItemDrop, false},
                                                         {Vec2(3.7f, 2.6f), PickupPool::Gold, true},
                                                         {Vec2(-6.4f, -3.3f), PickupPool::ItemDrop, true}}) {
        const Ref<PickupItem> hosts = ItemSpawner::Instance()->SpawnItem(
            kind, point, {.otherValue = kind == PickupPool::Gold ? "Bronze" : "DamageUp"});
        ASSERT_TRUE(hosts);
        Ref<CircleCollider> obstacle;
        if (blockedOnTheGuest) {
            obstacle = MakeObjectWith<CircleCollider>(hosts->targetVector);
            obstacle->Object().SetLayer("Obstacle");
        }
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        RunFrames(1);
        BattleServerManager::State = NETWORKSTATE::HOST;
        if (obstacle) obstacle->Object().Destroy();
        const Ref<PickupItem> guests = [&] {
            for (const Ref<PickupItem>& drop : Scenes::FindComponents<PickupItem>())
                if (drop != hosts && drop->netSpawnId == hosts->netSpawnId) return drop;
            return Ref<PickupItem>();
        }();
        ASSERT_TRUE(guests) << point.x << ", " << point.y;
        EXPECT_EQ(guests->finishedMoving, hosts->finishedMoving) << point.x << ", " << point.y;
        EXPECT_NEAR_VEC2(guests->targetVector, hosts->targetVector, 0.001f) << point.x << ", " << point.y;
    }
}

// Each device homed a coin in on the player nearest to it as it saw the players, so a guest's coin that came within
// reach of the guest's own player, and the host's not of its copy, followed that player about for good, never to be
// taken: only the host's word takes it. The guest's copy follows the player whom the host's homes in on, once told.
TEST_F(PeerTest, AHostsCoinHomesInOnTheGuestOnWhomTheHostsDoes) {
    RunFrames(2);
    const Vec2 hostsPlace = host->Position(), guestsPlace = guest->Position();
    const Ref<PickupItem> hosts = ItemSpawner::Instance()->SpawnItem(
        PickupPool::Gold, hostsPlace + Vec2(0, 10),
        {.randomizeSpawnLocation = false, .otherValue = "Bronze", .randomizeMovement = false});
    ASSERT_TRUE(hosts);
    BecomeGuest();
    BattleServerManager::State = NETWORKSTATE::HOST;
    const Ref<Currency> guests = [&] {
        for (const Ref<Currency>& coin : Scenes::FindComponents<Currency>())
            if (coin != hosts && coin->netSpawnId == hosts->netSpawnId) return coin;
        return Ref<Currency>();
    }();
    ASSERT_TRUE(guests);
    // On the guest's floor its own player stands beside the coin, which lies out of the reach of both on the host's.
    const Vec2 besideTheGuest = guestsPlace + Vec2(0, -1.5f);
    guests->SetPosition(besideTheGuest);
    RunSeconds(1);
    EXPECT_NEAR_VEC2(guests->Position(), besideTheGuest, 0.01f);

    hosts->SetPosition(hostsPlace + Vec2(0, 2.5f));
    RunFrames(1);
    BecomeGuest();
    BattleServerManager::State = NETWORKSTATE::HOST;
    EXPECT_EQ(guests->hostsTaker, host->playerID);
    RunSeconds(1);
    EXPECT_LT(Distance(guests->Position(), host->Position()), 1) << "it does not go to the host's player";
}

// A drop that neither flies nor is nudged lies on the guest at the host's point as the guest hears it, in whole units:
// cut short rather than rounded, that lay up to one and a half units from the host's.
TEST_F(PeerTest, ADropThatLiesWhereItFallsLiesOnTheGuestWithinHalfAUnitOfTheHosts) {
    Time::SetScale(0);
    for (const Vec2 point : {Vec2(3.8f, 2.9f), Vec2(-6.9f, -3.7f), Vec2(0.6f, -0.6f)}) {
        const Ref<PickupItem> hosts = ItemSpawner::Instance()->SpawnItem(
            PickupPool::Platinum, point, {.randomizeSpawnLocation = false, .randomizeMovement = false});
        ASSERT_TRUE(hosts);
        BattleServerManager::State = NETWORKSTATE::CLIENT;
        RunFrames(1);
        BattleServerManager::State = NETWORKSTATE::HOST;
        const Ref<PickupItem> guests = [&] {
            for (const Ref<PickupItem>& drop : Scenes::FindComponents<PickupItem>())
                if (drop != hosts && drop->netSpawnId == hosts->netSpawnId) return drop;
            return Ref<PickupItem>();
        }();
        ASSERT_TRUE(guests) << point.x << ", " << point.y;
        EXPECT_NEAR_VEC2(guests->Position(), hosts->Position(), 0.71f) << point.x << ", " << point.y;
    }
}

// A guest whose ghost had brought it back never took a relic dropped at its feet: the revival by the host's health
// left its player out of the players that pickups home in on and that enemies look for.
TEST_F(PeerTest, APlayerThatTheHostRevivesIsInPlayAgainOnTheGuest) {
    const auto Listed = [](const Roster::Objects& list, const Player& player) {
        return std::ranges::find(list, Ref<SceneObject>(player.Object())) != list.end();
    };
    BecomeGuest();
    const std::pair<Ref<Player>, int> fallen[] = {{host, 0}, {guest, 1}};
    const auto healthChange = [&](int playerID, int health) {
        playerID == 0 ? Net::OnPlayer1HealthChange.Run(*partner, health)
                      : Net::OnPlayer2HealthChange.Run(*partner, health);
    };
    for (const auto& [player, playerID] : fallen) {
        player->SetOverdriveProgress(40);
        healthChange(playerID, 0);
        RunFrames(2);
        ASSERT_TRUE(player->IsDead());
        ASSERT_FALSE(Listed(Roster::players, *player));

        healthChange(playerID, 125);
        RunFrames(2);
        EXPECT_EQ(player->fsm->CurrentStateName(), "Idle") << player->playerID;
        EXPECT_EQ(player->health->CurrentHealthValue(), 125) << player->playerID;
        EXPECT_TRUE(Listed(Roster::players, *player)) << player->playerID;
        EXPECT_TRUE(Listed(Roster::allies, *player)) << player->playerID;
        EXPECT_TRUE(player->hurtBoxCollider->IsActiveAndEnabled()) << player->playerID;
        // The host empties the meter of whoever it revives.
        EXPECT_LT(player->OverdriveProgress(), 1) << player->playerID;
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// Behind a stalled link the fall and the revival that followed it can come in one frame: the guest's copy went down
// after its health had come back, and lay there with it while the host's player fought on.
TEST_F(PeerTest, AFallAndARevivalInOneFrameLeaveThePlayerUpOnTheGuest) {
    BecomeGuest();
    Net::OnPlayer1HealthChange.Run(*partner, 0);
    Net::OnPlayer1HealthChange.Run(*partner, 250);
    RunFrames(3);
    EXPECT_FALSE(host->IsDead());
    EXPECT_EQ(host->health->CurrentHealthValue(), 250);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The partner's player climbs out of a pit where its own device puts it. Its copy here once walked back to a spot of
// this device's choosing, and stood there while the owner had brought it back elsewhere.
TEST_F(PeerTest, ThePartnersPlayerLeavesAPitWithoutAWayBackOfThisDevicesChoosing) {
    BecomeGuest();
    host->fsm->ChangeState("Fall");
    bool walkedBack = false;
    const bool climbedOut = RunUntil(
        [&] {
            walkedBack = walkedBack || host->IsInState("TeleToLoc");
            return host->IsInState("Idle");
        },
        600);
    EXPECT_TRUE(climbedOut);
    EXPECT_FALSE(walkedBack);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// A guest's button to rise is its own ghost's, and that ghost must have its souls where the host counts them: the
// host raised whichever ghost there was at the guest's word, the guest's with no soul and even the host's own.
TEST_F(PeerTest, AGuestsGhostRisesOnlyWithTheSoulsThatTheHostCounted) {
    const auto fall = [&](Player& player) {
        player.health->SetCurrentHealthValue(0);
        player.fsm->ChangeState("Dead");
        RunFrames(3);
        return Ghost::currentGhost;
    };
    const auto rise = [&](TransportObject& from) {
        try {
            Net::SetGhostInput.Run(from, "GhostInteract");
        } catch (const WireError&) {
            // The host turned it away.
        }
        RunFrames(3);
    };
    Ref<Ghost> ghost = fall(*host);
    ASSERT_TRUE(ghost);
    ghost->ModifySoulCount(ghost->soulRequired);
    RunFrames(2);
    rise(*partner);
    EXPECT_TRUE(host->IsDead()) << "the host's ghost rose at the guest's word";
    rise(*BattleServerManager::Server());
    ASSERT_TRUE(RunUntil([&] { return !host->IsDead() && !Ghost::currentGhost; }, 10));

    ghost = fall(*guest);
    ASSERT_TRUE(ghost);
    rise(*partner);
    EXPECT_TRUE(guest->IsDead()) << "the guest's ghost rose without a soul";
    ghost->ModifySoulCount(ghost->soulRequired);
    RunFrames(2);
    rise(*partner);
    EXPECT_TRUE(RunUntil([&] { return !guest->IsDead(); }, 10));
}

// What the host alone decides for both, it takes from no guest: the order of the tiers, the close of a floor's summary,
// a dialog's next line and the epilogue's wake. A guest's word of any moved both devices on; the host's own still does.
TEST_F(PeerTest, TheHostTakesNoneOfItsOwnDecisionsFromAGuest) {
    std::vector<std::string> order = LevelRoute::levelNameList;
    std::reverse(order.begin(), order.end());
    Data record = Data::Map();
    record.Set("tierName", Data::ListOf(order));
    const std::vector<std::pair<std::string, std::function<void(TransportObject&)>>> decisions = {
        {"the order of the tiers", [&](TransportObject& from) { Net::OnGameProgressChange.Run(from, record.Json()); }},
        {"the summary's close", [&](TransportObject& from) { Net::SendEnterNextScene.Run(from); }},
        {"a dialog's next line", [&](TransportObject& from) { Net::SetNextDialog.Run(from); }},
        {"the epilogue's wake", [&](TransportObject& from) { Net::NetOnWakeup.Run(from); }},
    };
    for (const auto& [what, decide] : decisions) EXPECT_THROW(decide(*partner), WireError) << what;
    RunFrames(2);
    EXPECT_NE(LevelRoute::levelNameList, order);
    decisions.front().second(*BattleServerManager::Server());
    RunFrames(2);
    EXPECT_EQ(LevelRoute::levelNameList, order);
}

// A guest's word of a change of scene goes only where a way of the host's scene leads. It took both devices to the
// ending as a run began, which gave the host's saved files a run won in seconds with the achievement for a fast one;
// home from a floor or into the tutorial, which started the run over and forgot its checkpoint; and on past the floors
// and bosses of the run, or to the next floor before the exit room had opened its way.
TEST_F(PeerTest, AGuestsWordTakesNobodyWhereNoWayOfTheHostsSceneLeads) {
    LoadLevel("Fire");
    Net::ReCallMapCreatedState.Run(*partner);
    ASSERT_TRUE(RunUntil([] { return !IsChangingScene() && Entity::worldTileGrid; }, 60));
    GameDataManager::gameLevelData.hasGameLevelData = true;
    GameDataManager::SaveGameLevelData();
    const std::string onward = NextLevelLoader::ChooseNextScene();
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the ending by an exit", [&] { Net::SendChangeScene.Run(*partner, {.info = "Ending"}); }},
        {"the ending by the skip button", [&] { Net::LevelChange.Run(*partner, "Ending"); }},
        {"home by an exit", [&] { Net::SendChangeScene.Run(*partner, {.info = "PlayerRoom"}); }},
        {"home by the skip button", [&] { Net::LevelChange.Run(*partner, "PlayerRoom"); }},
        {"the tutorial", [&] { Net::LevelChange.Run(*partner, "Tutorial"); }},
        {"the last hall", [&] { Net::SendChangeScene.Run(*partner, {.info = "FinalBossLevel"}); }},
        {"the next floor before its way opens", [&] { Net::SendChangeScene.Run(*partner, {.info = onward}); }},
    };
    for (const auto& [what, change] : changes) EXPECT_THROW(change(), WireError) << what;
    RunFrames(5);
    EXPECT_EQ(Scenes::Active(), "Fire");
    EXPECT_FALSE(BattleServerManager::Server()->SceneDataInfo);
    ASSERT_TRUE(GameDataManager::LoadGameLevelData());
    EXPECT_TRUE(GameDataManager::gameLevelData.hasGameLevelData);
    EXPECT_FALSE(GameDataManager::gameVars.GetRunEntries()[0]);
    EXPECT_FALSE(GameDataManager::gameData.GetAchievementData(Achievement::SpeedRun).isUnlock);

    // The exit room's way on opens.
    Spawning::MakeCopy(ExitPortal::Template(), nullptr, Roster::ActivePlayer(0)->Position() + Vec2(3, 0));
    RunFrames(1);
    Net::SendChangeScene.Run(*partner, {.info = onward});
    RunFrames(2);
    EXPECT_TRUE(LevelSummary::Instance()->activated);
    EXPECT_EQ(LevelSummary::Instance()->nextLevelName, onward);
}

// The host's player rises where the host puts it. The guest's copy of it was once put by the guest's own ghost, at a
// spot of the guest's choosing near where that ghost floated, and had to be pulled back from there.
TEST_F(PeerTest, APartnerRisenFromItsGhostGoesStraightToWhereItsDeviceSaysItStands) {
    BecomeGuest();
    Net::OnPlayer1HealthChange.Run(*partner, 0);
    RunFrames(2);
    const Ref<Ghost> ghost = Ghost::currentGhost;
    ASSERT_TRUE(ghost);
    ghost->SetPosition(host->Position() + Vec2(-8, 0));
    const Vec2 reported = host->Position() + Vec2(3, 0);
    BattleServerManager::Server()->currentPos = reported;
    BattleServerManager::Server()->emojiList.push_back("GhostInteract");
    RunFrames(2);

    Net::OnPlayer1HealthChange.Run(*partner, 250);
    float farthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        farthest = std::max(farthest, Distance(host->Position(), reported));
    }
    EXPECT_FALSE(Ghost::currentGhost);
    EXPECT_LE(farthest, 3.01f);
    EXPECT_NEAR_VEC2(host->Position(), reported, 0.05f);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// After a loss the reliable link hands over what it held back at once: the relayed button that asks for the revival and
// the host's health that grants it. The ghost saw its player alive before it took the button, and went without placing
// it, so the guest's player stayed where it fell, far from its partner.
TEST_F(PeerTest, AGuestRevivedInTheFrameItsButtonReturnsIsStillPlacedByItsGhost) {
    BecomeGuest();
    guest->SetPosition({6, 0});
    RunFrames(2);
    Net::OnPlayer2HealthChange.Run(*partner, 0);
    RunFrames(2);
    const Ref<Ghost> ghost = Ghost::currentGhost;
    ASSERT_TRUE(ghost);
    ghost->ModifySoulCount(ghost->soulRequired);
    RunFrames(2);
    ASSERT_TRUE(ghost->resurrect);
    const Vec2 floating = {2, 3};
    ghost->SetPosition(floating);

    BattleServerManager::Server()->emojiList = {"GhostSkill0", "GhostInteract"};
    Net::OnPlayer2HealthChange.Run(*partner, 125);
    RunFrames(5);
    EXPECT_FALSE(Ghost::currentGhost);
    EXPECT_FALSE(guest->IsDead());
    EXPECT_LT(Distance(guest->Position(), floating), 1.5f);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// After a loss the souls, the button that spends them and the health that the host gives back all come in one frame.
// The guest's copy of the host's ghost saw its player alive before it knew it was ready, and went at once, leaving the
// button queued: the next ghost on the guest rose with it, without a soul.
TEST_F(PeerTest, AGhostThatTheHostRevivesInTheFrameItsSoulsArriveWasReadyAndLeavesNoButtonBehind) {
    BecomeGuest();
    const auto KillHost = [&] {
        Net::OnPlayer1HealthChange.Run(*partner, 0);
        RunFrames(2);
        return Ghost::currentGhost;
    };
    const Ref<Ghost> ghost = KillHost();
    ASSERT_TRUE(ghost);
    RunFrames(2);

    ghost->ModifySoulCount(ghost->soulRequired);
    BattleServerManager::Server()->emojiList = {"GhostSkill0", "GhostInteract"};
    Net::OnPlayer1HealthChange.Run(*partner, 250);
    bool sawReady = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            sawReady = sawReady || (ghost && ghost->resurrect);
            return !ghost;
        },
        10));
    EXPECT_TRUE(sawReady);
    EXPECT_FALSE(host->IsDead());
    EXPECT_TRUE(BattleServerManager::Server()->emojiList.empty());

    const Ref<Ghost> next = KillHost();
    ASSERT_TRUE(next);
    RunFrames(5);
    EXPECT_TRUE(next);
    EXPECT_FALSE(next->resurrect);
    EXPECT_EQ(next->fsm->CurrentStateName(), "Idle");
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The host's ghost of the guest's player takes its souls a moment after the fall, and after a loss the fall and the
// souls reach the guest together. The guest's ghost, made only as its player goes down in that frame, missed them,
// never offered the revival, and its player, whom only the guest's button can bring back, stayed down.
TEST_F(PeerTest, SoulsThatComeWithTheFallReachTheGuestsGhost) {
    std::vector<Ref<PickupItem>> souls;
    for (int i = 0; i < 8; ++i) souls.push_back(GameScreens::itemSpawner->SpawnItem(PickupPool::SoulPowerup, {5, 5}));
    RunFrames(1);
    BecomeGuest();
    Net::OnPlayer2HealthChange.Run(*partner, 0);
    for (const Ref<PickupItem>& soul : souls)
        GameScreens::itemSpawner->ReceivePickup({PickupPool::SoulPowerup, "", soul->netSpawnId, guest->playerID});
    RunFrames(3);
    const Ref<Ghost> ghost = Ghost::currentGhost;
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->parentPlayer, guest);
    EXPECT_EQ(ghost->soulCount, 8);
    for (const Ref<PickupItem>& soul : souls) EXPECT_FALSE(soul->Object().IsActive()) << "the host has taken it";
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// On a pad the emote and the rising share a button. The host hears its own emote back in the frame in which the
// button is let go, and that frame's release was lost, so a host's ghost could never bring its player back.
TEST_F(PeerTest, AHostsGhostRisesWithTheButtonThatAlsoSendsAnEmote) {
    host->health->SetCurrentHealthValue(0);
    host->fsm->ChangeState("Dead");
    RunFrames(3);
    const Ref<Ghost> ghost = Ghost::currentGhost;
    ASSERT_TRUE(ghost);
    ghost->ModifySoulCount(ghost->soulRequired);
    RunFrames(2);
    ASSERT_TRUE(ghost->resurrect);
    const float share = ghost->respawnHealthPercentage;

    InputDevice& pad = InputFeed::VirtualPad();
    pad.SetButton(ControlType::Action3, true);
    RunFrames(1);
    pad.SetButton(ControlType::Action3, false);
    ASSERT_TRUE(RunUntil([&] { return !host->IsDead(); }, 10));
    EXPECT_NEAR(host->health->HealthPercentage(), share, 0.01f);
}

// What grows with each hit taken, as a relic's bonus may, grows on the guest only for the hits that cost the host
// health: a hit met by a dash's safety or a guard once raised the host's player's maximum on the guest alone.
TEST_F(PeerTest, AHitThatTheHostBlockedIsNoHitTakenOnTheGuest) {
    int taken = 0;
    host->health->takeDamageActualHandlers.Add(this, [&](AttackInfo&, Entity*) { ++taken; });
    BecomeGuest();
    for (const bool blocked : {true, false}) {
        const Health::DamageInfo report{.attackBlocked = blocked, .atkDamage = 10};
        Net::GetTakeDamage.Run(*partner, host->health->Name(), report.ToJson(), nullptr);
    }
    EXPECT_EQ(taken, 1);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The guest sees the host's blows on its player again. A relic that rolls as its holder is hurt rolls on the host
// alone: the guest's own roll would charm, pay or spare by its own luck, and move its game numbers away from the
// host's.
TEST_F(PeerTest, RelicsThatAnswerAWoundRollOnlyOnTheHost) {
    BecomeGuest();
    for (const char* relic : {"MindControlOnHurt", "IgnoreDeathChance", "GoldOnTakeDamage"}) {
        ASSERT_TRUE(guest->inventory->AddItem(relic)) << relic;
        const uint64_t untouched = Random::RulesDigest();
        const Health::DamageInfo report{.atkDamage = 100000};
        Net::GetTakeDamage.Run(*partner, guest->health->Name(), report.ToJson(), nullptr);
        EXPECT_EQ(Random::RulesDigest(), untouched) << relic;
        guest->inventory->RemoveItem(relic);
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// Each device reveals its own map, and a guest's platinum would never fall: the host alone rolls for a find.
TEST_F(PeerTest, AGuestsMapRevealsRollForNoPlatinum) {
    BecomeGuest();
    ASSERT_TRUE(guest->inventory->AddItem("PlatFinderItem"));
    const uint64_t untouched = Random::RulesDigest();
    for (int i = 0; i < 10; ++i) MinimapSection::minimapRevealEventHandlers(true);
    EXPECT_EQ(Random::RulesDigest(), untouched);
    guest->inventory->RemoveItem("PlatFinderItem");
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// A guest's pool of coins grows at moments of its own; a coin made there draws its speed apart from the game's numbers.
TEST_F(PeerTest, ACoinMadeOnTheGuestLeavesTheGamesNumbersAlone) {
    BecomeGuest();
    const uint64_t untouched = Random::RulesDigest();
    const Ref<Gold> coin = Instantiate<Gold>("Items/Gold");
    ASSERT_TRUE(coin);
    EXPECT_EQ(Random::RulesDigest(), untouched);
    coin->Object().Destroy();
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The guest's floor summary showed no gold or platinum, and its run's summary no platinum, whatever the party took: the
// host's money pays into the host's purse alone, and the guest's copy went without being counted.
TEST_F(PeerTest, TheGuestCountsTheMoneyThatTheHostSaysWasTaken) {
    Time::SetScale(0);
    const int gold = Player::goldWallet->balance, platinum = Player::platWallet->balance;
    for (const auto& [pool, kind, tally, total, worth] :
         {std::tuple(PickupPool::Gold, "Silver", &RunCounters::levelGold, &RunCounters::totalGold,
                     Gold::silverCoinValue),
          {PickupPool::Platinum, "", &RunCounters::levelPlat, &RunCounters::totalPlat, 1}}) {
        const Ref<PickupItem> hosts = ItemSpawner::Instance()->SpawnItem(
            pool, {2, 0}, {.randomizeSpawnLocation = false, .otherValue = kind, .randomizeMovement = false});
        ASSERT_TRUE(hosts);
        BecomeGuest();
        hosts->Object().SetActive(false);
        const Ref<PickupItem> guests = ItemSpawner::Instance()->PickupOut({pool, "", hosts->netSpawnId, 1});
        ASSERT_TRUE(guests && guests != hosts);
        const int counted = *tally, counter = *total;
        Net::OnPickupItem.Run(*BattleServerManager::Server(), {pool, "", guests->netSpawnId, 1});
        EXPECT_EQ(*tally - counted, worth) << EnumName(pool);
        EXPECT_EQ(*total - counter, worth) << EnumName(pool);
        BattleServerManager::State = NETWORKSTATE::HOST;
    }
    // A banker's trade on the host: the guest's banker has traded too, and the platinum is counted here as there.
    const Ref<BankerNpc> banker =
        Instantiate<BankerNpc>("Npcs/BankerNpc", {.position = guest->Position() + Vec2(1, 0)});
    ASSERT_TRUE(banker);
    BecomeGuest();
    const int counted = RunCounters::levelPlat, counter = RunCounters::totalPlat;
    Net::OnBankerTrade.Run(*BattleServerManager::Server(), 1, 13);
    EXPECT_EQ(RunCounters::levelPlat - counted, 13);
    EXPECT_EQ(RunCounters::totalPlat - counter, 13);
    EXPECT_TRUE(banker->goldTraded);
    BattleServerManager::State = NETWORKSTATE::HOST;
    EXPECT_EQ(Player::goldWallet->balance, gold);
    EXPECT_EQ(Player::platWallet->balance, platinum);
}

TEST_F(PeerTest, AGuestShowsTheEvasionsThatTheHostDecides) {
    int evasions = 0;
    guest->health->evadeEventHandlers.Add(this, [&] { ++evasions; });
    Net::SetEvasion.Run(*partner, guest->health->Name(), false, nullptr);
    EXPECT_EQ(evasions, 0) << "the host's own word came back to it";
    BecomeGuest();
    Net::SetEvasion.Run(*partner, guest->health->Name(), false, nullptr);
    EXPECT_EQ(evasions, 1);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

}  // namespace

namespace {

// Found by the guest's fuzzer: a host can send these before it has spawned its own object, or the guest's.
TEST(PeerMessages, CallsThatArriveBeforeThePlayersObjectsAreDropped) {
    const Ref<TransportObject> object = MakeObjectWith<TransportObject>();
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"GetPvPResult", [&] { Net::GetPvPResult.Run(*object, 1); }},
        {"OnSetDeathNext", [&] { Net::OnSetDeathNext.Run(*object, 1); }},
        {"OnChangeScene", [&] { Net::OnChangeScene.Run(*object, {.info = "Fire"}); }},
        {"GetGhostInput", [&] { Net::GetGhostInput.Run(*object, "GhostInteract"); }},
        {"OnSkipCredits", [&] { Net::OnSkipCredits.Run(*object); }},
        {"OnCreateTreasureChest", [&] { Net::OnCreateTreasureChest.Run(*object, "TreasureChest1"); }},
    };
    for (const auto& [name, call] : calls) EXPECT_THROW(call(), WireError) << name;
}

}  // namespace

namespace {

class GuestWithoutItsObjectTest : public GameTest {};

// The real game as a guest whose host is only a listener: the host's objects come as packets handed to the guest, and
// what the guest sends is read here.
class GuestClaimTest : public GameTest {
protected:
    void SetUp() override {
        EnterScene("DevHub");
        SpawnPlayer();
        guest = SpawnPlayer();
        listener = Transport::Listen(0, 60000);
        ASSERT_TRUE(listener);
        manager = Instantiate<BattleServerManager>("Network/SocketManager");
        manager->networkAddress = "127.0.0.1";
        manager->port = listener->Port();
        manager->StartClient();
        const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!connected && std::chrono::steady_clock::now() < latest) {
            RunFrames(1);
            Heard();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(connected);
        // The players' objects, the host's and then the guest's own, with their variables as they begin.
        const Ref<SceneObject> made = Instantiate(manager->playerTemplate);
        std::string packet = Framed(NetEnvelope::Write<NetEnvelope::Welcome>(0));
        for (const auto& [id, guests] : {std::pair{1u, false}, {2u, true}}) {
            NetWriter spawn =
                NetEnvelope::Write<NetEnvelope::Spawn>(id, manager->playerTemplate->Id(), guests, true, Vec2());
            for (const Ref<NetBehaviour>& behaviour : made->GetAll<NetBehaviour>()) behaviour->WriteState(spawn, true);
            packet += Framed(spawn);
        }
        made->Destroy();
        manager->ReceivePacket(packet);
        RunFrames(1);
        ASSERT_TRUE(BattleServerManager::IsClient());
        ASSERT_TRUE(BattleServerManager::Self());
    }

    static std::string Framed(const NetWriter& envelope) {
        return NetWriter()(static_cast<uint32_t>(envelope.Bytes().size())).Bytes() + envelope.Bytes();
    }

    // Reads what the guest has sent since, and counts its messages of that name.
    int Heard(std::string_view name = {}) {
        for (std::optional<Transport::Notice> notice; (notice = listener->Poll());) {
            connected = connected || notice->kind == Transport::Notice::Kind::Connected;
            if (notice->kind != Transport::Notice::Kind::Received) continue;
            for (NetReader reader(notice->bytes); !reader.AtEnd();) {
                NetReader envelope(reader.Take(reader.Read<NetEnvelope::Length>()));
                const auto [kind, object] = NetEnvelope::ReadAddress(envelope);
                if (kind != NetEnvelope::Message::kind) continue;
                const auto [behaviour, id] = NetEnvelope::Read<NetEnvelope::Message>(envelope);
                if (const NetMessage* message = NetMessage::Find(id)) ++heard[std::string(message->name)];
            }
        }
        return name.empty() ? 0 : heard[std::string(name)];
    }

    Ref<Player> guest;
    std::unique_ptr<Transport> listener;
    Ref<BattleServerManager> manager;
    std::map<std::string, int> heard;
    bool connected = false;
};

// The host says nothing of a claim that it refuses, as where its copy of the guest's player had yet to reach the relic:
// the guest claimed a relic once, and its player pressed at the drop for good. A claim that no word has answered is
// made again as the player presses again a second later, not sooner, and the host's word of the taking ends it.
TEST_F(GuestClaimTest, AClaimThatNoWordAnsweredIsMadeAgainAsThePlayerPressesLater) {
    ItemSpawner::ItemInfo relic{.poolType = PickupPool::ItemDrop, .spawnIndex = 1};
    relic.options = {.randomizeSpawnLocation = false, .otherValue = "DamageUp", .randomizeMovement = false};
    ItemSpawner::Instance()->SpawnItem(relic);
    const auto drops = Scenes::FindComponents<ItemDrop>();
    const auto found = std::ranges::find_if(drops, [](const Ref<ItemDrop>& drop) { return drop->netSpawnId == 1; });
    ASSERT_NE(found, drops.end());
    const Ref<ItemDrop> drop = *found;
    // The claims that the guest has sent once its frame, with that press, is over: as many as expected, or more, as
    // soon as they come over the link, and otherwise what came within a fifth of a second.
    const auto claimsAfterPress = [&](float seconds, int expected) {
        RunSeconds(seconds);
        drop->OnInteract(guest.Get());
        RunFrames(1);
        const auto now = std::chrono::steady_clock::now;
        const auto quiet = now() + std::chrono::milliseconds(200), latest = now() + std::chrono::seconds(20);
        while (now() < quiet || (Heard("TransportObject.SetPickupItem") < expected && now() < latest))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Heard("TransportObject.SetPickupItem");
    };
    EXPECT_EQ(claimsAfterPress(0.5f, 1), 1);
    EXPECT_EQ(claimsAfterPress(0.3f, 1), 1) << "pressed again at once";
    EXPECT_EQ(claimsAfterPress(1, 2), 2);
}

// Found by the guest's fuzzer: the host spawned both players' objects but gave neither to the guest.
TEST_F(GuestWithoutItsObjectTest, DoesNotAskForItsPlayer) {
    EnterScene("DevHub");
    GameScreens::characterSelectUI->SetEnabled(true);
    const Ref<BattleServerManager> manager = Instantiate<BattleServerManager>("Network/SocketManager");
    for (Ref<TransportObject>* object : {&manager->ServerObject, &manager->ClientObject}) {
        *object = MakeObjectWith<TransportObject>();
        (*object)->isLoadedScene = true;
    }
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    RunFrames(2);
    EXPECT_FALSE(CharacterSelectUI::P2CharacterSelectUI->activated);
    BattleServerManager::State = NETWORKSTATE::NONE;
}

}  // namespace

// Each device saw the other's player a moment late, and marked the places it reached by that: the guest's exit room
// opened a portal to a room that the host's had none to, one that took the guest's player nowhere. The host's word of
// a find counts for the floor that it was found on, once this device has built it.
TEST_F(PeerTest, AGuestMarksThePlacesFoundOnlyAtTheHostsWordOnTheirFloor) {
    BecomeGuest();
    const auto misc = CompassIndicatorTrigger::Spawn(CompassIndicatorType::NurseRoom, guest->Position());
    RunFrames(2);
    misc->Activate(false);
    RunFrames(2);
    EXPECT_FALSE(Level::miscRoomFound) << "the guest marked its own find";

    const Ref<TransportObject> self = BattleServerManager::Self();
    const auto builds = [&] {
        self->isMapCreated = true;
        self->mapCreatedScene = TransportObject::ScenesAnnounced();
        RunFrames(2);
    };
    const int nurse = static_cast<int>(CompassIndicatorType::NurseRoom);
    self->isMapCreated = false;
    Net::OnPlaceFound.Run(*partner, nurse);
    RunFrames(2);
    EXPECT_FALSE(Level::miscRoomFound) << "marked before the floor was built";
    builds();
    EXPECT_TRUE(Level::miscRoomFound);

    // A find of the floor before, whose word came before this device heard of the change.
    Level::miscRoomFound = self->isMapCreated = false;
    Net::OnPlaceFound.Run(*partner, nurse);
    Net::OnChangeScene.Run(*BattleServerManager::Server(), {.info = "DevHub"});
    builds();
    EXPECT_FALSE(Level::miscRoomFound) << "the last floor's find was marked on this one";

    for (const int place : {-1, static_cast<int>(EnumValues<CompassIndicatorType>().size())})
        EXPECT_THROW(Net::OnPlaceFound.Run(*partner, place), WireError);
}

// A guest's pull of the slot machine rolled on the guest alone, the host refused its payment and its prize never fell.
// Now the host takes the party's gold, rolls, and the guest's reels stop on the host's symbols; the prize falls on the
// host, and the guest's machine, which drops nothing, goes as the host's does. Here the host's word of each roll comes
// back to it as to a guest.
// Each device talks with the machine for its own player, and the other device's pull turns the reels there too. The
// reels hold the talk still while they turn, so a player who was talking with the machine as the partner pulled stood
// held after the payout, on either device.
TEST_F(PeerTest, APartnersPullLetsGoOfAPlayerWhoTalksWithTheMachine) {
    Player::goldWallet->balance = 1000;
    for (const bool onGuest : {false, true}) {
        const Ref<Player> talker = onGuest ? guest : host;
        const Ref<Player> puller = onGuest ? host : guest;
        if (onGuest) BecomeGuest();
        talker->SetPosition({6.4f, -4.1f});
        puller->SetPosition({9.4f, -4.1f});
        const auto slots = Instantiate<SlotsNpc>("Npcs/SlotsNpc", {.position = Vec2{6.4f, -2.7f}});
        ASSERT_TRUE(RunUntil([&] { return slots->player == talker; }, 1)) << onGuest;
        slots->Interacted();
        RunFrames(2);
        ASSERT_TRUE(talker->IsInState("Paused")) << onGuest;
        const auto [x, y] = slots->NetPlace();
        if (onGuest) {
            Net::OnSlotsRoll.Run(*BattleServerManager::Server(), x, y, puller->playerID, 0, 1, 2, 5);
        } else {
            Net::SetSlotsRoll.Run(*partner, x, y, puller->playerID);
        }
        ASSERT_TRUE(slots->isRolling) << onGuest;
        ASSERT_TRUE(RunUntil([&] { return !slots->isRolling; }, 6)) << onGuest;
        EXPECT_TRUE(RunUntil([&] { return !talker->IsInState("Paused"); }, 1))
            << "held on the " << (onGuest ? "guest" : "host");
        EXPECT_FALSE(DialogManager::IsActive()) << onGuest;
        slots->Object().DestroyNow();
        RunFrames(1);
    }
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// The guest pulls once its own reels stop, which start on the host's word and so after the host's. When the host's
// frames fell behind, its reels still turned as the pull came, and the pull was lost: the guest's player pressed and
// nothing happened. The host now takes such a pull as its reels stop.
TEST_F(PeerTest, AGuestsPullThatComesWhileTheHostsReelsStillTurnIsTakenAsTheyStop) {
    Player::goldWallet->balance = 1000;
    const auto slots = Instantiate<SlotsNpc>("Npcs/SlotsNpc", {.position = Vec2{6.4f, -2.7f}});
    RunFrames(2);
    const auto [x, y] = slots->NetPlace();
    Net::SetSlotsRoll.Run(*partner, x, y, 1);
    ASSERT_TRUE(slots->isRolling);
    slots->prizeWon = false;  // the machine stays for the next pull
    Net::SetSlotsRoll.Run(*partner, x, y, 1);
    EXPECT_EQ(Player::goldWallet->balance, 975) << "paid before the reels stop";
    ASSERT_TRUE(RunUntil([&] { return Player::goldWallet->balance == 950; }, 6)) << "the pull was lost";
    EXPECT_TRUE(slots->isRolling);
    EXPECT_EQ(guest->stats.GetStatValue(EndStat::Spent), 50);
    slots->prizeWon = false;
    ASSERT_TRUE(RunUntil([&] { return !slots->isRolling; }, 6));
    RunFrames(30);
    EXPECT_EQ(Player::goldWallet->balance, 950) << "one pull kept, taken once";
}

// The partner's signature comes with the seed that its device drew for the cast, and this device's copy gives its five
// knights the levels, and so the tints, of that seed, round the ring as the caster's, whatever this device's own
// streams have drawn: the tints differed between the two screens.
TEST_F(PeerTest, APartnersSignatureKnightsTakeTheTintsOfTheSeedThatItsWordCarries) {
    const auto foe = Spawning::MakeCopy<Entity>("Actors/Enemy", nullptr, guest->Position() + Vec2(3, 0));
    foe->health->invulnerable = true;
    Roster::enemies.push_back(foe->Object());
    if (const auto old = guest->GetSignatureSkill()) guest->AssignSkillSlot(old->skillSlot, old->skillID, true, false);
    const auto tintsRoundTheRing = [&](uint64_t deviceSeed, uint32_t castSeed) {
        guest->AssignSkillSlot(4, "UsePhantomKnights", true, true);
        guest->RefreshCooldownEntries();
        guest->SetOverdriveProgress(Player::overdriveMaxValue);
        RunFrames(1);
        Random::Seed(deviceSeed);
        Net::SetMaxSkill.Run(*partner, castSeed);
        EXPECT_TRUE(RunUntil([&] { return guest->IsInState("UsePhantomKnights"); }, 1));
        std::map<int, std::string> tints;  // by the knight's bearing from the caster, in whole degrees
        std::ignore = RunUntil([] { return !Scenes::FindComponents<PhantomKnight>().empty(); }, 1);
        RunFrames(1);
        for (const Ref<PhantomKnight>& knight : Scenes::FindComponents<PhantomKnight>()) {
            const Vec2 way = knight->Position() - guest->Position();
            const Color tint = knight->spriteRenderer->color;
            tints[static_cast<int>(std::lround(std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float>))] =
                Format("{} {:.3f} {:.3f} {:.3f}", knight->skillLevel, tint.r, tint.g, tint.b);
        }
        EXPECT_TRUE(RunUntil([] { return Scenes::FindComponents<PhantomKnight>().empty(); }, 12));
        return tints;
    };
    const std::map<int, std::string> first = tintsRoundTheRing(1, 77);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(tintsRoundTheRing(2, 77), first) << "this device's own draws moved them";
    EXPECT_NE(tintsRoundTheRing(1, 78), first) << "the cast's seed gave nothing";
}

// The scenes that no layout record seeds, home, the hub and the halls, deal from the run's seed: a guest takes up the
// host's as the host tells of a change of scene, so that both deal alike from there on whatever seed each began from.
// It dressed the last hall and drew the hub's offers from its own. A host takes no run from its guest.
TEST_F(PeerTest, AGuestTakesUpTheHostsRunAsTheHostTellsOfAChangeOfScene) {
    Random::Seed(5);
    const uint64_t hostsRun = Random::RunSeed();
    Net::SetRunSeed.Run(*partner, 77);
    EXPECT_EQ(Random::RunSeed(), hostsRun) << "the guest's word";
    DataInfo change;
    change.info = "Hub";
    Net::OnChangeScene.Run(*BattleServerManager::Server(), change);
    BattleServerManager::Server()->SceneDataInfo.reset();  // no change is followed here
    Random::Seed(9);                                       // the guest's own
    BecomeGuest();
    EXPECT_EQ(Random::RunSeed(), hostsRun);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

// Each device's clocks of the floor and the run began and stopped at frames of its own, and the two summaries read some
// hundredths apart: the host's change of scene brings its times.
TEST_F(PeerTest, AChangeOfSceneBringsTheHostsTimesOfTheFloorAndTheRun) {
    const Ref<NextLevelLoader> exit = MakeObjectWith<NextLevelLoader>({15, 10});
    exit->showLevelSummary = true;
    RunCounters::levelTime = 74.44f;
    RunCounters::totalTime = 310.5f;
    Net::SendChangeScene.Run(*BattleServerManager::Server(), {.info = "DevHub"});
    RunCounters::levelTime = 74.99f;  // the guest's own
    RunCounters::totalTime = 311;
    BecomeGuest();
    EXPECT_TRUE(LevelSummary::Instance()->activated);
    EXPECT_FLOAT_EQ(RunCounters::levelTime, 74.44f);
    EXPECT_FLOAT_EQ(RunCounters::totalTime, 310.5f);
    for (const float wrong : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(Net::SetRunTimes.Run(*BattleServerManager::Server(), wrong, 1.0f), WireError);
    BattleServerManager::State = NETWORKSTATE::HOST;
}

TEST_F(PeerTest, AGuestsPullOfTheSlotMachineIsTheHostsRollOnBothDevices) {
    Player::goldWallet->balance = 1000;
    const auto slots = Instantiate<SlotsNpc>("Npcs/SlotsNpc", {.position = Vec2{6.4f, -2.7f}});
    RunFrames(2);
    const auto [x, y] = slots->NetPlace();
    EXPECT_THROW(Net::SetSlotsRoll.Run(*partner, x, y, 0), WireError) << "a pull for the host's player";
    Net::SetSlotsRoll.Run(*partner, x + 1, y, 1);
    EXPECT_FALSE(slots->isRolling) << "no machine stands there";
    const Vec2 standing = guest->Position();
    guest->SetPosition(slots->Position() + Vec2(reachOfACopy + 1, 0));
    EXPECT_THROW(Net::SetSlotsRoll.Run(*partner, x, y, 1), WireError) << "a pull from across the room";
    guest->SetPosition(standing);
    EXPECT_FALSE(slots->isRolling);
    EXPECT_EQ(Player::goldWallet->balance, 1000);

    Net::SetSlotsRoll.Run(*partner, x, y, 1);
    ASSERT_TRUE(slots->isRolling);
    Net::SetSlotsRoll.Run(*partner, x, y, 1);
    EXPECT_EQ(Player::goldWallet->balance, 975) << "a second pull while the reels turn";
    EXPECT_EQ(guest->stats.GetStatValue(EndStat::Spent), 25);
    // Until the host wins: three of a kind a fifth of the time once the first two always match.
    slots->chanceToMatchTwo = 1;
    int pulls = 1;
    for (; pulls < 40 && !slots->prizeWon; ++pulls) {
        slots->isRolling = false;
        Net::SetSlotsRoll.Run(*partner, x, y, 1);
    }
    ASSERT_TRUE(slots->prizeWon);
    EXPECT_EQ(Player::goldWallet->balance, 1000 - 25 * pulls);
    const std::array<SlotsNpc::RollType, 3> hosts = slots->rollResults;
    const int resultMessage = slots->dialogOverrideVal;

    // The guest's machine, which has rolled nothing of its own, shows the host's last roll.
    slots->isRolling = slots->prizeWon = false;
    slots->rollResults.fill(hosts[0] == SlotsNpc::RollType::Gold ? SlotsNpc::RollType::Item : SlotsNpc::RollType::Gold);
    const size_t pickups = Scenes::FindComponents<PickupItem>().size();
    BecomeGuest();
    EXPECT_TRUE(slots->isRolling);
    EXPECT_EQ(slots->rollResults, hosts);
    EXPECT_TRUE(slots->prizeWon);
    EXPECT_EQ(slots->dialogOverrideVal, resultMessage);
    EXPECT_THROW(Net::OnSlotsRoll.Run(*BattleServerManager::Server(), x, y, 1, 5, 0, 0, 3), WireError);
    EXPECT_EQ(slots->rollResults, hosts) << "a symbol that the machine has not";
    ASSERT_TRUE(RunUntil([&] { return !slots->Object().IsActiveSelf(); }, 5));
    EXPECT_EQ(Scenes::FindComponents<PickupItem>().size(), pickups) << "the guest dropped a prize of its own";

    BattleServerManager::State = NETWORKSTATE::HOST;
}
