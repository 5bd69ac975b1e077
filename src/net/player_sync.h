#pragma once

#include "core/directions.h"
#include "engine/net/net_behaviour.h"
#include "net/battle_server_manager.h"
#include "net/records.h"

class NetEnemyController;
class Player;
struct PlayerData;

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
//     if (const auto self = BattleServerManager::Self()) self->SetFallState(playerID);
//
// The bodies are in session_messages.cpp, scene_messages.cpp, combat_messages.cpp, hit_replay.cpp and
// economy_messages.cpp.
class TramsportObject : public NetBehaviour {
public:
    TramsportObject();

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

    Synced<std::string> sdkName{this};
    Synced<bool> isLoadedScene{this};
    Synced<bool> isPVPOver{this};
    // True at first, or the players of an arena's first round would never be spawned.
    Synced<bool> isPVPCreat{this, true};
    Synced<bool> IsReady{this};
    Synced<Vec2> playerMove{this};
    Synced<Vec2> playerLastMove{this};
    Synced<Vec2> currentPos{this};
    // The share of the minimap that is revealed.
    Synced<float> mapProgess{this};
    Synced<std::string> currentFMSType{this};
    Synced<FacingDirection> playerFacedir{this};
    Synced<int64_t> roomID{this, -1};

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
    Vec2 inputMove, currentVet;
    // The number of the latest move vector that the host relayed, and of the latest that was applied.
    int serverIndex = 0, currentIndex = 0;
    SocketSkillInfo skillinfo;
    bool isMaxSkill = false, Interact = false, isNetSkipCredits = false;
    // Each -1 while nothing is pending.
    int miniBossSelectedIndex = -1, survivalRoomFreeId = -1, pvpselectIndex = -1;
    int deathLevelIndex = 0;
    // The ghost's inputs, queued on the host's object.
    std::vector<std::string> emojoList;
    std::vector<StoreItemInfo> skillStoreItemInfo, itemStoreItemInfo;
    // What the host has broken and the guest has not yet.
    std::vector<std::string> scene_breakName;
    std::vector<std::string> treasureChestColltion;
    // On the host's object: a change of scene that is still to be carried out.
    std::optional<DataInfo> SceneDataInfo;
    // On the guest's object: the host's floor layout, until the guest's generator takes it.
    std::string layoutGeneratortempStr;

    // Both devices build a scene in the same order, so these running numbers name its objects alike on both.
    static inline int netSpawnItemIndex = 0, netSpawnFactoryIndex = 0, netTreasureChestIndex = 0, survivalRoomIndex = 0;
    // The changes of scene that the host has announced. The host sends a scene's store offers after the change that
    // leads there, so an offer is for the stands made since the last change before it, however late the guest loads.
    static inline int scenesAnnounced = 0;
    // On the guest: plans that their rooms have not yet taken.
    static inline std::vector<SurvivalPlan> factoryInfos;
    // On the guest: the places that the host's players have found, each with the change of scene before it, kept
    // until this device has built that scene.
    static inline std::vector<std::pair<int, int>> placesFound;

    // -- Session

    NET_COMMAND(SetSdkName, const std::string& name);
    NET_COMMAND(SetRoomId, int64_t id);
    NET_COMMAND(SetLoadedState, bool loaded);
    NET_COMMAND(SetPVPState, bool over);
    NET_COMMAND(SetPVPCreat, bool created);
    NET_COMMAND(Ready);
    NET_COMMAND(SendSkillOrder);
    NET_COMMAND(SpawnPlayer, bool isHost);
    NET_REMOTE_CALL(OnSpawnPlayers, Ref<SceneObject> player, bool isP1);
    NET_REMOTE_CALL(SendHostData, const NetBytes& data);
    NET_RELAY(SetPvPResust, GetPvPResust, int choice);
    NET_RELAY(GameLevelSet, OnGameLevelSet, int level, int cost);
    NET_COMMAND(GameLevelSet2);
    NET_REMOTE_CALL(OnGameLevelSet2, bool isEasyMode, bool difficultySet, bool goldTraded);
    NET_RELAY(SetNextDialog, OnSetNextDialog);
    NET_RELAY(SetMuseumExit, GetMuseumExit);
    NET_RELAY(SkipCredits, OnSkipCredits);
    NET_RELAY(NetOnWakeup, OnNetOnWakeup);

    // -- Scene

