#pragma once

#include <array>
#include <optional>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"

class Portal;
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
    bool CheckCleared() const;

    Ref<SurvivalRoom> currentSRoom;
    bool exitSpawned = false;

    // The group that was fought last, which the next exit room passes over.
    static inline int miniBossSelectedIndex = -1;
    static inline Event<> floorClearedHandlers;

private:
    Vec2 CenterSpawnLocation() const { return Position() + Vec2(0, 4); }
    static void ChooseGroup(bool ifRec);
    void CreateEscort() const;
    void AddEscort(std::string_view name, int places, int place, float delay) const;

    void Celebrate();
    Routine AnnounceVictory();
    Routine CreateTreasureChestDelayed();
    Routine OpenExit();
    void HandlePortalCreation();

    bool survivalRoomsCleared = false;
    // To the start, the relic store, the arcana store and the special room.
    std::array<Ref<Portal>, 4> returnPortals;
    // Since when each has waited for its place to be clear of the interface, in real seconds.
    std::array<std::optional<float>, 4> portalWaitFrom;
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
