#pragma once

#include "core/directions.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "net/records.h"

class Player;
struct PlayerData;
class Routine;

// The enemies that the host drew for one survival room; SurvivalRoom::SendInfo.
struct SurvivalPlan {
    int survivalRoomIndex = 0;
    std::vector<std::string> enemyNames;
    std::vector<float> enemySpawnTimes;
    // Where the room stands and which of its room's waves it is, which name it on both devices even where they have
    // numbered their rooms apart. A plan without a place is known by its number alone.
    std::optional<Vec2> place;
    int order = 0;

    std::string ToJson() const;
    static SurvivalPlan FromJson(std::string_view json);
};

// One player's synchronisation object: the channel through which the two devices' games talk. The host's and the
// guest's both exist on both devices, and a device sends on its own:
//
//     NET_SENDS(TransportObject, SetFallState, (int playerID));
//     Net::SetFallState(BattleServerManager::Self(), playerID);
//
// Its messages are registered with their bodies, by group, in session_messages.cpp, scene_messages.cpp,
// combat_messages.cpp, hit_replay.cpp and economy_messages.cpp (engine/net/net_message.h).
class TransportObject : public NetBehaviour {
public:
    NET_HANDLES_MESSAGES;

    TransportObject();

    void Start() override { miniBossSelectedIndex = -1; }
    void Update() override;
    void OnStartClient() override;
    void OnDestroy() override;

    // Forgets what was counted and announced in the scene.
    void ClearScene();
    // Gives the players their hurt boxes back once both devices have loaded.
    static Routine OnWaitLoadSceneOver();
    // Reads the interact flag and clears it.
    bool GetInteract() { return std::exchange(Interact, false); }
    // 0 for the host's object and 1 for the guest's.
    int PlayerIndex() const { return IsClient ? 1 : 0; }

    // -- Synchronised from the host, in the order on the wire

    NET_SYNCED_VARIABLES;
    NET_SYNCED(std::string, sdkName);
    NET_SYNCED(bool, isLoadedScene);
    NET_SYNCED(bool, isPVPOver);
    // True at first, or the players of an arena's first round would never be spawned.
    NET_SYNCED(bool, isPVPCreated, true);
    NET_SYNCED(bool, IsReady);
    // Each replaces the last, and none waits behind a loss of what must keep its order.
    NET_SYNCED_LATEST(Vec2, playerMove);
    NET_SYNCED_LATEST(Vec2, playerLastMove);
    NET_SYNCED_LATEST(Vec2, currentPos);
    // The share of the minimap that is revealed.
    NET_SYNCED(float, mapProgress);
    NET_SYNCED(std::string, currentFMSType);
    NET_SYNCED(FacingDirection, playerFacing);
    NET_SYNCED(int64_t, roomID, -1);

    // -- Set by messages, and polled by the game

    // True on the guest's object, on both devices.
    bool IsClient = false;
    // On the guest's own object: raised once, when the host's saved game has arrived.
    Event<> willGameStart;
    Ref<Player> selfPlayer;
    // The build that this object's player leaves home with, once it has been chosen.
    std::shared_ptr<PlayerData> selfPlayerData;
    bool isMapCreated = false;
    // The number of changes of scene announced here when this object's report of a scene built arrived.
    int mapCreatedScene = -1;
    Vec2 inputMove, currentVect;
    // The number of the latest move vector that the host relayed, and of the latest that was applied.
    int serverIndex = 0, currentIndex = 0;
    SocketSkillInfo skillInfo;
    bool isMaxSkill = false, Interact = false, isNetSkipCredits = false;
    // Each -1 while nothing is pending.
    int miniBossSelectedIndex = -1, survivalRoomFreeId = -1, pvpSelectIndex = -1;
    int deathLevelIndex = 0;
    // The ghost's inputs, queued on the host's object.
    std::vector<std::string> emojiList;
    std::vector<StoreItemInfo> skillStoreItemInfo, itemStoreItemInfo;
    // What the host has broken and the guest has not yet: the change of scene that it came after, and its key.
    std::vector<std::pair<int, std::string>> scene_breakName;
    std::vector<std::string> treasureChestCollection;
    // On the host's object: a change of scene that is still to be carried out.
    std::optional<DataInfo> SceneDataInfo;
    // With it, the host's times of the floor and the run as its change left the floor, which the summaries show.
    std::optional<std::pair<float, float>> sceneTimes;
    // On the guest's object: the host's floor layout, until the guest's generator takes it.
    std::string layoutGeneratorTempStr;

