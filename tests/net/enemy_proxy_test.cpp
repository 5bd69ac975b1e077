#include "net/enemy_proxy.h"

#include <thread>

#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/fire/vacuum_explosion.h"
#include "bosses/boss.h"
#include "bosses/boss_skill.h"
#include "bosses/mini_boss.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/util/shared.h"
#include "enemies/archetypes/mage.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_manager.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

NET_SENDS(NetEnemyController, GetTargetName,
          (float distance, const std::string& targetName, Vec3 targetPosition, Vec3 hurtBoxPosition,
           const std::string& hurtBoxName));
NET_SENDS(NetEnemyController, OnBossAim,
          (uint32_t lookKey, int look, const std::string& targetName, Vec2 position, Vec2 hurtBoxPosition, Vec2 from));
NET_SENDS(NetEnemyController, OnBossPlan, (int patternIndex, int skillIndex, bool ultimate));
NET_SENDS(NetEnemyController, OnHostsChoice, (int choice));
NET_SENDS(NetEnemyController, OnSetNextState, (const std::string& stateName, uint32_t drawSeed, int volleysLoosed));
NET_SENDS(NetEnemyController, OnSurroundPlace, (Vec2 offset));
NET_SENDS(NetEnemyController, SetP2Connect, ());

namespace {

// The real game as a guest of a bare host, which has one proxy and no game of its own.
class EnemyProxyTest : public GameTest {
protected:
    void SetUp() override {
        EnterScene();
        const Ref<NetManager> host = MakeObjectWith<NetManager>();
        host->port = 0;
        host->StartHost();
        const auto guest = Instantiate<BattleServerManager>("Network/SocketManager");
        guest->networkAddress = "127.0.0.1";
        guest->port = host->ListeningPort();
        guest->StartClient();
        proxy = host->Spawn(guest->enemyCtrl)->Get<NetEnemyController>();
        proxy->isP2Connect = true;
        proxy->HealthValue = 100;
        ASSERT_TRUE(Eventually([&] { return guest->FindObject(1) != nullptr; }));

        enemy = Enemy::Spawn("Knight", {0, 0});
        guest->FindObject(1)->Get<NetEnemyController>()->trackName = "Knight";
        ASSERT_TRUE(Eventually([&] { return enemy->fsm->isNetEnemy; }));
    }

    static bool Eventually(const std::function<bool()>& condition) {
        return RunUntil(
            [&] { return condition() || (std::this_thread::sleep_for(std::chrono::milliseconds(1)), false); }, 60);
    }

    // A further proxy of the host's, and this device's instance of it, which binds the next enemy of that kind.
    std::pair<Ref<NetEnemyController>, Ref<NetEnemyController>> ProxyFor(const std::string& kind) {
        const auto manager = BattleServerManager::Instance();
        const Ref<NetEnemyController> hosts = proxy->Manager()->Spawn(manager->enemyCtrl)->Get<NetEnemyController>();
        hosts->isP2Connect = true;
        const uint32_t id = hosts->NetId();
        EXPECT_TRUE(Eventually([&] {
            return manager->FindObject(id) && manager->FindObject(id)->Get<NetEnemyController>()->isP2Connect;
        }));
        const Ref<NetEnemyController> here = manager->FindObject(id)->Get<NetEnemyController>();
        here->trackName = kind;
        return {hosts, here};
    }

    // The host's enemy of that kind on the left, bound through its proxy to the guest's copy on the right, both with
    // the prey as their target.
    struct BoundPair {
        Ref<Enemy> hostsEnemy, copy;
    };
    BoundPair BindPair(const std::string& kind, const std::string& trackName, const Ref<Player>& prey) {
        const Ref<Enemy> hostsEnemy = Enemy::Spawn(kind, {-6, 0});
        hostsEnemy->netController = ProxyFor("").second;
        const auto [hosts, here] = ProxyFor(trackName);
        const Ref<Enemy> copy = Enemy::Spawn(kind, {6, 0});
        EXPECT_TRUE(Eventually([&] { return here->trackTarget == copy; }));
        hostsEnemy->netController = hosts;
        hosts->trackTarget = hostsEnemy;
        hosts->isTracked = true;
        Net::GetTargetName(hosts, 6, prey->Object().Name(), Vec3(), Vec3(), "null");
        RunFrames(2);
        return {hostsEnemy, copy};
    }

    // Plays the host's part: its enemy, with a proxy, enters the state as the host's would.
    static void EnterAsHost(Enemy& hostsEnemy, const std::string& state, const Ref<SceneObject>& target) {
        // Made on this device, a guest's, it took itself for a copy.
        hostsEnemy.fsm->awaitsHost = false;
        BattleServerManager::State = NETWORKSTATE::HOST;
        if (target) hostsEnemy.SetClosestTargetInfo(Entity::GetTargetInfoFromObject(target, 3));
        hostsEnemy.fsm->ChangeState(state, true);
        BattleServerManager::State = NETWORKSTATE::CLIENT;
    }

