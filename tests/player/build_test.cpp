#include "core/combat/health.h"
#include "core/language.h"
#include "core/skills/stat_data.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "game/records/game_data.h"
#include "game/run/player_build.h"
#include "game/save/game_data_manager.h"
#include "game/text/text_manager.h"
#include "player/outfits/outfit.h"
#include "player/outfits/outfit_mod_stat.h"
#include "player/player.h"
#include "player/player_fixture.h"
#include "player/skills/skill_state.h"

class PlayerBuilds : public PlayerTest {
protected:
    using IDs = std::vector<std::string>;

    // Gives the ids in slot order, with an empty string for a slot that holds nothing.
    IDs Slots() const { return PlayerBuild::Of(*player).SlotIDs(); }
    // Unlocks first, since a locked outfit is refused. A failed ASSERT here returns from Wear
    // only, and the calling test goes on.
    void Wear(std::string_view id) const {
        Outfit::UnlockOutfit(id);
        ASSERT_TRUE(player->EquipOutfit(id));
    }
    float MaxHealth() const { return player->health->healthStat.ModifiedValue(); }
};

// buff and jump take the two free slots and spare goes to the reserve. The unknown id changes
// nothing, otherSpare pushes spare out of the reserve, and otherBasic pushes basic out of slot 0,
// which gives the two drops in that order.
TEST_F(PlayerBuilds, PickUpsFillTheSlotsAndThenTheReserve) {
    IDs dropped;
    player->skillDropEventHandlers.Add(this, [&](Skill* skill) { dropped.push_back(skill->skillID); });
    for (const char* id : {buff, jump, spare, "NoSuchArcana", otherSpare, otherBasic}) player->PickUpSkill(id);
    EXPECT_EQ(Slots(), (IDs{otherBasic, dash, standard, signature, buff, jump}));
    EXPECT_EQ(player->stockSkill->skillID, otherSpare);
    EXPECT_EQ(dropped, (IDs{spare, basic}));

    player->PickUpSkill(buff, false, true);
    EXPECT_TRUE(player->GetSkill(buff)->IsEmpowered());
    player->PickUpSkill(buff);
    EXPECT_FALSE(player->GetSkill(buff)->IsEmpowered());
    EXPECT_EQ(dropped.back(), buff);

    player->RemoveSkill(otherBasic);
    player->PickUpSkill(basic);
    EXPECT_EQ(Slots()[0], basic) << "with no basic held, it takes the free slot";
}

TEST_F(PlayerBuilds, AnUnlockIsSavedAndReachesThePartner) {
    const Ref<Player> second = SpawnPlayer();
    player->HandleSkillUnlock(spare);
    EXPECT_TRUE(second->GetSkill(spare)->isUnlocked);
    GameDataManager::Load();
    EXPECT_TRUE(GameDataManager::gameData.CheckSkillDataEntry(spare));
}

// The saved list has signature and standard in each other's slots, 2 and 3. Record 1 belongs to
// the next player to spawn, so it is written before SpawnPlayer.
TEST_F(PlayerBuilds, ASavedBuildThatCannotBeLoadedGivesTheDefault) {
    GameDataManager::gameData.GetPlayerData(1).skills = {otherBasic, dash, signature, standard};
    EXPECT_EQ(PlayerBuild::Of(*SpawnPlayer()).SlotIDs(), Slots());
}

TEST_F(PlayerBuilds, ARandomBuildMakesDoWithWhatIsUnlocked) {
    for (const auto& [id, skill] : player->skillsDict) skill->isUnlocked = id == signature || id == otherBasic;
    player->RandomizeBuild(false, false, true);
    EXPECT_EQ(Slots(), (IDs{otherBasic, dash, "", signature, "", ""}));
    EXPECT_TRUE(player->GetSignatureSkill()->IsEmpowered());

    // With true as the first argument slot 3 stays empty, although signature was unlocked above.
    player->RemoveSkill(signature);
    player->RandomizeBuild(true, false, true);
    EXPECT_EQ(Slots(), (IDs{otherBasic, dash, "", "", "", ""}));
}

