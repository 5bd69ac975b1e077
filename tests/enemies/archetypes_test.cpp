/*
 * Puts the common kinds of enemy through their attacks, escapes and summons in a running scene,
 * and judges them by what they leave there: health lost by the player, projectiles still about,
 * hurt boxes and lists of summons. Where the difficulty matters it is set before the spawn. A test
 * then either waits for the enemy to choose a state or pushes its state machine into one, and a
 * check that follows such a push with no run between asks for an immediate effect.
 */
#include "allies/minions/basic_minion.h"
#include "areaeffects/seekers/seeker.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/skills/cooldown.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/skills/utility_skills.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using Archetypes = EnemyTest;

// Finds arrows and orbs that are still held as well as those in flight, which the tests of
// interrupted attacks rely on.
std::vector<Ref<Projectile>> Shots() { return Scenes::FindComponents<Projectile>(); }

void WithdrawSkills(Enemy& enemy) { enemy.WithdrawSkills(); }

TEST_F(Archetypes, MeleeAttacksLandFromEverySide) {
    for (const char* key : {"Knight", "Lancer", "Rogue"}) {
        for (int side = 0; side < 8; ++side) {
            player->SetPosition({});
            // Losses add up over the rounds, so an attack is judged against the total just before
            // it.
            const int before = PlayerHealthLost();
            // The eight places lie 45 degrees apart on a circle of 3.5 units about the player.
            const Ref<Enemy> enemy = SpawnEnemy(key, Geometry::GetCirclePositionVector(8, side) * 3.5f);
            ASSERT_TRUE(Reaches(enemy, "Attack"));
            RunSeconds(0.8f);
            EXPECT_GT(PlayerHealthLost(), before) << key << " misses from side " << side;
            enemy->DestroyObject();
            RunSeconds(1);
        }
    }
}

