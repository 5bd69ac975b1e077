/*
 * Puts status effects on a dummy and checks when they tick, what they cost in health, which of
 * them hold at once and how they change speed and state. A test adds effects straight to the
 * dummy's DoTManager or deals hits with status chances, lets game time run, and reads the result.
 * Apply and remove events go into one diary string, so their order can be checked too.
 */
#include <gmock/gmock.h>

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/status/damage_dots.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/clock.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

// Declared outside the unnamed namespace; inside it the name would be a separate type, and TicksOf
// would not take the real effects.
class DoTEffect;

namespace {

using enum ElementType;
using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

class Status : public CombatTest {
protected:
    // The rows share one set of numbers: damage 1, 10 or 100 by level, and a tick every 0.5
    // seconds for 2 seconds, hence four ticks. The handlers can use target because members are
    // initialised before this body runs.
    Status() {
        std::vector<std::string> entries;
        for (const char* id : {"BurnStatus", "PoisonStatus", "ShockStatus", "ChaosStatus", "Tendril"}) {
            entries.push_back(
                Format(R"({{"ID": ["{}"], "damage": [1, 10, 100], "damageInterval": [0.5], "duration": [2],
                                         "isStatusEffect": [true], "canHitStun": [false]}})",
                       id));
        }
        LoadSkills(Join(entries, ","));
        target->statusApplyEventHandlers.Add(this, [this](ElementType element) { diary += Format("+{} ", element); });
        target->statusRemoveEventHandlers.Add(this, [this](ElementType element) { diary += Format("-{} ", element); });
    }

    // The moments at which the effect ticks.
    std::vector<float> TicksOf(const Shared<DoTEffect>& effect) {
        std::vector<float> times;
        const float start = Time::Now();
        // Subscribed before the effect is added, or a tick at time 0 would be missed. The handler
        // refers to locals, so it is removed under its key, the address of times, before they go
        // out of scope.
        target->health->takeDamageActualHandlers.Add(&times, [&] { times.push_back(Time::Now() - start); });
        dots.AddDot(effect);
        EXPECT_TRUE(RunUntil([&] { return dots.ActiveDotCount() == 0; }));
        target->health->takeDamageActualHandlers.RemoveAll(&times);
        return times;
    }
    float MoveSpeed() const { return target->movement->moveSpeedStat.CurrentValue(); }
    float DashSpeed() const { return target->movement->dashSpeedStat.CurrentValue(); }

    Ref<Entity> target = SpawnDummy({50, -50});
    DoTManager& dots = *target->dotManager;
    std::string diary;
};

TEST_F(Status, BurnTicksAtOnceAndChaosAndTendrilsAfterAWhile) {
    // Duration 2 over interval 0.5 makes four ticks either way; the delayed times are the instant
    // ones moved on by one interval.
    const std::vector<float> instant = {0, 0.5f, 1, 1.5f}, delayed = {0.5f, 1, 1.5f, 2};
    EXPECT_THAT(TicksOf(Shared<BurnDoTEffect>::Make("Test", 1, target, nullptr)), Pointwise(FloatNear(0.04f), instant));
    EXPECT_THAT(TicksOf(Shared<ChaosDotEffect>::Make("Test", 1, target, nullptr)),
                Pointwise(FloatNear(0.04f), delayed));
    EXPECT_LE(Distance(target->health->lastAttack->attackerPosition, target->HurtBoxPosition()), 1);
    EXPECT_THAT(TicksOf(Shared<CreepingTendrilDotEffect>::Make("Test", "Tendril", 1, target, nullptr)),
                Pointwise(FloatNear(0.04f), delayed));
    // Under this name the effect deals no tick, yet it is still applied and removed: the last Fire
    // pair in the diary.
    EXPECT_THAT(TicksOf(Shared<BurnDoTEffect>::Make("NeverLoaded", 1, target, nullptr)), ElementsAre());
    EXPECT_EQ(diary, "+Fire -Fire +Chaos -Chaos +Water -Water +Fire -Fire ");
}

