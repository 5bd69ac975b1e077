#pragma once

#include "core/directions.h"
#include "core/grid_types.h"
#include "decoration/auto_tiler.h"
#include "decoration/grid_decorators.h"
#include "decoration/rules/grid_test.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Decoration;
class Room;
class SceneObject;
class TileGrid;

// A cell of a grid for a decoration to stand on. The room, or else the parent, says where that grid lies in the world.
struct DecoSite {
    DecoSite At(IntVec2 other) const { return {tileGrid, other, parentTrans, room}; }

    const TileGrid& tileGrid;
    IntVec2 cell;
    SceneObject* parentTrans = nullptr;  // Takes what is spawned.
    const Room* room = nullptr;
};

// A satellite that is tried, without a roll, beside each object that a decoration spawns.
struct AuxDeco {
    AuxDeco(std::shared_ptr<Decoration> deco, int rowOffset, int colOffset);

    std::shared_ptr<Decoration> deco;
    IntVec2 offset;
};

// A rule for placing one kind of feature: a footprint with tests for its cells, spacing from others, what it writes to
// the tiles, and the object that it spawns. One instance serves for all placements: Roll, CanPlace, then Place.
class Decoration {
public:
    using GroupPositions = OrderedMap<std::string, std::vector<Vec2>>;

    virtual ~Decoration() = default;

    // Where a pass over a grid draws its rolls from, found once for the pass.
    class Draws {
    public:
        Draws();
        // A value in 0..1 that both devices agree on.
        float Next() { return dressing ? dressing->Value() : Shared(); }

    private:
        static float Shared();

        Rng* dressing;  // None on two devices, which draw from the layout's shared values.
    };

    bool Roll(Draws& draws) const { return spawnChance >= 1 || draws.Next() <= spawnChance; }
    // On success it has chosen the footprint and the group that Place will use. Throws std::invalid_argument if the
    // decoration has no size.
    bool CanPlace(const DecoSite& site);
    virtual void Place(const DecoSite& site);

    int RowCount() const { return curHeight; }
    int ColCount() const { return curWidth; }

    // Where each spacing group has been placed on this floor.
    static GroupPositions& GlobalSpawnPositions();
    static void ClearGlobalPositions() { GlobalSpawnPositions().clear(); }
    // A value in 0..1 that both devices agree on.
    static float Draw();

    std::string name;
    float spawnChance = 1;
    int priority = 0;    // A decorator tries the highest first.
    int maxSpawns = -1;  // Below 1 for no limit.
    // The distance that it keeps from its own cells, and from those of all in its group.
    float minDupeDistance = 0;
    std::string globalSpawnGroup;

    // Groups bring their own sizes. Without groups, only a fixed size is ever placed.
    GridDimensions dimensions;
    MapOrdinalDirections direction = MapOrdinalDirections::SouthEast;  // In which it grows from its origin.
    std::vector<TileRule> placementTests;

    GridDecoGroupManager gridDecoGroups;
    int templateRowOffset = 0, templateColOffset = 0;  // Shift the groups' stamps.
    std::vector<AutoTiler> autoTilers;

    std::string templateObject;  // A template's id. One that is listed as not built is passed over.
    Vec2 templateWorldOffset;    // From the cell's corner; y counts downwards.
    bool spawnTemplate = false, spawnTemplateOnEveryTile = false;
    std::vector<AuxDeco> auxDecos;
    bool shuffleAuxDecos = false;

    // All cells, and the origins, of its placements.
    std::vector<IntVec2> spawnPositions, spawnOrigins;

protected:
    virtual Ref<SceneObject> SpawnTemplate(const DecoSite& site);

    const GridDecoGroup* curGridDecoGroup = nullptr;

private:
    bool ChooseGroup(const DecoSite& site);
    bool RefusesEveryFootprint(const DecoSite& site) const;
    bool Fits(const DecoSite& site, IntVec2 size) const;
    bool KeepsItsDistance(const DecoSite& site) const;
    void PlaceCell(const DecoSite& origin, const FootprintCell& cell);
    void SpawnAuxDecos(const DecoSite& site);

    int curWidth = 0, curHeight = 0;
};

// A hole in the floor. Run modifiers find these in the decorators' lists to switch them off.
class PitDecoration : public Decoration {};

class HallwayPitDecoration : public PitDecoration {
public:
    static constexpr float defaultPitSpawnChance = 0.24f;
};

// Marks an object as made by the generator.
void MarkAsGenerated(SceneObject& object);
