// Turning a group into the waves of a survival room.

#include "core/grid_types.h"
#include "core/util/collections.h"
#include "decoration/decoration.h"
#include "decoration/enemies/enemy_decoration.h"
#include "decoration/enemies/enemy_decorator.h"
#include "enemies/enemy_kind.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "level/grid/grid.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/room/room.h"
#include "net/battle_server_manager.h"
#include "rooms/survival/enemy_factory.h"
#include "rooms/survival/survival_room.h"

namespace {

// Splits an enemy group into waves of factories and hands its adds to PlaceEnemyGroup. One pass
// over the group's list opens a new wave at each multiple of the wave size and gives each member a
// random cell. The chest goes to whichever wave was made last, so it is decided after the loop.
constexpr float survivalRoomChestChance = 0.25f;
// No enemy appears this near the middle, where the adds stand.
constexpr float clearMiddle = 2;
constexpr float firstDelay = 1, delayBetweenMembers = 0.125f;
constexpr float doublesInterval = 0.25f, doublesArea = 1.5f;

// A player who is a cell inside the room sets off the first wave; each wave starts the next.
Ref<SurvivalRoom> MakeWave(const TileGrid& grid, const Room& room, int order) {
    const Vec2 middle = room.GetWorldOrigin(grid) + CellCorner({grid.RowCount(), grid.ColCount()}) * 0.5f;
    const auto wave =
        Instantiate<SurvivalRoom>(SurvivalRoom::Template(), {.position = middle, .parent = room.EnemiesTrans().Get()});
    wave->order = order;
    MarkAsGenerated(wave->Object());
    if (order == 0) {
        wave->Get<BoxCollider>()->SetSize(Vec2(IntVec2(room.Width() - 2, room.Height() - 2)));
    } else {
        // Left on, these colliders would let a player set off a later wave out of turn.
        for (const Ref<Collider>& collider : wave->Object().GetAll<Collider>()) collider->SetEnabled(false);
    }
    return wave;
}

void MakeFactory(SurvivalRoom& wave, Vec2 position, EnemyKind kind, float delay) {
    const auto factory =
        Instantiate<EnemyFactory>(EnemyFactory::Template(), {.position = position, .parent = &wave.Object()});
    factory->enemyTemplateKey = kind.Key();
    factory->spawnTimer = delay;
    factory->enemiesPerCycle = factory->maxSpawnCycles = 1;
    factory->spawnArea = factory->invalidSpawnArea = Vec2::Zero;
    if (Level::doubleEnemies) {
        factory->spawnInterval = doublesInterval;
        factory->spawnArea = Vec2::One * doublesArea;
        factory->maxSpawnCycles = Roster::coopOn ? 3 : 2;
    }
    // A cycle yields one enemy, so this adds 1, or when doubled 2, or 3 in co-op. It must follow
    // the doubling, which changes the cycles.
    Level::totalEnemyCount += factory->maxSpawnCycles;
}

}  // namespace

void EnemyDecorator::SpawnSurvivalRoom(const TileGrid& tileGrid, const EnemyGroup& group, const Room& room) {
    const int members = group.GroupCount() - group.addsCount;
    // Without a centre count a wave holds 4, except that 5 members stay together: 6 members make
    // waves of 4 and 2, but 5 make a single wave.
    const int waveSize = group.centerCount >= 1 ? group.centerCount : members == 5 ? 5 : 4;
    EnemyDecoration& slot = EnemySurvivalDecoration::EnemyPlaceDeco();
    std::vector<IntVec2> freeCells = GetValidPositionList(tileGrid, slot, clearMiddle);

    // A wave without a factory would never end, so the waves stop where the cells run out.
    Ref<SurvivalRoom> wave;
    for (int index = 0; index < members && !freeCells.empty(); ++index) {
        if (index % waveSize == 0) wave = MakeWave(tileGrid, room, index / waveSize);
        const IntVec2 cell = ListExtension::GetRandomValue(freeCells, Random::Of(Purpose::People));
        // One list serves all the waves, so a cell taken here is gone for the later ones too.
        RemoveFirst(freeCells, cell);
        slot.Claim({tileGrid, cell});
        // In a later wave of 4 the delays are 0, 0.125, 0.25 and 0.375.
        const float delay = index == 0 ? firstDelay : static_cast<float>(index % waveSize) * delayBetweenMembers;
        MakeFactory(*wave, room.GetWorldOrigin(tileGrid) + CellCenter(cell), group.enemyList[index], delay);
    }
    // The wave is null if there were no members or no free cells. A networked game gets its chest
    // without a random draw.
    if (wave && (BattleServerManager::IsNetworked() || Random::Of(Purpose::People).Value() < survivalRoomChestChance)) {
        wave->spawnTreasureChest = true;
        wave->treasureChestLootID = "TreasureChestSmall";
    }

    if (group.addsCount < 1) return;
    // The adds are the tail of the list: of 7 enemies with 2 adds, indices 0 to 4 went to the
    // waves and 5 and 6 go here.
    const EnemyGroup adds{group.addsCount, {group.enemyList.begin() + members, group.enemyList.end()}};
    PlaceEnemyGroup(EnemyAddsDecoration::Adds4x4(), adds, tileGrid, room, true);
}
