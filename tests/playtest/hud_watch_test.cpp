#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "playtest/script.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// Sends the player far off in its next frame, as a scene's change does in the last frame of a scene, or not.
class FarOff : public Component {
public:
    void Update() override {
        if (!player) return;
        if (withLoad) Scenes::Load(Scenes::Active());
        player->SetPosition(player->Position() + Vec2(400, 0));
        player = nullptr;
    }

    Ref<Player> player;
    bool withLoad = false;
};

REGISTER_COMPONENT(FarOff);

int PlayersCounted() { return Script::State()["hudWatch"]["players"]["frames"].Int(); }

}  // namespace

using HudWatch = GameTest;

// A player sent off the screen is counted until the camera has caught up; one that already stands where the next
// scene puts it, in the last frame of a scene, is not: the loading screen covers that frame.
TEST_F(HudWatch, CountsAPlayerOffTheScreenButNotInTheLastFrameOfAScene) {
    EnterScene();
    const Ref<Player> player = SpawnPlayer();
    RunFrames(30);
    for (const bool withLoad : {false, true}) {
        Script::RunLine("hud-watch");
        RunFrames(2);
        ASSERT_EQ(PlayersCounted(), 0) << withLoad;
        const Ref<FarOff> sender = MakeObjectWith<FarOff>();
        sender->withLoad = withLoad;
        sender->player = player;
        RunFrames(2);
        EXPECT_EQ(PlayersCounted() > 0, !withLoad) << withLoad;
        RunFrames(120);
    }
}
