/*
 * Exercises a player's inventory of twelve slots, and the behaviour relics inherit from their base
 * classes. The inventory tests put relics in through Give or AddItem, then read back the slots,
 * ActiveCount and the relics on the floor, which tells a relic that was dropped from one that was
 * used up or merged. The base class tests define small relics of their own that record which hooks
 * ran. Those hooks fire from health changes, kills and damage, and some effects need frames to run
 * before they can be read.
 */
#include "relics/inventory.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/int_comparison.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "player/player.h"
#include "relic_fixture.h"
#include "relics/bases/group_item.h"
#include "relics/bases/headgear.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/item_recipe.h"
#include "relics/bases/npc_token_item.h"
#include "relics/bases/resurrect_item.h"
#include "relics/item.h"
#include "support/engine_fixture.h"

namespace {

class InventoryTest : public RelicTest {
protected:
    // With relics that neither group nor combine.
    void Fill(std::string_view prefix = "Filler", bool cursed = false) const {
        // The current count goes into the ID, so no two fillers share a name and none is refused
        // as a duplicate. The loop ends only because each add takes up a slot.
        while (!Held().IsFull()) {
            const auto relic = Shared<Item>::Make(Format("{}{}", prefix, Held().Count()));
            relic->isCursed = cursed;
            Held().AddItem(relic);
        }
    }
};

TEST_F(InventoryTest, ThirteenthRelicPushesOutTheFirstThatIsNotCursed) {
    Give({"GlassCannon", "ArmorUp"});
    Fill();
    // A relic already held and an unknown ID are both refused without pushing anything out, though
    // the inventory is full.
    EXPECT_FALSE(Held().AddItem("ArmorUp"));
    EXPECT_FALSE(Held().AddItem("NoSuchRelic"));
    Give({"DamageUp"});
    EXPECT_EQ(RelicsOnTheFloor(), IDs{"ArmorUp"});
    // The newcomer takes over the slot of the relic it pushed out, index 1 behind the cursed
    // GlassCannon, instead of going to the end.
    EXPECT_EQ(Held().GetItemIDList()[1], "DamageUp");
    EXPECT_EQ(Held().Count(), 12);
}

TEST_F(InventoryTest, CursesGoOnlyByForceAndCanFillEverySlot) {
    Give({"GlassCannon"});
    Fill("Curse", true);
    // With twelve cursed relics there is nothing that may be pushed out, so the add fails.
    EXPECT_FALSE(Held().AddItem("DamageUp"));
    EXPECT_FALSE(Held().DropItem("GlassCannon"));
    EXPECT_TRUE(Held().RemoveItem("GlassCannon", true));
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(InventoryTest, TokensReplaceEachOther) {
    Held().AddItem(Shared<TokenBanker>::Make());
    Held().AddItem(Shared<TokenDoctor>::Make());
    EXPECT_EQ(Inventory::GetNpcTokenID(), "TokenDoctor");
    // The first token falls to the floor although slots are still free.
    EXPECT_EQ(RelicsOnTheFloor(), IDs{"TokenBanker"});
}

TEST_F(InventoryTest, ResetSparesWhatItIsToldAndDropsNothing) {
    Give({"DamageUp", "GlassCannon", "FlatDamage", "GradCap", "FireAura", "FrostAura"});
    Held().ClearInventory({.keepHubOnly = true, .keepRecipe = true});
    EXPECT_EQ(Held().GetItemIDList(), (IDs{"FlatDamage", "GradCap"}));
    EXPECT_EQ(ActiveCount(), 2);
    EXPECT_EQ(RelicsOnTheFloor(), IDs{});
}

TEST_F(InventoryTest, MembersShareOneSlotAndScatterWhenTheGroupIsDropped) {
    Give({"FireAura"});
    Fill();
    Give({"FrostAura", "PoisonAura"});
    const auto group = std::dynamic_pointer_cast<GroupItem>(Held().GetItem("AuraGroupItem"));
    ASSERT_TRUE(group);
    // FireAura and eleven fillers make twelve. FrostAura then turns FireAura's slot into the group
    // and PoisonAura joins it, so no filler is pushed out. The plain fillers don't show in
    // ActiveCount, which sees the three members.
    EXPECT_EQ(Held().Count(), 12);
    EXPECT_EQ(group->CompletionProgStr(), "  (3/5)");
    EXPECT_EQ(ActiveCount(), 3);

    Give({"FireAura"});
    EXPECT_EQ(ActiveCount(), 3) << "a second copy must not undo the first";
    EXPECT_EQ(RelicsOnTheFloor(), IDs{});

    Held().DropItem("AuraGroupItem");
    EXPECT_EQ(RelicsOnTheFloor().size(), 3u);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(InventoryTest, SetsReplaceTheirIngredientsEvenInAFullInventory) {
    Give({"ParrySidestep", "ParryStun"});
    Fill();
    Give({"ParryHeal"});
    EXPECT_TRUE(Held().ContainsItem("ParryTrio"));
    // Two ingredients and ten fillers fill the twelve slots. The third ingredient completes the
    // set, which takes the place of the two: 12 - 2 + 1 = 11.
    EXPECT_EQ(Held().Count(), 11);
    EXPECT_EQ(ActiveCount(), 1);
    EXPECT_EQ(RelicsOnTheFloor(), IDs{});
    EXPECT_EQ(ItemRecipe::GetMissingRecipeItem("HealOnCrit", false), "Vampiricism");
}

TEST_F(InventoryTest, TheLowestPriorityResurrectsAndIsUsedUp) {
    // Priority 2 goes in first, so picking the relic by order of arrival would use up the wrong
    // one.
    for (const int priority : {2, 1}) {
        const auto relic = Shared<ResurrectItem>::Make(Format("Revival{}", priority));
        relic->priority = priority;
        Held().AddItem(relic);
    }
    player->health->TakeDie();
    EXPECT_FALSE(Roster::AllPlayersDead());
    Held().GetResurrectItem()->ResurrectPlayer();
    EXPECT_EQ(player->health->CurrentHealthValue(), 125);
    EXPECT_EQ(Held().GetItemIDList(), IDs{"Revival2"});
}

using RelicBaseTest = RelicTest;

TEST_F(RelicBaseTest, HealthThresholdSwitchesOnlyWhenItIsCrossed) {
    struct LowHealth : ModWithHP {
        LowHealth() { comparisonType = IntComparisonType::LessThan; }
        void ActivatePowerup() override { ModWithHP::ActivatePowerup(), log += "+"; }
        void DeactivatePowerup() override { ModWithHP::DeactivatePowerup(), log += "-"; }
        std::string log;
    };
    const auto relic = Shared<LowHealth>::Make();
    Held().AddItem(relic);
    // Only crossings are logged: 50 is not below the threshold, 49 switches on, 20 changes
    // nothing, 50 switches off and 10 switches on. Removal switches off once more, and the 5 set
    // afterwards no longer reaches the relic.
    for (const int health : {50, 49, 20, 50, 10}) player->health->SetCurrentHealthValue(health);
    Held().RemoveItem(relic->ID);
    player->health->SetCurrentHealthValue(5);
    EXPECT_EQ(relic->log, "+-+-");
}

TEST_F(RelicBaseTest, KillsOfSummonedEnemiesDoNotCount) {
    struct Tally : ModWithKills {
        void HandleKillEvent(Entity*, AttackInfo&) override { ++kills; }
        int kills = 0;
    };
    const auto relic = Shared<Tally>::Make();
    Held().AddItem(relic);
    for (const bool summoned : {false, true}) {
        const Ref<Enemy> enemy = SpawnEnemy("Knight", {8, 0});
        enemy->summoned = summoned;
        Strike(*enemy, PlayerHit(9999));
        RunFrames(2);
    }
    EXPECT_EQ(relic->kills, 1);
}

TEST_F(RelicBaseTest, ARelicMayRemoveItselfInAHookAndItsRoutineRunsOn) {
    // Static because member functions of a local class can't use the function's ordinary local
    // variables.
    static std::string log;
    struct LastGasp : OnTakeDamageItem {
        // The enter hook stays unflagged, so "enter " must not turn up in the log.
        LastGasp() { activateOnPreShield = activateOnActual = true; }
        void OnTakeDamageEnter(AttackInfo&, Entity*) override { log += "enter "; }
        void OnPreShieldEvent(AttackInfo& hit, Entity*) override { hit.damage = 7; }
        void OnTakeDamageActual(AttackInfo&, Entity*) override {
            // Started before the removal, while the relic is still held. The routine reads ID half
            // a second later, so the relic has to outlive its place in the inventory.
            StartRoutine(Linger());
            parentEntity->inventory->RemoveItem(ID);
        }
        Routine Linger() {
            co_await Seconds(0.5f);
            log += ID;
        }
    };
    Held().AddItem(Shared<LastGasp>::Make());
    AttackInfo hit;
    hit.damage = 100;
    player->health->TakeDamage(hit);
    RunFrames(2);
    // Another relic comes and goes while the routine waits, so it has to survive later changes to
    // the inventory too.
    Give({"DamageUp"});
    Held().RemoveItem("DamageUp");
    RunSeconds(1);
    // The pre-shield hook cuts the hit from 100 to 7, which leaves 493 of 500.
    EXPECT_EQ(player->health->CurrentHealthValue(), 493);
    EXPECT_EQ(log, "UnnamedItem");
}

TEST_F(RelicBaseTest, OnlyTheNewestHatShowsAndItTurnsAndFallsWithItsWearer) {
    const auto below = Shared<HeadgearItem>::Make("Below", "Headgear/HorseMask");
    const auto above = Shared<HeadgearItem>::Make("Above", "Headgear/TopHat");
    Held().AddItem(below);
    Held().AddItem(above);
    RunFrames(2);
    EXPECT_TRUE(below->curHeadgear->hidden);
    EXPECT_FALSE(above->curHeadgear->hidden);

    Held().RemoveItem("Above");
    player->facingDirection = FacingDirection::Left;
    RunFrames(2);
    EXPECT_EQ(Scenes::FindComponents<Headgear>().size(), 1u);
    EXPECT_FALSE(below->curHeadgear->hidden);
    // Facing left is shown with the sprite whose name ends in Right.
    EXPECT_EQ(below->curHeadgear->spriteRenderer->sprite->Name(), "HorseMaskRight");

    player->health->TakeDie();
    EXPECT_TRUE(RunUntil([&] { return below->curHeadgear->hidden; }, 2));
}

}  // namespace
