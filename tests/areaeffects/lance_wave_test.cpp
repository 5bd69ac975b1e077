/*
 * Checks that a lance wave puts down its warning circles one by one along its path, and that
 * destroying it midway takes them away again.
 */
#include "areaeffects/lances/lance_wave.h"

#include "core/spawning.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using LanceWaves = EnemyTest;

// Seven columns and a wind-up of 0.7 s: a circle every tenth of a second, in order along the line.
TEST_F(LanceWaves, MarkEachLandingInTurnAndLeaveNoMarkWhenRemovedEarly) {
    const Ref<LanceWave> wave = Spawning::MakeCopy<LanceWave>(LanceWave::Template(), nullptr, Vec2(20, 0));
    wave->SetSkillData(Enemy::globalEnemySkillCategory, "SuperLancerRainLance");
    wave->moveVector = {1, 0};
    wave->initSpawnRate = 0.7f;
    RunSeconds(0.35f);
    // 0.7 s over seven columns is 0.1 s each, so circles placed at 0, 0.1, 0.2 and 0.3 s make four
    // by 0.35 s.
    ASSERT_EQ(std::ssize(wave->ccList), 4);
    for (size_t i = 1; i < wave->ccList.size(); ++i)
        EXPECT_GT(wave->ccList[i]->Position().x, wave->ccList[i - 1]->Position().x);
    // Copied because the wave's own list cannot be relied on once it is destroyed.
    const std::vector<Ref<CastingCircle>> circles = wave->ccList;
    wave->DestroyWave();
    RunSeconds(1);
    // A circle may be either destroyed or switched off; both count as gone.
    for (const Ref<CastingCircle>& circle : circles) EXPECT_FALSE(circle && circle->Object().IsActive());
}

}  // namespace