    // Both devices build a scene in the same order, so these running numbers name its objects alike on both.
    static inline int netSpawnItemIndex = 0, netSpawnFactoryIndex = 0, netTreasureChestIndex = 0, survivalRoomIndex = 0;
    // The changes of scene that the host has announced, the floors of the message layer. The host sends a scene's
    // store offers after the change that leads there, so an offer is for the stands made since the last change before
    // it, however late the guest loads.
    static int ScenesAnnounced();
    // On the guest: plans that their rooms have not yet taken.
    static inline std::vector<SurvivalPlan> factoryInfos;
    // On the guest: the waves that the host has begun, by their rooms' places and turns, until its rooms begin them.
    static inline std::vector<std::pair<Vec2, int>> wavesBegun;
    // On the guest: the places that the host's players have found, each with the change of scene before it, kept
    // until this device has built that scene.
    static inline std::vector<std::pair<int, int>> placesFound;
    // On the guest: the players whose coming in has sealed the host's arena, each with the change of scene before it,
    // kept until this device's arena of that scene has started.
    static inline std::vector<std::pair<int, int>> arenasSealed;

private:
    // The host's object and this device's own. A peer can send a message before they exist; it is then dropped.
    static TransportObject& HostObject();
    static TransportObject& OwnObject();
    void ResetSceneCounters();
    // The host's finds, once this device has built their scene; those of a scene that it has left are dropped.
    void TakeUpPlacesFound();
    // Whether the message that is being handled came from the other device, and is not the echo of this one's.
    bool IsPartner() const { return !IsLocalPlayer(); }
    // The player of such a message; none for an echo.
    Player* SendingPartner() const;
    // On the host, for the partner's message: throws WireError unless the player that it names is the partner's own.
    void RequireSendersPlayer(int playerID) const;
};

// The names that the wire has always known this class and these of its messages by.
inline constexpr std::pair<std::string_view, std::string_view> transportObjectOldMessageNames[] = {
    {"CreateEnemyController", "CreatEnemyController"},                     // as stored
    {"OnCreateEnemyController", "OnCreatEnemyController"},                 // as stored
    {"CreateTreasureChest", "CreatTreasureChest"},                         // as stored
    {"OnCreateTreasureChest", "OnCreatTreasureChest"},                     // as stored
    {"SetMapCreatedState", "SetMapCreatState"},                            // as stored
    {"ReCallMapCreatedState", "ReCallMapCreatState"},                      // as stored
    {"SetPVPCreated", "SetPVPCreat"},                                      // as stored
    {"SetPvPResult", "SetPvPResust"},                                      // as stored
    {"GetPvPResult", "GetPvPResust"},                                      // as stored
    {"ElementSeerNpcLockLevelBuy", "VaveVuradAzadevNpcLockLevelBuy"},      // as stored
    {"OnElementSeerNpcLockLevelBuy", "OnVaveVuradAzadevNpcLockLevelBuy"},  // as stored
    {"SetCurrentVect", "SetCurrentVet"},                                   // as stored
    {"GetWalletCost", "GetWallCost"},                                      // as stored
    {"OnGameProgressChange", "OnGamePorgessChange"},                       // as stored
    {"GetGameProgressChange", "GetGamePorgessChange"},                     // as stored
    {"SetLayoutGeneratorTempStr", "SetlayoutGeneratortempStr"},            // as stored
    {"GetLayoutGeneratorTempStr", "GetlayoutGeneratortempStr"},            // as stored
    {"SyncGCIntVector", "SnycGCIntVector"},                                // as stored
    {"OnSyncGCIntVector", "OnSnycGCIntVector"},                            // as stored
    {"BossRoomEventTrigger", "BoosRoomEventTrigger"},                      // as stored
    {"SetMiniBossSelected", "SetminiBossSelected"},                        // as stored
    {"GetMiniBossSelected", "GetminiBossSelected"},                        // as stored
};
inline constexpr std::string_view transportObjectOldName = "TramsportObject";  // as stored
template <>
inline constexpr NetOldNames netOldNames<TransportObject>{transportObjectOldName, transportObjectOldMessageNames};
