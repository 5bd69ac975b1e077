/*
 * Drives a chat box and two markers with simulated keys and direct calls in three stages that
 * share one screen: with no socket object, with a new socket, and after that socket's role is
 * switched, so later expectations build on earlier text and positions.
 */
#include "net/test_screens/network_test_screens.h"

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "net/udp/udp_socket.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

using NetworkTestScreensTest = GameTest;

// The chat box and the two markers act for this device's player only, and the first arrow key held wins.
TEST_F(NetworkTestScreensTest, TheChatAndTheMarkersFollowThisDevicesPlayer) {
    EnterScene();
    const Ref<SceneObject> screen = SceneObject::Create("TestScreens");
    const Ref<TalkRoom> talk = screen->Add<TalkRoom>();
    talk->info = SceneObject::Create("Info")->Add<Text>();
    const Ref<TestScreenMover> move = screen->Add<TestScreenMover>();
    move->p1 = SceneObject::Create("P1");
    move->p2 = SceneObject::Create("P2");
    RunFrames(1);

    talk->Say("hello");
    InputFeed::SetKey(KeyCode::UpArrow, true);
    RunFrames(1);
    EXPECT_EQ(talk->info->GetText(), "") << "with no role nothing is said";
    EXPECT_EQ(move->p1->Position(), Vec2()) << "with no role nothing moves";

    // Up is let go before the socket exists; held through the next frame, it could move p1 early
    // and spoil the single 0.1 step measured below.
    InputFeed::SetKey(KeyCode::UpArrow, false);
    const Ref<UdpSocket> socket = SceneObject::Create("SocketManager")->Add<UdpSocket>();
    RunFrames(1);
    // The empty text must add no line, so only the greeting shows.
    talk->Say("");
    talk->Say("hello");
    EXPECT_EQ(talk->info->GetText(), "You: hello\n");
    InputFeed::SetKey(KeyCode::UpArrow, true);
    InputFeed::SetKey(KeyCode::LeftArrow, true);
    RunFrames(1);
    EXPECT_NEAR(move->p1->Position().y, 0.1f, 1e-5f) << "up and left together move up only";
    EXPECT_NEAR(move->p1->Position().x, 0, 1e-5f);
    EXPECT_EQ(move->p2->Position(), Vec2());

    // Left is still held from before, so releasing Up lets it act: p2 goes from x 0 to -0.1 in one
    // frame.
    socket->currentPlayer = Player_type::p2;
    InputFeed::SetKey(KeyCode::UpArrow, false);
    RunFrames(1);
    EXPECT_NEAR(move->p2->Position().x, -0.1f, 1e-5f);
    talk->Say("hi");
    EXPECT_EQ(talk->info->GetText(), "You: hello\nYou: hi\n");
    InputFeed::SetKey(KeyCode::LeftArrow, false);
}
