/*
 * Checks the pinata's health by difficulty and the two ways a beating can end: it recovers, taunts
 * and goes home healed, or a TokenPinata in the player's inventory is used up and the first hit
 * bursts it, leaving loot behind.
 */
#include "enemies/uniques/pinata.h"

#include "core/combat/health.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/pickups/pickup_item.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"
#include "ui/dialog/dialog_manager.h"

using Pinatas = EnemyTest;

TEST_F(Pinatas, GrowSturdierWithTheDifficulty) {
    // Health grows by 50 a step and stops at 350: difficulty 4 would otherwise give 250 + 4 * 50 =
    // 450.
    for (const auto& [difficulty, health] : {std::pair{0, 250}, {1, 300}, {2, 350}, {4, 350}}) {
        SetDifficulty(difficulty);
        const Ref<Enemy> pinata = SpawnEnemy("Pinata", {4, 0});
        EXPECT_EQ(Math::ToInt(pinata->health->healthStat.ModifiedValue()), health) << "at difficulty " << difficulty;
        pinata->DestroyObject();
    }
}

TEST_F(Pinatas, AStaggerThatRunsOutLeavesItWholeAndHome) {
    const Ref<Pinata> pinata = SpawnEnemy("Pinata", {4, 0})->Get<Pinata>();
    // Moved off its spawn point, so that being back at its origin later shows a real return.
    pinata->SetPosition({6, 2});
    Strike(*pinata, PlayerHit(40));
    ASSERT_TRUE(pinata->IsInState("Hurt"));
    RunSeconds(0.5f);
    Strike(*pinata, PlayerHit(40));
    // The second blow lands during the stagger and still counts in full: 40 + 40 = 80.
    EXPECT_EQ(pinata->health->CurrentHealthValue(), pinata->startingHealthValue - 80);
    ASSERT_TRUE(Reaches(pinata, "Taunt", 2));
    RunFrames(2);
    EXPECT_EQ(DialogManager::currentDialogID, "PinataTaunt") << "it does not gloat";
    EXPECT_EQ(pinata->health->CurrentHealthValue(), pinata->startingHealthValue);
    EXPECT_LT(Distance(pinata->Position(), pinata->myOrigin), 0.01f);
}

// And once it has burst, its gold and its arcana lie where its light show was.
TEST_F(Pinatas, ATokenBreaksItWithTheFirstHit) {
    player->inventory->AddItem("TokenPinata");
    const Ref<Enemy> pinata = SpawnEnemy("Pinata", {4, 0});
    // One point of damage is nothing beside a health of 250 or more, so only the token can explain
    // the death.
    Strike(*pinata, PlayerHit(1));
    EXPECT_TRUE(Reaches(pinata, "Dead", 0.5f));
    EXPECT_FALSE(player->inventory->ContainsItem("TokenPinata"));
    const Vec2 spot = pinata->Get<Pinata>()->spriteRenderer->Position();
    ASSERT_TRUE(RunUntil([] { return Scenes::FindComponent<PickupItem>(); }, 4));
    for (const Ref<PickupItem>& loot : Scenes::FindComponents<PickupItem>())
        EXPECT_LT(Distance(loot->Position(), spot), 3);
}