    NET_RELAY(SendChangeScene, OnChangeScene, const DataInfo& change);
    NET_COMMAND(SendEnterNextScene);
    NET_REMOTE_CALL(OnEnterNextScene);
    NET_RELAY(OnGamePorgessChange, GetGamePorgessChange, const std::string& json);
    NET_RELAY(SetlayoutGeneratortempStr, GetlayoutGeneratortempStr, const std::string& json);
    NET_RELAY(SetMapCreatState, ReCallMapCreatState);
    NET_RELAY(SnycGCIntVector, OnSnycGCIntVector, IntVect3 position);
    NET_RELAY(SetSpawnEnemyInfo, GetSpawnEnemyInfo, const std::string& json);
    // The guest has waited in vain for the plan of its survival room at that place, of that turn.
    NET_COMMAND(AskSurvivalPlan, Vec2 place, int order);
    // A player has reached a place of that CompassIndicatorType on the host.
    NET_RELAY(SetPlaceFound, OnPlaceFound, int place);
    NET_REMOTE_CALL(SetSurvivalEnableNextRooms, int roomIndex);
    NET_RELAY(SetminiBossSelected, GetminiBossSelected, int groupIndex);
    NET_RELAY(SetDestructibleBreak, OnDestructibleBreak, const std::string& objectName);
    NET_RELAY(CreatTreasureChest, OnCreatTreasureChest, const std::string& chestName);
    NET_REMOTE_CALL(AttackTreasureChestElemental, const std::string& chestName, bool right);
    NET_REMOTE_CALL(PortalTeleportPlayer, const std::string& portalName);
    NET_RELAY(BoosRoomEventTrigger, OnBossRoomEventTrigger, int playerID);
    NET_RELAY(SetPvPEnter, GetPvPEnter, const std::string& exitName);
    NET_RELAY(SetGoHome, GetGoHome);
    NET_RELAY(LevelChange, OnLevelChange, const std::string& levelName);
    NET_RELAY(SetDeathNext, OnSetDeathNext, int option);

    // -- Movement

    NET_COMMAND(SetPlayerMove, Vec2 move, Vec2 lastMove);
    NET_RELAY(SetPlayerInputVect, GetPlayerInputVect, Vec2 input);
    NET_COMMAND(SetCurrentVet, Vec2 move);
    NET_REMOTE_CALL(GetCurrentVect, int number, Vec2 move);
    NET_COMMAND(SetCurrentPos, Vec2 position);
    NET_RELAY(SetPlayerAttackVect, GetPlayerAttackVect, Vec2 velocity);
    NET_RELAY(SetFallState, OnFallState, int playerID);
    NET_RELAY(SetHurtState, OnHurtState, int playerID);
    NET_REMOTE_CALL(PlayerSetFallLastPos, int playerID, Vec3 position);
    NET_COMMAND(SetInteract, bool trigger);
    NET_RELAY(SetGhostInput, GetGhostInput, const std::string& input);

    // -- Combat

    NET_RELAY(Set1PHealthValue, OnPlayer1HealthChange, int health);
    NET_RELAY(Set2PHealthValue, OnPlayer2HealthChange, int health);
    NET_RELAY(SetTakeDamage, GetTakeDamage, const std::string& targetName, const std::string& json,
              Ref<NetEnemyController> proxy);
    NET_COMMAND(SetSkillInfo, SocketSkillInfo cast);
    NET_REMOTE_CALL(SaveSkillState, const SocketSkillInfo& cast);
    NET_RELAY(SetMaxSkill, OnMaxSkill);
    NET_RELAY(SetPlayerOverProgress, GetPlayerOverProgress, int playerID, float value);
    NET_REMOTE_CALL(SetPlayerOverdriveProgress, int playerID, float increase);
    NET_RELAY(SetPlayersStat, GetPlayersStat, int playerID, EndStat stat, int value);
    NET_COMMAND(CreatEnemyController, bool isEnum, const std::string& enemyName);
    NET_REMOTE_CALL(OnCreatEnemyController, Ref<SceneObject> proxy, bool isEnum, const std::string& enemyName);
    NET_REMOTE_CALL(ShowDisaster, int piece, Vec2 spot, Vec2 direction, float animSpeed);

    // -- Economy

    NET_RELAY(SetSpawnItemInfo, SpawnItemInfo, const std::string& json);
    NET_RELAY(SetPickupItem, OnPickupItem, const PoolInfo& pickup);
    NET_RELAY(SetPlayerDrop, OnPlayerDrop, const std::string& itemID);
    NET_RELAY(SetChangeSkill, GetChangeSkill, const std::string& json, int playerID);
    NET_RELAY(SetChangeItem, GetChangeItem, const std::string& itemID);
    NET_RELAY(SetChangeWardrobe, GetChangeWardrobe, const std::string& outfitID);
    NET_RELAY(SetWalletCost, GetWallCost, const std::string& json);
    NET_RELAY(SetWalletDis, GetWalletDis, const std::string& json);
    NET_RELAY(SetSkillItemStoreItemInfo, OnSkillItemStoreItemInfo, int standIndex, const std::string& skillID);
    NET_COMMAND(SetItemStoreItemInfo, const StoreItemInfo& offer);
    NET_REMOTE_CALL(OnItemStoreItemInfo, const std::string& json);
    NET_RELAY(SetBuyStoreItem, OnBuyStoreItem, const std::string& standName, int playerID);
    NET_RELAY(SetUpgradeOutfit, GetUpgradeOutfit, bool useToken);
    NET_RELAY(VaveVuradAzadevNpcLockLevelBuy, OnVaveVuradAzadevNpcLockLevelBuy, const std::string& nextLevel);
    NET_RELAY(OutfitMerchantNpcBuy, OnNetOutfitMerchantNpc, int playerID);

private:
    // The host's object and this device's own. A peer can send a message before they exist; it is then dropped.
    static TramsportObject& HostObject();
    static TramsportObject& OwnObject();
    void ResetSceneCounters();
    // The host's finds, once this device has built their scene; those of a scene that it has left are dropped.
    void TakeUpPlacesFound();
    // Whether the message that is being handled came from the other device, and is not the echo of this one's.
    bool IsPartner() const { return !IsLocalPlayer(); }
    // The player of such a message; none for an echo.
    Player* SendingPartner() const;
};
