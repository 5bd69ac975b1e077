#pragma once

#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "relics/item.h"

class Blizzard;
class BoulderDrop;
class CastingCircle;
class MeteorStrike;
class PressureWave;
class Routine;
class SceneObject;
class ThunderBlast;

// A curse that the hub sells: while it is held, every few seconds a natural disaster falls somewhere around the middle
// of the screen on the floors of a run. Each is announced by a red circle, so that the players must keep moving.
class RandomDisasters : public Item {
public:
    static constexpr std::string_view staticID = "RandomDisasters";
    // The enemy skill rows that give each disaster its hit.
    static constexpr std::string_view meteorID = "RandomDisastersMeteor", pressureID = "RandomDisastersPressure",
                                      boulderID = "RandomDisastersBoulder", thunderID = "RandomDisastersThunder",
                                      blizzardID = "RandomDisastersBlizzard";
    NESTED_ENUM(Disaster, Blizzard, Boulders, Meteors, PressureWaves, ThunderBlast);
    // What a disaster is made of, one object at a time, so that a host can show a guest the same.
    NESTED_ENUM(Piece, BlizzardWarning, Blizzard, BoulderWarning, Boulder, Meteor, PressureWave, ThunderBlast);

    RandomDisasters() : Item(staticID) {}
    void Activate() override;
    void Deactivate() override { disasterRunning = false; }

    // A new draw each time.
    static float CooldownDelay();
    // In a floor of a run, once it has loaded.
    static bool DisasterAllowed();

    // Strikes around the camera now: a disaster drawn at random, or the one given.
    void SpawnDisaster();
    void SpawnDisaster(Disaster kind);
    // What the host has made, on a guest's device. Its hits count only on the host.
    static void ShowOnGuest(Piece piece, Vec2 spot, Vec2 direction, float animSpeed);

    bool disasterRunning = false;
    Stopwatch disasterStopwatch{1};
    Vec2 parentPosition;
    Ref<CastingCircle> currentCircle;
    Ref<MeteorStrike> currentMeteorStrike;
    Ref<PressureWave> currentPressureWave;
    Ref<BoulderDrop> currentBoulderDrop;
    Ref<ThunderBlast> currentThunderBlast;
    Ref<Blizzard> currentBlizzard;

private:
    Routine DisasterRoutine();
    Routine BlizzardRoutine(Vec2 center);
    Routine BoulderRoutine(Vec2 center, float delay);
    Routine MeteorRoutine(Vec2 center, float delay);
    Routine PressureWaveRoutine(Vec2 center, float delay);
    void SpawnThunderBlast(Vec2 center);
    // Makes it here and, on a host, on the guest's device too.
    void Strike(Piece piece, Vec2 spot, Vec2 direction = {}, float animSpeed = 1);
    static Ref<SceneObject> MakePiece(Piece piece, Vec2 spot, Vec2 direction, float animSpeed,
                                      const NumVarStatMod& blizzardSpeed, Ref<CastingCircle>& circle);

    NumVarStatMod blizzardMoveMod{ID, 6, varStatDefaultPriority, VarStatModType::Override};
};
