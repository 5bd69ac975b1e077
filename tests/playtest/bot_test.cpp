#include "playtest/bot/bot.h"
#include "core/core.h"
#include "player/player.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/portals/portal.h"
#include "support/game_fixture.h"

// The playtest's bot in the open arena, on its way up to a chest. It counts the player's trips by teleporter.
class BotTest : public GameTest {
protected:
    static constexpr Vec2 start{0, -6}, chestPlace{0, 1};

    BotTest() : player(SpawnPlayer(start)) {
        chest = Globals::ChaosInst<TreasureChest>(TreasureChest::Template(), nullptr, chestPlace);
        chest->preventMimic = chest->preventElemental = true;
    }

    // A portal there that leads to `target`, with its way back.
    static void PlacePortal(Vec2 at, Vec2 target) {
        Globals::ChaosInst<Portal>(Portal::Template(), nullptr, at)->targetLocation = target;
    }

    void Think() {
        bot.Think();
        const bool available = player->IsAvailable();
        if (std::exchange(wasAvailable, available) && !available) ++trips;
    }

    [[nodiscard]] bool OpensTheChest() {
        return RunUntil([&] { return chest->destroyed || (Think(), false); }, 30);
    }

    Ref<Player> player;
    Ref<TreasureChest> chest;
    Bot bot;
    int trips = 0;
    bool wasAvailable = true;
};

// The portal opens on the way that the bot has planned, and takes it to a spot just below the portal back, with its
// old way leading straight up into that. Walking on along it, the bot would be carried to and fro for good.
TEST_F(BotTest, CarriedOffByAPortalItFindsItsWayAfreshAndDoesNotStepBackIn) {
    Think();
    PlacePortal(start + Vec2(0, 1.5f), {0, -9.5f});
    ASSERT_TRUE(OpensTheChest()) << "taken " << trips << " times";
    EXPECT_EQ(trips, 1);
}

// A portal in the middle of the way: the bot walks round it, however it cuts the corners.
TEST_F(BotTest, ItWalksRoundAPortalInItsWay) {
    PlacePortal(Lerp(start, chestPlace, 0.5f), {15, -9});
    RunFrames(1);
    ASSERT_TRUE(OpensTheChest()) << "taken " << trips << " times";
    EXPECT_EQ(trips, 0);
}
