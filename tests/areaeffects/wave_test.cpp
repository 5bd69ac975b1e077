/*
 * Checks waves, which advance by raising columns from a pool, and the special kinds built on them:
 * fire walls, chaos pillars, vines and rock walls. Most tests send one or more waves with the
 * helper, run the scene for a set time and then compare the columns still standing, the damage
 * done or whether the wave still exists. Since a reference turns false once its object is
 * destroyed, removal is tested on the reference itself. Waves in one test keep to separate rows
 * unless they are meant to meet.
 */
#include "areaeffects/waves/wave.h"
#include "areaeffects/chaos/chaos_storms.h"
#include "areaeffects/waves/chaos_wave.h"
#include "areaeffects/waves/earth_waves.h"
#include "areaeffects/waves/fire_waves.h"
#include "areaeffects/waves/wall_wave_column.h"
#include "core/combat/attack.h"
#include "core/spawning.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class WaveTest : public AttackTest {
protected:
    // Kind has to be a component that the source template carries, which is why fire walls and
    // chaos waves pass their own template. The damage picks the skill by name: 30 asks for
    // "Hit30".
    template <class Kind = Wave>
    static Ref<Kind> Send(Vec2 from, Vec2 direction, int damage = 20, std::string_view side = "Red",
                          const Template* source = Template::Find("AreaEffects/Wave")) {
        const auto wave = Spawning::MakeCopy<Kind>(source, nullptr, from);
        wave->SetSkillData(side, Format("Hit{}", damage));
        wave->moveVector = direction;
        return wave;
    }

    // The x of each standing column, from left to right.
    static std::vector<int> Columns(const Wave& wave) {
        std::vector<int> places;
        // Pooled columns may be missing or switched off, and those are left out. Positions are
        // rounded so that whole numbers can be compared, and sorted because the pool's order need
        // not follow the ground.
        for (const auto& column : wave.wavePoolTrans) {
            if (column && column->IsActive()) places.push_back(Math::RoundToInt(column->Position().x));
        }
        std::ranges::sort(places);
        return places;
    }
};

TEST_F(WaveTest, AWallStopsItUnlessItMaySkipTheSpot) {
    AddWall({3, 0}, {0.5f, 10});
    const auto stopped = Send({}, Vec2::Right), skipping = Send({0, 3}, Vec2::Right),
               fromOrigin = Send({0, -3}, Vec2::Left);
    skipping->spawnWaveThroughStopLayermask = true;
    fromOrigin->spawnAtOrigin = true;
    // Starting at 0 and going left, the fifth column stands at -4. With only two in the pool, the
    // ones at 0, -1 and -2 have been taken up again by then.
    fromOrigin->wavePoolSize = 2;
    RunSeconds(0.4f);
    EXPECT_EQ(Columns(*stopped), (std::vector{1, 2}));
    EXPECT_EQ(Columns(*skipping), (std::vector{1, 2, 4, 5}));
    EXPECT_EQ(Columns(*fromOrigin), (std::vector{-4, -3})) << "two columns take turns";
    RunSeconds(0.5f);
    // False only if all three are gone.
    EXPECT_FALSE(stopped || skipping || fromOrigin);
}

TEST_F(WaveTest, TheStrongerOfTwoGoesOnWithTheDifference) {
    const auto target = SpawnEnemy({9.6f, 0});
    const auto strong = Send({}, Vec2::Right, 30), weak = Send({7, 0}, Vec2::Left, 20, "Blue");
    // The enemy stands at 9.6, so the wave needs nine columns to reach it. After the clash 30 - 20
    // = 10 is left, which is just what the enemy loses.
    strong->SetColumnCount(9);
    RunSeconds(0.3f);
    EXPECT_FALSE(weak);
    RunSeconds(0.4f);
    EXPECT_EQ(HealthLost(*target), 10);

    const auto one = Send({0, 9}, Vec2::Right), equal = Send({7, 9}, Vec2::Left, 20, "Blue");
    // Both are on the default side, Red, and so they pass through each other in the same time in
    // which the equal but hostile pair wipes itself out.
    const auto friendly = Send({0, 18}, Vec2::Right), ally = Send({7, 18}, Vec2::Left);
    RunSeconds(0.35f);
    EXPECT_FALSE(one || equal);
    EXPECT_TRUE(friendly && ally);
}

