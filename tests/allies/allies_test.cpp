/*
 * Puts familiars, minions, summons and turrets through short fights and judges them by the hits
 * they land, the states they enter, the lists they stand in and the clock. The Allies fixture
 * supplies the foe and the counter its damage handler raises; Turrets and ChessPieces build on it
 * with makers for their own kind. Tests fill in the fields of a new object straight after creating
 * it and only then let frames run, so its first frame already sees them. The Roster lists and the
 * player's playerSummonsList are the state that these objects share.
 */
#include <functional>

#include "allies/familiars/charge_familiar.h"
#include "allies/familiars/projectile_familiar.h"
#include "allies/minions/basic_minion.h"
#include "allies/minions/chaos_minion.h"
#include "allies/summons/chess_piece.h"
#include "allies/summons/turret.h"
#include "areaeffects/beams/laser_beam.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Everyone who fights beside the players: each is made as its creator makes it, beside the player at the origin,
// with a foe a few steps away that stands still and does not die.
class Allies : public EnemyTest {
public:
    using EnemyTest::player;

    // One kind of ally in the table below. The maker gets the fixture and the foe's position and
    // hands back a plain Entity, so a single loop can drive every kind.
    struct Row {
        const char* name;
        std::function<Ref<Entity>(Allies&, Vec2 foe)> make;
        // Whether the reference to the ally must still hold after EnterScene.
        bool survivesLoads = false;
        bool joinsAllies = true;  // It is one of the players' side in the game's lists.
    };

    // Serves the walking minions, which all start at (1, 1). The 30 seconds of life outlast the
    // eight that the table's test allows for a first strike, so a minion cannot run out of time
    // before it is judged.
    Ref<BasicMinion> Minion(const char* templateID) {
        const auto minion = Spawning::MakeCopy<BasicMinion>(Template::Find(templateID), nullptr, {1, 1});
        minion->parentTrans = player->Object();
        minion->SetSkillInfo(player->skillCategory, "UseFireMinion", 1);
        minion->summonDuration = 30;
        return minion;
    }
    // Huge health, no knockback and a speed of zero keep the foe where it was put, so distances
    // chosen by a test stay true while hits are counted. Every foe made here raises the same
    // counter, so the count alone does not tell which of two foes was struck.
    Ref<Enemy> Foe(Vec2 position) {
        const Ref<Enemy> foe = SpawnEnemy("Knight", position);
        foe->health->healthStat.Initialize(100000);
        foe->health->ignoreKnockbackVarStat.Initialize(true);
        foe->movement->moveSpeedStat.Initialize(0);
        foe->health->takeDamageActualHandlers.Add(this, [this](AttackInfo&, Entity*) { ++hitsOnFoe; });
        return foe;
    }

    int hitsOnFoe = 0;
};