TEST_F(Archetypes, AnArcherShootsTwiceFromDifficultyTwoAndDropsAnArrowThatItCannotLoose) {
    SetDifficulty(2);
    const Ref<Enemy> archer = SpawnEnemy("Archer", {7, 0});
    ASSERT_TRUE(Reaches(archer, "Double", 3));
    RunSeconds(0.3f);
    EXPECT_GT(PlayerHealthLost(), 0);
    // The first arrow has struck and is gone. The one left is the second, still held, and a blow
    // of 1 has to take it away.
    ASSERT_EQ(Shots().size(), 1u);
    Strike(*archer, PlayerHit(1));
    RunFrames(3);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(Archetypes, AMagesSecondRowFillsTheGapsOfItsFan) {
    SetDifficulty(2);
    const Ref<Enemy> mage = Enemy::Spawn("SkeletonMage", {-6, 0});
    WithdrawSkills(*mage);
    ASSERT_TRUE(RunUntil([] { return Shots().size() == 7; }));
    std::vector<int> angles;
    // Angles are taken from the mage's own aim, so the fan lies evenly about 0, and are rounded to
    // absorb small float errors. They are sorted afterwards because the order of the search need
    // not follow the fan.
    for (const auto& shot : Shots())
        angles.push_back(Math::RoundToInt(SignedAngle(mage->AimAtTarget(), shot->moveVector)));
    std::ranges::sort(angles);
    // Five shots stand 24 degrees apart from -48 to 48, and two more at -12 and 12 split the gaps
    // beside the middle one.
    EXPECT_EQ(angles, (std::vector{-48, -24, -12, 0, 12, 24, 48}));

    Strike(*mage, PlayerHit(1));
    RunFrames(3);
    EXPECT_TRUE(Shots().empty()) << "unfired orbs are left hanging";
}

TEST_F(Archetypes, ALancerBroughtDownInMidLeapComesDownThere) {
    SetDifficulty(1);
    const Ref<Enemy> lancer = SpawnEnemy("Lancer", {9, 0});
    lancer->fsm->ChangeState("NeutralLancerLeapAttack");
    // By now it has covered more than 3 of the 9 units, and is far enough into the leap for its
    // hurt box to be off.
    ASSERT_TRUE(RunUntil([&] { return lancer->Position().x < 6; }));
    EXPECT_FALSE(lancer->hurtBoxTransform->IsActive());
    lancer->fsm->ChangeState("Frozen");
    RunSeconds(0.6f);
    // A leap that went on would carry it towards the player at the origin. It was just under 6
    // when frozen, so it may drift about one unit at most.
    EXPECT_GT(lancer->Position().x, 5);
    EXPECT_TRUE(lancer->hurtBoxTransform->IsActive());
    EXPECT_FALSE(lancer->airborneStat.CurrentValue());
    // An offset left on the sprite would keep it drawn away from where the lancer stands.
    EXPECT_EQ(lancer->spriteRenderer->Object().LocalPosition(), Vec2::Zero);
}

TEST_F(Archetypes, AHiddenRogueIsNoTargetUntilItsPairOfStabs) {
    const Ref<Rogue> rogue = SpawnEnemy("Rogue", {9, 0}).As<Rogue>();
    std::vector<int> levels;
    // Keeps the skill levels of the hits in the order they land, so that the check below sees both
    // how many stabs there were and which came first: level 2, then level 1.
    player->health->takeDamageActualHandlers.Add(rogue.Get(),
                                                 [&](AttackInfo& hit, Entity*) { levels.push_back(hit.skillLevel); });
    rogue->stealthState->Transition(false);
    ASSERT_TRUE(RunUntil([&] { return rogue->IsStealthed(); }));
    EXPECT_FALSE(Contains(Roster::enemies, &rogue->Object()));
    ASSERT_TRUE(Reaches(rogue, "Attack"));
    RunSeconds(1);
    EXPECT_EQ(levels, (std::vector{2, 1}));
    EXPECT_TRUE(Contains(Roster::enemies, &rogue->Object()));
    // This is read a second after the attack began, so the next vanishing is still a long way off.
    EXPECT_GT(rogue->stealthState->cooldownRef->RemainingTime(), 6.5f);
}

TEST_F(Archetypes, ARogueFrozenWhileFadingShowsAgain) {
    const Ref<Rogue> rogue = SpawnEnemy("Rogue", {9, 0}).As<Rogue>();
    // The material is held by reference, so later reads see its live value: 1 at the full fade and
    // 0 once frozen, with no frame run in between.
    const Material& look = rogue->spriteRenderer->GetMaterial();
    rogue->stealthState->Transition(false);
    ASSERT_TRUE(RunUntil([&] { return look.flashAmount == 1; }));
    rogue->fsm->ChangeState("Frozen");
    EXPECT_EQ(look.flashAmount, 0);
}

TEST_F(Archetypes, ARogueHitFromAfarVanishesAndLungesBack) {
    SetDifficulty(1);
    const Ref<Enemy> rogue = SpawnEnemy("Rogue", {9, 0});
    Strike(*rogue, PlayerHit(1));
    // The short limit ties the lunge to the blow: from 9 units away it has to start within 0.2 s.
    ASSERT_TRUE(Reaches(rogue, "Lunge", 0.2f));
    RunSeconds(1);
    EXPECT_GT(PlayerHealthLost(), 0);
}

TEST_F(Archetypes, ASummonerIsStunnedByItsLastLossAndTakesItsSummonsWithIt) {
    const Ref<Summoner> summoner = SpawnEnemy("Summoner", {16, 0}).As<Summoner>();
    WithdrawSkills(*summoner);
    const auto summon = summoner->fsm->GetState<Enemy::SummonState>("SummonChargeOrbs");
    // Knights take the place of the state's own summons, and this has to be set before the state
    // is entered.
    summon->enemyTemplateKey = "Knight";
    // The list is returned as a copy, which keeps its entries however the summoner's own list
    // changes. The count of nulls at the end depends on that.
    const auto summonAll = [&] {
        summoner->fsm->ChangeState(summon->name, true);
        RunSeconds(3);
        return *summoner->summonedEnemies;
    };

    auto minions = summonAll();
    ASSERT_EQ(minions.size(), 3u);
    for (const Ref<Entity>& minion : minions) {
        // This is checked before each kill, so the first and second losses must leave the summoner
        // unstunned. The third and last is what puts it in "Hurt".
        EXPECT_FALSE(summoner->IsInState("Hurt"));
        // A summoned enemy takes its health from the summoning state.
        EXPECT_EQ(minion->health->CurrentHealthValue(), summon->healthValue);
        Strike(*minion, PlayerHit(999));
        RunFrames(3);
    }
    EXPECT_TRUE(summoner->IsInState("Hurt"));

    minions = summonAll();
    // Only the summoner is struck here. A reference compares equal to null once its object is
    // gone, so three nulls mean that the whole wave went with it.
    Strike(*summoner, PlayerHit(999));
    RunSeconds(2);
    EXPECT_EQ(std::ranges::count(minions, nullptr), 3);
}

// A summoner alerts its living minions, each once: a wave that has fallen leaves its list as the next comes.
TEST_F(Archetypes, ASummonerListsOnlyItsLivingMinions) {
    const Ref<Summoner> summoner = SpawnEnemy("Summoner", {16, 0}).As<Summoner>();
    WithdrawSkills(*summoner);
    const auto summon = summoner->fsm->GetState<Enemy::SummonState>("SummonChargeOrbs");
    summon->enemyTemplateKey = "Knight";
    for (int wave = 0; wave < 3; ++wave) {
        summoner->fsm->ChangeState(summon->name, true);
        RunSeconds(3);
        Enemy::List minions;
        for (const Ref<Entity>& minion : *summoner->summonedEnemies) minions.push_back(minion.As<Enemy>());
        ASSERT_EQ(minions.size(), 3u);
        // The comparison covers length and order: a list that kept its fallen would hold 9 entries
        // by the third wave instead of 3.
        EXPECT_EQ(summoner->nearbyEnemyList, minions) << "wave " << wave;
        summoner->AddNearbyEnemy(minions.front());
        EXPECT_EQ(summoner->nearbyEnemyList, minions) << "one listed again, wave " << wave;
        for (const Ref<Enemy>& minion : minions) Strike(*minion, PlayerHit(999));
        RunSeconds(2);
    }
}

TEST_F(Archetypes, AStationaryZoneEnemyIsSturdierAndOnlyMovesOnceHurt) {
    const auto zone = Spawning::MakeCopy<ZoneEnemy>("Enemies/ZoneEnemy", nullptr, {5, 0});
    // Read before any frame is run, this is the health without the 25 that a stationary one gains.
    // The flag and the attack state are likewise set before the first run.
    const int health = zone->health->CurrentHealthValue();
    zone->isStationary = true;
    zone->fsm->AddState<ZoneEnemy::ZoneAttackState>("Attack", zone.Get());
    EXPECT_TRUE(Reaches(zone, "Attack", 0.2f));
    EXPECT_FALSE(Reaches(zone, "Reposition", 5));
    EXPECT_EQ(zone->health->CurrentHealthValue(), health + 25);
    // The same wait of 5 s is made before and after this blow, so the blow is what sets it moving.
    Strike(*zone, PlayerHit(1));
    EXPECT_TRUE(Reaches(zone, "Reposition", 5));
    EXPECT_TRUE(Reaches(zone, "Attack", 5));
}

// A summoned fighter is renamed as it takes the enemies' side, and its hurt box is then met as an enemy's is: the
// player's shots strike it, and the other foes' pass through it.
TEST_F(Archetypes, AFoesMinionIsStruckByThePlayersShotsAndNotByItsOwnSides) {
    const Ref<Summoner> summoner = SpawnEnemy("FlameSummoner", {7, 0}).As<Summoner>();
    WithdrawSkills(*summoner);
    summoner->fsm->ChangeState("FlameSummonerMinion", true);
    RunSeconds(1.5f);
    ASSERT_FALSE(summoner->summonedEnemies->empty());
    const auto minion = summoner->summonedEnemies->front().As<BasicMinion>();
    ASSERT_TRUE(minion && minion->isEnemy);
    minion->health->ignoreKnockbackVarStat.Initialize(true);
    for (const bool players : {false, true}) {
        SCOPED_TRACE(players);
        const int health = minion->health->CurrentHealthValue();
        // Both shots start 1.5 units to the left of the hurt box and fly right, straight at it.
        // They differ in their owner and in the attack info given below.
        const auto shot =
            Projectile::CreateProjectile(players ? player.Get() : nullptr, Template::Find("Projectiles/BaseArrow"),
                                         minion->HurtBoxPosition() - Vec2(1.5f, 0));
        if (players) {
            shot->attackBox->SetAttackInfo(player->skillCategory, "UseLightningShuriken");
        } else {
            shot->attackBox->SetAttackInfo(Enemy::globalEnemySkillCategory, "NeutralArcherAttack");
        }
        shot->Aim(Vec2::Right);
        // The answer has to match whose shot it is: the foe's must run out the half second with no
        // health lost, and the player's must cost some before then.
        EXPECT_EQ(RunUntil([&] { return minion->health->CurrentHealthValue() < health; }, 0.5f), players);
    }
}

}  // namespace

