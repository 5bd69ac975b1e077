// The relics whose subject is the curse itself.

#include "allies/npc/services/currency_npcs.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "game/flow/next_level_loader.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/group_item.h"
#include "relics/bases/item_recipe.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"
#include "relics/stores/arcana_stand.h"
#include "relics/stores/relic_stand.h"
#include "relics/stores/store_item.h"
#include "services/start/loading_screen.h"

NET_SENDS(TransportObject, SetArcanaTaken, (int playerID, const std::string& skillID));

namespace {

// In two-device play only the host draws the floor's loot and offers, so the list of what is left differs between
// the devices: a curse for both is drawn from what the floor began with.
std::string DrawCurse() {
    return BattleServerManager::IsNetworked() ? LootManager::GetSharedCurseID()
                                              : LootManager::GetAvailableItemID(1, false);
}

// In two-device play both devices run a relic's effect for the same player, so while one of these lives the loot's
// draws come from a seed that both share: the player, the floor and the relics it holds, through a digest that every
// build makes alike. The device's own draws go on afterwards as they would have.
class SharedDraws {
public:
    explicit SharedDraws(const Player& player) {
        if (!BattleServerManager::IsNetworked() || !player.inventory) return;
        std::vector<std::string> held = player.inventory->GetItemIDList();
        std::ranges::sort(held);
        const std::string shared =
            Format("{} {} {} {}", player.playerID, RunCounters::tierCount, RunCounters::stageCount, Join(held, " "));
        // The curses are drawn through the loot's draws.
        saved = std::exchange(Random::Of(Purpose::Loot), Rng(StableHash(shared)));
    }
    SharedDraws(const SharedDraws&) = delete;
    SharedDraws& operator=(const SharedDraws&) = delete;
    ~SharedDraws() {
        if (saved) Random::Of(Purpose::Loot) = *saved;
    }

private:
    std::optional<Rng> saved;
};

}  // namespace

// Grows with every cursed relic held, itself included.
class CursedSeal : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CursedSeal";

    CursedSeal() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return GainAndLossInfo(damageMod, speedMod); }

private:
    static constexpr float dmgIncPerCurse = 0.05f, stunIncPerCurse = 0.25f, spdDecPerCurse = -0.05f;
    static constexpr int priority = 5;

    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        ModifySkillStat(hitStunMod, StatData::stunDurStr, status);
        parentEntity->inventory->inventoryChangeEventHandler.Set(status, this, &CursedSeal::Recount);
        status ? Recount() : SetSpeed(false);
    }
    void Recount() {
        if (!parentEntity) return;
        const auto curseCount = static_cast<float>(parentEntity->inventory->CursedCount());
        damageMod->modValue = dmgIncPerCurse * curseCount;
        hitStunMod->modValue = stunIncPerCurse * curseCount;
        speedMod->modValue = spdDecPerCurse * curseCount;
        SetSpeed(true);
    }
    void SetSpeed(bool status) {
        if (parentEntity->movement) parentEntity->movement->moveSpeedStat.Modify(speedMod, status);
    }

    NumVarStatMod damageMod{ID, dmgIncPerCurse, priority, VarStatModType::Multiplicative};
    NumVarStatMod hitStunMod{ID, stunIncPerCurse, priority, VarStatModType::Additive};
    NumVarStatMod speedMod{ID, spdDecPerCurse, priority, VarStatModType::Multiplicative};
};

REGISTER_RELIC(CursedSeal);

class CurseEveryFloor : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "CurseEveryFloor";

    CurseEveryFloor() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override {
        if (const Ref<LoadingScreen> screen = GameScreens::loadingScreen)
            screen->loadCompleteEventHandlers.Set(status, this, &CurseEveryFloor::OnLevelLoaded);
    }
    void OnLevelLoaded() {
        if (!NextLevelLoader::InTierScene() || NextLevelLoader::InBossScene()) return;
        for (Player* player : Roster::LivePlayers()) {
            if (!player->inventory || player->inventory->CursedCount() >= Inventory::MaxItemCount) continue;
            const SharedDraws draws(*player);
            if (const std::string id = DrawCurse(); !id.empty()) player->inventory->AddItem(id);
        }
    }
};

REGISTER_RELIC(CurseEveryFloor);

// Turns every ordinary relic into a cursed one, and pays health and speed for their number.
class ReplaceNonCursedRelics : public PlayerItem {
public:
    static constexpr std::string_view staticID = "ReplaceNonCursedRelics";

    ReplaceNonCursedRelics() : PlayerItem(staticID) {}
    std::string ExtraInfo() override {
        return Format("+ {} | {}", Math::ToInt(hpMod->modValue), PercentToStr(spdMod, "+"));
    }

private:
    static constexpr float healthPerCurse = 10, speedPerCurse = 0.02f;
    static constexpr int maxRetries = 3;

    // A finished set, as against a group or a gift.
    static bool IsTrueCombineOnly(const Item& relic) {
        if (Contains(DoctorNpc::ItemList(), relic.ID)) return false;
        return relic.combineOnly && !relic.isGroupItem;
    }
    // Sets are spared, and so is an ingredient whose cursed half is held.
    bool IsKeptItem(const Item& relic) const {
        if (relic.isCursed || IsTrueCombineOnly(relic) || ItemRecipe::RecipeExists(relic.ID)) return true;
        return ItemRecipe::RecipeExists(relic.parentCombineID) &&
               Held().ContainsItem(ItemRecipe::GetMissingRecipeItem(relic.ID, true));
    }
    Inventory& Held() const { return *parentPlayer->inventory; }

