/*
 * Checks the progress board reached through the loading screen: which tiers and floors it shows,
 * where the pieces stand and land, and which circles are dimmed. The fixture sets a fixed list of
 * five tiers, and the tests of the pieces write the static run counters before they enable the
 * board, because the expected places follow from those values. Positions are compared in the
 * board's own space, after running frames until the hop ends. The remaining tests cover tier names
 * going between host and guest, and the mouse pointer that hides when idle.
 */
#include "core/device_role.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/game_screens.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/level.h"
#include "net/battle_server_manager.h"
#include "services/start/loading_screen.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"
#include "ui/hud/game_progress_board.h"
#include "ui/hud/mouse_cursor.h"

namespace {

class ProgressBoard : public GameTest {
protected:
    void SetUp() override {
        SpawnPlayer();
        // The order matters to the tests: Fire comes first, Ice next, and Air and Lightning are
        // the tail that a shorter received list leaves in place.
        LevelRoute::levelNameList = {"Fire", "Ice", "Earth", "Air", "Lightning"};
        board = GameScreens::loadingScreen->gameProgressBoard;
    }
    Ref<SceneObject> Piece(std::string_view name) const { return board->Find(name); }
    // Markers sit deeper in the tree, as in "Fire/Level0", so their own local position would be
    // relative to the tier. Going through world space gives a value comparable with a piece's
    // LocalPosition.
    Vec2 Marker(std::string_view path) const { return board->Object().ToLocal(board->Find(path)->Position()); }
    Color Dimmer(std::string_view path) const { return board->Find<Image>(Format("{}/Dimmer", path))->color; }
    // Shows the board as the loading screen does, and lets the piece finish its hop.
    void ShowAndHop() const {
        board->Enable();
        Hop();
    }
    void Hop() const {
        // The limit of 400 frames keeps a piece that never finishes from hanging the test; the
        // position check after it fails instead. A piece that has already finished costs no
        // frames.
        for (int frame = 0; frame < 400 && !board->PieceFinishedMoving(); ++frame) RunFrames(1);
    }

    Ref<GameProgressBoard> board;
};

TEST_F(ProgressBoard, TheFirstFloorHopsFromTheStartAndDimsItOnTheWay) {
    RunCounters::stageCount = RunCounters::tierCount = RunCounters::loopCount = 0;
    board->Enable();
    // No frames are run between enabling and these checks, so they see the board before the hop
    // has begun.
    EXPECT_EQ(board->Find("P1Piece")->LocalPosition(), Marker("StartCircle"));
    EXPECT_EQ(Dimmer("StartCircle"), GameProgressBoard::defaultColor);
    EXPECT_TRUE(board->Find("Ice")->IsActiveSelf());
    EXPECT_FALSE(board->Find("Air")->IsActiveSelf());  // Not in this run.
    ShowAndHop();
    EXPECT_EQ(Piece("P1Piece")->LocalPosition(), Marker("Fire/Level0"));
    EXPECT_EQ(Dimmer("StartCircle"), GameProgressBoard::disabledColor);
    EXPECT_EQ(Dimmer("Fire/Level0"), GameProgressBoard::defaultColor);
}

TEST_F(ProgressBoard, AfterATiersBossThePieceGoesOnToTheNextTier) {
    // With stage 4 on tier 0 the hop is expected to end on the first floor of tier 1, Ice/Level0,
    // leaving Fire dimmed behind it.
    RunCounters::stageCount = 4;  // Counted past the boss; the board holds it at three.
    RunCounters::tierCount = 0;
    ShowAndHop();
    EXPECT_EQ(Piece("P1Piece")->LocalPosition(), Marker("Ice/Level0"));
    EXPECT_EQ(Dimmer("Fire"), GameProgressBoard::disabledColor);
    EXPECT_EQ(Dimmer("Fire/Level1"), GameProgressBoard::disabledColor);
}

TEST_F(ProgressBoard, ABossRushShowsOneFloorForEachOfFiveTiers) {
    Level::isBossRushMode = true;
    RunCounters::stageCount = RunCounters::tierCount = 0;
    board->Enable();
    for (const char* tier : {"Fire", "Ice", "Earth", "Air", "Lightning"}) {
        EXPECT_TRUE(board->Find(tier)->IsActiveSelf());
        // Each tier keeps only Level1 here, so the first hop ends on Fire/Level1, where an
        // ordinary run with the same counters ends on Fire/Level0.
        EXPECT_FALSE(board->Find(Format("{}/Level0", tier))->IsActiveSelf());
        EXPECT_TRUE(board->Find(Format("{}/Level1", tier))->IsActiveSelf());
    }
    ShowAndHop();
    EXPECT_EQ(Piece("P1Piece")->LocalPosition(), Marker("Fire/Level1"));
}

TEST_F(ProgressBoard, ANewLoopStartsOnTheLastBoss) {
    RunCounters::stageCount = RunCounters::tierCount = 0;
    // The loop count alone moves the starting place: the same zero stage and tier start from
    // StartCircle when it is 0.
    RunCounters::loopCount = 1;
    board->Enable();
    EXPECT_EQ(Piece("P1Piece")->LocalPosition(), Marker("FinalBoss"));
}

TEST_F(ProgressBoard, TwoPlayersMoveApartAndTheFirstLandsSooner) {
    SpawnPlayer({2, 0});
    Roster::coopOn = true;
    RunCounters::stageCount = 1;
    RunCounters::tierCount = 0;
    board->Enable();
    // In co-op each piece stands at the marker plus its own offset. Stage 1 of tier 0 means a hop
    // from Fire/Level0 to Fire/Level1.
    EXPECT_EQ(Piece("P2Piece")->LocalPosition(), Marker("Fire/Level0") + board->coopPieceOffset[1]);
    // This comes to 0.25 + 1.05 = 1.3 seconds, a moment when the first piece has landed and the
    // second is still on its way. Hop then runs on until the second is down too.
    RunSeconds(0.25f + 1.5f * 0.7f);
    const Vec2 end = Marker("Fire/Level1");
    EXPECT_EQ(Piece("P1Piece")->LocalPosition(), end + board->coopPieceOffset[0]);
    EXPECT_NE(Piece("P2Piece")->LocalPosition(), end + board->coopPieceOffset[1]);
    Hop();
    EXPECT_EQ(Piece("P2Piece")->LocalPosition(), end + board->coopPieceOffset[1]);
}

TEST_F(ProgressBoard, TheHostTellsTheGuestTheWholeOrderOfTiers) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    board->InitializeTierOrders();
    // The state is static, so it is put back as soon as the call is done.
    BattleServerManager::State = NETWORKSTATE::NONE;
    // No device is connected here, so the message is read back from what the board kept.
    EXPECT_EQ(board->SentTierNames(), LevelRoute::levelNameList);
}

