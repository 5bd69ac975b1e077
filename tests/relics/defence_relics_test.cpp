// The relics that guard their holder: resistances, glass, maximum health and hurt guards.

#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "game/game_screens.h"
#include "game/run/run_data.h"
#include "player/player.h"
#include "relics/inventory.h"
#include "relics/item.h"
#include "services/start/loading_screen.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Checks defensive relics through the numbers they change: each test gives the player a relic by
// id, brings about hits, kills, casts, heals or the passing of time, and reads health, armour,
// resistances or the relic's info text. The constructor empties the inventory, so a test holds
// just what it gives itself. Events are often raised by calling their handlers directly, without
// playing out a kill, a cast or a loading screen. State builds up within a test, so the order of
// blows and waits is part of what is checked. Many tests end by taking the relic away, to prove
// that its effect goes with it.
class DefenceRelics : public EnemyTest {
protected:
    DefenceRelics() { Held().ClearInventory(); }

    Inventory& Held() const { return *player->inventory; }
    // A failed ASSERT_TRUE leaves only Give, not the calling test, which runs on with the failure
    // recorded.
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    Health& health() const { return *player->health; }
    // Dereferences the item at once, so the relic must still be held when this is called.
    std::string Info(std::string_view id) const { return Held().GetItem(id)->ExtraInfo(); }
    // A hit of some arcana that costs health; hits of one arcana are of one kind.
    void HitWith(std::string_view skill, bool guarded = false) const {
        AttackInfo hit;
        hit.damage = 5;
        hit.skillID = skill;
        // Written on each call, false included, so a guard asked for by one hit cannot carry over
        // to the next.
        health().guardNextAtk = guarded;
        health().TakeDamage(hit);
        // Makes up for the blow so that a series of hits does not wear the holder down. Health
        // read after HitWith therefore says nothing about the damage.
        health().RestoreHealth(100, false, false, true);
    }
    float Armor() const { return health().armorStat.ModifiedValue(); }
};

TEST_F(DefenceRelics, AResistanceSoftensItsElementFromInsideItsGroupToo) {
    Give("FireResistanceUp");
    EXPECT_FLOAT_EQ(health().elemModDict.at(ElementType::Fire).CurrentValue(), 0.75f);
    EXPECT_FLOAT_EQ(health().statusResDict.at(ElementType::Fire).CurrentValue(), 0.75f);
    EXPECT_FLOAT_EQ(health().elemModDict.at(ElementType::Air).CurrentValue(), 1);
    // A second resistance merges both into a group item. Fire must stay at 0.75: losing the first
    // relic's effect would give 1, applying it twice 0.5625.
    Give("AirResistanceUp");
    EXPECT_TRUE(Held().GetItem("ResistanceUpGroupItem"));
    EXPECT_FLOAT_EQ(health().elemModDict.at(ElementType::Fire).CurrentValue(), 0.75f);
    EXPECT_FLOAT_EQ(health().statusResDict.at(ElementType::Air).CurrentValue(), 0.75f);
    Held().ClearInventory();
    EXPECT_FLOAT_EQ(health().elemModDict.at(ElementType::Fire).CurrentValue(), 1);
}

TEST_F(DefenceRelics, GrownResistanceCountsElementalHitsOnlyAndStopsAtAFifth) {
    Give("ElementalResistanceUpOnHurt");
    // Leaves room for the 1400 damage dealt below.
    health().healthStat.Initialize(5000);
    AttackInfo neutral;
    neutral.damage = 200;
    health().TakeDamage(neutral);
    EXPECT_FLOAT_EQ(health().elemModDict.at(ElementType::Water).CurrentValue(), 1);
    AttackInfo fire;
    fire.damage = 200;
    fire.elementType = ElementType::Fire;
    health().TakeDamage(fire);
    // The hit was fire but Water is read: growth earned from one element protects against the
    // others too.
    EXPECT_NEAR(health().elemModDict.at(ElementType::Water).CurrentValue(), 0.9f, 1e-4f);
    fire.damage = 1000;
    health().TakeDamage(fire);
    // A hit five times as large only brings the reduction from 0.1 to 0.2, which is the cap.
    // Reading Earth's status resistance shows that both dictionaries grow together.
    EXPECT_NEAR(health().statusResDict.at(ElementType::Earth).CurrentValue(), 0.8f, 1e-4f);
}

