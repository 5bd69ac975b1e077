#pragma once

#include <array>

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "rooms/portals/way_opening.h"

class Fields;
class Portal;
class Routine;
class SceneObject;
class SurvivalRoom;

// The middle of a floor's exit room. Activated, it locks the room on a mini-boss, whose escort is the larger the less
// of the floor was cleared; winning brings a chest and the exit. It also keeps portals to the places that were found.
class ExitRoomEventHandler : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // With `ifRec`, the other device has chosen the group.
    void Activate(bool ifRec);
    // Draws the group to fight, and tells the other device; with `ifRec`, takes the one that the other device chose.
    static void ChooseGroup(bool ifRec);
    bool CheckCleared() const;
    // On a guest, once a player has reached the room here: the host's word that the exit is found is on its way, and
    // the portals back that it opens are kept clear of the interface as ways about to open.
    void ForeseePortalsBack() const;

    Ref<SurvivalRoom> currentSRoom;
    bool exitSpawned = false;

    // The group that was fought last, which the next exit room passes over.
    static inline int miniBossSelectedIndex = -1;
    static inline Event<> floorClearedHandlers;

private:
    Vec2 CenterSpawnLocation() const { return Position() + Vec2(0, 4); }
    void CreateEscort() const;
    void AddEscort(std::string_view name, int places, int place, float delay) const;

    void Celebrate();
    Routine AnnounceVictory();
    Routine CreateTreasureChestDelayed();
    Routine OpenExit();
    void HandlePortalCreation();
    // Whether the room lets its portals back open once the exit is found: before its fight and once it is won, never
    // in a boss rush.
    bool PortalsBackOpen() const;

    bool survivalRoomsCleared = false;
    // To the start, the relic store, the arcana store and the special room.
    std::array<Ref<Portal>, 4> returnPortals;
    // Each one's wait for its place to be clear of the interface.
    std::array<WayOpening, 4> portalOpenings;
};

// The last stage's exit room: a ring of laser orbs and then a mini-boss, for a chest and the portal to the final boss.
class FinalBossExitRoom : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

private:
    Ref<SurvivalRoom> CreateSurvivalRoom(int index);
    void CreateTreasureAndExit(Vec2 position) const;

    Vec2 exitPortalSpawnOffset, exitPortalTargetPosition, exitPortalTargetOffset, bossSpawnOffset;
    Vec2 roomColSize, roomColOffset;
    Ref<SceneObject> finalPortalEffects;
    Ref<SurvivalRoom> currentSRoom;
};