    Ref<NetEnemyController> proxy;
    Ref<Enemy> enemy;
};

TEST_F(EnemyProxyTest, TheGuestsCopyFollowsPlaceHealthAndRemoval) {
    proxy->position = Vec3(12, 0, 0);
    proxy->HealthValue = 40;
    EXPECT_TRUE(Eventually([&] { return enemy->health->CurrentHealthValue() == 40; }));
    EXPECT_NEAR_VEC2(enemy->Position(), Vec2(12, 0), 0.01f);
    proxy->DestroyObject();
    EXPECT_TRUE(Eventually([&] { return !enemy; }));
}

TEST_F(EnemyProxyTest, AStateThatTheEnemyLacksIsPassedOver) {
    Net::OnSetNextState(proxy, "NoSuchState", 0, 0);
    Net::OnSetNextState(proxy, "Hurt", 0, 0);
    EXPECT_TRUE(Eventually([&] { return enemy->IsInState("Hurt"); }));
}

// The host's elite has begun to summon before this device's copy of it has come into being.
TEST_F(EnemyProxyTest, ACopyMadeLateTakesUpTheStateThatTheHostsEnemyIsIn) {
    const auto manager = BattleServerManager::Instance();
    const Ref<NetEnemyController> hosts = proxy->Manager()->Spawn(manager->enemyCtrl)->Get<NetEnemyController>();
    hosts->isP2Connect = true;
    ASSERT_TRUE(Eventually(
        [&] { return manager->FindObject(2) && manager->FindObject(2)->Get<NetEnemyController>()->isP2Connect; }));
    manager->FindObject(2)->Get<NetEnemyController>()->trackName = "SuperSummoner";
    Net::OnSetNextState(hosts, "SuperSummonerOrbMinion", 0, 0);
    RunFrames(10);

    const Ref<Enemy> summoner = Enemy::Spawn("SuperSummoner", {3, 0});
    ASSERT_TRUE(Eventually([&] { return summoner->fsm->isNetEnemy; }));
    EXPECT_TRUE(summoner->IsInState("SuperSummonerOrbMinion"));
    const auto isOrb = [](const Ref<SceneObject>& object) { return object && object->Get<Enemy>()->summoned; };
    EXPECT_TRUE(Eventually([&] { return std::ranges::count_if(Roster::enemies, isOrb) == 7; }));

    // The host's word of its state as they were bound names the state again; the copy, in it already, summoned a
    // second ring that no orb of the host's would follow.
    Net::OnSetNextState(hosts, "SuperSummonerOrbMinion", 0, -1);
    RunSeconds(2);
    EXPECT_EQ(std::ranges::count_if(Roster::enemies, isOrb), 7);
}

// The host's enemy had roamed and stopped before this device's copy of it came into being: the binding put the copy's
// own place in the place of the host's report, and the host, whose enemy stood still, sent no other.
TEST_F(EnemyProxyTest, ACopyBoundLateGoesToWhereTheHostsEnemyStands) {
    const auto [hosts, here] = ProxyFor("Pinata");
    hosts->position = Vec3(9, 0, 0);
    ASSERT_TRUE(Eventually([&] { return here->position.Value() == Vec3(9, 0, 0); }));
    const Ref<Enemy> pinata = Enemy::Spawn("Pinata", {6, 0});
    ASSERT_TRUE(Eventually([&] { return here->trackTarget == pinata; }));
    RunSeconds(1);
    EXPECT_NEAR_VEC2(pinata->Position(), Vec2(9, 0), 0.01f);
}

// The host's enemy took a blow before this device's copy of it came into being, and the host reports health only as it
// changes: the copy stood unhurt until the next blow.
TEST_F(EnemyProxyTest, ACopyBoundLateTakesTheHealthThatTheHostsEnemyHasLeft) {
    const auto [hosts, here] = ProxyFor("Pinata");
    hosts->HealthValue = 7;
    ASSERT_TRUE(Eventually([&] { return here->HealthValue.Value() == 7; }));
    const Ref<Enemy> pinata = Enemy::Spawn("Pinata", {6, 0});
    ASSERT_GT(pinata->health->CurrentHealthValue(), 7);
    ASSERT_TRUE(Eventually([&] { return here->trackTarget == pinata; }));
    EXPECT_EQ(pinata->health->CurrentHealthValue(), 7);
}

// The host's new floor sent its proxies while this device was still leaving the last scene, and they went with it: the
// floor's enemies here were never bound, and stood on unhurt after the host had killed them.
TEST_F(EnemyProxyTest, AProxyThatArrivesDuringASceneChangeBindsInTheNewScene) {
    const auto manager = BattleServerManager::Instance();
    proxy->Manager()->Object().SurviveLoads();
    LoadLevel("DevHub");
    RunFrames(1);
    ASSERT_TRUE(IsChangingScene());
    const Ref<NetEnemyController> hosts = proxy->Manager()->Spawn(manager->enemyCtrl)->Get<NetEnemyController>();
    hosts->Object().SurviveLoads();
    hosts->isP2Connect = true;
    ASSERT_TRUE(Eventually([&] { return manager->FindObject(2) != nullptr; }));
    manager->FindObject(2)->Get<NetEnemyController>()->trackName = "Knight";

    FinishSceneChange();
    const Ref<Enemy> knight = Enemy::Spawn("Knight", {4, 0});
    EXPECT_TRUE(Eventually([&] { return knight->fsm->isNetEnemy; }));
    hosts->position = Vec3(12, 0, 0);
    EXPECT_TRUE(Eventually([&] { return Distance(knight->Position(), {12, 0}) < 0.1f; }));
}

// Before its proxy had bound it, the guest's copy chose for itself: it roamed, and went where the host's did not.
TEST_F(EnemyProxyTest, AGuestsCopyThatNoProxyHasBoundWaitsForTheHostsWord) {
    const Ref<Enemy> pinata = Enemy::Spawn("Pinata", {6, 0});
    RunSeconds(5);
    ASSERT_TRUE(pinata);
    EXPECT_EQ(pinata->fsm->CurrentStateName(), "Idle");
    EXPECT_NEAR_VEC2(pinata->Position(), Vec2(6, 0), 0.01f);

    const auto [hosts, here] = ProxyFor("Pinata");
    ASSERT_TRUE(Eventually([&] { return here->trackTarget == pinata; }));
    Net::OnSetNextState(hosts, "Roam", 3, 0);
    EXPECT_TRUE(Eventually([&] { return pinata->IsInState("Roam") && pinata->DrawSeed() == 3; }));
}

// The host's clone died before this device's copy of it was made, and its proxy went with it: the copy stood to the
// end, unbound, taking blows that nothing booked. A floor's own enemy waits on for a host still loading the floor.
TEST_F(EnemyProxyTest, ASummonedCopyWhoseProxyWentBeforeItBoundGoes) {
    const auto [hosts, here] = ProxyFor("Rogue");
    hosts->DestroyObject();
    ASSERT_TRUE(Eventually([&] { return !here; }));
    const Ref<Enemy> clone = Enemy::Spawn("Rogue", {6, 0});
    clone->summoned = true;
    const Ref<Enemy> floorsOwn = Enemy::Spawn("Rogue", {-6, 0});
    RunSeconds(Enemy::proxyGraceTime + 1);
    EXPECT_FALSE(clone);
    EXPECT_TRUE(floorsOwn);
}

// The host's enemy set out on a roam before its proxy bound it, and the word of the binding named no state without a
// target: the copy stood idle while its place went roaming.
TEST_F(EnemyProxyTest, ACopyTakesUpTheStateThatTheHostsEnemyWasInAsTheyWereBound) {
    const Ref<Enemy> hostsEnemy = Enemy::Spawn("Pinata", {-6, 0});
    hostsEnemy->netController = ProxyFor("").second;
    const auto [hosts, here] = ProxyFor("Pinata");
    hosts->isP2Connect = false;
    const Ref<Enemy> copy = Enemy::Spawn("Pinata", {6, 0});
    ASSERT_TRUE(Eventually([&] { return here->trackTarget == copy; }));

    EnterAsHost(*hostsEnemy, "Roam", nullptr);
    hostsEnemy->netController = hosts;
    hosts->trackTarget = hostsEnemy;
    hosts->isTracked = true;
    Net::SetP2Connect(hosts);
    ASSERT_TRUE(Eventually([&] { return copy->IsInState("Roam"); }));
    EXPECT_EQ(copy->DrawSeed(), hostsEnemy->DrawSeed());
}

// The copy runs a moment behind the host's enemy, whose word to move on came while the copy still held its fan; the
// copy took the fan down, and the host's struck the guest's player unseen. The word now says what the skill loosed.
TEST_F(EnemyProxyTest, TheHostsWordToMoveOnTellsTheCopyWhatItsSkillLoosed) {
    const Ref<Player> prey = SpawnPlayer({0, 0});
    const auto [hostsEnemy, copy] = BindPair("SkeletonMage", "Mage", prey);

    EnterAsHost(*hostsEnemy, "NeutralMageAttack", &prey->Object());
    const Ref<Mage::BaseSpreadShotState> cast = copy->fsm->GetState<Mage::BaseSpreadShotState>("NeutralMageAttack");
    ASSERT_TRUE(Eventually([&] { return copy->IsInState("NeutralMageAttack") && !cast->projectileList.empty(); }));
    ASSERT_FALSE(cast->waves->projectilesFired);
    hostsEnemy->fsm->GetState<Enemy::SkillState>("NeutralMageAttack")->volleys = 1;
    EnterAsHost(*hostsEnemy, "Reposition", &prey->Object());
    ASSERT_TRUE(Eventually([&] { return copy->IsInState("Reposition"); }));
    EXPECT_EQ(cast->volleys, 1);
    EXPECT_TRUE(cast->waves->projectilesFired);
}

// The elite mage's check chooses its cast as it begins: the host sent the word of the cast twice, once as the cast
// began and again as the check's own change ended, and the copy began its cast again.
TEST_F(EnemyProxyTest, AChangeThatAStateMakesAsItBeginsIsToldOnce) {
    const Ref<Player> prey = SpawnPlayer({0, 0});
    const auto [hostsEnemy, copy] = BindPair("SuperMage", "SuperMage", prey);

    EnterAsHost(*hostsEnemy, "Attack", &prey->Object());
    const std::string cast = hostsEnemy->fsm->CurrentStateName();
    ASSERT_NE(cast, "Attack");
    ASSERT_TRUE(Eventually([&] { return copy->IsInState(cast); }));
    RunFrames(10);
    EXPECT_FALSE(copy->fsm->currentState->WasReentered());
}

// What a state chose at random, seen from the enemy's home or its target, so that two enemies apart compare.
struct DrawnChoice {
    std::string kind, state;
    bool hasTarget;
    std::function<Vec2(Enemy&)> choice;

