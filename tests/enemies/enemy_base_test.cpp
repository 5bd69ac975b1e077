#include <optional>

#include "areaeffects/attack_orb.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/cooldown.h"
#include "core/skills/cooldown_manager.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "enemies/archetypes/knight.h"
#include "enemies/enemy.h"
#include "enemies/global_stats.h"
#include "enemies/skill_rules.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/records/game_data.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "level/grid/grid.h"
#include "level/grid/tile.h"
#include "level/grid/tile_grid.h"
#include "level/level.h"
#include "level/pathfinding/node_map.h"
#include "level/pathfinding/pathfinder.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/survival/enemy_factory.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using EnemyBase = EnemyTest;

template <class Skill>
Skill& Teach(Enemy& enemy, std::string_view id, const SkillRules& rules = {.maxRadius = 20, .cooldown = 60}) {
    return enemy.fsm->AddState<Skill>(id, &enemy, rules);
}

TEST_F(EnemyBase, TheReadySkillOfTheHighestPriorityIsChosenAndATieGoesToTheFirst) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", {6, 0});
    knight->fsm->ChangeState("Idle");
    knight->cooldownManager->ResetCooldowns();
    Teach<Enemy::SkillState>(*knight, "Low", {.priority = 1, .maxRadius = 20});
    Teach<Enemy::SkillState>(*knight, "First", {.priority = 5, .maxRadius = 20});
    Teach<Enemy::SkillState>(*knight, "Second", {.priority = 5, .maxRadius = 20});
    Teach<Enemy::SkillState>(*knight, "TooFar", {.priority = 9, .maxRadius = 3});
    Teach<Enemy::SkillState>(*knight, "Locked", {.difficulty = 1, .priority = 9, .maxRadius = 20});

    const BoolVarStatMod ban{"Ban", true};
    Enemy::PreventSkills(typeid(Knight), ban, true);
    EXPECT_FALSE(knight->HandleExtraSkills(true, true));
    Enemy::PreventSkills(typeid(Knight), ban, false);
    EXPECT_FALSE(knight->HandleExtraSkills(false, true)) << "out of sight";

    for (const char* expected : {"First", "Second", "Low"}) {
        ASSERT_TRUE(knight->HandleExtraSkills(true, true));
        EXPECT_EQ(knight->fsm->CurrentStateName(), expected);
        EXPECT_FALSE(knight->HandleExtraSkills(true, true)) << "one skill at a time";
        knight->fsm->ChangeState("Idle");
    }
}

// A target chosen in sight is taken to be in sight again only within that frame, while neither end has moved.
TEST_F(EnemyBase, ATargetChosenInSightIsLookedAtAfreshOnceAFrameHasPassedOrEitherHasMoved) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", {6, 0});
    knight->SetEnabled(false);
    knight->lineOfSightLayerMask = ChaosCollisions::layerAllWall;
    const Ref<SceneObject> wall = SceneObject::Create("Wall");
    wall->SetPosition({3, 3});
    wall->SetLayer(Layer("Wall"));
    wall->Add<BoxCollider>()->SetSize({1, 2});
    RunFrames(1);

    ASSERT_TRUE(knight->UpdateTargetInfo(0, true));
    EXPECT_TRUE(knight->HasTargetInfoLOS());
    wall->SetPosition({3, 0});
    RunFrames(1);
    EXPECT_FALSE(knight->HasTargetInfoLOS()) << "a wall came between them in the frame since";

    wall->SetPosition({3, 3});
    RunFrames(1);
    ASSERT_TRUE(knight->UpdateTargetInfo(0, true));
    knight->SetPosition({6, 6});
    EXPECT_FALSE(knight->HasTargetInfoLOS()) << "it stepped behind the wall";
}