// Each row has eight seconds to strike a foe at (4.5, 0.5); then the ally is looked up in
// Roster::allies and taken through a scene change. Only the ChargeFamiliar row expects to come
// through that change, and neither familiar row asks for a place in the allies list.
TEST_F(Allies, EachFightsBesideThePlayerAndOnlyTheFamiliarFollowsIntoTheNextScene) {
    const Row rows[] = {
        {"FireMinion", [](Allies& t, Vec2) { return t.Minion("Allies/FireMinion"); }},
        {"WaterMinion", [](Allies& t, Vec2) { return t.Minion("Allies/WaterMinion"); }},
        {"LightningMinion", [](Allies& t, Vec2) { return t.Minion("Allies/LightningMinion"); }},
        {"EarthMinion", [](Allies& t, Vec2) { return t.Minion("Allies/EarthMinion"); }},
        {"WindMinion", [](Allies& t, Vec2) { return t.Minion("Allies/WindMinion"); }},
        {"SuperWindMinion", [](Allies& t, Vec2) { return t.Minion("Allies/SuperWindMinion"); }},
        {"ChaosMinion", [](Allies& t, Vec2) { return t.Minion("Allies/ChaosMinion"); }},
        {"VineMinion",
         [](Allies& t, Vec2 foe) {
             // Rooted: it is summoned within reach of its foe, and never walks to it.
             const auto vine =
                 Spawning::MakeCopy<BasicMinion>(Template::Find("Allies/VineMinion"), nullptr, foe - Vec2(2, 0));
             // Minion() would put the vine at (1, 1), too far away for it; from the foe at (4.5,
             // 0.5) this one stands at (2.5, 0.5).
             vine->parentTrans = t.player->Object();
             vine->SetSkillInfo(t.player->skillCategory, "VineMinionLash", 1);
             return vine;
         }},
        {"Turret",
         [](Allies& t, Vec2) {
             const auto turret = Instantiate<Turret>(Turret::Template(), {.position = Vec2(1, -1)});
             turret->skillCategory = t.player->skillCategory;
             turret->parentPlayer = t.player;
             turret->skillID = "LaserBolt";
             t.player->playerSummonsList.emplace_back(turret->Object());
             return turret;
         }},
        {"ChessPiece",
         [](Allies& t, Vec2 foe) {
             const auto piece = Instantiate<ChessPiece>(ChessPiece::Template(), {.position = Vec2(1, 0)});
             // The piece comes down half a unit to the left of the foe, at (4, 0.5), so that the
             // landing itself is the strike.
             piece->landingPosition = foe + Vec2(-0.5f, 0);
             piece->skillCategory = t.player->skillCategory;
             piece->attack->SetAttackInfo(t.player->skillCategory, "UseRockThrowBasic", 1);
             return piece;
         }},
        {"ChargeFamiliar",
         [](Allies& t, Vec2) {
             const auto familiar = Instantiate<ChargeFamiliar>(ChargeFamiliar::Template(), {.position = Vec2()});
             familiar->parentEntity = t.player;
             familiar->parentTransform = t.player->hurtBoxTransform;
             t.player->playerSummonsList.emplace_back(familiar->Object());
             // The familiar gets the address of the player's list and not a copy, so summons added
             // later are spared too. The list has to live as long as the familiar reads it.
             familiar->doNotTargetList = &t.player->playerSummonsList;
             familiar->HandleElement(ElementType::Fire);
             return familiar;
         },
         true, false},
        {"ProjectileFamiliar",
         [](Allies& t, Vec2 foe) {
             const auto wisp =
                 Instantiate<ProjectileFamiliar>(ProjectileFamiliar::Template(), {.position = Vec2(1, 0)});
             wisp->InitParams(t.player, t.player->hurtBoxTransform, wisp->projectileTemplate, t.player->skillCategory,
                              "FrostWispIceBall");
             // The first point is where the wisp throws from, the second is what it throws at.
             wisp->QueueAttack({1, 2}, foe);
             return wisp;
         },
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player->SetPosition({});
        RunFrames(1);
        // Hits left over from the row before would end the wait below at once.
        hitsOnFoe = 0;
        const Vec2 foeAt{4.5f, 0.5f};
        Foe(foeAt);
        const Ref<Entity> ally = row.make(*this, foeAt);
        ASSERT_TRUE(ally);
        ASSERT_TRUE(RunUntil([&] { return hitsOnFoe > 0; }, 8)) << "it never struck the foe";
        RunSeconds(0.2f);  // The chess piece stands a moment after its strike before it joins the players' side.
        if (row.joinsAllies && ally) EXPECT_TRUE(Contains(Roster::allies, &ally->Object()));
        if (!ally) continue;  // A piece that has done its work is gone.
        EnterScene();
        // A Ref turns false when its object is destroyed, so the reference itself tells whether
        // the ally came through.
        EXPECT_EQ(static_cast<bool>(ally), row.survivesLoads);
        // A survivor would go on to strike the next row's foe and pass the test for another ally.
        if (ally) ally->Object().Destroy();
    }
}

}  // namespace

// Adds turrets of either side and walls to stand in their line of sight.
class Turrets : public Allies {
protected:
    // An enemy turret gets no parent player and stays out of the player's summons. Both sides
    // start with the player's skill category; the barrage test expects an enemy turret to have
    // replaced it with the enemies' own once it runs.
    Ref<Turret> MakeTurret(Vec2 position, bool enemySide) {
        const auto turret = Instantiate<Turret>(Turret::Template(), {.position = position});
        turret->isEnemy = enemySide;
        turret->skillCategory = player->skillCategory;
        turret->parentPlayer = enemySide ? nullptr : player;
        turret->skillID = "LaserBolt";
        if (!enemySide) player->playerSummonsList.emplace_back(turret->Object());
        return turret;
    }
    static void AddWall(Vec2 center, Vec2 size) {
        const Ref<BoxCollider> box = SceneObject::Create("Wall", SceneObject::Create("Level"))->Add<BoxCollider>();
        box->Object().SetLayer("Wall");
        box->SetPosition(center);
        box->SetSize(size);
    }
};