// Half the maximum at first, the whole of it after 50 kills, half again after 100, and no further.
TEST_F(DefenceRelics, HalfGlassWinsBackAHundredthAKill) {
    health().healthStat.Initialize(100);
    Give("HalfGlass");
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), 50);
    EXPECT_EQ(Info("HalfGlass"), Item::PercentToStr(0.5f, "-"));
    const Ref<Enemy> enemy = SpawnEnemy("Knight", Vec2(5, 5));
    AttackInfo kill;
    const auto killTimes = [&](int times) {
        // Raises the kill event without hurting the knight, so one enemy can stand for any number
        // of kills.
        for (int i = 0; i < times; ++i) player->absEnemyKillEventHandlers(&*enemy, kill);
    };
    killTimes(50);
    // 0.5 + 50 * 0.01 = 1, so the malus is just used up.
    EXPECT_NEAR(health().healthStat.ModifiedValue(), 100, 0.01f);
    EXPECT_EQ(Info("HalfGlass"), Item::PercentToStr(0, "+"));
    killTimes(50);
    EXPECT_NEAR(health().healthStat.ModifiedValue(), 150, 0.01f);
    // Twenty kills beyond the hundredth would give 170 without the cap.
    killTimes(20);
    EXPECT_NEAR(health().healthStat.ModifiedValue(), 150, 0.01f);
}

// The bonus rises from 0 at full health to a half at 50 health; with a maximum of 50 or less it is a half throughout.
TEST_F(DefenceRelics, BloodlettersBonusFollowsHealthAndHoldsAtSmallMaximums) {
    // The relic also cuts the maximum to 0.6 of its base: 250 becomes 150, 80 becomes 48 and 50
    // becomes 30. In the first group the bonus climbs over the 100 health between 150 and 50, so
    // 100 health gives 0.5 * 50 / 100 = 0.25.
    const struct {
        float baseMaximum, health, bonus;
    } rows[] = {{250, 150, 0},  {250, 100, 0.25f}, {250, 50, 0.5f}, {250, 20, 0.5f},
                {80, 48, 0.5f}, {80, 30, 0.5f},    {50, 30, 0.5f}};
    for (const auto& row : rows) {
        // The old relic goes before the maximum is set anew, and health is set only after the new
        // one has changed that maximum.
        Held().ClearInventory();
        health().healthStat.Initialize(row.baseMaximum);
        Give("MaxHPDownDamageUpPercent");
        health().healthStat.SetCurrentValue(row.health);
        EXPECT_EQ(Info("MaxHPDownDamageUpPercent"), Item::PercentToStr(row.bonus, "+"))
            << row.baseMaximum << " at " << row.health;
    }
}

TEST_F(DefenceRelics, TallyOfBlowsArmoursOnlyARepeatedKindAndNeverKeepsItOn) {
    health().healthStat.Initialize(1000);
    const float bare = Armor();
    Give("SequenceDefense");
    // Three different kinds fill the memory without a match, so no armour is added.
    for (const char* key : {"A", "B", "C"}) HitWith(key);
    EXPECT_FLOAT_EQ(Armor(), bare);
    HitWith("A", true);  // Guarded: the armour that met it never reaches the stage that takes it off.
    EXPECT_FLOAT_EQ(Armor(), bare + 0.25f);
    HitWith("D");
    EXPECT_FLOAT_EQ(Armor(), bare) << "an unmatched hit takes it off";
    // C is still remembered after A and D, so the armour is on again when the relic is taken away.
    HitWith("C", true);
    Held().ClearInventory();
    EXPECT_FLOAT_EQ(Armor(), bare) << "taking the relic away takes it off";
    Give("SequenceDefense");
    // The memory holds three kinds, so D pushes out A and leaves B, C and D.
    for (const char* key : {"A", "B", "C", "D"}) HitWith(key);
    // Guarded, so that armour from a match would still be on. Finding it bare proves that there
    // was no match.
    HitWith("A", true);
    EXPECT_FLOAT_EQ(Armor(), bare) << "A was overwritten";
}

TEST_F(DefenceRelics, UnshakenPrimerTakenAwayMidCastLeavesTheHolderShakeable) {
    Give("IgnoreHurtDuringCast");
    Player::SkillState* skill = player->assignedSkills[0].Get();
    player->skillEnterEventHandlers(skill);
    EXPECT_TRUE(health().IgnoreHurtState());
    player->skillExitEventHandlers(skill);
    EXPECT_FALSE(health().IgnoreHurtState());
    // This cast gets no exit event, so the relic has to lift the state itself when it is removed.
    player->skillEnterEventHandlers(skill);
    Held().ClearInventory();
    EXPECT_FALSE(health().IgnoreHurtState());
}

