/*
 * Tries the decorations of a theme on the cells of a grid and places those that win their roll and
 * fit. The static entry points pick a decorator by the tile set's name; Decorate then picks one of
 * its three lists and walks the given rows cell by cell. Decorations keep their spawn records
 * between calls, so a grid done in bands has to begin with the band at row 0, which clears them.
 */
#include "decoration/decorator.h"

#include "core/grid_types.h"
#include "decoration/decoration.h"
#include "engine/base/ref.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/room/placed_room.h"
#include "level/room/room.h"

class SceneObject;
class Tile;

Decorator::Decorator(List firstPass, List rooms, List secondPass)
    : globalDecorations0(std::move(firstPass)),
      roomDecorations(std::move(rooms)),
      globalDecorations1(std::move(secondPass)) {
    // The highest priority comes first and so gets the first try at each cell; equals keep the
    // order in which they were given.
    for (List* list : {&globalDecorations0, &roomDecorations, &globalDecorations1})
        std::ranges::stable_sort(*list, std::greater(), &Decoration::priority);
}

void Decorator::DecorateByTileSet(std::string_view tileSetName, const TileGrid& tileGrid, DecorationMode mode,
                                  const Room* room, int pass, RowBand rows) {
    if (const auto* decorator = TileSetDecorators().Find(tileSetName))
        (*decorator)->Decorate(tileGrid, mode, room, pass, rows);
}

void Decorator::SetPitsAllowed(bool allowed) {
    for (const auto& [name, decorator] : TileSetDecorators()) {
        for (const auto& deco : decorator->globalDecorations0) {
            // Subclasses of PitDecoration match too. Allowing pits sets the default chance, not
            // the one a decoration had before.
            if (dynamic_cast<PitDecoration*>(deco.get()))
                deco->spawnChance = allowed ? HallwayPitDecoration::defaultPitSpawnChance : 0;
        }
    }
}

void Decorator::Decorate(const TileGrid& tileGrid, DecorationMode mode, const Room* room, int pass,
                         RowBand rows) const {
    // Room mode ignores the pass, and in Global mode any pass other than 1 takes the first list.
    const List& list = mode == DecorationMode::Room ? roomDecorations
                       : pass == 1                  ? globalDecorations1
                                                    : globalDecorations0;
    const Ref<SceneObject> parent = room ? room->InteractablesTrans() : Level::levelContainer;
    for (const auto& deco : list) {
        if (rows.first > 0) break;  // The pass goes on.
        deco->spawnPositions.clear();
        // Only a limit counts origins from one pass to the next.
        if (deco->maxSpawns < 1) deco->spawnOrigins.clear();
    }
    Decoration::Draws draws;
    tileGrid.ForEachTileInRows(rows.first, rows.end, [&](const Tile&, int row, int col) {
        const DecoSite site{tileGrid, {row, col}, parent.Get(), room};
        for (const auto& deco : list) {
            // The roll comes first, so a loser is never tested. The loop goes on after a
            // placement, so only CanPlace keeps a second decoration off the cell.
            if (deco->Roll(draws) && deco->CanPlace(site)) deco->Place(site);
        }
    });
}

void HallwayDecorator::DecorateByTileSet(std::string_view tileSetName,
                                         const std::vector<PlacedRoom>& gridHallTupleList) {
    const auto* decorator = TileSetHallwayDecorators().Find(tileSetName);
    if (!decorator) return;
    for (const auto& [section, room] : gridHallTupleList)
        (*decorator)->Decorate(section, DecorationMode::Room, room.Get());
}
