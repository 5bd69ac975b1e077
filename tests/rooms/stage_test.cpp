/*
 * Places hazards, a trap room, chests and tall grass in a running game and checks what they do to
 * health, pickups and the objects themselves. Each test spawns a player first, sets out its
 * object, then steps frames or seconds, because the effects show only as the game runs. Traps have
 * to find their victim by themselves, while chests and grass are struck by direct calls to their
 * damage, death or break methods. A Ref doubles as an existence check: it tests false once its
 * object is destroyed.
 */
#include "attacks/projectiles/ice/ice_shard.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/run_counters.h"
#include "level/room/room.h"
#include "player/player.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/destructibles/treasure_chest.h"
#include "rooms/hazards/hazard.h"
#include "rooms/hazards/hazard_kinds.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

// A declaration is enough, as the grass test compares sprite pointers and never looks inside one.
class Sprite;

using StageTest = GameTest;

TEST_F(StageTest, TrapsHurtWhoeverStandsOnThem) {
    const Ref<Player> player = SpawnPlayer();
    for (const char* trap :
         {"FloorSpike", "Hazards/SpikeWall", "Hazards/FireVent", "Hazards/FireWallVent", "Hazards/IceField",
          "Hazards/PoisonVent", "Hazards/BoulderDrop", "Hazards/WindVent", "Hazards/IceShardVent"}) {
        // Back to the origin for each trap, since the heights below are chosen relative to a
        // player standing there.
        player->SetPosition(Vec2::Zero);
        const int before = player->health->CurrentHealthValue();
        // Matched by substring: "Hazards/FireWallVent" contains "FireWall" and stands three units
        // above the player, while "Hazards/FireVent" does not and lies at -0.4, underfoot.
        const float y = Contains(trap, "FireWall") || Contains(trap, "IceShard") ? 3 : -0.4f;
        const Ref<SceneObject> placed = Instantiate(Format("Environment/{}", trap), {.position = Vec2(0, y)});
        EXPECT_TRUE(RunUntil([&] { return player->health->CurrentHealthValue() < before; }, 12)) << trap;
        placed->Destroy();
        // Health for the next trap is read only after this pause, so a late hit from the trap just
        // removed is less likely to pass for the next one's.
        RunSeconds(5);
    }
}

// The vent holds its shard through the windup and fires it at the strike; a vent shut in its windup takes it back.
TEST_F(StageTest, AnIceShardVentFiresItsShardTenUnitsAndAlternatesItsLevel) {
    // Well away from the shard's path, which runs straight down from the vent at the origin.
    SpawnPlayer()->SetPosition({40, 40});
    const auto vent = Instantiate<HazardIceShard>("Environment/Hazards/IceShardVent", {.position = Vec2(0, 0)});
    const auto stateIs = [&](Hazard::ActivationState state) {
        return RunUntil([&] { return vent->currentState == state; }, 6);
    };
    // Gives an empty Ref unless exactly one shard exists, so a leftover from an earlier shot fails
    // the test just as a missing one does.
    const auto heldShard = [] {
        const auto shards = Scenes::FindComponents<IceShard>();
        return shards.size() == 1 ? shards[0] : Ref<IceShard>();
    };
    // The third round tells alternating from climbing: after 1 and 2 the level must return to 1.
    for (const int level : {1, 2, 1}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(stateIs(Hazard::ActivationState::Windup));
        RunFrames(2);
        const Ref<IceShard> shard = heldShard();
        ASSERT_TRUE(shard);
        EXPECT_NEAR_VEC2(shard->Position(), Vec2(0, -1), 0.01f);
        EXPECT_EQ(shard->attackBox->atkInfo->skillLevel, level);
        RunSeconds(0.5f);
        EXPECT_NEAR_VEC2(shard->Position(), Vec2(0, -1), 0.01f) << "held until the strike";
        EXPECT_NEAR_VEC2(shard->Object().Up(), Vec2::Down, 0.01f);

        ASSERT_TRUE(stateIs(Hazard::ActivationState::Activated));
        // The shard's position can't be read once it is gone, so the last one is saved before each
        // frame. Held at y = -1 and flying ten units down, it should end near -11.
        Vec2 last = shard->Position();
        while (shard) {
            last = shard->Position();
            RunFrames(1);
        }
        EXPECT_NEAR(last.y, -11, 0.5f);
    }

    ASSERT_TRUE(stateIs(Hazard::ActivationState::Windup));
    RunFrames(2);
    ASSERT_TRUE(heldShard());
    vent->Disable();
    RunFrames(2);
    EXPECT_FALSE(heldShard());
}

TEST_F(StageTest, AnElementalChestWantsItsElementsInOrderAndFromDifferentArcana) {
    SpawnPlayer();
    RunCounters::tierCount = 1;
    const auto chest = Spawning::MakeCopy<TreasureChestElemental>(TreasureChestElemental::Template(), nullptr, {6, 0});
    RunFrames(2);
    chest->eleReqArray = {ElementType::Fire, ElementType::Water};
    // Feeds the hit straight to the chest and returns how many requirements are met so far,
    // counting from zero.
    const auto strike = [&](const char* skill, ElementType element) {
        AttackInfo hit;
        hit.skillID = skill;
        hit.elementType = element;
        chest->OnDamageTaken(hit, nullptr);
        return chest->currentReqIndex;
    };
    // With Fire then Water wanted, Fire moves the index to 1 and Air, a wrong element, resets it
    // to 0. Chaos stands in for Fire and brings it back to 1. The same skill again neither
    // advances nor resets it, though its element would fit. Water from another skill then
    // completes the sequence.
    EXPECT_EQ(strike("Flame", ElementType::Fire), 1u);
    EXPECT_EQ(strike("Gust", ElementType::Air), 0u);
    EXPECT_EQ(strike("Rift", ElementType::Chaos), 1u);
    EXPECT_EQ(strike("Rift", ElementType::Chaos), 1u);
    strike("Wave", ElementType::Water);
    EXPECT_TRUE(chest->destroyed);
}

