#pragma once

#include <gtest/gtest.h>

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "relics/bases/group_item.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/floor_drops.h"
#include "relics/relic_registry.h"
#include "relics/relic_stand_ins.h"
#include "support/enemy_fixture.h"

// Raises armour by 1 % under its own id, and joins its group or set as a real relic does.
class StandInRelic : public Item {
public:
    using Item::Item;
    void Activate() override {
        if (!GroupItemCreated(parentGroupID) && !SetItemCreated()) parentEntity->health->armorStat.AddMod(armorMod);
    }
    void Deactivate() override { parentEntity->health->armorStat.RemoveMod(armorMod); }

private:
    NumVarStatMod armorMod = Additive(0.01f);
};

// A player with 500 health and no relic, in a game whose whole catalogue is stand-ins.
class RelicTest : public EnemyTest {
protected:
    using IDs = std::vector<std::string>;

    RelicTest() {
        Held().ClearInventory();
        player->health->healthStat.Initialize(500);
        for (const RelicRow& row : RelicRegistry::Table()) {
            RelicRegistry::Add(row.id, [row]() -> Shared<Item> {
                if (row.source == RelicRow::Source::Group) return Shared<GroupItem>::Make(row.id);
                return Shared<StandInRelic>::Make(row.id);
            });
        }
        LootManager::Reset();
    }

    Inventory& Held() const { return *player->inventory; }
    void Give(const IDs& ids) const {
        for (const std::string& id : ids) EXPECT_TRUE(Held().AddItem(id)) << id;
    }
    // How many stand-ins are at work.
    int ActiveCount() const { return Math::RoundToInt(player->health->armorStat.CurrentValue() * 100); }
    static IDs RelicsOnTheFloor() {
        IDs ids;
        for (const Ref<ItemDrop>& drop : Scenes::FindComponents<ItemDrop>()) ids.push_back(drop->itemID);
        return ids;
    }

    RelicStandIns standIns;  // the real catalogue comes back after the test
};