TEST_F(EnemyBase, AChargeSkillIsUsedInARowAndComesBackOneAtATime) {
    auto& skill = Teach<Enemy::SkillState>(*SpawnEnemy("Knight", {18, 0}), "Volley", SkillRules::Scripted());
    skill.InitChargeSkillSettings(3, 1.5f);
    for (int use = 0; use < 3; ++use) {
        EXPECT_TRUE(skill.Transition());
        skill.fsm->ChangeState("Idle");
    }
    EXPECT_FALSE(skill.IsReady());
    RunSeconds(1.6f);
    EXPECT_EQ(skill.cooldownRef->chargeCount, 1);
}

TEST_F(EnemyBase, HurtingOneAlertsItsNeighboursButNotTheirs) {
    const Ref<Enemy> near = SpawnEnemy("Knight", {18, -10}), middle = SpawnEnemy("Knight", {18, -3}),
                     far = SpawnEnemy("Knight", {18, 4});
    Strike(*near, PlayerHit(1));
    RunFrames(2);
    EXPECT_TRUE(middle->alerted);
    EXPECT_FALSE(far->alerted);
    EXPECT_TRUE(Reaches(middle, "Chase", 1));
}

TEST_F(EnemyBase, EachListsItsNeighboursOnceInTheOrderMet) {
    const Ref<Enemy> first = SpawnEnemy("Knight", {18, -10}), second = SpawnEnemy("Knight", {18, -7}),
                     far = SpawnEnemy("Knight", {18, 4});
    // A minion that its summoner lists before it starts is not listed again as it does.
    const Ref<Enemy> minion = Enemy::Spawn("Knight", {19, -9}), late = Enemy::Spawn("Knight", {17, -9});
    first->AddNearbyEnemy(minion);
    RunFrames(1);
    EXPECT_EQ(first->nearbyEnemyList, (Enemy::List{second, minion, late}));
    EXPECT_EQ(second->nearbyEnemyList, (Enemy::List{first, minion, late}));
    EXPECT_EQ(minion->nearbyEnemyList, (Enemy::List{second, first, late}));
    EXPECT_TRUE(far->nearbyEnemyList.empty());
}

TEST_F(EnemyBase, AnAlertedEnemyFindsItsWayRoundWallsAndPits) {
    EnterScene("Fire");
    ASSERT_TRUE(RunUntil([] { return Pathfinder::nodeMapGenerated; }));
    const std::vector<Node*>& nodes = Pathfinder::nodeMap.Nodes();
    const auto isRoundACorner = [&](const Node* node) {
        const auto path =
            Pathfinder::GetPath(Pathfinder::nodeMap, node->coordinate, player->Position(), ChaosCollisions::layerAll);
        return path && path->totalDistance > 25 && path->totalDistance < 50 &&
               !SpaceQueries::CheckLine(node->coordinate, player->Position(), ChaosCollisions::layerAll);
    };
    const auto start = std::ranges::find_if(nodes, isRoundACorner);
    ASSERT_NE(start, nodes.end());
    // Only walls and pits stand in its way: not the floor's own enemies, nor a barrel in a narrow gap.
    for (const Ref<Enemy>& other : Scenes::FindComponents<Enemy>(Inactive::Include)) other->DestroyObject();
    for (const Ref<Destructible>& prop : Scenes::FindComponents<Destructible>()) prop->DestroyObject();
    const Ref<Enemy> knight = Enemy::Spawn("Knight", (*start)->coordinate, {.survivalMode = true});
    EXPECT_TRUE(Reaches(knight, "Attack", 25));
}

