// The chaos arcana of phantoms and the portal step: the numbers and rules that are easy to get wrong.

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>

#include "allies/minions/basic_minion.h"
#include "allies/phantoms/phantoms.h"
#include "arcana/arcana_fixture.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/projectile.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

using ChaosPhantomsTest = ArcanaTest;

// The portal step lands 6 units on, or 0.3 short of a wall in the way, and not at all when that would be within a
// unit. Between the portals the caster can be neither struck nor seen.
TEST_F(ChaosPhantomsTest, APortalStepStopsShortOfWallsAndHidesTheCaster) {
    struct Case {
        float wallAt;  // ahead of the caster, 0 for none
        float travelled;
    };
    // With no way on foot to plan over here, even an open step ends 0.3 short of its full range.
    for (const Case c : {Case{0, 5.7f}, Case{3, 2.7f}, Case{1.2f, 0}}) {
        SCOPED_TRACE(c.wallAt);
        player->SetPosition({-4, 1});
        Ref<BoxCollider> wall;
        if (c.wallAt > 0) {
            wall = MakeObjectWith<BoxCollider>(Vec2(-4 + c.wallAt + 0.5f, 1));
            wall->Object().SetLayer(Layer("Wall"));
            wall->SetSize({1, 6});
        }
        Equip("ChaosDash");
        Tap(button);
        ASSERT_EQ(State(), "ChaosDash");
        RunFrames(2);
        EXPECT_FALSE(player->hurtBoxObj->IsActiveSelf());
        EXPECT_FALSE(player->spriteRenderer->Enabled());
        ASSERT_TRUE(RunUntil([&] { return State() != "ChaosDash"; }, 1));
        EXPECT_NEAR(player->Position().x - -4, c.travelled, 0.05f);
        EXPECT_TRUE(player->hurtBoxObj->IsActiveSelf());
        EXPECT_TRUE(player->spriteRenderer->Enabled());
        ASSERT_TRUE(ComesToRest());
        if (wall) wall->Object().DestroyNow();
        RunFrames(1);
    }
}

// The mage's three fans are of five, four and three, and the second's lie between the first's.
TEST_F(ChaosPhantomsTest, APhantomMageCastsFansOfFiveFourAndThree) {
    // The fireballs of each frame, whose directions are read at the frame's end.
    std::vector<Ref<Projectile>> made;
    Projectile::projectileSpawnEvent.Add(this, [&](Projectile& shot) {
        if (shot.Object().Get<EnemyFireball>()) made.emplace_back(&shot);
    });
    const auto mage =
        PhantomMage::Create(player.Get(), 0, 1, 1, 0, player->skillCategory, "PhantomMageDash", false, false);
    ASSERT_TRUE(mage);
    std::vector<std::set<int>> fans;
    (void)RunUntil(
        [&] {
            if (!made.empty()) {
                std::set<int> fan;
                for (const Ref<Projectile>& ball : std::exchange(made, {})) {
                    if (ball)
                        fan.insert(static_cast<int>(std::lround(Geometry::GetRotationAngle(ball->moveVector) + 90)));
                }
                fans.push_back(fan);
            }
            return !mage;
        },
        3);
    Projectile::projectileSpawnEvent.RemoveAll(this);
    EXPECT_FALSE(mage);
    ASSERT_EQ(fans.size(), 3u);
    EXPECT_EQ(fans[0], (std::set<int>{-48, -24, 0, 24, 48}));
    EXPECT_EQ(fans[1], (std::set<int>{-36, -12, 12, 36}));
    EXPECT_EQ(fans[2], (std::set<int>{-24, 0, 24}));
}

// A plain cast gives all five knights the skill's own level and rhythm; the signature gives each one level of its own
// table, five different ones.
TEST_F(ChaosPhantomsTest, TheSignatureGivesItsFiveKnightsFiveLevels) {
    AddTarget({3, 0});
    for (const bool signature : {false, true}) {
        SCOPED_TRACE(signature);
        Equip("UsePhantomKnights", false, signature);
        Tap(button);
        ASSERT_TRUE(RunUntil([&] { return !Scenes::FindComponents<PhantomKnight>().empty(); }, 1));
        RunFrames(1);
        std::multiset<int> levels;
        for (const Ref<PhantomKnight>& knight : Scenes::FindComponents<PhantomKnight>()) {
            levels.insert(knight->skillLevel);
            EXPECT_EQ(knight->skillID, signature ? "UsePhantomKnightsUlt" : "UsePhantomKnights");
            EXPECT_NEAR(Distance(knight->Position(), player->Position()), 2.5f, 0.05f);
            if (!signature) EXPECT_EQ(knight->hitCount, 4);
        }
        EXPECT_EQ(levels, signature ? (std::multiset<int>{1, 2, 3, 4, 5}) : (std::multiset<int>{-1, -1, -1, -1, -1}));
        EXPECT_TRUE(RunUntil([&] { return Scenes::FindComponents<PhantomKnight>().empty(); }, 12));
        ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 20));
    }
}

