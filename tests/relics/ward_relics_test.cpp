// The relics of wards and shields, the masks and the rainbow, and the curses on projectiles and knockback.

#include "areaeffects/waves/earth_waves.h"
#include "attacks/projectiles/fire/fire_arc.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/motion/movement.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "relics/bases/glass_item.h"
#include "relics/inventory.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

// Clearing the inventory in the constructor means a stat read before the first `Give` is the
// baseline without relics, which several tests save and compare with later.
class WardRelics : public EnemyTest {
protected:
    WardRelics() { Held().ClearInventory(); }

    Inventory& Held() const { return *player->inventory; }
    // A failed assertion here leaves only this helper, not the test that called it, so the id in
    // the message tells which relic was refused.
    void Give(std::string_view id) const { ASSERT_TRUE(Held().AddItem(id)) << id; }
    Health& health() const { return *player->health; }
    // Only the damage is set, and the blow goes through `TakeDamage`, so shield, guard and the
    // relics' answers to being hit all have their say before health is lost.
    void Hit(int damage) const {
        AttackInfo hit;
        hit.damage = damage;
        health().TakeDamage(hit);
    }
    // A projectile of that side, shot at speed 10 for 1 s.
    Ref<FireArc> Shot(std::string_view category, int damage = 0) const {
        const Ref<FireArc> arc = Projectile::CreateProjectile<FireArc>(&*player, FireArc::Template(), Vec2(0, -4));
        // The arc gets an `AttackInfo` of its own before the category is written, so the write
        // cannot land on one held elsewhere. The player is the owner whatever the side: the
        // category alone makes an arc a foe's.
        arc->attackBox->atkInfo = Shared<AttackInfo>::Make();
        arc->attackBox->atkInfo->skillCategory = category;
        arc->moveSpeed = 10;
        arc->flyTime = 1;
        arc->calculatedDamage = damage;
        return arc;
    }
};

TEST_F(WardRelics, TheDeepWardPlateDeepensTheShieldAndFillsItOnce) {
    Give("ShieldUp");
    EXPECT_FLOAT_EQ(health().shieldStat.ModifiedValue(), 125);
    EXPECT_EQ(health().CurrentShieldValue(), 25);
    const int healthBefore = health().CurrentHealthValue();
    // The plate raised the stat from 100 to 125 and filled 25 points of shield. A blow of 20 fits
    // within them: 25 - 20 leaves 5, and health stays as it was.
    Hit(20);
    EXPECT_EQ(health().CurrentShieldValue(), 5);
    EXPECT_EQ(health().CurrentHealthValue(), healthBefore) << "the shield took it all";
    Held().RemoveItem("ShieldUp", true);
    EXPECT_FLOAT_EQ(health().shieldStat.ModifiedValue(), 100);
    EXPECT_EQ(health().CurrentShieldValue(), 5) << "what is held is not taken away";
}

TEST_F(WardRelics, TheMolassesHourglassSlowsEveryProjectileAndLetsItFlyTwiceAsLong) {
    Give("SlowProjectiles");
    for (const std::string& side : {std::string("Enemy"), player->skillCategory}) {
        const Ref<FireArc> arc = Shot(side);
        // `Shot` sets speed and flying time but not `lifeTime`, so its starting value is read
        // before the event and the result is checked as a ratio.
        const float life = arc->lifeTime;
        // Raising the event by hand runs the relic's handler without flying the arc. Speed goes
        // from 10 to 4 and flying time from 1 to 2.
        Projectile::projectileShootEvent(*arc);
        EXPECT_FLOAT_EQ(arc->moveSpeed, 4) << side;
        EXPECT_FLOAT_EQ(arc->flyTime, 2) << side;
        EXPECT_FLOAT_EQ(arc->lifeTime, 2 * life) << side;
    }
}

TEST_F(WardRelics, TheDeflectorsTallyPaysForAClashWonOrDrawnWithinTenDamage) {
    Give("BuffOnProjectileNegate");
    const struct {
        int mine, theirs;
        float gain;
    } cases[] = {{30, 40, 15}, {29, 40, 0}, {60, 40, 15}, {40, 40, 15}};
    for (const auto& c : cases) {
        // Progress carries over between clashes, so it is emptied for each case; otherwise the 15
        // of the first would still show in the second, which expects 0.
        player->SetOverdriveProgress(0);
        const Ref<FireArc> mine = Shot(player->skillCategory, c.mine), theirs = Shot("Enemy", c.theirs);
        Projectile::globalProjectileCollisionEvents(*theirs, *mine);
        EXPECT_NEAR(player->OverdriveProgress(), c.gain, 0.5f) << c.mine << " against " << c.theirs;
    }
    player->SetOverdriveProgress(0);
    // Equal damage would count as a draw if either arc were the player's, so only the two
    // categories can be what withholds the gain.
    const Ref<FireArc> a = Shot("Enemy", 40), b = Shot("EnemyScaled", 40);
    Projectile::globalProjectileCollisionEvents(*a, *b);
    EXPECT_NEAR(player->OverdriveProgress(), 0, 0.5f) << "a clash of the foes' own pays nothing";
}