    friend void PrintTo(const DrawnChoice& row, std::ostream* out) {
        *out << row.kind << " in " << row.state << (row.hasTarget ? ", with a target" : "");
    }
};

class GuestsCopyDrawsAsTheHost : public EnemyProxyTest, public testing::WithParamInterface<DrawnChoice> {};

// The guest's copy chose with its own numbers, and so roamed, dashed or landed elsewhere than the host's enemy.
TEST_P(GuestsCopyDrawsAsTheHost, InTheStateThatTheHostSent) {
    const DrawnChoice& row = GetParam();
    const Vec2 hostsPlace(-8, 0), copysPlace(8, 0), toTarget(3, 0);
    const auto mark = [&](std::string_view name, Vec2 place) {
        const Ref<SceneObject> target = row.hasTarget ? SceneObject::Create(std::string(name)) : nullptr;
        if (target) target->SetPosition(place + toTarget);
        return target;
    };
    const Ref<SceneObject> hostsTarget = mark("HostsPrey", hostsPlace), copysTarget = mark("CopysPrey", copysPlace);

    // The host's enemy needs a proxy only to seed its draws, and this one binds nothing.
    const Ref<Enemy> hostsEnemy = Enemy::Spawn(row.kind, hostsPlace);
    hostsEnemy->netController = ProxyFor("").second;
    const auto [hostsProxy, copysProxy] = ProxyFor(row.kind);
    const Ref<Enemy> copy = Enemy::Spawn(row.kind, copysPlace);
    ASSERT_TRUE(Eventually([&] { return copy->fsm->isNetEnemy; }));
    if (copysTarget)
        Net::GetTargetName(hostsProxy, 3, "CopysPrey", copysPlace + toTarget, copysPlace + toTarget, "null");
    RunFrames(2);

    EnterAsHost(*hostsEnemy, row.state, hostsTarget);
    ASSERT_TRUE(hostsEnemy->IsInState(row.state));
    RunFrames(1);
    const Vec2 hosts = row.choice(*hostsEnemy);
    const uint32_t seed = hostsEnemy->DrawSeed();
    Net::OnSetNextState(hostsProxy, row.state, seed, 0);
    ASSERT_TRUE(Eventually([&] { return copy->IsInState(row.state) && copy->DrawSeed() == seed; }));
    RunFrames(1);
    EXPECT_NEAR_VEC2(row.choice(*copy), hosts, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    EnemyProxyTest, GuestsCopyDrawsAsTheHost,
    testing::Values(
        DrawnChoice{"Pinata", "Roam", false, [](Enemy& pinata) { return pinata.movement->moveVector; }},
        // Not on the game's list of enemies, a rat was never bound, and scurried about as it pleased.
        DrawnChoice{"Rat", "Roam", false, [](Enemy& rat) { return rat.movement->moveVector; }},
        DrawnChoice{"FlameZoneEnemy", "Reposition", false,
                    [](Enemy& caster) {
                        return caster.fsm->GetState<ZoneEnemy::ZoneRepositionState>("Reposition")->targetLocation -
                               caster.myOrigin;
                    }},
        DrawnChoice{"Archer", "Dash", true,
                    [](Enemy& archer) { return archer.fsm->GetState<Enemy::DashState>("Dash")->dashVector; }},
        DrawnChoice{"Rogue", "RandomTeleport", true,
                    [](Enemy& rogue) {
                        const auto teleport = rogue.fsm->GetState<Enemy::RandomTeleportState>("RandomTeleport");
                        return teleport->teleportLocation - teleport->targetPosition;
                    }}),
    [](const auto& info) { return info.param.kind + info.param.state; });

// The host names a target once, when it chooses it; the copy aimed and walked at the place it had then.
TEST_F(EnemyProxyTest, TheGuestsCopySeesItsTargetWhereItNowStands) {
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({3, 0});
    Net::GetTargetName(proxy, 3, "Prey", Vec3(3, 0, 0), Vec3(3, 0, 0), "null");
    ASSERT_TRUE(Eventually([&] { return enemy->closestTargetInfo().gameObject == prey; }));

    prey->SetPosition({-6, 4});
    RunFrames(1);
    EXPECT_NEAR_VEC2(enemy->closestTargetInfo().position, Vec2(-6, 4), 1e-4f);
    EXPECT_NEAR(enemy->UpdateTargetInfo().distance, Distance(enemy->Position(), {-6, 4}), 1e-4f);
    EXPECT_EQ(enemy->closestTargetInfo().gameObject, prey);
}

// Of the eight places around a target the copy took the one nearest to itself on its own device, and walked there
// while the host's enemy walked to another.
TEST_F(EnemyProxyTest, TheGuestsCopySurroundsItsTargetFromThePlaceThatTheHostsTook) {
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({3, 0});
    Net::GetTargetName(proxy, 3, "Prey", Vec3(3, 0, 0), Vec3(3, 0, 0), "null");
    Net::OnSurroundPlace(proxy, {0, -1});
    Net::OnSetNextState(proxy, "Surround", 1, 0);
    ASSERT_TRUE(Eventually([&] { return enemy->IsInState("Surround"); }));
    RunFrames(5);
    EXPECT_EQ(enemy->currentSurroundPoint, Vec2(0, -1));
    Net::OnSurroundPlace(proxy, {});
    EXPECT_TRUE(Eventually([&] { return enemy->currentSurroundPoint == Vec2::Zero; }));
}

// A rat runs on and on in one state. Its copy turned when its own time was up or at a wall that the host's did not
// touch, and from then on drew ahead of the host's for good.
TEST_F(EnemyProxyTest, AGuestsRatTurnsOnlyWhenTheHostsDoes) {
    const auto [hosts, here] = ProxyFor("Rat");
    const Ref<Enemy> rat = Enemy::Spawn("Rat", {6, 0});
    ASSERT_TRUE(Eventually([&] { return rat->fsm->isNetEnemy; }));
    Net::OnSetNextState(hosts, "Roam", 5, 0);
    ASSERT_TRUE(Eventually([&] { return rat->DrawSeed() == 5; }));
    RunFrames(1);
    const Vec2 run = rat->movement->moveVector;

    RunFrames(6 * 60);
    EXPECT_EQ(rat->movement->moveVector, run);
    Net::OnSetNextState(hosts, "Roam", 6, 0);
    ASSERT_TRUE(Eventually([&] { return rat->DrawSeed() == 6; }));
    RunFrames(1);
    EXPECT_NE(rat->movement->moveVector, run);
}

// The copy's own stagger ran out before the host's, and from then on it was sent home, healed and shown in a portal
// every frame until the host's word came.
TEST_F(EnemyProxyTest, AGuestsPinataIsStaggeredUntilTheHostsStaggerEnds) {
    const auto [hosts, here] = ProxyFor("Pinata");
    const Ref<Enemy> pinata = Enemy::Spawn("Pinata", {6, 0});
    ASSERT_TRUE(Eventually([&] { return pinata->fsm->isNetEnemy; }));
    hosts->position = Vec3(9, 0, 0);
    Net::OnSetNextState(hosts, "Hurt", 1, 0);
    ASSERT_TRUE(Eventually([&] { return pinata->IsInState("Hurt"); }));

    RunFrames(3 * 60);
    EXPECT_TRUE(pinata->IsInState("Hurt"));
    EXPECT_NEAR_VEC2(pinata->Position(), Vec2(9, 0), 0.01f);
    // The host's has gone home.
    hosts->position = Vec3(6, 0, 0);
    Net::OnSetNextState(hosts, "Taunt", 2, 0);
    ASSERT_TRUE(Eventually([&] { return pinata->IsInState("Taunt"); }));
    EXPECT_TRUE(Eventually([&] { return Distance(pinata->Position(), {6, 0}) < 0.01f; }));
}

// The same with an elite: once its own stagger had run out it told of the combo every frame until the host's word.
TEST_F(EnemyProxyTest, AGuestsEliteTellsOfItsComboOnceAsTheHostsStaggerEnds) {
    const auto [hosts, here] = ProxyFor("SuperKnight");
    const Ref<Enemy> elite = Enemy::Spawn("SuperKnight", {6, 0});
    ASSERT_TRUE(Eventually([&] { return elite->fsm->isNetEnemy; }));
    std::vector<int> told;
    MiniBoss::miniBossComboEventHandlers.Add(this, [&](MiniBoss*, int hits) { told.push_back(hits); });
    for (uint32_t hit = 1; hit <= 6; ++hit) {
        Net::OnSetNextState(hosts, "Hurt", hit, 0);
        RunFrames(6);
    }

    RunFrames(3 * 60);
    EXPECT_TRUE(elite->IsInState("Hurt"));
    EXPECT_TRUE(told.empty());
    Net::OnSetNextState(hosts, "Ready", 7, 0);
    ASSERT_TRUE(Eventually([&] { return elite->IsInState("Ready"); }));
    RunFrames(10);
    EXPECT_EQ(told, std::vector<int>{6});
    MiniBoss::miniBossComboEventHandlers.RemoveAll(this);
}

// The rogue's clones lunge in as her teleport runs out. Her copy, a moment behind, heard of her shurikens first and
// made none, and the host's clones had nobody here to follow.
TEST_F(EnemyProxyTest, AGuestsRogueBringsHerClonesEvenWhenTheHostsWordComesFirst) {
    const auto [hosts, here] = ProxyFor("SuperRogue");
    const Ref<Enemy> rogue = Enemy::Spawn("SuperRogue", {6, 0});
    ASSERT_TRUE(Eventually([&] { return rogue->fsm->isNetEnemy; }));
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({2, 0});
    Net::GetTargetName(hosts, 4, "Prey", Vec3(2, 0, 0), Vec3(2, 0, 0), "null");
    const auto clones = [] {
        return std::ranges::count_if(Roster::enemies, [](const Ref<SceneObject>& object) {
            const Ref<Enemy> enemy = object ? object->Get<Enemy>() : nullptr;
            return enemy && enemy->summoned && enemy->enemyTypeString == "Rogue";
        });
    };
    Net::OnSetNextState(hosts, "Teleport", 2, 0);
    ASSERT_TRUE(Eventually([&] { return rogue->IsInState("Teleport"); }));
    Net::OnSetNextState(hosts, "SuperRogueShuriken", 3, 0);
    ASSERT_TRUE(Eventually([&] { return rogue->IsInState("SuperRogueShuriken"); }));
    RunFrames(2);
    EXPECT_EQ(clones(), 2);
}

// The rogue hides among three clones where her heal is ready, else among two. Her copy judged that by its own heal,
// which runs apart from the host's: it made a clone that no proxy of the host's bound, and that no blow could kill.
TEST_F(EnemyProxyTest, AGuestsRogueHidesAmongAsManyClonesAsTheHostsDoes) {
    const auto [hosts, here] = ProxyFor("SuperRogue");
    const Ref<Enemy> rogue = Enemy::Spawn("SuperRogue", {6, 0});
    ASSERT_TRUE(Eventually([&] { return rogue->fsm->isNetEnemy; }));
    const auto clones = [] {
        return std::ranges::count_if(Roster::enemies, [](const Ref<SceneObject>& object) {
            const Ref<Enemy> enemy = object ? object->Get<Enemy>() : nullptr;
            return enemy && enemy->summoned && enemy->enemyTypeString == "Rogue";
        });
    };
    // At full health her own heal is not ready here.
    Net::OnHostsChoice(hosts, 4);
    Net::OnSetNextState(hosts, "Stealth", 2, 0);
    ASSERT_TRUE(Eventually([&] { return rogue->IsInState("Stealth"); }));
    RunFrames(2);
    EXPECT_EQ(clones(), 3);
}

class AGuestsElite : public EnemyProxyTest, public testing::WithParamInterface<std::string> {};

// A skill opens the armour for a moment and closes it as it runs out. The copy, a moment behind, heard of the host's
// next state before its own skill had run out, and went about open, flashing red at every blow that the host's armour
// turned.
TEST_P(AGuestsElite, ClosesItsArmourAsTheHostMovesItOn) {
    const auto [hosts, here] = ProxyFor(GetParam());
    const Ref<MiniBoss> elite = Enemy::Spawn(GetParam(), {6, 0}).As<MiniBoss>();
    ASSERT_TRUE(Eventually([&] { return elite->fsm->isNetEnemy; }));
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({2, 0});
    Net::GetTargetName(hosts, 4, "Prey", Vec3(2, 0, 0), Vec3(2, 0, 0), "null");
    const std::string rest = elite->fsm->HasState("Chase") ? "Chase" : elite->fsm->defaultStateName;
    std::vector<std::string> skills;
    for (const std::string& name : elite->fsm->States().Keys()) {
        // A stealth leaves the armour open for as long as it lasts, on the host too.
        const bool opensOtherwise = Contains(name, "Stealth") || Contains(name, "Hurt") || Contains(name, "Dead");
        if (!opensOtherwise && name != rest && !Contains(name, "Fall") && !Contains(name, "Frozen"))
            skills.push_back(name);
    }

    uint32_t seed = 1;
    int opened = 0;
    for (const std::string& skill : skills) {
        Net::OnSetNextState(hosts, skill, ++seed, 0);
        ASSERT_TRUE(Eventually([&] { return elite->IsInState(skill); }));
        if (!RunUntil([&] { return elite->health->flashRedOnHit || elite->fsm->holdsForHost; }, 4)) continue;
        if (!elite->health->flashRedOnHit || elite->fsm->holdsForHost) continue;
        ++opened;
        Net::OnSetNextState(hosts, rest, ++seed, 0);
        ASSERT_TRUE(Eventually([&] { return elite->IsInState(rest); })) << skill;
        EXPECT_FALSE(elite->health->flashRedOnHit) << "open after " << skill;
        EXPECT_TRUE(elite->health->IgnoreHurtState()) << "open after " << skill;
    }
    EXPECT_GT(opened, 0) << "none of its skills opens its armour";
}

INSTANTIATE_TEST_SUITE_P(EnemyProxyTest, AGuestsElite,
                         testing::Values("SuperKnight", "SuperLancer", "SuperMage", "SuperRogue", "SuperArcher",
                                         "SuperSummoner", "SuperCoffin"),
                         [](const auto& info) { return info.param; });

}  // namespace

// The boss's copy ran its own skills on the guest: a line across the arena sets its place every step, and the pull
// towards the host's boss could not undo it, so that the two devices saw it units apart.
TEST_F(EnemyProxyTest, AGuestsBossStandsWhereTheHostsDoesWhileItsOwnSkillWouldCarryItOff) {
    const auto [hosts, here] = ProxyFor("FireBoss");
    const Ref<Boss> boss = Instantiate<Boss>("Bosses/FireBoss", {.position = Vec2(6, 0)});
    ASSERT_TRUE(Eventually([&] { return boss->fsm->isNetEnemy; }));
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({6, -5});
    Net::GetTargetName(hosts, 5, "Prey", Vec3(6, -5, 0), Vec3(6, -5, 0), "null");
    hosts->position = Vec3(6, 0, 0);
    Net::OnSetNextState(hosts, "FireBossDragonLine", 3, 0);
    ASSERT_TRUE(Eventually([&] { return boss->IsInState("FireBossDragonLine"); }));
    float farthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        farthest = std::max(farthest, Distance(boss->Position(), {6, 0}));
    }
    EXPECT_LT(farthest, 0.01f);
}