// Past the floor's edge stands neither floor nor wall to meet: one that a push or a throw has put there falls, or a
// locked room would wait on it for ever. One on the edge's last floor stands.
TEST_F(EnemyBase, OnePastTheFloorsEdgeFallsAndOneBesideItStands) {
    EnterScene("Fire");
    const TileGrid& grid = *Level::tileGrid;
    std::optional<IntVec2> edge;
    grid.ForEachTile([&](const Tile& tile, int row, int col) {
        if (!edge && tile.IsFloor() && !grid.Holds(row, col + 1, &Tile::IsVisibleTerrain)) edge = IntVec2(row, col);
    });
    ASSERT_TRUE(edge) << "the floor has no edge to the east";
    for (const Ref<Enemy>& other : Scenes::FindComponents<Enemy>(Inactive::Include)) other->DestroyObject();
    const Vec2 corner = Level::levelContainer->Position(), border = corner + CellCorner(*edge) + Vec2(1, -0.5f);
    const Ref<Enemy> beyond = SpawnEnemy("BlobMini", border + Vec2(0.3f, 0));
    const Ref<Enemy> beside = SpawnEnemy("BlobMini", border - Vec2(0.3f, 0));
    ASSERT_TRUE(Reaches(beyond, "Fall", 1));
    EXPECT_TRUE(RunUntil([&] { return !beyond || beyond->IsInState("Dead"); }, 3)) << "it fell and is gone";
    EXPECT_FALSE(beside->IsInState("Fall"));
}

TEST_F(EnemyBase, SurroundPointsOfDestroyedEnemiesAreFreeAgain) {
    const auto surround = [] {
        Enemy::List holders;
        for (int i = 0; i < 9; ++i) {
            const Ref<Enemy> knight = Enemy::Spawn("Knight", Geometry::GetCirclePositionVector(8, i) * 3);
            knight->UpdateTargetInfo();
            if (knight->GetSurroundPoint() != Vec2::Zero) holders.push_back(knight);
        }
        return holders;
    };
    const Enemy::List first = surround();
    EXPECT_EQ(first.size(), 8u);
    for (const Ref<Enemy>& knight : first) knight->Object().DestroyNow();
    EXPECT_EQ(surround().size(), 8u);
}

TEST_F(EnemyBase, ADeathCountsOnceHoweverOftenItIsEntered) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", {18, 0});
    for (int i = 0; i < 2; ++i) knight->fsm->ChangeState("Dead", true);
    EXPECT_EQ(Level::enemiesDefeatedCount, 1);
    EXPECT_EQ(GameDataManager::gameData.gameStats.GetEnemyDefeatedCount("Knight"), 1);
}

// The floor counts as fallen only the foes of its total: what a foe summons or splits into, a dove, or the exit room's
// guard carried the count past it, as far as 56 of 34.
TEST_F(EnemyBase, OnlyTheFoesOfTheFloorsTotalCountAsFallen) {
    const struct {
        const char* kind;
        bool summoned;
        int counted;
    } foes[] = {{"Knight", false, 1}, {"Knight", true, 0}, {"Dove", false, 0}};
    for (const auto& [kind, summoned, counted] : foes) {
        Level::enemiesDefeatedCount = 0;
        const Ref<Enemy> foe = Enemy::Spawn(kind, {18, 0}, {.overrideCountDeath = summoned});
        ASSERT_TRUE(foe) << kind;
        foe->fsm->ChangeState("Dead", true);
        EXPECT_EQ(Level::enemiesDefeatedCount, counted) << kind << (summoned ? ", summoned" : "");
    }
}

// A wave that its players lost comes again whole: what it sends off has fallen to nobody, and those of it that fell
// before are foes of the floor once more, so that the count reaches the total, and no further, as the wave is won.
TEST_F(EnemyBase, AWaveThatComesAgainCountsEachOfItsFoesAsItFalls) {
    const auto factory = Instantiate<EnemyFactory>("Environment/EnemyFactory", {.position = Vec2(18, 0)});
    factory->enemyTemplateKey = "Knight";
    factory->maxSpawnCycles = 2;
    factory->enemiesPerCycle = 1;
    factory->spawnTimer = factory->spawnInterval = 0;
    Level::totalEnemyCount = 2;
    const auto wave = [&] {
        factory->spawning = true;
        EXPECT_TRUE(RunUntil([&] { return factory->spawnedEnemies->size() == 2; }));
        return *factory->spawnedEnemies;
    };
    wave()[0]->fsm->ChangeState("Dead", true);
    factory->ResetFactory();
    RunFrames(2);
    EXPECT_EQ(Level::enemiesDefeatedCount, 1);
    EXPECT_EQ(Level::totalEnemyCount, 3);
    for (const Ref<Enemy>& foe : wave()) foe->fsm->ChangeState("Dead", true);
    EXPECT_EQ(Level::enemiesDefeatedCount, 3);
    EXPECT_EQ(Level::totalEnemyCount, 3);
}