TEST_F(WardRelics, TheHorseHeadAndTheRibbonMakeTheUnicornInEitherOrder) {
    const float speed = player->movement->moveSpeedStat.ModifiedValue();
    // The first pair spells out its type so that the bare braces after it can be read as the same
    // type; the list could not be deduced from braces alone.
    for (const auto& [first, second] :
         {std::pair{"HorseMaskItem", "RainbowTrail"}, {"RainbowTrail", "HorseMaskItem"}}) {
        // The second round must start without the mask made in the first, or its speed bonus would
        // already be there before either part is given.
        Held().ClearInventory();
        Give(first);
        Give(second);
        EXPECT_TRUE(Held().ContainsItem("UnicornMask")) << first;
        EXPECT_FALSE(Held().ContainsItem("HorseMaskItem")) << first;
        EXPECT_FALSE(Held().ContainsItem("RainbowTrail")) << first;
        EXPECT_FLOAT_EQ(player->runSpeedupStat.ModifiedValue(), 0.5f) << first;
        EXPECT_FLOAT_EQ(player->movement->moveSpeedStat.ModifiedValue(), speed * 1.1f) << first;
    }
    // Both parts were used up in the making, so taking the mask away must bring back the plain
    // values, with nothing left over from either part.
    Held().RemoveItem("UnicornMask", true);
    EXPECT_FLOAT_EQ(player->runSpeedupStat.ModifiedValue(), 2);
    EXPECT_FLOAT_EQ(player->movement->moveSpeedStat.ModifiedValue(), speed);
}

TEST_F(WardRelics, TheBrambleBucklerRingsTheHolderWithVinesAndThenRests) {
    Give("RootShield");
    Hit(10);
    RunSeconds(0.5f);
    const auto vines = Scenes::FindComponents<VineTrap>();
    EXPECT_GT(vines.size(), 0u);
    EXPECT_LE(vines.size(), 15u);
    for (const Ref<VineTrap>& vine : vines) {
        const float distance = (vine->Position() - player->Position()).Length();
        // Vines stand in two rings, 1.75 and 3.25 units out, each with 0.2 of slack. A vine at 1.6
        // passes, 0.15 off the inner ring; one at 2.5 is 0.75 from both and fails.
        EXPECT_TRUE(std::abs(distance - 1.75f) < 0.2f || std::abs(distance - 3.25f) < 0.2f) << distance;
    }
    // The first ring is destroyed, and a frame run, so that any vine found after the second blow
    // could only be a new one. That blow falls about half a second after the first, well inside
    // the rest.
    for (const Ref<VineTrap>& vine : vines) vine->Object().Destroy();
    RunFrames(1);
    Hit(10);
    RunSeconds(0.5f);
    EXPECT_TRUE(Scenes::FindComponents<VineTrap>().empty()) << "it rests 16 s";
}

TEST_F(WardRelics, LeadenSolesKeepTheHolderStandingAndItsBlowsPushAQuarterAsFar) {
    // The value is looked up afresh at each call, so the same lambda serves before, during and
    // after the relic is held.
    const auto knockback = [&] {
        return StatManager::GetSkillData(player->skillCategory, "ShootFireArc")->GetValue<float>("knockbackMultiplier");
    };
    const float before = knockback();
    Give("IgnoreHurtKnockbackDown");
    EXPECT_TRUE(health().IgnoreHurtState());
    EXPECT_FLOAT_EQ(knockback(), before * 0.25f);
    Held().RemoveItem("IgnoreHurtKnockbackDown", true);
    EXPECT_FALSE(health().IgnoreHurtState());
    EXPECT_FLOAT_EQ(knockback(), before);
}