namespace {

struct UltimateCase {
    const char* name;
    bool hostsUltimate;
    bool copysOwnCooldownReady;  // With it, its own count through the pattern would have queued the ultimate.

    friend void PrintTo(const UltimateCase& row, std::ostream* out) { *out << row.name; }
};

class BossPlanTest : public EnemyProxyTest, public ::testing::WithParamInterface<UltimateCase> {};

}  // namespace

// The guest's copy of the boss chose its ultimate by its own count through the pattern and its own cooldown, which
// began as its own introduction ended: it rained meteors where the host's leapt at a player, or the other way round.
TEST_P(BossPlanTest, AGuestsBossPlaysItsUltimateJustWhenTheHostsDoes) {
    const auto [hosts, here] = ProxyFor("FireBoss");
    const Ref<Boss> boss = Instantiate<Boss>("Bosses/FireBoss", {.position = Vec2(6, 0)});
    ASSERT_TRUE(Eventually([&] { return boss->fsm->isNetEnemy; }));
    const Ref<SceneObject> prey = SceneObject::Create("Prey");
    prey->SetPosition({6, -5});
    Net::GetTargetName(hosts, 5, "Prey", Vec3(6, -5, 0), Vec3(6, -5, 0), "null");
    hosts->position = Vec3(6, 0, 0);
    boss->bossUltimateState->SetUltIsReady(GetParam().copysOwnCooldownReady);

    const int last = boss->attackIndexCurrentMax - 1;
    Net::OnBossPlan(hosts, Boss::bossUltimateAttackPatternIndex, last - 1, false);
    Net::OnSetNextState(hosts, "FireBossFireBarrage", 1, 0);
    ASSERT_TRUE(Eventually([&] { return boss->IsInState("FireBossFireBarrage"); }));
    ASSERT_TRUE(RunUntil([&] { return boss->fsm->holdsForHost; }, 5)) << "the barrage never ran out on its own";
    EXPECT_EQ(boss->attackIndex, last - 1) << "the copy counted on through the pattern by itself";

    Net::OnBossPlan(hosts, Boss::bossUltimateAttackPatternIndex, last, GetParam().hostsUltimate);
    Net::OnSetNextState(hosts, "FireBossHeelDrop", 2, 0);
    ASSERT_TRUE(Eventually([&] { return boss->IsInState("FireBossHeelDrop"); }));
    EXPECT_EQ(boss->ultUsed, GetParam().hostsUltimate);
    const auto meteorFalls = [] { return !Scenes::FindComponents<MeteorStrike>().empty(); };
    EXPECT_EQ(RunUntil(meteorFalls, 3), GetParam().hostsUltimate);
}

