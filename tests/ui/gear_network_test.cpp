#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/net/net_message.h"
#include "engine/scene/template.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/room_discovery.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/gear/inventory_menu.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/lower_hud.h"

NET_SENDS(TransportObject, OnPlayerDrop, (const std::string& itemID));

// In two-device play a relic dropped from the grid goes through the host, as the drop button's does, and comes back
// to every device, where an open grid follows it.
TEST_F(GameTest, InTwoDevicePlayARelayedDropReachesTheOpenRelicGrid) {
    const Ref<Player> player = SpawnPlayer();
    SpawnPlayer();
    const Ref<BattleServerManager> manager = Instantiate<BattleServerManager>("Network/SocketManager");
    manager->port = manager->networkDiscovery->port = 0;
    manager->StartHost();
    RunFrames(2);
    player->inventory->ClearInventory();
    player->inventory->AddItem("DamageUp");
    player->inventory->AddItem("HealthUp");
    player->stockSkill = nullptr;

    InputFeed::TapKey(KeyCode::Tab);
    RunFrames(2);
    InputFeed::TapKey(KeyCode::S);
    RunFrames(2);
    InventoryMenu& grid = *GameUI::P1Hud->inventoryMenu;
    ASSERT_TRUE(grid.HasFocus());
    // A drop that the host relays, as it does a guest's, reaches the open grid.
    Net::OnPlayerDrop.Run(*BattleServerManager::Server(), "DamageUp");
    EXPECT_FALSE(player->inventory->ContainsItem("DamageUp"));
    EXPECT_EQ(grid.ItemCount(), 1);

    // Interact goes through the same message, and the grid empties.
    grid.SelectItem(0);
    InputFeed::TapKey(KeyCode::F);
    RunFrames(2);
    EXPECT_FALSE(player->inventory->ContainsItem("HealthUp"));
    EXPECT_EQ(grid.ItemCount(), 0);
    EXPECT_FALSE(grid.HasFocus());
}
