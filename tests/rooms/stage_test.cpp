#include "core/core.h"
#include "player/player.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/hazards/hazard.h"
#include "support/game_fixture.h"

using StageTest = GameTest;

TEST_F(StageTest, TrapsHurtWhoeverStandsOnThem) {
    const Ref<Player> player = SpawnPlayer();
    for (const char* trap : {"FloorSpike", "Hazards/SpikeWall", "Hazards/FireVent", "Hazards/FireWallVent",
                             "Hazards/IceField", "Hazards/PoisonVent"}) {
        player->SetPosition(Vec2::Zero);
        const int before = player->health->CurrentHealthValue();
        const float y = Contains(trap, "FireWall") ? 3 : -0.4f;
        const Ref<SceneObject> placed = Instantiate(Format("Environment/{}", trap), {.position = Vec2(0, y)});
        EXPECT_TRUE(RunUntil([&] { return player->health->CurrentHealthValue() < before; }, 12)) << trap;
        placed->Destroy();
        RunSeconds(5);
    }
}

TEST_F(StageTest, AnElementalChestWantsItsElementsInOrderAndFromDifferentArcana) {
    SpawnPlayer();
    GameController::tierCount = 1;
    const auto chest = Globals::ChaosInst<TreasureChestElemental>(TreasureChestElemental::Template(), nullptr, {6, 0});
    RunFrames(2);
    chest->eleReqArray = {ElementType::Fire, ElementType::Water};
    const auto strike = [&](const char* skill, ElementType element) {
        AttackInfo hit;
        hit.skillID = skill;
        hit.elementType = element;
        chest->OnDamageTaken(hit, nullptr);
        return chest->currentReqIndex;
    };
    EXPECT_EQ(strike("Flame", ElementType::Fire), 1u);
    EXPECT_EQ(strike("Gust", ElementType::Air), 0u);
    EXPECT_EQ(strike("Rift", ElementType::Rered), 1u);
    EXPECT_EQ(strike("Rift", ElementType::Rered), 1u);
    strike("Wave", ElementType::Water);
    EXPECT_TRUE(chest->destroyed);
}

TEST_F(StageTest, AnElementalChestOpenedByItsSequenceDropsItsLootOnceEvenWhenBrokenAfterwards) {
    SpawnPlayer();
    const auto chest = Globals::ChaosInst<TreasureChestElemental>(TreasureChestElemental::Template(), nullptr, {6, 0});
    RunFrames(2);
    chest->eleReqArray = {ElementType::Fire};
    AttackInfo hit;
    hit.skillID = "Flame";
    hit.elementType = ElementType::Fire;
    chest->OnDamageTaken(hit, nullptr);
    ASSERT_TRUE(chest->destroyed);
    RunFrames(30);
    const size_t dropped = Scenes::FindComponents<PickupItem>().size();
    ASSERT_GT(dropped, 0u);

    chest->health->TakeDie();
    RunFrames(30);
    EXPECT_EQ(Scenes::FindComponents<PickupItem>().size(), dropped);
}