// The spawn event stamps each shot with the game time, and the stamps are compared with the moment
// the turret went into Attack.
TEST_F(Turrets, AFoesTurretFiresItsBarrageAfterTheWarningAndRestsBeforeTheNext) {
    std::vector<float> shots;
    Projectile::projectileSpawnEvent.Add(this, [&](Projectile&) { shots.push_back(Time::Now()); });
    const auto turret = MakeTurret({5, 0}, true);
    // Entry 0 is what an enemy turret goes by and entry 1, used in the next test, a player's.
    // Setting the numbers here ties the expected times below to this test and not to the template.
    turret->turretProperties[0] = {.attackRange = 9,
                                   .shotsPerBarrage = 3,
                                   .barrageDelayTime = 2,
                                   .attackWarningTime = 0.5f,
                                   .shotDelayTime = 0.2f,
                                   .barrageAccuracy = 0};
    ASSERT_TRUE(RunUntil([&] { return turret->IsInState("Attack"); }, 2));
    EXPECT_TRUE(Contains(Roster::enemies, &turret->Object()));
    EXPECT_EQ(turret->skillCategory, Enemy::globalEnemySkillCategory);
    const float alerted = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return turret->IsInState("Idle"); }, 3));
    ASSERT_EQ(shots.size(), 3u);
    // A warning of 0.5 s and 0.2 s between shots make the three due at 0.5, 0.7 and 0.9 s after
    // the alert. The tolerance leaves room for time moving in whole frames.
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - alerted, 0.5f + 0.2f * i, 0.025f) << i;
    // 1.5 s is still inside the rest of 2 s, so the count must stand at three. The wait that
    // follows runs to 3.5 s, past the rest and the next warning, which together take 2.5 s.
    RunSeconds(1.5f);
    EXPECT_EQ(shots.size(), 3u) << "it rests between barrages";
    EXPECT_TRUE(RunUntil([&] { return shots.size() > 3; }, 2));
    EXPECT_GT(PlayerHealthLost(), 0) << "its bolts strike the players";
}

TEST_F(Turrets, APlayersTurretSkipsWhatItCannotSeeEvenInVersusAndLeavesWhenItsTimeIsUp) {
    Roster::pvp = true;
    const auto turret = MakeTurret({0, 3}, false);
    turret->turretProperties[1].lifeTime = 3;
    // The nearest hostile stands behind a wall; in versus an opponent's summon is found through the allies list.
    const Ref<Enemy> hidden = Foe({4, 3});
    // Moving the knight from one list to the other lets it play the opponent's summon: the turret
    // can now come upon it only through the allies.
    RemoveFirst(Roster::enemies, &hidden->Object());
    Roster::allies.emplace_back(hidden->Object());
    // The wall is centred halfway between the turret at (0, 3) and the hidden knight at (4, 3).
    AddWall({2, 3}, {0.5f, 3});
    const Ref<Enemy> seen = Foe({-6, 3});
    ASSERT_TRUE(RunUntil([&] { return turret->IsInState("Attack"); }, 2));
    // The hidden knight is four units away and the visible one six, so a choice by distance alone
    // would give the other answer.
    EXPECT_EQ(turret->closestTargetInfo.gameObject.Get(), &seen->Object());
    EXPECT_TRUE(RunUntil([&] { return !turret; }, 3)) << "its time is up";
    EXPECT_GT(hitsOnFoe, 0);
    // The versus flag is global and not part of the fixture, so the test hands it back switched
    // off.
    Roster::pvp = false;
}

// Makes chess pieces and notes the time of every landing, from which the tests read how long a
// piece stood and how often it leapt.
class ChessPieces : public Allies {
protected:
    Ref<ChessPiece> Piece(Vec2 from, Vec2 to, bool empowered, Color tint = {1, 1, 1, 1}) {
        const auto piece = Instantiate<ChessPiece>(ChessPiece::Template(), {.position = from});
        piece->landingPosition = to;
        piece->skillCategory = player->skillCategory;
        piece->attack->SetAttackInfo(player->skillCategory, "UseRockThrowBasic", 1);
        piece->isEmpowered = empowered;
        piece->spriteRenderer->color = tint;
        piece->thrownItem->onLandingEventHandlers.Add(this, [this] { landings.push_back(Time::Now()); });
        return piece;
    }
    std::vector<float> landings;
};