namespace {

// The fire summoner's own kinds of summons fight for it: they take the enemies' side and go for the player.
TEST_F(Archetypes, AFlameSummonersMinionAndSeekersTurnOnThePlayer) {
    const Ref<Summoner> summoner = SpawnEnemy("FlameSummoner", {7, 0}).As<Summoner>();
    WithdrawSkills(*summoner);
    const auto summonWith = [&](std::string_view state) {
        summoner->fsm->ChangeState(state, true);
        RunSeconds(1.5f);
        return *summoner->summonedEnemies;
    };

    const auto minions = summonWith("FlameSummonerMinion");
    ASSERT_FALSE(minions.empty());
    const auto minion = minions.front().As<BasicMinion>();
    ASSERT_TRUE(minion);
    EXPECT_TRUE(minion->isEnemy);
    ASSERT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, 8)) << "the minion never struck";
    // With the minions gone, health lost from here on can be put down to the seekers.
    for (const Ref<Entity>& summoned : *summoner->summonedEnemies) summoned->DestroyObject();
    RunFrames(2);

    const int before = player->health->CurrentHealthValue();
    auto seekers = summonWith("FlameSummonerSeeker");
    // Seekers that are already gone leave null entries, which have no side to check.
    std::erase(seekers, nullptr);
    ASSERT_FALSE(seekers.empty());
    for (const Ref<Entity>& seeker : seekers) EXPECT_TRUE(seeker.As<Seeker>() && seeker.As<Seeker>()->isEnemy);
    EXPECT_TRUE(RunUntil([&] { return player->health->CurrentHealthValue() < before; }, 6)) << "no seeker burst";
}

}  // namespace