// On two devices the copy of a caster gives its knights the levels, and so the tints, that the caster's device drew for
// that cast, whatever the copy's own device has drawn.
TEST_F(ChaosPhantomsTest, TheSignaturesKnightsTakeTheirLevelsFromTheCastsSeed) {
    AddTarget({3, 0});
    const auto levelsRoundTheRing = [&](uint64_t deviceSeed) {
        Equip("UsePhantomKnights", false, true);
        Random::Seed(deviceSeed);
        skill->SeedCastDraws(77);
        skill->isUltimate = true;
        player->fsm->ChangeState(skill->skillID);
        std::map<int, int> levels;  // by the knight's bearing from the caster, in whole degrees
        (void)RunUntil([&] { return !Scenes::FindComponents<PhantomKnight>().empty(); }, 1);
        RunFrames(1);
        for (const Ref<PhantomKnight>& knight : Scenes::FindComponents<PhantomKnight>()) {
            const Vec2 way = knight->Position() - player->Position();
            levels[static_cast<int>(std::lround(std::atan2(way.y, way.x) * 180 / std::numbers::pi_v<float>))] =
                knight->skillLevel;
        }
        EXPECT_TRUE(RunUntil([&] { return Scenes::FindComponents<PhantomKnight>().empty(); }, 12));
        skill->isUltimate = false;
        return levels;
    };
    const std::map<int, int> first = levelsRoundTheRing(1);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(levelsRoundTheRing(2), first);
}

