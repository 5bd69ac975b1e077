#pragma once

#include <array>

#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Boss;
class Collider;
class Fields;
class Player;
class Routine;
class SceneObject;

// Runs the arena of a boss level. Its trigger spans the entrance. It seals the players in, introduces the boss, watches
// the fight, lets two players settle who was the better, and opens the way on. The duel is in boss_room_duel.cpp.
class BossRoomEventHandler : public Component {
public:
    using BossPerfectEventHandler = Event<>;

    static constexpr std::string_view bossTreasureChestID = "TreasureChestBoss",
                                      bossRushTreasureChestID = "TreasureChestBossRush";

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Seals the arena, once, and begins the intro. In two-device play it runs on both.
    void NetBossTrigger(int playerID);
    // On a guest, seals it at the host's word, which may have come before this arena had started.
    void FollowTheHostsSeal();
    // Whether the arena has been sealed and its boss's entrance begun.
    bool Triggered() const;
    // Whether it has yet to seal, and the player stands within that reach of its trigger.
    bool OpensTo(const Player& player, float reach) const;

    // Raised when no player ends the fight with less health than at its start.
    static inline BossPerfectEventHandler bossPerfectEventHandlers;

    Ref<Boss> boss;
    // Each is set once, in this order.
    bool bossSpawned = false, bossDefeated = false, bossDespawned = false, exitSpawned = false;
    bool pvpAttempted = false, pvpStarted = false;
    bool playBossDialog = true;

protected:
    // True while a duel is under way.
    virtual bool HandlePvP();
    virtual Routine BossIntro();
    virtual Routine BossOutro();
    virtual Routine StartPvP();
    virtual Routine ActivateExitPortal();
    virtual void CheckForPerfectFight();

    // -- Set by the scene

    std::string bossID = "IceBoss";  // Its template is "Bosses/<id>".
    std::string bossMusic = "Boss";  // The track of the fight, and of a duel after it.
    std::string triggerSFX;
    bool useTriggerWall = true;
    Vec2 cameraLockPosition;  // Where the camera returns to after the intro; zero for where it was.
    bool overrideCameraLocks = false, overrideVertLockValue = false, overrideHoriLockValue = false;
    Vec2 bossCameraOffset;
    float bossSpawnDelay = 0;
    std::string bossIntroDialogID, bossVictoryDialogID;
    std::array<Vec2, 2> playerPvpStartLoc{};

    Vec2 exitPosition, bossSpawnPosition;

    void ProtectBoss(bool protect) const;
    // The hall's boss is the whole of its count of foes.
    void CountBossIn() const;
    static Routine ShowDialog(std::string dialogID, bool unpauseAfter, float initialDelay = 0.5f);
    static bool AnyPlayerStanding();

    Routine EndDuel();

    Ref<Collider> triggerCollider;
    int startedIn = -1;  // The change of scene that it started after.

private:
    void SpawnBoss();

    void PlaceDuellist(Player& player, size_t corner) const;
    Routine CountDown() const;

    Ref<SceneObject> triggerWall;
    // By player id.
    std::array<int, 2> playerStartHealthValues{}, playerOriginalHealthAmounts{};
    bool pvpActive = false;
};