TEST_F(PlayerBuilds, EveryOutfitHasItsOwnColourAndComesOffCleanly) {
    std::vector<Color> capes;
    for (const Shared<Outfit>& outfit : Outfit::OutfitList()) {
        Wear(outfit->outfitID);
        EXPECT_TRUE(AddUnique(capes, player->capeColor)) << outfit->outfitID;
        EXPECT_EQ(Health(), Math::ToInt(MaxHealth()));
        EXPECT_FALSE(Contains(outfit->GetDescription(true), "Not Found")) << outfit->outfitID;
    }
    // The same row is read under both outfits: Venture brings its cooldown from 2 to 1.8, and
    // under Hope it must read exactly 2 again, with nothing left over.
    StatData& row = *player->GetSkill(standard)->skillData;
    Wear("Venture");
    EXPECT_NEAR(MaxHealth(), 300, 0.01f);
    EXPECT_FLOAT_EQ(row.GetValue<float>(StatData::cdStr), 1.8f);

    Wear("Hope");
    EXPECT_EQ(MaxHealth(), 500);
    EXPECT_EQ(row.GetValue<int>(StatData::damageStr), 100);
    EXPECT_EQ(row.GetValue<float>(StatData::cdStr), 2);
    EXPECT_TRUE(player->outfitEnhanceAllowStat.CurrentValue() && !player->healthRegenStat.CurrentValue());
}

TEST_F(PlayerBuilds, ALockedOutfitIsRefusedAndATakenOneReplaced) {
    EXPECT_FALSE(player->EquipOutfit("Vigor"));
    EXPECT_EQ(player->outfitID, "Hope");
    GameDataManager::gameData.GetPlayerData(0).outfitName = "Hope";
    const Ref<Player> second = SpawnPlayer();
    // Equipping succeeds although the outfit asked for is taken, so the result alone does not tell
    // which outfit is worn.
    EXPECT_TRUE(second->EquipOutfit("Hope"));
    EXPECT_EQ(second->outfitID, "Patience");
}

TEST_F(PlayerBuilds, AStarterGrowsWithUnlocksAndItsBonusGoesWithIt) {
    for (const char* id : {"Vigor", "Venture", "Pace", "Awe", "Rule"}) Outfit::UnlockOutfit(id);
    Outfit::UpdateStarterOutfits("Fire");
    Wear("Hope");
    // The bonus is 25 on top of the 500 that Hope gives without it.
    EXPECT_NEAR(MaxHealth(), 525, 0.01f);
    Outfit::UpdateStarterOutfits("PvPArena");
    Wear("Hope");
    EXPECT_EQ(MaxHealth(), 500);
}

TEST_F(PlayerBuilds, TheBorrowedShadowTakesOverTheLinesOfTheLastOne) {
    EXPECT_FALSE(Outfit::OutfitExists(Outfit::normalID));
    Outfit::SetNormal();
    Wear("Level");
    EXPECT_EQ(MaxHealth(), 250);
    // The second time, the outfit being replaced is the borrowed one itself, and the lines it took
    // from Level must still hold.
    for (int i = 0; i < 2; ++i) Wear(Outfit::normalID);
    EXPECT_EQ(MaxHealth(), 250);
    EXPECT_EQ(player->outfitColorIndex, 24);
}

TEST_F(PlayerBuilds, ALineReadsAsItsDirectionStatAndAmount) {
    TextManager::SetLanguage(Language::English);
    // The amount is a fraction: -0.3 reads as "Lowers" and, when amounts are asked for, as "- 30
    // %".
    const OutfitModStat line(OutfitModStat::OutfitModType::Run, 0, -0.3f);
    EXPECT_EQ(line.GetDescription(false), "Lowers time to sprint");
    EXPECT_TRUE(Contains(line.GetDescription(true), "<color=#00dddd>- 30 %</color>"));
}