// Follows one piece through its states: the first landing, the stand in Idle, a lower second leap
// in Jump, and the end.
TEST_F(ChessPieces, AnEmpoweredPieceStandsASecondAndLeapsOnceMoreOnTheSpot) {
    const auto piece = Piece({1, 0}, {4, 0}, true);
    RunFrames(2);
    EXPECT_EQ(piece->debrisType, RockDebrisType::Light);
    // Read before the first landing, because the second leap is expected at three quarters of this
    // height.
    const float height = piece->thrownItem->throwHeight;
    ASSERT_TRUE(RunUntil([&] { return piece->IsInState("Idle"); }, 3));
    // Piece() asked for level 1, so the second level comes from isEmpowered.
    EXPECT_EQ(piece->attack->atkInfo->skillLevel, 2) << "the landing strikes at the second level";
    EXPECT_TRUE(Contains(Roster::allies, &piece->Object()));
    ASSERT_TRUE(RunUntil([&] { return piece->IsInState("Jump"); }, 1.1f));
    // Measured from the landing and not from Idle, so both waits count: 0.15 + 1 = 1.15 s.
    EXPECT_NEAR(Time::Now() - landings.at(0), 1.15f, 0.05f) << "0.15 s to stand, then a second";
    EXPECT_FLOAT_EQ(piece->thrownItem->throwHeight, height * 0.75f);
    const auto& allies = Roster::allies;
    // The reference above follows the live list, so the size has to be copied while the piece is
    // still in it.
    const size_t before = allies.size();
    ASSERT_TRUE(RunUntil([&] { return !piece; }, 2));
    EXPECT_EQ(landings.size(), 2u);
    EXPECT_EQ(allies.size(), before - 1) << "it leaves the allies when it breaks";
}

// The pit lies exactly where the piece comes down. The only other difference from the test above
// is the tint, which turns the debris from Light to Dark, and the missing empowerment.
TEST_F(ChessPieces, APieceLandingOnAPitBreaksAtOnceAndATintedOneShedsDarkRubble) {
    AddPit({4, 0}, {2, 2});
    const auto piece = Piece({1, 0}, {4, 0}, false, {0.6f, 0.9f, 0.6f, 1});
    RunFrames(2);
    EXPECT_EQ(piece->debrisType, RockDebrisType::Dark);
    ASSERT_TRUE(RunUntil([&] { return !landings.empty(); }, 3));
    EXPECT_TRUE(RunUntil([&] { return !piece; }, 0.1f)) << "no two seconds' stand over a pit";
}

TEST_F(Allies, AVineStaysRootedAndLashesOnlyWhatComesWithinItsReach) {
    const auto vine = Spawning::MakeCopy<BasicMinion>(Template::Find("Allies/VineMinion"), nullptr, {-6, 4});
    vine->parentTrans = player->Object();
    vine->SetSkillInfo(player->skillCategory, "VineMinionLash", 1);
    vine->summonDuration = 30;
    // The foe first stands 0.3 beyond the vine's attackRadius and is later put 0.8 inside it, both
    // measured from the vine at x = -6. The owner is about 7.2 units away at the origin, so a
    // minion that kept to its owner would be seen to move.
    const Ref<Enemy> foe = Foe({-6 + vine->attackRadius + 0.3f, 4});
    RunSeconds(3);
    EXPECT_EQ(hitsOnFoe, 0) << "just out of reach";
    EXPECT_NEAR_VEC2(vine->Position(), Vec2(-6, 4), 0.01f);
    foe->SetPosition({-6 + vine->attackRadius - 0.8f, 4});
    EXPECT_TRUE(RunUntil([&] { return hitsOnFoe > 0; }, 2));
    EXPECT_NEAR_VEC2(vine->Position(), Vec2(-6, 4), 0.01f) << "it never walks, to its foe or to its owner";
}

// The signature monolith never walks to a foe: it fires its beams from where it stands, and none once its time runs
// low.
TEST_F(Allies, AVoidMonolithFiresFromWhereItStandsUntilItsTimeRunsLow) {
    const auto monolith = Spawning::MakeCopy<ChaosMinion>(ChaosMinion::Template(), nullptr, {1, 1});
    monolith->parentTrans = player->Object();
    // The last argument makes it the signature kind, which the swap to ultSprite confirms after
    // one frame.
    monolith->SetSkillInfo(player->skillCategory, "UseFireMinion", 1, true);
    monolith->summonDuration = 3;
    Foe({6, 1});
    RunFrames(1);
    EXPECT_EQ(monolith->spriteRenderer->sprite, monolith->ultSprite);
    const Vec2 stand = monolith->Position();
    ASSERT_TRUE(RunUntil([&] { return hitsOnFoe > 0; }, 1.5f));
    EXPECT_NEAR_VEC2(monolith->Position(), stand, 0.05f);
    ASSERT_TRUE(RunUntil([&] { return TimerService::GetRemainingTime(monolith->durationStopwatchID) < 0.7f; }, 3));
    // Starting from just under 0.7 s left, this wait leaves roughly 0.08 s: late enough for any
    // earlier beam to have ended, yet early enough for the monolith to be there still, as the next
    // line demands.
    RunSeconds(0.62f);
    ASSERT_TRUE(monolith);
    EXPECT_TRUE(Scenes::FindComponents<LaserBeam>().empty()) << "no volley in its last three quarters of a second";
}