TEST_F(EnemyBase, ScalingReplacesItselfAndSparesStatusEffects) {
    const auto damage = [](std::string_view id) {
        return StatManager::GetSkillData(Enemy::globalEnemySkillCategory, id)->GetValue<int>(StatData::damageStr);
    };
    const auto knightHealth = [] { return SpawnEnemy("Knight", {18, 0})->health->CurrentHealthValue(); };
    EnemyGlobalStatManager::ResetScaling();
    const int health = knightHealth(), slash = damage("NeutralKnightAttack"), burn = damage("BurnStatus");

    for (const auto& [difficulty, bonus] : {std::pair{0, -10}, {2, 30}, {5, 70}}) {
        SetDifficulty(difficulty);
        EnemyGlobalStatManager::CalculateScaling();
        EXPECT_EQ(knightHealth(), health + bonus);
    }
    EnemyGlobalStatManager::useDiffScaling = true;
    for (int stage = 0; stage < 2; ++stage) EnemyGlobalStatManager::CalculateScaling();
    EXPECT_EQ(knightHealth(), health + 25);
    EXPECT_EQ(damage("NeutralKnightAttack"), Math::CeilToInt(static_cast<float>(slash) * 1.15f));
    EXPECT_EQ(damage("BurnStatus"), burn);
    EXPECT_NEAR(Enemy::SkillState::WindupMultiStat().CurrentValue(), 0.85f, 1e-4);

    EnemyGlobalStatManager::ResetScaling();
    EXPECT_EQ(damage("NeutralKnightAttack"), slash);
}

TEST_F(EnemyBase, EasyModeTakesAFifthOffTheHealthThatTheDifficultyGives) {
    const auto knightHealth = [] { return SpawnEnemy("Knight", {18, 0})->health->CurrentHealthValue(); };
    GameSettings& settings = GameDataManager::gameSettings;
    EnemyGlobalStatManager::ResetScaling();
    SetDifficulty(2);
    EnemyGlobalStatManager::CalculateScaling();
    const int health = knightHealth();

    settings.isEasyMode = true;
    settings.SetEasyMode();
    EXPECT_EQ(knightHealth(), Math::CeilToInt(static_cast<float>(health) * 0.8f));
    settings.isEasyMode = false;
    settings.SetEasyMode();
    EXPECT_EQ(knightHealth(), health);
    EnemyGlobalStatManager::ResetScaling();
}

TEST_F(EnemyBase, ATurnedEnemyFightsItsOwnSide) {
    player->SetPosition({-18, 0});
    const Ref<Enemy> traitor = SpawnEnemy("Lancer", {10, 0}), loyal = SpawnEnemy("SkeletonMage", {13, 0});
    traitor->SetAffiliation(false);
    EXPECT_TRUE(RunUntil([&] { return loyal->health->HealthPercentage() < 1; }));
    EXPECT_EQ(PlayerHealthLost(), 0);
}

TEST_F(EnemyBase, AGuestsCopyFollowsTheHostAndGoesWithoutItsProxy) {
    const Ref<Enemy> archer = SpawnEnemy("Archer", {18, 0});
    archer->fsm->isNetEnemy = true;
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    EXPECT_FALSE(archer->UpdateTargetInfo(99));
    BattleServerManager::State = NETWORKSTATE::NONE;

    // It has planned none of these, and may have no target yet.
    for (const char* state : {"Dash", "Attack", "Double", "Chase", "Hurt"}) {
        ASSERT_TRUE(archer->fsm->ChangeNetState(state));
        RunSeconds(0.4f);
        EXPECT_EQ(archer->fsm->CurrentStateName(), state);
    }
    EXPECT_NEAR_VEC2(archer->Position(), Vec2(18, 0), 0.1f);
    EXPECT_TRUE(RunUntil([&] { return !archer; }, 1.2f));
}

