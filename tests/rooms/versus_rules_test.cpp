/*
 * Checks the rules of a versus match through PvpController's static functions, with numbers and
 * names passed straight in. The first three tests need no scene and share nothing. The last one
 * runs on the game fixture and enters a scene first, because it reads and sets flags that the
 * controller keeps between calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "rooms/versus/pvp_controller.h"
#include "support/game_fixture.h"

TEST(VersusRulesTest, AMatchOfFiveEndsAtThreeWinsAndItsLastRoundIsTheFinal) {
    // A majority ends the match: three wins of five, two of three.
    EXPECT_EQ(PvpController::WinsNeeded(5), 3);
    EXPECT_EQ(PvpController::WinsNeeded(3), 2);
    EXPECT_EQ(PvpController::RoundAnnouncementKey(4, 5), "pvp-round");
    EXPECT_EQ(PvpController::RoundAnnouncementKey(5, 5), "pvp-finalRound");
}

TEST(VersusRulesTest, ARoomsNameChoosesOneBuffAndLightningEmpowersEveryDrop) {
    struct Case {
        std::string_view name;
        bool empower, air, earth, fire;
    };
    // A row sets at most one flag. "AirFireRoom" must count as air alone although its name also
    // holds "Fire", and a name that matches nothing leaves all four false.
    for (const auto& [name, empower, air, earth, fire] : {
             Case{"AirFireRoom", false, true, false, false},
             Case{"EarthFireRoom", false, false, true, false},
             Case{"FireRoom", false, false, false, true},
             Case{"LightningRoom", true, false, false, false},
             Case{"DefaultRoom", false, false, false, false},
         }) {
        const PvpController::RoomBuffs buffs = PvpController::RoomBuffsOf(name);
        EXPECT_EQ(buffs.forceEmpowerDrop, empower) << name;
        EXPECT_EQ(buffs.applyAirRoomBuffs, air) << name;
        EXPECT_EQ(buffs.applyEarthRoomBuffs, earth) << name;
        EXPECT_EQ(buffs.applyFireRoomBuffs, fire) << name;
    }
}

TEST(VersusRulesTest, WithFourDropPlacesNoPlaceServesTwiceInARowAndAllAreUsed) {
    int index = 0;
    std::set<int> used;
    for (int drop = 0; drop < 400; ++drop) {
        const int next = PvpController::NextSkillSpawnIndex(index, 4);
        ASSERT_NE(next, index);
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 4);
        // Moves on to the new place, so the next draw is compared with this one and not with the
        // first.
        used.insert(index = next);
    }
    EXPECT_EQ(used.size(), 4u);
}

using VersusOneDeviceTest = GameTest;

// On one device there is no second device's flag to wait for at a round end.
TEST_F(VersusOneDeviceTest, OutsideNetworkPlayBothFlagsCountAsSetAndTheSpawnFlagIsKept) {
    EnterScene();
    PvpController::SetLocalOver(false);
    EXPECT_TRUE(PvpController::BothDevicesOver());
    PvpController::SetLocalCreated(false);
    EXPECT_FALSE(PvpController::LocalCreated());
    PvpController::SetLocalCreated(true);
    EXPECT_TRUE(PvpController::LocalCreated());
}
