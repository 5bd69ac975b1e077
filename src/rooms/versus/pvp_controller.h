#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/element_type.h"
#include "core/stats/stat_mod.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Collider;
class Fields;
class Image;
class Light;
class Player;
class Room;
class Routine;
class SceneObject;
class Template;

// The versus arena's match: best of five rounds between the two players in the element room that the lobby's portal
// named. Both devices run their own; the host alone drops arcana and judges how each round ends, which the guest takes
// from its word, and the devices meet at every round end through the flags of each player's synchronisation object.
// Outside network play there is no second device, so its flags count as set and the match goes on without waiting for
// them.
//
// A match: waiting for players, the round's opening, the round, its end, and then either the next round or, once a
// player has the wins, the question whether to play again or go back to the lobby.
class PvpController : public Component {
public:
    enum class PvPMode { Round };

    // The buffs that a room's name asks for. Only one of Air, Earth and Fire is applied, in that order.
    struct RoomBuffs {
        bool forceEmpowerDrop = false, applyAirRoomBuffs = false, applyEarthRoomBuffs = false,
             applyFireRoomBuffs = false;
    };

    // The host's word of how a round ended: its number among the rounds played in this arena, and its winner (-1 when
    // both fell). Its blows came first, but the guest may take two of them in one frame that the host dealt apart.
    struct RoundResult {
        int round = 0, winnerID = -1;
    };

    static inline std::string selectedRoomName;
    // The last round end that the host told of, on a guest.
    static inline std::optional<RoundResult> hostsRoundEnd;
    static constexpr std::string_view PvpModID = "PVPRoomModID";
    // The overdrive gained from damage dealt is multiplied by it.
    static inline float pvpOverdriveIncrementModifier = 1.0f;
    static constexpr std::string_view defaultRoomName = "DefaultRoom";
    static constexpr std::string_view winCountTokenPath = "Assets/Templates/PvP/WinCountToken.template";

    static int WinsNeeded(int maxRoundCount) { return static_cast<int>(maxRoundCount * 0.5f + 1); }
    static RoomBuffs RoomBuffsOf(std::string_view roomName);
    static float LightIntensityOf(ElementType element);
    // The next drop place: never the last one, when there is more than one.
    static int NextSkillSpawnIndex(int index, int count);
    // The text key of the announcement before a round.
    static std::string_view RoundAnnouncementKey(int roundCounter, int maxRoundCount) {
        return roundCounter == maxRoundCount ? "pvp-finalRound" : "pvp-round";
    }
    // The horizontal anchors of a winner's token, the w-th of its row: the first player's grow from the left, the
    // second's from the right.
    static std::pair<float, float> TokenAnchors(int playerID, int winCount);

    // Whether both devices have finished the round end: on one device, always.
    static bool BothDevicesOver();
    // This device's round-end and spawn flags: through its synchronisation object in network play, and kept here
    // otherwise.
    static void SetLocalOver(bool over);
    static void SetLocalCreated(bool created);
    static bool LocalCreated();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The restart question's answer: 0 plays again, 1 goes back to the lobby.
    void NetSendResult(int choice);
    bool DroppedEmpowered() const;

    int numberOfPlayers = 2;
    int maxRoundCount = 5;
    float skillSpawnTime = 5;
    float empoweredRate = 0.25f;
    PvPMode pvpMode = PvPMode::Round;
    Stopwatch resetSkillStopwatch{60};
    NumVarStatMod airCDMod{PvpModID, -0.5f, 10, VarStatModType::Multiplicative};
    NumVarStatMod airMoveMod{PvpModID, 0.4f, 10, VarStatModType::Multiplicative};
    NumVarStatMod earthStunMod{PvpModID, -0.9f, 10, VarStatModType::Multiplicative};
    NumVarStatMod fireDmgMod{PvpModID, 1, 10, VarStatModType::Multiplicative};

    // -- The match as it stands, which tests and playtest read.
    std::array<bool, 2> playerReadyCheck{}, playerFallCheck{};
    std::array<int, 2> playerWinCounts{};
    bool playersReady = false, matchInProgress = false, matchOver = false;
    int roundCounter = 1;
    bool requestRestartConfirmation = false;
    // The winner of the last round, -1 for a draw or before any; of the match once it is over.
    int lastRoundWinner = -1, matchWinner = -1;
    int roundsPlayed = 0;
    std::vector<Vec2> respawnLocations, skillSpawnLocations;
    int skillSpawnLocIndex = 0, skillSpawnLocCount = 0;
    int skillSpawnStopwatchID = -1;
    std::string droppedSkillID;
    bool forceEmpowerDrop = false, applyAirRoomBuffs = false, applyEarthRoomBuffs = false, applyFireRoomBuffs = false;
    Vec2 p1StartPos, p2StartPos;
    Ref<Room> selectedRoom;
    std::string selectedRoomKey;

private:
    // Shows the chosen room alone, and lights and dresses the stage for it.
    void LayOutStage();
    void HandleMainLoop();
    void HandleFalls();
    bool BothPlayersAlive() const;
    // Whether this round is over: on a guest, once the host says so.
    bool RoundIsOver() const;
    void ResetPlayers();
    void ResetPlayer(Player& player) const;
    void ApplyRoomBuffs();
    void RemoveRoomBuffs();
    void HandleSkillDrops();
    void AddWinToken(const Player& winner);
    void StageReset(bool full);
    void ShowButtonPrompts(const Player* winner);

    Routine RoundOpening();
    Routine RoundEnd();
    Routine RestartPrompt(int winnerID);
    // Waits at the end of each frame until both devices have set their round-end flag.
    Routine WaitForBothDevices();

    Ref<SceneObject> p1WinCountArea, p2WinCountArea, buttonPrompts;
    Ref<Image> confirmImage, cancelImage;
    Ref<Light> stageLight;
    Ref<SceneObject> airStageEffects, lightStageEffects;
    const Template* winCountToken = nullptr;
    bool roomBuffsApplied = false;
    std::vector<std::string> cooledCategories;  // The skill tables whose cooldowns the Air room halved.
    int pendingChoice = -1;  // A tap on the prompt outside network play, where no synchronisation object relays it.

    static inline bool localOver = false, localCreated = true;
};