// On the guest a copy roams before its proxy binds it, while the floor is still being peopled. What it chooses must
// leave alone the numbers from which both devices go on to dress and people the floor alike.
TEST_F(EnemyBase, ACopyThatNoProxyHasBoundLeavesTheGamesNumbersAlone) {
    const Ref<Enemy> rat = SpawnEnemy("Rat", {8, 0});
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    Random::Seed(7);
    for (int turn = 0; turn < 3; ++turn) rat->fsm->ChangeState("Roam", true);
    const uint64_t next = Random::RulesDigest();
    BattleServerManager::State = NETWORKSTATE::NONE;
    Random::Seed(7);
    EXPECT_EQ(next, Random::RulesDigest());
}

// A copy that the guest makes in a fight, as a summons or a wave, comes at a moment of the guest's own: what it draws
// as it is made, looks about, is alerted or wanders (a dove) must come from its own numbers, or the guest's game
// numbers run apart from the host's.
TEST_F(EnemyBase, WhatACopyDrawsAsItComesAndLooksAboutLeavesTheGamesNumbersAlone) {
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    for (const std::string_view kind : {"Knight", "FlameZoneEnemy", "Cyclops", "LaserOrb", "Dove"}) {
        Random::Seed(7);
        const Ref<Enemy> copy = SpawnEnemy(kind, {8, 0});
        copy->RandomizeExtraSkillCDs();
        RunSeconds(1.5f);
        const uint64_t next = Random::RulesDigest();
        Random::Seed(7);
        EXPECT_EQ(next, Random::RulesDigest()) << kind;
        copy->DestroyObject();
        RunFrames(1);
    }
    BattleServerManager::State = NETWORKSTATE::NONE;
}

// Before a proxy bound it, which the host's enemies wait a frame for and the guest's copies longer, every enemy of a
// two-device game drew from one fixed seed: a floor's pinatas all set off together the same way, and every ring of
// orbs began at one angle.
TEST_F(EnemyBase, EnemiesThatNoProxyHasBoundDrawApartYetAlikeOnBothDevices) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    std::vector<Vec2> setOff;
    for (const Vec2 place : {Vec2(-8, 6), Vec2(8, 6)}) {
        const Ref<Enemy> pinata = SpawnEnemy("Pinata", place);
        ASSERT_TRUE(RunUntil([&] { return pinata->IsInState("Roam"); }, 4));
        setOff.push_back(pinata->movement->moveVector);
        pinata->DestroyObject();
    }
    EXPECT_NE(setOff[0], setOff[1]);

    // Where its orbs begin, seen from it: the host's familiar and the guest's copy of it agree.
    const auto ring = [&](Vec2 place, NETWORKSTATE side) {
        BattleServerManager::State = side;
        const Ref<Enemy> familiar = SpawnEnemy("OrbRevolveFamiliar", place);
        std::vector<Vec2> offsets;
        for (const Ref<AttackOrb>& orb : Scenes::FindComponents<AttackOrb>()) {
            if (orb->orbitTrans == familiar->hurtBoxTransform)
                offsets.push_back(orb->Object().Position() - familiar->HurtBoxPosition());
        }
        familiar->DestroyObject();
        RunFrames(1);
        return offsets;
    };
    const std::vector<Vec2> hosts = ring({0, -6}, NETWORKSTATE::HOST);
    ASSERT_FALSE(hosts.empty());
    EXPECT_EQ(ring({0, -6}, NETWORKSTATE::CLIENT), hosts);
    EXPECT_NE(ring({5, -6}, NETWORKSTATE::HOST), hosts);
    BattleServerManager::State = NETWORKSTATE::NONE;
}

