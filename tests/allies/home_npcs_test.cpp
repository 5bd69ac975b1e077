/*
 * Checks two kinds of gift in the home level: skills that MuseumNpc hands to every player, and the
 * currency that a visit to PlayerRoom adds to the shared wallet. Slots, balance and the tutorial
 * flag decide the outcome, so each test sets them before it acts.
 */
#include "allies/npc/museum/museum_npcs.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "game/level_loading.h"
#include "game/records/game_data.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

using HomeCharacters = GameTest;

TEST_F(HomeCharacters, AGuideGivesEachPlayerWhatTheyLackAndMovesAwayFromATakenSlot) {
    const Ref<Player> first = SpawnPlayer(), second = SpawnPlayer({2, 0});
    for (const Ref<Player>& player : {first, second}) {
        for (int slot = 0; slot < Player::maxSkillCount; ++slot) player->AssignSkillSlot(slot, "");
    }
    first->AssignSkillSlot(2, "WindSlashBasic");
    second->AssignSkillSlot(0, "Dash");

    // The first player's slot 2 is taken, so slot 0 is used, and asked of the second, whose slot 0 is taken too.
    MuseumNpc::AssignSkillToPlayers("ShootFireArc", 2);
    EXPECT_EQ(first->assignedSkills[0]->skillID, "ShootFireArc");
    EXPECT_EQ(second->assignedSkills[1]->skillID, "ShootFireArc");

    // The second player already holds Dash in slot 0 and must not get it twice; the first lacks it
    // and receives it.
    MuseumNpc::AssignSkillToPlayers("Dash", 1);
    EXPECT_TRUE(first->HasSkill("Dash"));
    EXPECT_EQ(second->assignedSkills[0]->skillID, "Dash");
    EXPECT_FALSE(second->assignedSkills[2] && second->assignedSkills[2]->skillID == "Dash");

    MuseumNpc::AssignSkillToPlayers("ShootFireball", 3, true);
    EXPECT_TRUE(first->assignedSkills[3]->isSignature);
}

TEST_F(HomeCharacters, TheRoomsGiftIsGivenOnceUpToTheWalletsCapAndMarksTheTutorialCleared) {
    struct Row {
        int balance;
        int expected;
    };
    // The gift is 100: 0 becomes 100, 950 stops at 999 and not 1050, and a full wallet stays as it
    // is, though the tutorial is still marked cleared.
    for (const Row row : {Row{0, 100}, {950, 999}, {999, 999}}) {
        SCOPED_TRACE(row.balance);
        SpawnPlayer();
        Player::platWallet->balance = row.balance;
        // The row before left this true.
        GameDataManager::gameData.tutorialCleared = false;
        LoadLevel("PlayerRoom");
        FinishSceneChange();
        RunFrames(5);
        EXPECT_EQ(Player::platWallet->balance, row.expected);
        EXPECT_TRUE(GameDataManager::gameData.tutorialCleared);
        // The flag is now set, so a second visit must add nothing.
        LoadLevel("PlayerRoom");
        FinishSceneChange();
        RunFrames(5);
        EXPECT_EQ(Player::platWallet->balance, row.expected);
    }
}