INSTANTIATE_TEST_SUITE_P(, BossPlanTest,
                         ::testing::Values(UltimateCase{"HostsUltimateBeforeTheCopysCooldown", true, false},
                                           UltimateCase{"HostsOrdinaryLeapThoughTheCopysCooldownIsOver", false, true}),
                         [](const auto& info) { return info.param.name; });

// A peer is not trusted: a plan that names no skill of the boss is dropped, and leaves its own alone.
TEST_F(EnemyProxyTest, AGuestsBossDropsAPlanOutsideItsPatterns) {
    const auto [hosts, here] = ProxyFor("FireBoss");
    const Ref<Boss> boss = Instantiate<Boss>("Bosses/FireBoss", {.position = Vec2(6, 0)});
    ASSERT_TRUE(Eventually([&] { return boss->fsm->isNetEnemy; }));
    for (const auto& [pattern, skill] : {std::pair{-1, 0}, {99, 0}, {0, -1}, {0, 99}})
        Net::OnBossPlan(hosts, pattern, skill, true);
    RunFrames(10);
    EXPECT_EQ(boss->attackPatternIndex, 0);
    EXPECT_FALSE(boss->bossUltimateState->queueUltimate);
}

namespace {

class BossAimTest : public EnemyProxyTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// The guest's copy of the boss set its blasts around the player where this device saw it, a link delay from where the
// host's boss saw it and set the blasts that hurt; and a copy whose word of the host's look came after its own clock
// had reached the stamp drew its target for itself.
TEST_P(BossAimTest, AGuestsBossSetsItsBlastsWhereTheHostsSawItsTarget) {
    const bool wordComesLate = GetParam();
    const auto [hosts, here] = ProxyFor("FireBoss");
    const Ref<Boss> boss = Instantiate<Boss>("Bosses/FireBoss", {.position = Vec2(6, 0)});
    ASSERT_TRUE(Eventually([&] { return boss->fsm->isNetEnemy; }));
    const Ref<Player> prey = SpawnPlayer({16, 0});  // where this device sees it
    prey->health->invulnerable = true;
    const Vec2 hostsView(6, -6);
    hosts->position = Vec3(6, 0, 0);
    constexpr uint32_t seed = 5;
    const auto look = [&](int index) {
        Net::OnBossAim(hosts, seed, index, prey->Name(), hostsView, hostsView, Vec2(6, 0));
    };
    look(0);  // as the stamp begins, before the word of it
    if (!wordComesLate) look(1);
    Net::OnSetNextState(hosts, "FireBossVacuumExplosion", seed, -1);
    ASSERT_TRUE(Eventually([&] { return boss->IsInState("FireBossVacuumExplosion"); }));
    if (wordComesLate) {
        RunSeconds(0.7f);
        EXPECT_TRUE(Scenes::FindComponents<VacuumExplosion>().empty()) << "it stamped before the host's look came";
        look(1);
    }
    const auto blasts = [] { return Scenes::FindComponents<VacuumExplosion>(); };
    ASSERT_TRUE(RunUntil([&] { return blasts().size() == 5; }, 2));
    Vec2 middle;
    for (const auto& blast : blasts()) middle += blast->Position() / 5.0f;
    EXPECT_LT(Distance(middle, hostsView), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(, BossAimTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "TheHostsLookComesLate" : "TheHostsLookCameFirst";
});
