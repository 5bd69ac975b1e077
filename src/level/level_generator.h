#pragma once

#include "engine/base/event.h"
#include "engine/scene/component.h"

// Builds an element floor behind the loading screen, a stage to a frame: the layout, tried again if it takes too long,
// then terrain, decorations, enemies, colliders, meshes, the minimap and the path-finding maps. It fills in Level.
class LevelGenerator {
public:
    static constexpr int floorSize = 512;

    // For `inst` to start; it runs the routines that this one starts too. It ends early if its scene goes.
    static Routine Generate(Ref<Component> inst, int width = floorSize, int height = floorSize);
    // Until the loading screen is told to go.
    static bool IsBuilding() { return !buildUnderWay.expired(); }

    // Raised once the players stand at the start and play can begin.
    static inline Event<> levelGeneratedEventHandlers;
    // A running estimate of the seconds that a layout takes.
    static inline float failsafeTime = 10;

private:
    static Routine LayOutFloor(Ref<Component> inst, int width, int height, std::string sceneName);
    static void UpdateLastLoadTime(float attemptStart);
    static void SetStartPosition();
    static void SetExitAndStorePositions();
    static void SetMinMaxPositions();

    static inline std::weak_ptr<void> buildUnderWay;
};
