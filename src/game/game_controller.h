#pragma once

#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

class CameraController;
class CharacterSelectUI;
class Compass;
class DebugMenu;
class DisconnectUI;
class GameUI;
class ItemSpawner;
class LevelSummary;
class Light;
class LoadingScreen;
class Minimap;
class MinimapFullscreen;
class OptionsMenu;
class OverlayEffects;
class Player;
class PlayerStatusBar;
class RunHistoryUI;
class RunModifier;
class MouseCursor;
class SoundManager;
class StageTitleUI;
class UnlockNotifier;

// The game's central service. Its one instance starts everything else up, keeps the clocks and carries out scene
// changes; its statics are the state of the run, which the whole game reads. The work is in game/flow/.
class GameController : public Component {
public:
    using Objects = std::vector<Ref<SceneObject>>;

    static constexpr int maxPlayerCount = 2;
    static constexpr int maxBaseTierCount = 3;  // tiers to a loop
    // The floors of a tier before its boss, less one.
    static constexpr int stagesPerTier = 1, stagesPerRush = 0;
    static constexpr int skipLevelLoadFrames = 2;

    // A player's six arcana slots, as they are sent to the other device.
    struct SkillChangeInfo {
        static SkillChangeInfo FromJson(std::string_view json);
        std::string Json() const;

        std::array<std::string, 6> id;
        std::array<bool, 6> isSig{};
    };
    struct IntVect3 {
        IntVect3() = default;
        explicit IntVect3(Vec3 v) : x(Math::ToInt(v.x)), y(Math::ToInt(v.y)), z(Math::ToInt(v.z)) {}

        int x = 0, y = 0, z = 0;
    };

    static Ref<GameController> Instance() { return instance; }

    // -- Scenes

    // The only way to change scene. It puts up the loading screen, and two frames later saves, resets or advances the
    // run, and loads. A call while a change is queued loads its own scene at once.
    static void LoadLevel(std::string givenLevelName);
    static void DisplayLoadingScreen(std::string_view levelName);
    // From LoadLevel until the loading screen has stopped.
    static bool IsChangingScene();
    static void Quit();

    // -- The run

    static bool IsBossRush();
    static int CurrentDifficulty() { return tierCount + maxBaseTierCount * loopCount + startingDifficulty; }
    static int MaxTierCount() { return IsBossRush() ? 5 : maxBaseTierCount; }
    // "2-1" on the first floor after the first boss.
    static std::string CurrentStageStr();
    static std::string StageTitle();
    // The localised title of the floor or boss level in play; "" in any other scene.
    static std::string CurrentSceneName();
    static const std::string& NextLevelName() { return levelNameList.front(); }
    // Shuffles the tier order, except on a guest, and moves the given tier to its front.
    static void SetNextLevelName(std::string value);
    // Clears the floor's gold, platinum, time and statistics; a full reset also clears the run's.
    static void ClearLevelStats(bool fullReset = false);
    static void EasyModeSet(bool isEasyMode);
    static bool pvpOn() { return pvp; }
    // Lets the players' arcana hit each other, or stops them.
    static void TogglePvpMode(bool pvpStatus);

    // -- The checkpoint

    static void SetGameLevelData();
    // Restores the counters and the tier order.
    static void GetGameLevelData();
    // Restores the first player's relics, health, arcana and gold.
    static void GetGameLevelPlayerData();
    static std::vector<std::string> GetPlayerSkillIdList();

    // -- Players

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
    static void HandleLostFocus(bool hasFocus);

    // -- Telling the other device, if there is one, of a change to the local player's build

    static void SocketSendChangeItem(const std::string& item);
    static void SocketSendChangeWardrobe(const std::string& item);
    static void SocketSendChangeSkill();
    // Takes the players to a survival room announced over the older room link.
    static void SocketRecSurvivalRoom();

    // -- Start-up

    // The object of that name, made from the template and kept through scene loads if there is none. Empty for a
    // template that is listed in not_built_yet.txt.
    static Ref<SceneObject> InstantiateIfNotPresent(std::string_view gameObjName, std::string_view resourcePath);
    // Fills an empty reference with that object's component.
    template <class T>
    static Ref<T> InstantiateIfNotPresent(Ref<T>& objRef, std::string_view gameObjName, std::string_view resourcePath) {
        if (objRef) return objRef;
        if (const Ref<SceneObject> object = InstantiateIfNotPresent(gameObjName, resourcePath))
            objRef = object->Get<T>();
        return objRef;
    }
    // Acts on the developer keys that were pressed in this frame.
    static void InitDebugOptions();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnSceneLoaded(const std::string& scene) override;

    static inline Ref<GameController> instance;