TEST_F(StageTest, AnElementalChestOpenedByItsSequenceDropsItsLootOnceEvenWhenBrokenAfterwards) {
    SpawnPlayer();
    const auto chest = Spawning::MakeCopy<TreasureChestElemental>(TreasureChestElemental::Template(), nullptr, {6, 0});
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

    // Death by damage is a second way to open the chest, so the pickup count must stay as the
    // sequence left it.
    chest->health->TakeDie();
    RunFrames(30);
    EXPECT_EQ(Scenes::FindComponents<PickupItem>().size(), dropped);
}

// The tripwire of a doorway wakes the traps; the next one crossed puts them to sleep for good.
TEST_F(StageTest, ATrapRoomSleepsUntilAPlayerComesInAndSleepsForGoodWhenThePlayerLeaves) {
    const Ref<Player> player = SpawnPlayer();
    // The woken traps may strike the player, who has to survive to reach the second tripwire.
    player->health->invulnerable = true;
    const Ref<Room> room = Room::Load("room_ge_Harrow", true, nullptr, Vec2(-200, 200));
    ASSERT_TRUE(room);
    RunFrames(3);
    const Ref<HazardRoom> traps = room->Get<HazardRoom>();
    ASSERT_TRUE(traps);
    const std::vector<Ref<Hazard>> hazards = room->GetAllInChildren<Hazard>();
    const std::vector<Ref<HazardTrigger>> tripwires = room->GetAllInChildren<HazardTrigger>();
    ASSERT_FALSE(hazards.empty());
    ASSERT_EQ(tripwires.size(), 4u);
    const auto allAre = [&](Hazard::ActivationType type) {
        return std::ranges::all_of(hazards, [&](const Ref<Hazard>& h) { return h->activationType == type; });
    };
    EXPECT_TRUE(allAre(Hazard::ActivationType::Disabled)) << "asleep before anyone comes in";

    player->SetPosition(tripwires[0]->Position());
    RunFrames(3);
    EXPECT_TRUE(traps->isActivated);
    // Asks only that at least one trap is awake, not that all are.
    EXPECT_FALSE(allAre(Hazard::ActivationType::Disabled));

    player->SetPosition(tripwires[2]->Position());
    RunFrames(3);
    EXPECT_TRUE(traps->shutdown);
    EXPECT_TRUE(allAre(Hazard::ActivationType::Disabled));
    // Searches the room afresh, because the vector gathered earlier keeps its four entries even
    // when their objects are gone.
    EXPECT_TRUE(room->GetAllInChildren<HazardTrigger>().empty()) << "the other doorways are free";
}

// A plain chest and a party chest open to a blow and pay out once, however often they are struck afterwards.
TEST_F(StageTest, EveryChestThatABlowOpensPaysOutOnce) {
    SpawnPlayer();
    for (const char* kind : {"TreasureChest", "TreasureChestParty"}) {
        const auto chest =
            Instantiate<TreasureChest>(Format("Environment/Destructibles/{}", kind), {.position = Vec2(6, 0)});
        RunFrames(2);
        // Counted anew for each kind, so pickups left lying by the first chest are not credited to
        // the second.
        const size_t before = Scenes::FindComponents<PickupItem>().size();
        chest->health->TakeDie();
        RunFrames(30);
        EXPECT_TRUE(chest->destroyed) << kind;
        const size_t dropped = Scenes::FindComponents<PickupItem>().size() - before;
        EXPECT_GT(dropped, 0u) << kind;
        chest->Break();
        RunFrames(30);
        EXPECT_EQ(Scenes::FindComponents<PickupItem>().size() - before, dropped) << kind;
        chest->Object().Destroy();
        RunFrames(2);
    }
}

TEST_F(StageTest, TallGrassFallsToTheFirstBlowAndLeavesItsStubble) {
    SpawnPlayer();
    const Ref<SceneObject> grass = Instantiate("Environment/TallGrass", {.position = Vec2(4, 0)});
    RunFrames(2);
    // Taken before the blow, since the grass can't be searched for its child once it is destroyed.
    const Ref<SpriteRenderer> blades = grass->Find<SpriteRenderer>("GrassSprite");
    ASSERT_TRUE(blades);
    const Sprite* standing = blades->sprite;
    AttackInfo hit;
    hit.damage = 5;
    grass->Get<Health>()->TakeDamage(hit, nullptr);
    RunFrames(2);
    // The parent goes but its sprite object remains, now with another sprite and on the floor's
    // sorting layer.
    EXPECT_FALSE(grass) << "the grass is gone";
    ASSERT_TRUE(blades) << "its stubble stays";
    EXPECT_NE(blades->sprite, standing);
    EXPECT_EQ(blades->SortingLayer(), "FloorDoodad");
}
