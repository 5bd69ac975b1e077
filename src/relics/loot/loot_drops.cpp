// Puts loot on the floor.

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "player/ghost.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/loot/drop_table.h"
#include "relics/loot/loot_manager.h"
#include "relics/pickups/item_spawner.h"

namespace {

using Kind = ItemSpawner::PoolType;

constexpr float platinumSpread = 3;

// None on a guest, and before the game has started up.
Ref<ItemSpawner> Spawner() { return BattleServerManager::IsClient() ? nullptr : ItemSpawner::Instance(); }

bool IsDroppable(std::string_view id) { return !id.empty() && id != LootManager::noDropID; }
// Rounds up, so a small amount survives a small factor: 1 at a factor of 0.3 still gives 1, and 10
// at 1.25 gives 13.
int Scaled(int amount, float factor) { return Math::CeilToInt(factor * static_cast<float>(amount)); }

// Falls back from list to list until one gives an id. The last resort drops the wish for a
// signature, so the result is empty only when that plain draw has nothing left either.
std::string DrawSkill(float lockedSkillDropRate, bool signature) {
    std::string id;
    if (Random::Of(Purpose::Loot).Value() > lockedSkillDropRate) id = LootManager::GetSkillID(true, signature);
    // Reached both when the locked list was not asked and when it had nothing to give.
    if (id.empty()) id = LootManager::GetSkillID(false, signature);
    return id.empty() ? LootManager::GetSkillID() : id;
}

// Takes the state from the first living player who has one for this id. Null tells DropSkill to
// pass over the id.
Ref<Player::SkillState> AnyPlayersSkill(std::string_view id) {
    for (Player* player : Roster::LivePlayers()) {
        if (const auto skill = player->GetSkill(id)) return skill;
    }
    return nullptr;
}

}  // namespace

void LootManager::DropLoot(std::string_view entryName, Vec2 location) {
    const DropTableEntry* entry = lootDropTable.Find(entryName);
    // Leaves before any amount is asked of the entry, so a guest or an unknown name does none of
    // the work below.
    if (!entry || !Spawner()) return;
    if (Roster::coopOn && Roster::PlayerIsDead()) DropSoul(location, entry->SoulAmount());
    DropGold(location, entry->GoldAmount());
    DropPlat(location, entry->PlatAmount());
    DropHealth(location, entry->HealthAmount());
    // Read on its own line because C++ leaves the order of a call's arguments open; this way the
    // amount is asked for before the id. The relics below follow the same pattern.
    const int skillAmount = entry->SkillAmount();
    DropSkill(location, skillAmount, entry->SkillID(), entry->lockedSkillDropRate, entry->signatureSkillDropRate);
    const int itemAmount = entry->ItemAmount();
    DropItem(location, itemAmount, entry->ItemID());
}

void LootManager::DropSoul(Vec2 spawnLocation, int amount) {
    // An amount below one must also stop here so that the ghost does not react to a soul that
    // never appears.
    if (!Spawner() || amount < 1) return;
    Spawner()->SpawnItemWithCount(Kind::SoulPowerup, spawnLocation, amount);
    if (const Ref<Ghost> ghost = Ghost::currentGhost)
        ghost->emoteEmitter->Emit(EmoteType::Alert,
                                  {.overrides = EmoteEmitter::OverOwner(ParticleEffectOverrides::LayerOverlayDoodad),
                                   .followTransform = ghost->emoteTrans});
}

void LootManager::DropGold(Vec2 spawnLocation, int amount) {
    // Spawned by worth, not by number of coins: an amount of 3 at a factor of 1.5 puts down gold
    // worth 5.
    if (Spawner()) Spawner()->SpawnGoldValue(Scaled(amount, RunCounters::dropGoldVal), spawnLocation);
}

void LootManager::DropPlat(Vec2 spawnLocation, int amount) {
    const int count = Scaled(amount, RunCounters::dropPlatVal);
    if (Spawner()) Spawner()->SpawnItemWithCount(Kind::Platinum, spawnLocation, count, true, platinumSpread);
}

void LootManager::DropHealth(Vec2 spawnLocation, int amount) {
    if (Spawner()) Spawner()->SpawnItemWithCount(Kind::HealthPowerup, spawnLocation, amount);
}

void LootManager::DropSkill(Vec2 spawnLocation, int amount, std::string_view skillID, float lockedSkillDropRate,
                            float signatureSkillDropRate, bool useLifeTime, bool isEmpowered) {
    if (!Spawner()) return;
    // Rolled once for the whole call, so all arcana of one drop share the result. A rate of 0
    // skips the roll and takes no number from the loot's stream.
    const bool signature = signatureSkillDropRate > 0 && Random::Of(Purpose::Loot).Value() < signatureSkillDropRate;
    for (int i = 0; i < amount; ++i) {
        // A given id is used for all of the amount, whereas DropItem uses its id just once.
        std::string id = skillID.empty() ? DrawSkill(lockedSkillDropRate, signature) : std::string(skillID);
        const auto skill = AnyPlayersSkill(id);
        // A skipped arcana is not made up for, so fewer than the amount may land.
        if (!skill) continue;
        // The drop carries its variant as a suffix on the id, which SkillDrop::SetFromMarkedID
        // takes off again. A signature roll on an arcana without that variant gives "Empowered"
        // instead, and where the variant exists, "Signature" wins over isEmpowered.
        if (signature && skill->hasSignatureVariant) {
            id += "Signature";
        } else if (signature || isEmpowered) {
            id += "Empowered";
        }
        Spawner()->SpawnItem(Kind::SkillDrop, spawnLocation,
                             {.otherValue = id, .useMinDist = true, .useLifeTime = useLifeTime});
        Sounds::PlayAudio("DropSpell");
    }
}

void LootManager::DropItem(Vec2 spawnLocation, int amount, std::string_view itemID, bool randomLoc, float curseChance) {
    if (!Spawner()) return;
    for (int i = 0; i < amount; ++i) {
        // For a given first relic no draw is made and curseChance plays no part.
        const std::string id = i > 0 || itemID.empty() ? GetAvailableItemID(curseChance) : std::string(itemID);
        // Skips this relic alone: with an amount of 3 and noDropID as the first id, two more are
        // still drawn. An empty id comes from a list that has run out.
        if (!IsDroppable(id)) continue;
        Spawner()->SpawnItem(Kind::ItemDrop, spawnLocation,
                             {.randomizeSpawnLocation = randomLoc, .otherValue = id, .useMinDist = true});
        Sounds::PlayAudio("DropItem");
    }
}