TEST_F(DefenceRelics, FoldedPaperHardensWithTheDamageOfTheRunUpToAThousand) {
    Give("PaperDefense");
    EXPECT_FLOAT_EQ(Armor(), 0.02f);
    // Returns the health really lost, which can be less than the damage dealt because the armour
    // grows with each hit.
    const auto hurt = [&](int damage) {
        const int before = health().CurrentHealthValue();
        AttackInfo hit;
        hit.damage = damage;
        health().TakeDamage(hit);
        return before - health().CurrentHealthValue();
    };
    int taken = 0;
    for (int i = 0; i < 5; ++i) taken += hurt(100);
    // Each point of health lost adds 0.0001 to the base of 0.02: a loss of 400 would give 0.06.
    EXPECT_NEAR(Armor(), 0.02f + 0.0001f * static_cast<float>(taken), 1e-5f);
    Held().RemoveItem("PaperDefense", true);
    EXPECT_FLOAT_EQ(Armor(), 0);
    Give("PaperDefense");
    EXPECT_NEAR(Armor(), 0.02f + 0.0001f * static_cast<float>(taken), 1e-5f) << "kept for the run";
    // Meant to pass the limit of 1000 counted damage, where the armour stops at 0.02 + 1000 *
    // 0.0001 = 0.12.
    for (int i = 0; i < 10; ++i) hurt(200);
    EXPECT_FLOAT_EQ(Armor(), 0.12f);
    Held().RemoveItem("PaperDefense", true);
    // Raised while the relic is not held: the tally outlives the relic, so its reset must not
    // depend on holding it.
    RunData::runResetEventHandlers();
    Give("PaperDefense");
    EXPECT_FLOAT_EQ(Armor(), 0.02f);
}

TEST_F(DefenceRelics, TheStartledCloakDodgesEverythingForAMomentThenRestsHalfAMinute) {
    Give("EvadeUpOnHurt");
    const auto evade = [&] { return health().evadeStat.CurrentValue(); };
    const float plain = evade();
    HitWith("Claw");
    EXPECT_FLOAT_EQ(evade(), 1);
    RunSeconds(3);
    EXPECT_FLOAT_EQ(evade(), plain);
    HitWith("Claw");
    EXPECT_FLOAT_EQ(evade(), plain) << "resting";
    Held().RemoveItem("EvadeUpOnHurt", true);
    Give("EvadeUpOnHurt");
    HitWith("Claw");
    EXPECT_FLOAT_EQ(evade(), plain) << "the rest is the player's, not the relic's";
    // With the 3 seconds above, 31 have passed since the dodge began. The hits in between did not
    // restart the rest, or 28 seconds would be too few.
    RunSeconds(28);
    HitWith("Claw");
    EXPECT_FLOAT_EQ(evade(), 1);
    // Removed while the dodge is active, which must end it at once.
    Held().RemoveItem("EvadeUpOnHurt", true);
    EXPECT_FLOAT_EQ(evade(), plain);
}

TEST_F(DefenceRelics, AVengefulHeartHealsATenthOfEachHitUpToThreeQuartersOfTheBlow) {
    Give("RetributionHeal");
    const Ref<Enemy> knight = SpawnEnemy("Knight", player->Position() + Vec2(0, -5));
    // Enough health for the knight to outlast all the strikes below.
    knight->health->healthStat.Initialize(100000);
    const auto blow = [&](int damage, std::string_view category) {
        AttackInfo hit;
        hit.damage = damage;
        hit.skillCategory = category;
        health().TakeDamage(hit);
    };
    // Strikes the knight for 30 and returns the health gained, which is 3 while a window is open.
    const auto healOfAHit = [&] {
        const int before = health().CurrentHealthValue();
        Strike(*knight, PlayerHit(30));
        return health().CurrentHealthValue() - before;
    };
    EXPECT_EQ(healOfAHit(), 0) << "no window yet";
    blow(1, "Enemy");
    blow(20, "Player");
    EXPECT_EQ(healOfAHit(), 0) << "neither a scratch nor a player's blow opens it";
    // A blow of 20 allows 15 health back, which five strikes at 3 each use up exactly.
    blow(20, "Enemy");
    int healed = 0;
    for (int i = 0; i < 5; ++i) healed += healOfAHit();
    EXPECT_EQ(healed, 15);
    EXPECT_EQ(healOfAHit(), 0) << "the allowance is spent";
    // Meanwhile the knight's own blows must not open a window.
    const auto wait = [&] {
        health().invulnerable = true;
        RunSeconds(2.5f);
        health().invulnerable = false;
    };
    // Lets the spent window run out, so the next blow opens one with a full allowance.
    wait();
    blow(20, "Enemy");
    EXPECT_EQ(healOfAHit(), 3) << "a fresh window";
    wait();
    // Only 3 of the 15 were used, so it is time and not the allowance that closed this window.
    EXPECT_EQ(healOfAHit(), 0);
}