// The older room layer's guest takes its tiers from the host as they come; only a true order of tiers is taken.
TEST_F(ProgressBoard, ReceivedTiersAreTakenOnlyWhenTheyAreTiers) {
    using Names = std::vector<std::string>;
    EXPECT_TRUE(GameProgressBoard::ApplyReceivedTierNames({"Air", "Ice", "Fire"}));
    // Three names replace the first three of the five, and the last two stay as the fixture set
    // them. That Air then appears twice is accepted.
    EXPECT_EQ(LevelRoute::levelNameList, (Names{"Air", "Ice", "Fire", "Air", "Lightning"}));
    // These are a name that is no tier, six names for a list of five, an empty name, and no names.
    // Each must be refused as a whole, without writing the part that would have been valid.
    for (const Names& bad : {Names{"Air", "PlayerRoom"}, Names(6, "Fire"), Names{"", "Ice"}, Names{}}) {
        EXPECT_FALSE(GameProgressBoard::ApplyReceivedTierNames(bad));
    }
    EXPECT_EQ(LevelRoute::levelNameList, (Names{"Air", "Ice", "Fire", "Air", "Lightning"}));
}

TEST_F(ProgressBoard, TheSystemPointerHidesWhenIdleAndComesBackOnAClick) {
    MouseCursor& cursor = *GameScreens::mouseCursor;
    cursor.Toggle(false);
    RunSeconds(10.5f);
    EXPECT_TRUE(cursor.Hidden());
    InputFeed::TapKey(KeyCode::Mouse0);
    RunFrames(1);
    EXPECT_FALSE(cursor.Hidden());
    EXPECT_EQ(cursor.IdleCounter(), 0);

    // Eleven seconds is longer than the wait that hid the pointer above, so only the loading flag
    // can keep it in view. The flag is cleared afterwards because the last step needs idle hiding
    // again.
    LoadingScreen::loading = true;
    RunSeconds(11);
    EXPECT_FALSE(cursor.Hidden());
    LoadingScreen::loading = false;

    // The game's own picture follows the mouse in place of the system's pointer, and rests with it.
    cursor.Toggle(true);
    InputFeed::MoveMouse({300, 200});
    RunFrames(1);
    const Ref<Image> picture = cursor.Find<Image>("Pointer");
    EXPECT_TRUE(picture->Enabled());
    EXPECT_EQ(picture->Object().Position(), Vec2(300, 200));
    RunSeconds(10.5f);
    EXPECT_FALSE(picture->Enabled());
}

}  // namespace
