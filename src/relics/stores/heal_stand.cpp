/*
 * Sells a potion that treats the players and ends their ghosts, and works out how much it heals.
 * Buy leaves the payment to the base class, treats everyone, and then raises the shared
 * healBuyCount, which GetHealValue reads, so each purchase weakens the next. Start adds the stand
 * to a shared list that outlives it.
 */
#include "relics/stores/heal_stand.h"

#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/roster.h"
#include "game/run/run_data.h"
#include "game/text/text_manager.h"
#include "net/records.h"
#include "player/ghost.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "relics/pickups/orbs.h"
#include "relics/stores/price_marker.h"
#include "relics/stores/store_item.h"

REGISTER_COMPONENT(HealStoreItem);

namespace {

constexpr int leastHeal = 50;
constexpr float revivedHealthShare = 0.25f;

}  // namespace

const Template* HealStoreItem::Template() { return ::Template::Find("Items/HealStoreItem"); }

void HealStoreItem::Bind(Fields& f) {
    StoreItem::Bind(f);
    f("healPercentage", healPercentage)("disableMarkerOffset", disableMarkerOffset)("allowRestock", allowRestock);
}

void HealStoreItem::Start() {
    overheadPromptHeight = 2.875f;
    costStat.AddMod({"HealCostIncrease", 0});  // For relics to raise.
    StoreItem::Start();
    WriteTexts();
    // Entries that have gone null are dropped first, so the list does not grow with stands that
    // are gone.
    RemoveNullValues(healItemList);
    healItemList.emplace_back(this);
    spawnEventHandlers(this);
    if (!disableMarkerOffset) priceMarker->OffsetSortValue(priceMarkerYOffset);
}

void HealStoreItem::WriteTexts() { itemText->SetText(TextManager::GetItemName("HealingPotion")); }

int HealStoreItem::GetHealValue(const Player& givenPlayer) const {
    const float share = healPercentage - healDecreaseStat.CurrentValue() * static_cast<float>(healBuyCount);
    // With a health stat of 210 and the default shares, the second potion heals 210 * 0.35 = 73.5,
    // rounded up to 74. The fifth would give 42, so the least of 50 applies, as it also does once
    // the share falls below zero.
    return std::max(Math::CeilToInt(givenPlayer.health->healthStat.ModifiedValue() * share), leastHeal);
}

bool HealStoreItem::Buy(Player* player) {
    if (IsSold() || !StoreItem::Buy(player)) return false;
    for (Player* patient : Roster::LivePlayers()) Treat(*patient);
    for (const Ref<SceneObject>& ghost : ObjectList(Roster::ghosts)) {
        if (ghost) ghost->Get<Ghost>()->DestroyGhost();
    }
    RunData::reqItemStoreFound = true;
    // Raised only after the treatment, which reads it; any sooner, the first potion would already
    // heal at the second one's share.
    ++healBuyCount;
    buyEventHandlers(this);
    DestroyObject();
    return true;
}

void HealStoreItem::Treat(Player& player) const {
    if (player.IsInState("Dead")) {
        player.ResetPlayer(false, false, true, true, revivedHealthShare);
        // A player who is neither in the dead state nor above zero health gets nothing from either
        // branch.
        player.TeleportToPartner();
    } else if (player.health->CurrentHealthValue() > 0) {
        player.health->RestoreHealth(GetHealValue(player));
        Instantiate(HealthPowerup::EffectTemplate(), {.position = player.Position()});
    }
}

// The buyer passed in is ignored. The division drops the remainder: a cost of 75 between two
// active players adds 37 to each.
void HealStoreItem::HandleGoldEndStat(Player*) {
    for (Player* player : Roster::LivePlayers())
        player->stats.ModifyValue(EndStat::Spent, Cost() / static_cast<int>(Roster::activePlayers.size()));
}