TEST_F(DefenceRelics, TheAsceticsFetterCancelsHealsAndRestoresEveryoneAsAFloorLoads) {
    const float fullMax = health().healthStat.ModifiedValue();
    Give("FullHPOnStartNoHeals");
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), fullMax * 0.8f);
    AttackInfo hit;
    hit.damage = 50;
    health().TakeDamage(hit);
    const int hurt = health().CurrentHealthValue();
    health().RestoreHealth(30);
    EXPECT_EQ(health().CurrentHealthValue(), hurt);
    // The event alone restores health, up to the lowered maximum, although ordinary heals are
    // cancelled.
    GameScreens::loadingScreen->loadCompleteEventHandlers();
    EXPECT_EQ(health().CurrentHealthValue(), Math::ToInt(health().healthStat.ModifiedValue()));
    Held().RemoveItem("FullHPOnStartNoHeals", true);
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), fullMax);
    // Makes room for the heal of 30, which would otherwise be cut short at full health.
    health().TakeDamage(hit);
    const int again = health().CurrentHealthValue();
    health().RestoreHealth(30);
    EXPECT_EQ(health().CurrentHealthValue(), again + 30);
}

TEST_F(DefenceRelics, TheSplintedHeartMendsAtLowHealthAndWithScarTissueBecomesTheMendedScar) {
    health().healthStat.Initialize(100);
    Give("MaxHPDownRegenAtLowHP");
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), 60);
    // 18 is exactly 30 % of the maximum of 60, so the threshold itself counts as low health.
    health().SetCurrentHealthValue(18);
    RunSeconds(2.5f);
    EXPECT_GT(health().CurrentHealthValue(), 18) << "2 a second at 30 % or less";
    EXPECT_LE(health().CurrentHealthValue(), 20) << "and no more once above";
    // Holding both relics replaces them with the set, which has an id of its own.
    Give("MaxHealthUpOnTakeDamage");
    EXPECT_TRUE(Held().GetItem("MaxHealthUpRegen"));
    EXPECT_FALSE(Held().GetItem("MaxHPDownRegenAtLowHP") || Held().GetItem("MaxHealthUpOnTakeDamage"));
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), 100) << "the set carries no malus";
    health().SetCurrentHealthValue(20);
    // Long enough for the tick at 0.75 s but not for the one at 1.5 s.
    RunSeconds(0.9f);
    EXPECT_EQ(health().CurrentHealthValue(), 23) << "3 every 0.75 s";
    HitWith("Claw");
    EXPECT_FLOAT_EQ(health().healthStat.ModifiedValue(), 103);
}

TEST_F(DefenceRelics, TheGlassWardGuardsFiveTimesWithAFreeWindowEachAndThenShatters) {
    Give("LimitedGuard");
    const auto lost = [&](int damage) {
        const int before = health().CurrentHealthValue();
        AttackInfo hit;
        hit.damage = damage;
        health().TakeDamage(hit);
        return before - health().CurrentHealthValue();
    };
    EXPECT_EQ(lost(0), 0);
    EXPECT_EQ(Info("LimitedGuard"), "5") << "a harmless touch costs nothing";
    // In each round the first hit uses up a guard and the second falls in the free window. After
    // the fifth the relic must still be held, showing 0, until that window ends.
    for (int paid = 1; paid <= 5; ++paid) {
        EXPECT_EQ(lost(10), 0);
        EXPECT_EQ(lost(10), 0) << "free within the window";
        EXPECT_EQ(Info("LimitedGuard"), std::to_string(5 - paid));
        // Outlasts the free window, so the next round has to pay again.
        RunSeconds(2.2f);
    }
    EXPECT_FALSE(Held().GetItem("LimitedGuard"));
    EXPECT_GT(lost(10), 0);
}

TEST_F(DefenceRelics, TheSnailShellSlowsTheFoesProjectilesAndNotThePlayers) {
    Give("SlowEnemyProjectiles");
    // Every arc is created from the player and only the category differs, so that is what the
    // relic must go by. The shoot event is raised by hand and the speed read straight after it.
    const auto shot = [&](std::string_view category) {
        const Ref<FireArc> arc = Projectile::CreateProjectile<FireArc>(&*player, FireArc::Template(), Vec2(0, -4));
        arc->attackBox->atkInfo = Shared<AttackInfo>::Make();
        arc->attackBox->atkInfo->skillCategory = category;
        arc->moveSpeed = 10;
        Projectile::projectileShootEvent(*arc);
        return arc->moveSpeed;
    };
    // Foes' projectiles keep 0.7 of their speed.
    EXPECT_FLOAT_EQ(shot("Enemy"), 7);
    EXPECT_FLOAT_EQ(shot(player->skillCategory), 10);
    // The shoot event is static and outlives the relic, so removal has to detach its handler.
    Held().RemoveItem("SlowEnemyProjectiles", true);
    EXPECT_FLOAT_EQ(shot("Enemy"), 10);
}

}  // namespace
