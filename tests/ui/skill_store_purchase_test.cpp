/*
 * Checks the rules of buying a skill level directly on a player's skill, with no store window
 * involved. The fixture finds a skill that has a price, and the test takes it through a refusal
 * for want of one coin, a purchase that empties the wallet, and a refusal at the highest level.
 */
#include "ui/store/skill_store_purchase.h"
#include "core/skills/stat_data.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/wallet.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

namespace {

// A player whose arcana read their prices from the stat tables.
class SkillStorePurchaseTest : public GameTest {
protected:
    SkillStorePurchaseTest() {
        player = SpawnPlayer();
        RunFrames(2);
        // A skill at its highest level has no next cost, and value_or(0) passes it over just like
        // a free one. If nothing matches, the skill stays null, which the test asserts against
        // first.
        for (const auto& [id, state] : player->skillsDict)
            if (state->skillData && SkillStorePurchase::NextLevelCost(*state).value_or(0) > 0) {
                skill = state;
                break;
            }
    }

    Ref<Player> player;
    Ref<Player::SkillState> skill;
};

// The last level takes the wallet's last coin; after it nothing more is sold, and a refused purchase changes nothing.
TEST_F(SkillStorePurchaseTest, BuyingPaysTheNextLevelsPriceUpToTheHighestLevel) {
    ASSERT_TRUE(skill);
    skill->SetSkillLevel(SkillStats::maxSkillLevel - 1);
    const int price = skill->skillData->GetValue<int>(StatData::goldCostStr, SkillStats::maxSkillLevel);
    ASSERT_EQ(SkillStorePurchase::NextLevelCost(*skill), price);

    Player::goldWallet->balance = price - 1;
    EXPECT_FALSE(SkillStorePurchase::Buy(*skill));
    EXPECT_EQ(skill->currentLevel, SkillStats::maxSkillLevel - 1);
    EXPECT_EQ(Player::goldWallet->balance, price - 1);

    Player::goldWallet->balance = price;
    EXPECT_TRUE(SkillStorePurchase::Buy(*skill));
    EXPECT_EQ(skill->currentLevel, SkillStats::maxSkillLevel);
    // The level is held both by the state and by its skill data, and a purchase has to raise the
    // two together.
    EXPECT_EQ(skill->skillData->currentLevel, SkillStats::maxSkillLevel);
    EXPECT_EQ(Player::goldWallet->balance, 0);

    // With gold to spare, the refusal can come from the level alone.
    Player::goldWallet->balance = 9000;
    EXPECT_EQ(SkillStorePurchase::NextLevelCost(*skill), std::nullopt);
    EXPECT_FALSE(SkillStorePurchase::Buy(*skill));
    EXPECT_EQ(skill->currentLevel, SkillStats::maxSkillLevel);
    EXPECT_EQ(Player::goldWallet->balance, 9000);
}

}  // namespace
