#pragma once

#include <array>

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "game/player_count.h"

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
class MouseCursor;
class OptionsMenu;
class OverlayEffects;
class PlayerStatusBar;
class RunHistoryUI;
class RunModifier;
class SoundManager;
class StageTitleUI;
class UnlockNotifier;

// The services and screens that the game controller starts and keeps through scene loads.
class GameScreens {
public:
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

    // Tints the lock marker.
    static inline Color currentEquipColor;
    // Hides cast bars, cooldowns and prompts.
    static inline bool hideUI = false;
};