// Each device ticks at moments of its own, the guest its copies' too: on two devices the side that a poison's or
// chaos's tick comes from is drawn apart from the game's numbers, which both devices keep in step.
TEST_F(Status, OnTwoDevicesATicksSideLeavesTheGamesNumbersAlone) {
    DeviceRole::state = NETWORKSTATE::HOST;
    const uint64_t untouched = Random::RulesDigest();
    EXPECT_EQ(TicksOf(Shared<ChaosDotEffect>::Make("Test", 1, target, nullptr)).size(), 4u);
    EXPECT_EQ(Random::RulesDigest(), untouched);
    DeviceRole::state = NETWORKSTATE::NONE;
    EXPECT_LE(Distance(target->health->lastAttack->attackerPosition, target->HurtBoxPosition()), 1);
}

TEST_F(Status, AWeakerEffectIsIgnoredAndAStrongerOneStartsOver) {
    dots.AddDot<BurnDoTEffect>("Test", 2, target, nullptr);
    RunSeconds(0.75f);
    dots.AddDot<BurnDoTEffect>("Test", 1, target, nullptr);
    dots.AddDot<BurnDoTEffect>("Test", 3, target, nullptr);
    RunSeconds(3);
    // Level 2 ticks at 0 and 0.5 before it is replaced, 2 x 10, and level 3 then runs its full
    // course, 4 x 100. The weaker effect leaves no diary entry, and the replacement is announced
    // without a removal of the old one.
    EXPECT_EQ(HealthLost(*target), 420);
    EXPECT_EQ(diary, "+Fire +Fire -Fire ");
}

TEST_F(Status, AHitLeavesItsOwnElementsEffectAndOneOther) {
    AttackInfo hit = MakeHit(1, Fire);
    hit.burnChance = hit.shockChance = hit.poisonChance = hit.slowChance = hit.chaosChance = 1;
    std::vector<ElementType> announced;
    Health::globalDoTEventHandlers.Add(
        target.Get(), [&](AttackInfo&, ElementType element, Entity*, Entity*) { announced.push_back(element); });
    Deal(*target, hit);
    EXPECT_THAT(dots.dotDict.Keys(), ElementsAre("BurnStatus", "ShockStatus"));

    // This dummy shuts out the other effects: it has the hit's own element, ignores shock and has
    // 0 for Earth, so the Fire hit leaves slow alone.
    const auto resistant = SpawnDummy();
    resistant->element = Fire;
    resistant->health->ignoreShock.SetBaseValue(true);
    resistant->health->statusResDict.at(Earth).Initialize(0);
    Deal(*resistant, hit);
    hit.elementType = Chaos;
    hit.slowChance = 0;
    Deal(*resistant, hit);
    EXPECT_THAT(resistant->dotManager->dotDict.Keys(), ElementsAre("SlowStatus", "ChaosStatus"));
    // The event reports the extra effect, shock on the first dummy and slow on the second, but not
    // the burn or chaos of the hit's own element.
    EXPECT_THAT(announced, ElementsAre(Lightning, Air));
}

TEST_F(Status, EachElementCuresOneEffectAndChaosCuresThemAll) {
    dots.AddDot<BurnDoTEffect>("Test", 1, target, nullptr);
    dots.AddDot<PoisonDotEffect>("Test", 1, target, nullptr);
    dots.AddDot<ShockDotEffect>("Test", 1, target, nullptr);
    dots.AddDot<SlowDotEffect>("Test", 1, target, nullptr);
    dots.ApplyStopElement(Water);
    RunFrames(1);
    EXPECT_THAT(dots.dotDict.Keys(), ElementsAre("PoisonStatus", "ShockStatus", "SlowStatus"));

    target->fsm->ChangeState("Frozen");
    dots.ApplyStopElement(Chaos);
    RunFrames(1);
    EXPECT_EQ(dots.ActiveDotCount(), 0);
    EXPECT_EQ(target->currentStateName, "Idle");
}

