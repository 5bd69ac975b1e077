// Relics, money and loot.

#include "engine/base/data.h"
#include "engine/base/vector.h"
#include "engine/scene/scenes.h"
#include "net/records.h"
#include "player/player.h"
#include "playtest/commands/lists.h"
#include "playtest/script.h"
#include "relics/inventory.h"
#include "relics/pickups/floor_drops.h"
#include "relics/pickups/item_spawner.h"
#include "relics/pickups/pickup_item.h"
#include "relics/relic_registry.h"
#include "relics/wallet.h"

// relic ID [off]
PLAYTEST_COMMAND("relic") {
    Inventory& inventory = *Script::LocalPlayer().inventory;
    const std::string id = words.Word();
    // Checked first, so that an unknown id is reported as such and not as a refusal by the
    // inventory.
    if (!RelicRegistry::IsBuilt(id)) throw ScriptFailure("there is no relic {}", id);
    const bool done = words.Accept("off") ? inventory.RemoveItem(id, true) : inventory.AddItem(id, false, true);
    if (!done) throw ScriptFailure("the inventory refused {}", id);
}

// wallet GOLD [PLATINUM [DEBT]]
PLAYTEST_COMMAND("wallet") {
    Script::LocalPlayer();
    // Deposits the difference to reach the given balance: with 30 held, 100 deposits 70 and 10
    // deposits -20.
    Player::goldWallet->Deposit(words.Int() - Player::goldWallet->balance);
    if (!words.AtEnd()) Player::platWallet->Deposit(words.Int() - Player::platWallet->balance);
    // Debt is set outright, without a deposit. Words are read in order, so it can only follow a
    // platinum amount; an amount left out keeps its balance.
    if (!words.AtEnd()) Player::goldDebtWallet->balance = words.Int();
}

// drop KIND DX DY [COUNT or ID], from the player. For gold the count is its worth.
PLAYTEST_COMMAND("drop") {
    const auto kind = words.Enum<PickupPool>();
    // The pair is an offset: from a player at (3, 4), `2 -1` drops at (5, 3).
    const Vec2 spot = Script::LocalPlayer().Position() + words.Pair();
    ItemSpawner& spawner = *ItemSpawner::Instance();
    // These kinds need an id as their last word, so they return before it could be read as a
    // count.
    if (kind == PickupPool::ItemDrop || kind == PickupPool::SkillDrop) {
        spawner.SpawnItem(kind, spot, {.otherValue = words.Word()});
        return;
    }
    const int count = words.AtEnd() ? 1 : words.Int();
    kind == PickupPool::Gold ? spawner.SpawnGoldValue(count, spot) : spawner.SpawnItemWithCount(kind, spot, count);
}

PLAYTEST_LIST("relics", RelicRegistry::BuiltIDs);

PLAYTEST_STATE("1 loot") {
    // A wallet that does not exist reads as 0, the same as an empty one.
    state.Set("gold", Player::goldWallet ? Player::goldWallet->balance : 0);
    state.Set("platinum", Player::platWallet ? Player::platWallet->balance : 0);
}

// Kept apart from the wallets, which scripts test far more often: these walk every component.
PLAYTEST_STATE("1 loot drops") {
    state.Set("pickups", Scenes::FindComponents<PickupItem>().size());
    // Set hands back the stored list by reference, so the drops added below land in the state
    // itself.
    Data& relics = state.Set("relicDrops", Data::List());
    for (const ItemDrop* drop : Scenes::FindComponents<ItemDrop>()) {
        relics.Add(Data::Map({{"id", drop->itemID}, {"x", drop->Position().x}, {"y", drop->Position().y}}));
    }
}
