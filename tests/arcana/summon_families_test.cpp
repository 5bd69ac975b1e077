#include "allies/minions/chaos_minion.h"
#include "arcana/arcana_fixture.h"
#include "arcana/bases/summon_states.h"
#include "engine/base/ref.h"
#include "engine/scene/scenes.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using SummonFamilies = ArcanaTest;

// The void shard's signature calls one monolith for ten seconds that stands outside the count of three: it neither
// dismisses the shards nor is dismissed by those that come after it.
TEST_F(SummonFamilies, TheVoidShardsSignatureIsOneLastingMonolithOutsideTheCount) {
    const auto cast = [&](bool signature) {
        Equip("UseChaosMinion", false, signature);
        Tap(button);
        ASSERT_TRUE(ComesToRest());
    };
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(cast(false));
    const auto family = skill.As<Player::UseBaseMinion>();
    const auto shards = family->minionList;
    ASSERT_EQ(shards.size(), 3u);
    EXPECT_EQ(skill->currentLevel, 1);

    ASSERT_NO_FATAL_FAILURE(cast(true));
    std::vector<Ref<ChaosMinion>> monoliths;
    for (const auto& minion : Scenes::FindComponents<ChaosMinion>()) {
        if (minion->isUltimate) monoliths.push_back(minion);
    }
    ASSERT_EQ(monoliths.size(), 1u);
    EXPECT_EQ(monoliths[0]->skillLevel, 2);
    EXPECT_FLOAT_EQ(monoliths[0]->summonDuration, 10);
    EXPECT_EQ(family->minionList, shards);
    for (const auto& shard : shards) EXPECT_TRUE(shard);

    ASSERT_NO_FATAL_FAILURE(cast(false));
    RunSeconds(1);
    EXPECT_FALSE(shards[0]) << "the oldest shard goes";
    EXPECT_TRUE(monoliths[0]);
    EXPECT_EQ(family->minionList.size(), 3u);
}

}  // namespace