    void SetModStatus(bool status) override {
        if (parentPlayer->spriteRenderer && parentPlayer->playerMarker)
            parentPlayer->SetPlayerOutfitColor(outfitPaletteMod, status);
        status ? ReplaceItems() : SetBonus(false, 0);
        Held().itemAddEventHandler.Set(status, this, &ReplaceNonCursedRelics::OnItemEvent);
    }
    void OnItemEvent(Item* relic) {
        if (!parentPlayer || Held().CursedCount() >= Inventory::MaxItemCount) return;
        !relic || IsKeptItem(*relic) ? SetBonus(true, Held().CursedCount()) : ReplaceItems();
    }
    void ReplaceItems() {
        const SharedDraws draws(*parentPlayer);
        const int replaced = RemoveOrdinaryRelics();
        SetBonus(true, replaced + Held().CursedCount());
        for (int left = replaced, retries = 0; left > 0 && !Held().IsFull(); --left) {
            const std::string id = DrawCurse();
            if (!id.empty() && !Held().ContainsItem(id)) {
                Held().AddItem(id, true);
            } else if (retries++ < maxRetries) {
                ++left;
            }
        }
    }
    // Says how many went; a group counts as its members.
    int RemoveOrdinaryRelics() {
        int count = 0;
        for (const std::string& id : Held().GetItemIDList()) {
            const Shared<Item> relic = Held().GetItem(id);
            if (IsTrueCombineOnly(*relic)) relic->isCursed = true;
            if (IsKeptItem(*relic)) continue;
            auto* group = dynamic_cast<GroupItem*>(&*relic);
            count += group ? group->Count() : 1;
            if (group) group->HandleDrop(true);
        }
        Held().ClearInventory([this](Item& relic) { return IsKeptItem(relic); });
        return count;
    }
    void SetBonus(bool status, int count) {
        const auto curses = static_cast<float>(std::min(count, Inventory::MaxItemCount));
        hpMod->modValue = healthPerCurse * curses;
        spdMod->modValue = speedPerCurse * curses;
        parentPlayer->health->healthStat.Modify(hpMod, status);
        parentPlayer->movement->moveSpeedStat.Modify(spdMod, status);
    }

    NumVarStatMod hpMod = Additive(0), spdMod = Multiplicative(0);
    NumVarStatMod outfitPaletteMod{ID, 21, 3, VarStatModType::Override};
};

REGISTER_RELIC(ReplaceNonCursedRelics);

// Stores are cheap, but a hit on either player may cost the holder an arcana or a relic.
class LoseArcanaRelicOnHurtChance : public PlayerItem {
public:
    static constexpr std::string_view staticID = "LoseArcanaRelicOnHurtChance";

    LoseArcanaRelicOnHurtChance() : PlayerItem(staticID) {}

private:
    using Self = LoseArcanaRelicOnHurtChance;

    static constexpr float stealChance = 0.25f;

    void SetModStatus(bool status) override {
        for (Player* player : Roster::LivePlayers())
            player->health->takeDamageActualHandlers.Set(status, this, &Self::OnHurt);
        ItemStoreItem::spawnEventHandlers.Set(status, this, &Self::OnStandSpawn);
        SkillStoreItem::spawnEventHandlers.Set(status, this, &Self::OnStandSpawn);
        if (!status && PartnerHolds(*this)) return;
        for (const auto& stand : ItemStoreItem::currentItems) SetDiscount(stand, status);
        for (const auto& stand : SkillStoreItem::currentSkills) SetDiscount(stand, status);
    }
    void OnStandSpawn(StoreItem* stand) { SetDiscount(stand, true); }
    void SetDiscount(StoreItem* stand, bool status) const {
        if (!stand || stand->usePlatinumCost) return;
        stand->costStat.Modify(discountMod, status);
        stand->UpdatePrice();
    }
    // On two devices the host rolls and tells the guest what went, as the two devices' draws differ.
    void OnHurt() {
        if (!Inventory::JudgesSpending() || cdStopwatch.IsRunning() || !IsAliveAndWell(parentEntity) ||
            Random::Of(Purpose::Relics).Value() > stealChance)
            return;
        const Ref<Player::SkillState> skillToSteal = parentPlayer->GetRandomStandardSkill();
        const Shared<Item> itemToSteal = parentPlayer->inventory->GetRandomItem();
        if (!skillToSteal && !itemToSteal) return;
        cdStopwatch.SetIsRunning(true);
        if (itemToSteal && (!skillToSteal || Random::Of(Purpose::Relics).Value() < 0.5f)) {
            parentPlayer->inventory->SpendItem(itemToSteal->ID, false);
            return;
        }
        const std::string arcana = skillToSteal->skillID;
        parentPlayer->RemoveSkill(skillToSteal);
        const Ref<TransportObject> self = BattleServerManager::Self();
        if (self && BattleServerManager::IsHost()) Net::SetArcanaTaken(self, parentPlayer->playerID, arcana);
    }

    NumVarStatMod discountMod = Multiplicative(-0.75f);
    Stopwatch cdStopwatch{3};
};

REGISTER_RELIC(LoseArcanaRelicOnHurtChance);

// The host's word that the curse took an arcana from either player.
NET_REMOTE_CALL(TransportObject, SetArcanaTaken, (int playerID, const std::string& skillID)) {
    if (!BattleServerManager::IsClient()) return;
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    if (Player* player = Roster::ActivePlayer(playerID)) player->RemoveSkill(skillID);
}
