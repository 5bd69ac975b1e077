#pragma once

#include <array>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/player_count.h"

class Player;
class SceneObject;

// Who is in the scene: the players, and the actors that enter themselves. Every scene change empties the lists.
class Roster {
public:
    using Objects = std::vector<Ref<SceneObject>>;

    // Null when there is no such entry of `activePlayers`.
    static Player* ActivePlayer(int index);
    // A copy of `activePlayers` less the destroyed, so that players may come and go during a walk.
    static std::vector<Player*> LivePlayers();
    static void PauseAllPlayers(bool state = true);
    static int GetAlivePlayerCount();
    // At least one is dead.
    static bool PlayerIsDead();
    // None is left alive, and none holds a relic that resurrects.
    static bool AllPlayersDead();
    // The point that the camera frames: the living players, who weigh twice against each boss.
    static Vec2 GetPlayerPositionAverage();
    static bool pvpOn() { return pvp; }
    // Lets the players' arcana hit each other, or stops them.
    static void TogglePvpMode(bool pvpStatus);

    // By player number.
    static inline std::array<Ref<Player>, maxPlayerCount> playerScripts;
    // The filled slots of `playerScripts`, in order.
    static inline std::vector<Ref<Player>> activePlayers;
    // The players that were carried into this scene.
    static inline std::vector<Ref<Player>> previousPlayers;
    static inline Objects players, ghosts, allies, enemies, bosses;
    static inline bool p1Joined = false, p2Joined = false;
    static inline bool coopOn = false;
    static inline bool pvp = false;
};
