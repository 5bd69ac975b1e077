#pragma once

#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"  // IWYU pragma: keep (read in a template)

class Routine;

// The game's central service. Its one instance starts everything else up, keeps the clocks and carries out scene
// changes; its statics follow the scenes. Who is in a scene is in game/roster.h, the run's numbers in
// game/run_counters.h and the screens that it keeps in game/game_screens.h, the tier order in game/level_route.h. The
// work is in game/flow/.
class GameController : public Component {
    friend void LoadLevel(std::string givenLevelName);
    friend bool IsChangingScene();

public:
    static constexpr int skipLevelLoadFrames = 2;

    struct IntVect3 {
        IntVect3() = default;
        explicit IntVect3(Vec3 v) : x(Math::ToInt(v.x)), y(Math::ToInt(v.y)), z(Math::ToInt(v.z)) {}

        int x = 0, y = 0, z = 0;
    };

    static Ref<GameController> Instance() { return instance; }

    // -- Scenes

    static void DisplayLoadingScreen(std::string_view levelName);
    static void Quit();

    // -- The run

    // "2-1" on the first floor after the first boss.
    static std::string CurrentStageStr();
    static std::string StageTitle();
    // The localised title of the floor or boss level in play; "" in any other scene.
    static std::string CurrentSceneName();
    // Clears the floor's gold, platinum, time and statistics; a full reset also clears the run's.
    static void ClearLevelStats(bool fullReset = false);
    static void EasyModeSet(bool isEasyMode);

    // -- The checkpoint

    static void SetGameLevelData();
    // Restores the counters and the tier order.
    static void GetGameLevelData();
    // Restores the first player's relics, health, arcana and gold.
    static void GetGameLevelPlayerData();
    static std::vector<std::string> GetPlayerSkillIdList();

    // -- Players

    static void HandleLostFocus(bool hasFocus);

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

    static inline std::string queuedLevelName;  // waiting to be loaded; "" for none
    static inline bool inGameScene = false;     // an element floor or a boss level
    static inline bool resetCameraOnLoadLevel = true;
    static inline bool pausePressed = false;        // the press that opened the menu is not yet released
    static inline bool pauseQueued = false;         // toggle the menu in the next frame
    static inline bool loadingPauseQueued = false;  // open it once the loading screen is gone
    static inline bool resetGameDataQueued = false;

    static inline bool coreDependenciesLoaded = false, secondaryDependenciesLoaded = false, effectsPoolsLoaded = false;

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