TEST_F(EnemyBase, ARushDoublesTheSpeedUntilTheTargetIsInReach) {
    const Ref<Enemy> knight = Enemy::Spawn("Knight", {9, 0});
    const float speed = knight->movement->moveSpeedStat.CurrentValue();
    const auto speedIs = [&](float value) {
        return [=] { return knight->movement->moveSpeedStat.CurrentValue() == value; };
    };
    Teach<Enemy::RushState>(*knight, "Rush").Transition();
    ASSERT_TRUE(RunUntil(speedIs(2 * speed), 1));
    ASSERT_TRUE(RunUntil(speedIs(speed), 1.5f));
    EXPECT_LT(Distance(knight->Position(), player->Position()), 2);
    EXPECT_FALSE(knight->enemySkillUseInProgress);
}

TEST_F(EnemyBase, RegenerationMakesUpTheMissingHealthInWholeSteps) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", {18, 0});
    knight->health->critHealModStat.Initialize(0);
    const int full = knight->health->CurrentHealthValue();
    auto& regen = Teach<Enemy::RegenState>(*knight, "Regen");
    regen.intervalTime = 0.1f;
    EXPECT_FALSE(regen.Transition());
    knight->health->SetCurrentHealthValue(full - 83);
    ASSERT_TRUE(regen.Transition());
    ASSERT_TRUE(RunUntil([&] { return !regen.IsCurrent(); }));
    EXPECT_EQ(knight->health->CurrentHealthValue(), full - 3);
}

TEST_F(EnemyBase, ABlizzardStrikesItsCountWithoutStunning) {
    const Ref<Enemy> mage = Enemy::Spawn("SkeletonMage", {7, 0});
    auto& blizzard = Teach<Enemy::BlizzardState>(*mage, "NeutralKnightAttack");
    int hits = 0;
    player->health->takeDamageActualHandlers.Add(&blizzard, [&](AttackInfo& hit, Entity*) { hits += !hit.canHitStun; });
    mage->useExitTransitions = false;
    mage->UpdateTargetInfo();
    blizzard.Transition();
    RunSeconds(5);
    EXPECT_EQ(hits, blizzard.maxHits);
}

// The host looses its arrow and moves on; its word reaches the archer's copy a moment behind, with its arrow still on
// the string, which the copy took down, and the guest's player was struck by an arrow it never saw. Cut short on the
// host as well, by a blow, the shot flies on neither device.
TEST_F(EnemyBase, AnArchersCopyLoosesTheArrowThatTheHostsWordFindsOnTheString) {
    const Ref<Player> prey = SpawnPlayer({0, 0});
    for (const auto& [kind, next, flying] : {std::tuple{"Archer", "Chase", 1},
                                             {"Archer", "Hurt", 0},
                                             {"FlameArcher", "Chase", 3},
                                             {"FlameArcher", "Hurt", 0},
                                             {"SuperArcher", "Chase", 1},
                                             {"SuperArcher", "Hurt", 0}}) {
        const Ref<Enemy> archer = SpawnEnemy(kind, {8, 0});
        archer->fsm->isNetEnemy = true;
        archer->SetClosestTargetInfo(Entity::GetTargetInfoFromObject(&prey->Object(), 8));
        ASSERT_TRUE(archer->fsm->ChangeNetState("Attack"));
        RunFrames(5);
        // The host's word says whether its shot went.
        archer->hostVolleys = flying > 0 ? 1 : 0;
        ASSERT_TRUE(archer->fsm->ChangeNetState(next));
        RunFrames(1);
        const auto flown =
            std::ranges::count_if(Scenes::FindComponents<Projectile>(), [&](const Ref<Projectile>& arrow) {
                return arrow->parentEntity == archer.Get() && !arrow->IsSpent() &&
                       arrow->attackBox->Object().IsActiveSelf();
            });
        EXPECT_EQ(flown, flying) << kind << " into " << next;
        archer->Object().DestroyNow();
    }
}

}  // namespace