// Where each cast calls its phantoms, seen the moment they come, as angles from the aim (the caster faces right) and
// distances from the caster: archers leap back from behind it at levels 2, 3 and 4, lancers rise on the diagonals,
// and summoners stand ahead to either side and send their orbs along the aim.
TEST_F(ChaosPhantomsTest, EachPhantomCastCallsItsPhantomsWhereItShould) {
    struct Seen {
        std::multiset<int> angles;
        std::multiset<int> levels;
        std::vector<float> distances;
    };
    // In whole degrees, -179 to 180.
    const auto angleOf = [](Vec2 v) {
        const auto degrees = static_cast<int>(std::lround(std::atan2(v.y, v.x) * 180 / std::numbers::pi_v<float>));
        return degrees == -180 ? 180 : degrees;
    };
    const Vec2 aim(1, 0);
    struct Case {
        std::string id;
        std::multiset<int> angles;
        std::multiset<int> levels;  // none where the cast gives none
        float distance;             // from the caster, 0 where the phantoms move off at once
        std::function<Seen()> look;
    };
    const std::vector<Case> cases = {
        {"UsePhantomArchers",
         {-140, 140, 180},
         {2, 3, 4},
         0,
         [&] {
             Seen seen;
             for (const Ref<PhantomArcher>& archer : Scenes::FindComponents<PhantomArcher>()) {
                 seen.angles.insert(angleOf(archer->initDashVec));
                 seen.levels.insert(archer->skillLv);
             }
             return seen;
         }},
        {"UsePhantomLancers",
         {-135, -45, 45, 135},
         {},
         2.5f,
         [&] {
             Seen seen;
             for (const Ref<PhantomLancer>& lancer : Scenes::FindComponents<PhantomLancer>()) {
                 seen.angles.insert(angleOf(lancer->Position() - player->Position()));
                 seen.distances.push_back(Distance(lancer->Position(), player->Position()));
             }
             return seen;
         }},
        {"UsePhantomSummoners",
         {-45, 45},
         {},
         2,
         [&] {
             Seen seen;
             for (const Ref<PhantomSummoner>& summoner : Scenes::FindComponents<PhantomSummoner>()) {
                 seen.angles.insert(angleOf(summoner->Position() - player->Position()));
                 seen.distances.push_back(Distance(summoner->Position(), player->Position()));
                 EXPECT_EQ(angleOf(summoner->atkVector), angleOf(aim));
             }
             return seen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Equip(c.id);
        Tap(button);
        Seen seen;
        ASSERT_TRUE(RunUntil(
            [&] {
                seen = c.look();
                return !seen.angles.empty();
            },
            1));
        EXPECT_EQ(seen.angles, c.angles);
        if (!c.levels.empty()) EXPECT_EQ(seen.levels, c.levels);
        for (const float distance : seen.distances) EXPECT_NEAR(distance, c.distance, 0.05f);
        ASSERT_TRUE(RunUntil([&] { return c.look().angles.empty(); }, 15));
        ASSERT_TRUE(ComesToRest());
    }
}

// A phantom rogue's dash passes over what is only to be broken: the first foe that it touches is the one that it
// shoots past and strikes.
TEST_F(ChaosPhantomsTest, APhantomRoguePassesThroughTheFirstFoeNotAPot) {
    const Vec2 from = player->Position();
    const auto pot = Spawning::MakeCopy<Entity>("Environment/Destructibles/Pot", nullptr, from + Vec2(1.8f, 0));
    ASSERT_TRUE(pot);
    const Ref<Entity> foe = AddTarget({3.2f, 0});
    const auto rogue = PhantomRogue::Create(from.x, from.y, 1, 0, player->skillCategory, "UsePhantomRoguesBasic");
    ASSERT_TRUE(rogue);
    ASSERT_TRUE(RunUntil([&] { return !rogue || rogue->targetHit; }, 1));
    ASSERT_TRUE(rogue);
    EXPECT_EQ(rogue->targetEntity, foe);
    EXPECT_TRUE(RunUntil([&] { return !rogue; }, 2));
}

// On two devices a player's summons draw their choices from the cast that called them: which foe a lancer leaps on and
// where by it it lands, where a minion keeps by its owner. Each device drew them from its own numbers, so the caster's
// phantoms and its copy's went their own ways.
TEST_F(ChaosPhantomsTest, ASummonsOnTwoDevicesChoosesFromTheCastsSeed) {
    for (const Vec2 at : {Vec2(4, 3), Vec2(-3, 4), Vec2(5, -2), Vec2(-4, -3), Vec2(1, 5), Vec2(2, -5)}) AddTarget(at);
    BattleServerManager::State = NETWORKSTATE::HOST;
    const auto sixteenths = [](Vec2 v) { return std::pair(std::lround(v.x * 16), std::lround(v.y * 16)); };
    const auto cast = [&](const std::string& id, uint64_t deviceSeed) {
        Equip(id);
        Random::Seed(deviceSeed);
        skill->SeedCastDraws(77);
        player->fsm->ChangeState(skill->skillID);
    };
    // Each lancer's landing spots in turn, by the order of their coming.
    const auto leaps = [&](uint64_t deviceSeed) {
        cast("UsePhantomLancers", deviceSeed);
        std::map<int, std::vector<std::pair<long, long>>> spots;  // by the order of their making
        (void)RunUntil(
            [&] {
                const auto lancers = Scenes::FindComponents<PhantomLancer>();
                for (const Ref<PhantomLancer>& lancer : lancers) {
                    auto& seen = spots[lancer.InstanceId()];
                    const auto spot = sixteenths(lancer->targetPosition);
                    if (lancer->jumpStarted && (seen.empty() || seen.back() != spot)) seen.push_back(spot);
                }
                return !spots.empty() && lancers.empty();
            },
            10);
        std::vector<std::vector<std::pair<long, long>>> inTurn;
        for (auto& [id, seen] : spots) inTurn.push_back(seen);
        return inTurn;
    };
    // Where the minions of three casts keep by their owner.
    const auto places = [&](uint64_t deviceSeed) {
        std::vector<std::pair<long, long>> offsets;
        for (int each = 0; each < 3; ++each) {
            const auto before = Scenes::FindComponents<BasicMinion>();
            cast("UseChaosMinion", deviceSeed + each);
            RunFrames(30);
            for (const Ref<BasicMinion>& minion : Scenes::FindComponents<BasicMinion>())
                if (std::ranges::find(before, minion) == before.end())
                    offsets.push_back(sixteenths(minion->followOffset));
            EXPECT_TRUE(ComesToRest());
        }
        return offsets;
    };
    const auto lancers = leaps(1);
    ASSERT_EQ(lancers.size(), 4u);
    EXPECT_GT(lancers[0].size(), 1u);
    EXPECT_EQ(leaps(2), lancers);
    const auto minions = places(1);
    ASSERT_EQ(minions.size(), 3u);
    EXPECT_EQ(places(5), minions);
    BattleServerManager::State = NETWORKSTATE::NONE;
}

}  // namespace
