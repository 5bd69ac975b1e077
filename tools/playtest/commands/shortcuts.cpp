// Shortcuts that skip the walking: to a stand, onto a pit, a relic at a player's feet, a blow to an enemy. Each does
// what the game would do once the player got there, so two devices carry it as they carry the real thing.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/game_numbers.h"
#include "core/grid_types.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/flow/next_level_loader.h"
#include "game/roster.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "player/player.h"
#include "playtest/script.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_registry.h"
#include "relics/stores/relic_stand.h"

// stand: in front of the nearest relic stand that sells a relic for gold and is not sold.
PLAYTEST_COMMAND("stand") {
    Player& player = Script::LocalPlayer();
    Ref<ItemStoreItem> nearest;
    for (const Ref<ItemStoreItem>& stand : Scenes::FindComponents<ItemStoreItem>()) {
        if (stand->IsSold() || !stand->HasOffer() || stand->usePlatinumCost || stand->cursedOnly) continue;
        if (!nearest ||
            Distance(stand->Position(), player.Position()) < Distance(nearest->Position(), player.Position()))
            nearest = stand;
    }
    if (!nearest) throw ScriptFailure("no stand here offers a relic");
    player.SetPosition(nearest->Position() + Vec2::Down);
    Script::RunFrames(1);
}

// pit: onto the middle of the nearest pit of the floor that is three cells wide both ways.
PLAYTEST_COMMAND("pit") {
    Player& player = Script::LocalPlayer();
    const TileGrid* grid = Entity::worldTileGrid.get();
    if (!grid) throw ScriptFailure("no floor has been generated");
    const auto isPit = [&](IntVec2 cell) {
        for (int row = -1; row <= 1; ++row) {
            for (int col = -1; col <= 1; ++col) {
                const Tile* tile = grid->Find(cell.x + row, cell.y + col);
                if (!tile || !tile->IsPit()) return false;
            }
        }
        return true;
    };
    const Vec2 corner = Entity::worldTransform ? Entity::worldTransform->Position() : Vec2::Zero;
    std::optional<Vec2> nearest;
    for (int row = 0; row < grid->RowCount(); ++row) {
        for (int col = 0; col < grid->ColCount(); ++col) {
            if (!isPit({row, col})) continue;
            const Vec2 spot = corner + CellCenter({row, col});
            if (!nearest || Distance(spot, player.Position()) < Distance(*nearest, player.Position())) nearest = spot;
        }
    }
    if (!nearest) throw ScriptFailure("the floor has no pit");
    player.SetPosition(*nearest);
    Script::RunFrames(1);
}

// drop-under PLAYER RELIC: a relic falls where that player stands, as loot does.
PLAYTEST_COMMAND("drop-under") {
    const Player* player = Roster::ActivePlayer(words.Int());
    if (!player) throw ScriptFailure("there is no such player");
    const std::string id = words.Word();
    if (!RelicRegistry::IsBuilt(id)) throw ScriptFailure("there is no relic {}", id);
    LootManager::DropItem(player->Position(), 1, id, false);
    Script::RunFrames(1);
}

// smite KIND DAMAGE [critical] [frozen]: a player's blow on every live enemy of that kind, or with `near` on every one
// within a room's reach of the local player, decided here as the host decides every hit; a critical one, or one of
// ice that freezes what it strikes for three seconds, where ice can hold it.
PLAYTEST_COMMAND("smite") {
    // A critical blow does what an arcana's does by default.
    constexpr float roomReach = 16, frozenFor = 3, criticalFactor = 1.5f;
    const std::string kind = words.Word();
    const int damage = words.Int();
    const bool critical = words.Accept("critical"), frozen = words.Accept("frozen");
    const Vec2 here = kind == "near" ? Script::LocalPlayer().Position() : Vec2::Zero;
    int struck = 0;
    for (const Ref<Enemy>& enemy : Scenes::FindComponents<Enemy>()) {
        const std::string& name = enemy->enemyTemplateName.empty() ? enemy->ClassName() : enemy->enemyTemplateName;
        const bool chosen = kind == "near" ? Distance(enemy->Position(), here) <= roomReach : name == kind;
        if (!chosen || enemy->health->CurrentHealthValue() <= 0) continue;
        AttackInfo blow;
        blow.skillCategory = "Player";
        blow.damage = damage;
        blow.targetNames->Add(GameNumbers::enemyHBStr);
        if (critical) {
            blow.critHitChance = 1;
            blow.critDmgModifier = criticalFactor;
        }
        if (frozen) {
            blow.elementType = blow.subElementType = ElementType::Water;
            blow.freezeChance = 1;
            blow.freezeDuration = frozenFor;
        }
        enemy->health->TakeDamage(blow, nullptr, !critical);
        ++struck;
    }
    if (struck == 0) throw ScriptFailure("there is no {} to strike", kind);
    Script::RunFrames(1);
}

// take-exit [N]: through the way out of the scene, open or not, as a player who has reached it; waits up to N frames
// for the scene to have one.
PLAYTEST_COMMAND("take-exit") {
    const int patience = words.AtEnd() ? 1 : words.Int();
    Ref<NextLevelLoader> exit;
    Script::RunUntil(
        [&] {
            const auto loaders = Scenes::FindComponents<NextLevelLoader>(Inactive::Include);
            exit = loaders.empty() ? nullptr : loaders.front();
            return bool(exit);
        },
        patience);
    if (!exit) throw ScriptFailure("there is no way out here");
    exit->LoadNextLevel();
    Script::RunFrames(1);
}