    // By player number.
    static inline std::array<Ref<Player>, maxPlayerCount> playerScripts;
    // The filled slots of `playerScripts`, in order.
    static inline std::vector<Ref<Player>> activePlayers;
    // The players that were carried into this scene.
    static inline std::vector<Ref<Player>> previousPlayers;
    // Actors enter themselves; every scene change empties the lists.
    static inline Objects players, ghosts, allies, enemies, bosses;
    static inline bool p1Joined = false, p2Joined = false;
    static inline bool coopOn = false;
    static inline bool pvp = false;
    // Tints the lock marker.
    static inline Color currentEquipColor;

    static inline std::string prevLevelName;
    static inline std::string queuedLevelName;   // waiting to be loaded; "" for none
    static inline std::string currentLevelName;  // the last that was asked of the engine
    static inline std::string lastTierName;
    static inline bool inGameScene = false;  // an element floor or a boss level
    static inline bool resetCameraOnLoadLevel = true;
    // With the next scene and the one being left, just before the load.
    static inline Event<const std::string&, const std::string&> levelLoadEventHandlers;
    static inline Event<> runResetEventHandlers;

    // Entry n is the tier that is played after n beaten bosses.
    static std::vector<std::string> levelNameList;
    static const OrderedMap<std::string, std::string> bossLevelNameDict;
    static inline int stageCount = 0;  // floors entered in this tier, its boss level included
    static inline int tierCount = 0;   // bosses beaten
    static inline int loopCount = 0;
    static inline int startingDifficulty = 0;
    // The run was reset, so the hub must rebuild what it keeps between visits.
    static inline bool resetHubVars = false;

    static inline int levelGold = 0, totalGold = 0, levelPlat = 0, totalPlat = 0;
    static inline float levelTime = 0, totalTime = 0;
    static inline float lastTotalTime = 0;  // of the last run that reached the ending
    static inline float timeSinceLastTimeSave = 0;
    static inline bool pauseTimer = false;

    // Easy mode changes these.
    static inline float dropGoldVal = 1, dropPlatVal = 1, healthModifiedValue = 1, enemyDamageVal = 1;
    static inline int healAmount = 25;

    // Hides cast bars, cooldowns and prompts.
    static inline bool hideUI = false;
    static inline bool pausePressed = false;        // the press that opened the menu is not yet released
    static inline bool pauseQueued = false;         // toggle the menu in the next frame
    static inline bool loadingPauseQueued = false;  // open it once the loading screen is gone
    static inline bool resetGameDataQueued = false;

    static inline bool coreDependenciesLoaded = false, secondaryDependenciesLoaded = false, effectsPoolsLoaded = false;
    static inline Ref<SoundManager> soundManager;
    static inline Ref<CameraController> cameraController;
    static inline Ref<ItemSpawner> itemSpawner;
    static inline Ref<LevelSummary> levelSummary;
    static inline Ref<LoadingScreen> loadingScreen;
    static inline Ref<CharacterSelectUI> characterSelectUI;
    static inline Ref<MouseCursor> mouseCursor;
    static inline Ref<StageTitleUI> stageTitleUI;
    static inline Ref<GameUI> gameUI;
    static inline Ref<RunHistoryUI> runHistoryUI;
    static inline Ref<DebugMenu> debugMenu;
    static inline Ref<OptionsMenu> optionsMenu;
    static inline Ref<Minimap> minimap;
    static inline Ref<MinimapFullscreen> minimapFullscreen;
    static inline Ref<UnlockNotifier> unlockNotifier;
    static inline Ref<OverlayEffects> overlayEffects;
    static inline Ref<DisconnectUI> disconnectUI;
    static inline Ref<Compass> compass;
    static inline Ref<RunModifier> runModifier;
    static inline std::array<Ref<PlayerStatusBar>, maxPlayerCount> playerStatusBars;
    // Of the scene's "StageLight". From an intensity of 0.4, decorations switch their own lights off.
    static inline Ref<Light> stageLight;

    // Number the store stands of a scene, so that two devices give their copies the same names.
    int skillIndex = 0, cursedIndex = 0, itemIndex = 0, outfitIndex = 0;
    int miniBossSelectedIndex = 0;
    // From 0 up, forces the floor's special room.
    int spawnRoom = -1;

private:
    static void InitData();
    void InitializeScene();
    static void LoadCoreDependencies();
    static Routine LoadSecondaryDependencies(bool runAsync);
    static Routine LoadEffectsPools(bool runAsync);
    static void HandleTimeUpdate(float givenDeltaTime);
    static void HandlePauseRequests();

    static void QueueLevel(const std::string& name);
    static void LoadQueuedLevel(const std::string& name);
    static void OnLoadComplete();
    static Routine WaitForDependenciesToLoad();
    static Routine WaitForDependenciesToLoadDontFadeOut();

    static inline int curSkipLevelLoadFrame = 0;
};