TEST_F(Status, ASlowDragsTheAnimationOnlyWhileRunning) {
    dots.AddDot<SlowDotEffect>("Test", 1, target, nullptr);
    dots.AddDot<SlowDotEffect>("Test", 4, target, nullptr);
    RunFrames(1);
    // Level 4 replaces level 1 and does not stack with it: the base speeds 4 and 16 are multiplied
    // once, to 1.25 and 5.
    EXPECT_EQ(MoveSpeed(), 4 * 0.3125f);
    EXPECT_EQ(DashSpeed(), 16 * 0.3125f);
    EXPECT_EQ(target->anim->Speed(), 1);
    target->fsm->ChangeState("Run");
    RunSeconds(2.4f);
    EXPECT_EQ(target->anim->Speed(), 0.3125f);
    RunSeconds(0.2f);
    EXPECT_EQ(MoveSpeed(), 4);
    EXPECT_EQ(target->anim->Speed(), 1);
}

TEST_F(Status, ASpeedBuffIsQuietOutlastsCuresAndHoldsTheSlowsPlace) {
    dots.AddDot<BabylonScalesDotEffect>(target, 1.0f, 0.5f, true);
    dots.AddDot<DamageTakenDotEffect>(target, 1.0f, 9.0f);
    EXPECT_EQ(Deal(*target, MakeHit(10)), 20);
    dots.RemoveAll();
    RunFrames(1);
    EXPECT_EQ(Deal(*target, MakeHit(10)), 10);
    EXPECT_EQ(diary, "+Neutral -Neutral ");

    dots.AddDot<SlowDotEffect>("Test", 2, target, nullptr);
    RunSeconds(1.5f);
    // The buff survived RemoveAll and gives 4 x 1.5 = 6, with dashes untouched. Once it ends the
    // speed is 4 and not less, so the slow was dropped, not held back.
    EXPECT_EQ(MoveSpeed(), 6);
    EXPECT_EQ(DashSpeed(), 16);
    RunSeconds(0.6f);
    EXPECT_EQ(MoveSpeed(), 4);
}

TEST_F(Status, ARootHoldsAgainstWalkingAndPushing) {
    AttackInfo hit = MakeHit(1);
    hit.rootChance = 1;
    hit.rootDuration = 1.5f;
    hit.knockbackVector = {20, 0};
    Deal(*target, hit);
    RunSeconds(1.4f);
    EXPECT_FALSE(target->MovementEnabled());
    EXPECT_EQ(target->Position(), Vec2(50, -50));
    RunSeconds(0.2f);
    EXPECT_TRUE(target->MovementEnabled());
    EXPECT_FALSE(target->health->IgnoreKnockback());
}

TEST_F(Status, ASecondWeaknessKeepsTheFirstsSizeAndTakesItsOwnTime) {
    dots.AddDot<ElementalWeaknessDotEffect>(target, Fire, 1.0f, 1.0f);
    dots.AddDot<ElementalWeaknessDotEffect>(target, Fire, 5.0f, 3.0f);
    RunSeconds(2);
    // The first effect's one second is over, so the weakness runs on the second's three. Its size
    // is still 1.0: 10 becomes 20, where 5.0 would give 60.
    EXPECT_EQ(Deal(*target, MakeHit(10, Fire)), 20);
    EXPECT_EQ(Deal(*target, MakeHit(10, Air)), 10);
    RunSeconds(1.1f);
    EXPECT_EQ(Deal(*target, MakeHit(10, Fire)), 10);
}

TEST_F(Status, AFreezeLastsHalfAgainItsDurationUnlessAHitBreaksIt) {
    AttackInfo frost = MakeHit(1, Water);
    frost.freezeChance = 1;
    frost.freezeDuration = 2;
    Deal(*target, frost);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Idle") << "a hit that freezes does not stun";
    RunSeconds(1);
    Deal(*target, frost);
    // A freeze of 2 holds for 3 seconds, and the second hit, at 1 second, starts it over: still
    // frozen at 3.9, idle at 4.1.
    RunSeconds(2.9f);
    EXPECT_EQ(target->currentStateName, "Frozen");
    RunSeconds(0.2f);
    EXPECT_EQ(target->currentStateName, "Idle");
    EXPECT_EQ(diary, "+Water -Water -Water ");

    Deal(*target, frost);
    RunFrames(1);
    AttackInfo tap = MakeHit(1);
    // With no stun from this hit, the return to Idle shows the broken freeze alone.
    tap.canHitStun = false;
    Deal(*target, tap);
    RunFrames(1);
    EXPECT_EQ(target->currentStateName, "Idle");
}

}  // namespace
