#pragma once

#include <optional>
#include <string>

#include "core/grid_types.h"
#include "enemies/enemy_kind.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"

struct DecoSite;
class EnemyDecoration;
struct PlacedRoom;
class Room;
class TileGrid;

// The enemy populator. A room's floor area gives it a budget; it gets one core group whose footprint fits, topped up
// with single "adds" while the budget lasts. The group stands in formation, or comes in the waves of a survival room.
// In two-device play choices take fixed items, so the order of the tables decides them.
class EnemyDecorator {
public:
    struct EnemyGroup {
        static constexpr int maxCenterEnemies = 4;

        float GroupValue() const;
        // Its members' keys.
        std::string Name() const;
        int GroupCount() const { return static_cast<int>(enemyList.size()); }
        void Add(const std::vector<EnemyKind>& members, bool isAdd);
        bool IsAllowed(const std::vector<EnemyKind>& allowed) const;

        // How many of the first members stand in the middle or, in a survival room, come in one wave.
        int centerCount = 0;
        std::vector<EnemyKind> enemyList = {};
        bool allowAdds = true, isSurvivalRoom = false;
        int addsCount = 0;  // The last members.
        // What the tables call it, its members as they name them, whichever take their element's kin on a floor: a
        // room's draw ranks the groups by it, so that a kind built from now on changes no group's chances.
        std::string tableName = {};
    };
    using GroupDict = OrderedMap<EnemyDecoration*, std::vector<EnemyGroup>>;

    // Rebuilds the tables for the floor's element and the number of players. Kinds that are not built are left out.
    void InitializeDecorator();
    // Populates the rooms that ask for it. Before any of them is spawned, members are turned into the floor's own kinds
    // until `ownKindsWanted` of them (or all it has) stand somewhere on it.
    void DecorateTupleList(const std::vector<PlacedRoom>& givenList);
    void Decorate(const TileGrid& tileGrid, const Room& room);
    // False if there is no place for it.
    bool PlaceEnemyGroup(EnemyDecoration& deco, const EnemyGroup& group, const TileGrid& tileGrid, const Room& room,
                         bool spawnAtCenter);

    float GetRoomValue(const TileGrid& tileGrid) const;
    // The threat of each kind.
    static const OrderedMap<EnemyKind, float>& EnemyValuesDict();

    static constexpr int ownKindsWanted = 4;

    GroupDict enemyAddsGroupDict, enemyCoreGroupDict, enemySurvGroupDict;

private:
    // enemy_groups.cpp
    void InitEnemyGroupDict();
    void LoadElementalEnemies();
    void UpdateEnemyDictWithElements(GroupDict& dict) const;
    void CleanAllEnemyGroupDicts();
    // The floor's own kinds, each with the kinds whose place it takes.
    std::vector<std::pair<EnemyKind, std::vector<EnemyKind>>> OwnKinds() const;
    void BringOutOwnKinds();

    // enemy_decorator.cpp
    static Rng RoomDraws(const TileGrid& tileGrid, const Room& room, std::optional<IntVec2> cell = {});
    static int AddCountRange();
    std::vector<EnemyKind> DrawAdds(const TileGrid& tileGrid, int draws, float budget, bool mayStopAtOnce) const;
    void PopulateWithAddsAlone(const TileGrid& tileGrid, const Room& room);
    static std::vector<IntVec2> GetValidPositionList(const TileGrid& tileGrid, EnemyDecoration& deco,
                                                     float excludeRange = 0);
    static std::optional<IntVec2> GetValidPosition(const TileGrid& tileGrid, EnemyDecoration& deco, bool spawnAtCenter);
    void SpawnGroup(EnemyDecoration& deco, const EnemyGroup& group, const TileGrid& tileGrid, const Room& room,
                    IntVec2 cell);
    void SpawnEnemies(const DecoSite& site, Vec2 size, const EnemyGroup& group);
    std::optional<Vec2> ChooseSpot(Vec2 center, Vec2 size, int centerCount, int index) const;

    // survival_rooms.cpp
    void SpawnSurvivalRoom(const TileGrid& tileGrid, const EnemyGroup& group, const Room& room);

    OrderedMap<EnemyKind, std::vector<EnemyKind>> eeDict;  // The substitutes on this floor.
    float calcSizeValueRatio = 0;
    bool initialize = true;
    std::vector<Vec2> currentEnemyPositions;  // In the room at hand.

    // While a whole floor is populated, the groups wait here, their places claimed, until all are chosen.
    struct WaitingGroup {
        EnemyDecoration* deco;
        EnemyGroup group;
        const TileGrid* tileGrid;
        const Room* room;
        IntVec2 cell;
    };
    std::optional<std::vector<WaitingGroup>> waiting;
};