TEST_F(WardRelics, TheBrimfulHeartRegeneratesOnlyNearFullHealth) {
    // With a maximum of 100, health points read as percent. The relic works at 86 and stops at 84,
    // so the limit lies between the two.
    health().healthStat.Initialize(100);
    health().SetCurrentHealthValue(86);
    Give("RegenTopHPPercent");
    EXPECT_TRUE(player->healthRegenStat.CurrentValue());
    health().SetCurrentHealthValue(84);
    EXPECT_FALSE(player->healthRegenStat.CurrentValue());
    health().SetCurrentHealthValue(100);
    EXPECT_TRUE(player->healthRegenStat.CurrentValue());
    // Health is full at this point, so regeneration can only end because the relic is gone.
    Held().RemoveItem("RegenTopHPPercent", true);
    EXPECT_FALSE(player->healthRegenStat.CurrentValue());
}

TEST_F(WardRelics, TheFrostPlateWardEndsAFoesProjectileBeforeItStrikes) {
    const auto shoot = [&] {
        // The arrow has no owner and starts 4 units to the right of the hurt box. At speed 10 it
        // arrives after about 0.4 s, within both its 1 s of flight and the 0.8 s that are run.
        const Ref<Projectile> shot = Projectile::CreateProjectile<Projectile>(
            nullptr, Template::Find("Projectiles/BaseArrow"), player->HurtBoxPosition() + Vec2(4, 0));
        shot->attackBox->SetAttackInfo("EnemyScaled", "HazardExplosiveBarrel");
        shot->Aim(Vec2::Left);
        shot->moveSpeed = 10;
        shot->flyTime = 1;
        RunSeconds(0.8f);
        return health().CurrentHealthValue();
    };
    Give("ProjectileNegateShield");
    RunFrames(2);
    const int full = health().CurrentHealthValue();
    EXPECT_EQ(shoot(), full);
    Held().RemoveItem("ProjectileNegateShield", true);
    RunFrames(2);
    // The same shot without the ward shows that the first one was on target, so the unchanged
    // health above was the ward's doing.
    EXPECT_LT(shoot(), full) << "without the ward the same shot strikes";
}

TEST_F(WardRelics, TheJarringHiltAndTheMendersGuardMakeTheParriersPairInEitherOrder) {
    const float stun = health().hitStunModifierStat.ModifiedValue();
    Give("ParryStun");
    EXPECT_FLOAT_EQ(health().hitStunModifierStat.ModifiedValue(), stun * 1.75f);
    // Clearing at the top of each round also drops the `ParryStun` given above, so both orders
    // start from nothing.
    for (const auto& [first, second] : {std::pair{"ParryStun", "ParryHeal"}, {"ParryHeal", "ParryStun"}}) {
        Held().ClearInventory();
        Give(first);
        Give(second);
        EXPECT_TRUE(Held().ContainsItem("ParrySet")) << first;
        EXPECT_FALSE(Held().ContainsItem("ParryStun")) << first << ": the curse goes into the pair";
        EXPECT_FALSE(Held().ContainsItem("ParryHeal")) << first;
        EXPECT_TRUE(player->parryAvailStat.CurrentValue()) << first;
        EXPECT_FLOAT_EQ(health().hitStunModifierStat.ModifiedValue(), stun) << first;
    }
    // The pair made in the last round is still held, and the third relic turns it into the trio.
    Give("ParrySidestep");
    EXPECT_TRUE(Held().ContainsItem("ParryTrio"));
    EXPECT_FALSE(Held().ContainsItem("ParrySet"));
}

// Breaks on the third blow: by count, or by the 25 health that three blows of 10 cost.
class ThreeBlowGlass : public GlassItem {
public:
    ThreeBlowGlass() : GlassItem("ThreeBlowGlass") {
        maxHits = 3;
        // Blows of 10 add up to 10, 20 and then 30, so the third is the first to pass 25, the same
        // blow at which the count reaches 3.
        maxDamage = 25;
    }
};

TEST_F(WardRelics, AGlassRelicBreaksAtItsCountOfBlowsOrOfHealthLost) {
    for (const bool byDamage : {false, true}) {
        // A new relic for each round starts with no blows counted, the last one having broken.
        const auto glass = Shared<ThreeBlowGlass>::Make();
        glass->useMaxDamage = byDamage;
        ASSERT_TRUE(Held().AddItem(glass));
        Hit(10);
        // Four blows are thrown and the second is guarded, so only three count. Had the guarded
        // one counted, the glass would be gone before the check that it is still held.
        health().guardNextAtk = true;
        Hit(10);
        Hit(10);
        EXPECT_TRUE(Held().ContainsItem("ThreeBlowGlass")) << byDamage << ": a guarded blow costs nothing";
        Hit(10);
        EXPECT_FALSE(Held().ContainsItem("ThreeBlowGlass")) << byDamage;
    }
}

}  // namespace
