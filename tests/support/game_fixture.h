#pragma once

#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/base/vector.h"  // IWYU pragma: keep (a Vec2 by value)

class Player;

// The real game, with an empty folder for its saved files. A test is a Referable, so that what it adds to the game's
// events with `this` is dropped as it ends.
class GameTest : public testing::Test, public Referable {
protected:
    GameTest();

    // Creates the game controller and with it all that outlives a scene. Write any saved files before.
    static void Boot();
    // Boots if need be, goes to the scene as a player who has cleared the tutorial, and returns when play begins.
    // "DevHub" is a flat, walled arena of 40 x 24 units around the origin.
    static void EnterScene(const std::string& name = "DevHub");
    // Adds a player, the first or the second, and returns when it is set up. Enters "DevHub" if the game has not begun.
    static Ref<Player> SpawnPlayer(Vec2 position = {});
    // Runs the scene change that is under way to its end.
    static void FinishSceneChange();

    // Set before Boot to have players appear as in the game. Otherwise there are only those of SpawnPlayer.
    static inline bool playersJoinByThemselves = false;
};