TEST_F(WaveTest, ABeatenFireWallClashesNoMoreWhileItGoesOut) {
    const auto strong = Send<FireWall>({}, Vec2::Right, 50, "Red", FireWall::Template());
    const auto weak = Send<FireWall>({7, 0}, Vec2::Left, 20, "Blue", FireWall::Template());
    RunSeconds(0.8f);
    // 50 - 20 = 30. The beaten wall is marked for removal but still exists here; a second clash
    // with it would bring the figure down to 10.
    EXPECT_EQ(strong->calculatedDamage, 30);
    EXPECT_TRUE(weak->setToDestroy);
}

TEST_F(WaveTest, NegationRemovesOnlyAWaveThatHasJustBegun) {
    const auto young = Send({}, Vec2::Right), old = Send({0, 5}, Vec2::Right);
    RunFrames(2);
    young->OnNegate();
    // The first wave is negated after two frames and this one after six, by which time it is too
    // late to remove it.
    RunFrames(4);
    old->OnNegate();
    RunSeconds(0.3f);
    EXPECT_FALSE(young);
    EXPECT_EQ(Columns(*old), (std::vector{1, 2}));
}

TEST_F(WaveTest, HomingTurnsItByOnePartInTheBias) {
    SpawnEnemy({0, 4});
    const auto wave = Send({}, Vec2::Right);
    wave->homing = wave->autoTarget = true;
    wave->targetGroup = &Roster::enemies;
    wave->initSpawnRate = 0.03f;
    ASSERT_TRUE(RunUntil([&] { return wave->wavesElapsed == 1; }));
    // The target lies straight up and the wave heads right. One fifth of the turn gives (1, 0) +
    // ((0, 1) - (1, 0)) / 5 = (0.8, 0.2), which is not stretched back to length one.
    EXPECT_NEAR_VEC2(wave->activationPosition, Vec2(0.8f, 0.2f), 0.001f);
}

TEST_F(WaveTest, AKeptWaveStartsOverAndStillStopsOnAHit) {
    const auto wave = Send({}, Vec2::Right);
    wave->destroyWaveOnStop = false;
    wave->stopWaveOnHit = true;
    ASSERT_TRUE(RunUntil([&] { return !wave->Object().IsActive(); }));
    // Placed only once the first run is over, so that the hit belongs to the restarted wave. At
    // 2.4 it is reached by the second column, and no third one may follow.
    SpawnEnemy({2.4f, 0});
    wave->ResetWave();
    RunSeconds(0.4f);
    EXPECT_EQ(Columns(*wave), (std::vector{1, 2}));
}

TEST_F(WaveTest, AFireWallOfOneColumnBurnsInRhythmAndGoesOut) {
    const auto target = SpawnEnemy({1, 0});
    const auto wall = Send<FireWall>({}, Vec2::Right, 10, "Red", FireWall::Template());
    wall->SetColumnCount(1);
    wall->destroyDelay = 0.9f;
    RunSeconds(0.5f);
    EXPECT_EQ(wall->middleWave, 0);
    EXPECT_TRUE(RunUntil([&] { return !wall; }, 2));
    // Five burns of 10 each from the one column.
    EXPECT_EQ(HealthLost(*target), 50);
}

// A vine holds what it caught until it has withered away; one that has begun to wither catches nobody, so that a foe
// who walks into it is not held for good under a clip that never ends.
TEST_F(WaveTest, AWitheringVineLetsGoAndCatchesNobody) {
    const auto plant = [](Vec2 at) {
        const auto vine = Spawning::MakeCopy<VineTrap>(VineTrap::Template(), nullptr, at);
        // The attack sits on a child that may be inactive at this point, so the search has to
        // include inactive objects.
        vine->GetInChildren<Attack>(Inactive::Include)->SetAttackInfo("Red", "Hit10", 1, false);
        return vine;
    };
    SpawnEnemy({0, 0.3f});
    SpawnEnemy({6, 0.3f});
    // The second vine stands four units above its foe, out of touch, and is moved onto it only
    // after it has begun to wither.
    const auto holding = plant({0, 0}), withering = plant({6, 4});
    RunSeconds(0.5f);
    ASSERT_TRUE(holding->rootedEntity) << "a vine catches the first one that it touches";
    holding->DestroyVine();
    withering->DestroyVine();
    withering->Object().SetPosition({6, 0});
    RunSeconds(0.6f);
    EXPECT_FALSE(holding) << "it goes as it withers";
    EXPECT_FALSE(withering) << "it caught the foe as it withered, and held on";
}

// Its pillars rise beyond a wall, charge for the wave's time and then strike again and again; none outlives its
// strikes, and the wave stays until its last pillar is done.
TEST_F(WaveTest, AChaosWaveRaisesWholePillarsThroughWalls) {
    AddWall({3, 0}, {0.5f, 10});
    const auto target = SpawnEnemy({7, 0});
    const auto wave = Send<ChaosWave>({}, Vec2::Right, 10, "Red", ChaosWave::Template());
    wave->SetColumnCount(5);
    wave->spacing = 2;
    // Longer than the first second that the test runs, so no pillar may have struck by then.
    wave->readyTime = 1.2f;
    RunSeconds(1);
    EXPECT_EQ(Columns(*wave), (std::vector{1, 3, 5, 7, 9})) << "one stands in the wall";
    EXPECT_EQ(HealthLost(*target), 0) << "a pillar strikes before its charge is done";
    ASSERT_EQ(wave->chaosPillars.size(), 5u);
    EXPECT_EQ(wave->chaosPillars.back()->finalAttackLevel, 2);

    RunSeconds(1.5f);
    EXPECT_GE(HealthLost(*target), 30) << "the pillars under it strike in ticks";
    EXPECT_TRUE(wave);
    EXPECT_TRUE(RunUntil([&] { return !wave; }, 5));
    EXPECT_TRUE(Scenes::FindComponents<ChaosPillar>().empty());
}

}  // namespace

namespace {

// A column of wall, as a wave of rock would raise it.
Ref<WallWaveColumn> RaiseWallColumn(Vec2 at) {
    const Ref<SceneObject> column = SceneObject::Create("WallColumn");
    column->SetPosition(at);
    SceneObject::Create("RockEmitter", column)->Add<ParticleSystem>();
    SceneObject::Create("Sprite", column)->Add<SpriteRenderer>();
    SceneObject::Create("WallCollider", column)->Add<BoxCollider>();
    column->Add<BoxCollider>()->SetTrigger(true);
    // Added last, when the children and the trigger are already there. The test never assigns
    // wallCollider or sprite, so the component has to find them itself.
    return column->Add<WallWaveColumn>();
}

TEST_F(WaveTest, AWallColumnCrumblesAtTheTouchOfItsDestroyerAlone) {
    const Ref<WallWaveColumn> wall = RaiseWallColumn({3, 0});
    const auto touch = [](std::string_view name) {
        const Ref<SceneObject> toucher = SceneObject::Create(std::string(name));
        // It starts five units off and is moved in after two frames, so that the contact begins
        // while the scene is running.
        toucher->SetPosition({3, 5});
        toucher->Add<CircleCollider>()->SetTrigger(true);
        RunFrames(2);
        toucher->SetPosition({3, 0});
        RunFrames(2);
        return toucher;
    };

    touch("Fireball");
    EXPECT_TRUE(wall->wallCollider->Enabled());
    touch("WallDestroyer");
    EXPECT_FALSE(wall->wallCollider->Enabled());
    EXPECT_FALSE(wall->sprite->Enabled());
    // The collider and the sprite go at once, but the object must still exist after 0.8 seconds
    // and be gone 0.3 seconds later.
    RunSeconds(0.8f);
    EXPECT_TRUE(wall);
    RunSeconds(0.3f);
    EXPECT_FALSE(wall) << "it lingers past its delay";
}

}  // namespace
