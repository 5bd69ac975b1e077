/*
 * Drives attack hit boxes against a dummy target through real physics steps and judges them mainly
 * by the health that the target loses. The fixture puts an overlapping attack beside the target,
 * and one helper makes a single contact and measures its damage, so that a test can chain contacts
 * on the same target and see what an earlier one left behind, such as an immunity window. Two
 * plain suites at the end need no scene: they check that a copied record's key and a name list's
 * collider kinds follow changes made in place.
 */
#include "core/combat/attack.h"
#include "core/combat/attack_generic.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/directions.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "game/records/game_settings.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/save/game_data_manager.h"
#include "net/battle_server_manager.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

namespace {

// The target belongs to the fixture, so attacks made in one test share its health and its history
// of hits. A test may point it at another entity before it calls MakeAttack, which reads the
// position from it.
class HitBox : public CombatTest {
protected:
    // To the left of the target's hurt box, and overlapping it.
    Ref<Attack> MakeAttack(const AttackInfo& record) {
        const auto attack =
            Spawning::MakeCopy<Attack>(Attack::CircleTemplate(), nullptr, target->HurtBoxPosition() + Vec2::Left);
        attack->Get<CircleCollider>()->SetRadius(1);
        attack->SetAttackInfo(record);
        // Comes after SetAttackInfo, since it writes to the record that the attack holds from then
        // on.
        attack->atkInfo->atkObjID = attack->AttackerObjID();
        return attack;
    }
    // The health that one more contact takes.
    int Touch(Attack& attack) {
        // A difference and not the total, so that contacts can follow one another on one target
        // without healing it in between.
        const int before = HealthLost(*target);
        attack.collider->Rearm();
        RunFrames(1);
        // Switched off again so that later frames add no contact. Attacks that earlier calls left
        // in the scene therefore do not disturb the next measurement.
        attack.collider->SetEnabled(false);
        return HealthLost(*target) - before;
    }

    Ref<Entity> target = SpawnDummy();
};

// Follows one certain critical hit through its events, then lets the burn finish the target. The
// health of 47 is chosen for that: the hit takes 36 and leaves 11, and burns of 5 leave 6, then 1,
// then nothing.
TEST_F(HitBox, AHitTravelsFromContactToKnockbackBurnAndDeath) {
    // Chances of 1 make the critical hit and the burn certain, so the numbers below do not depend
    // on a roll.
    LoadSkills(R"({"ID": ["Ember"], "elementType": ["Fire"], "targetNames": ["EnemyHurtBox"], "damage": [40],
                   "criticalHitChance": [1], "knockbackMultiplier": [20], "burnChance": [1]},
                  {"ID": ["BurnStatus"], "damage": [5], "damageInterval": [0.5], "duration": [9],
                   "isStatusEffect": [true], "canHitStun": [false]})");
    target->element = ElementType::Air;
    Health& health = *target->health;
    health.SetCurrentHealthValue(47);
    health.SetCurrentShieldValue(20);
    health.armorStat.Initialize(0.25f);
    // Turned away from the attack, which comes from the left, so that the turn towards it shows
    // after the hit.
    target->facingDirection = FacingDirection::Right;
    const auto attack = MakeAttack(*AttackInfo::GetInfo(nullptr, "Test", "Ember"));
    std::string diary;
    // Writes the events into one string in the order in which they fire, so a single comparison
    // catches a missing event, a repeated one and a changed order.
    const auto note = [&](auto& event, const char* name) {
        event.Add(attack.Get(), [&diary, name] { diary += name; });
    };
    note(attack->entityCollisionEventHandlers, "contact ");
    note(Attack::globalCritEventHandlers, "critical ");
    note(health.takeDamageEnterHandlers, "enter ");
    note(health.preShieldEventHandlers, "preShield ");
    note(health.takeDamageEventHandlers, "take ");
    note(health.takeDamageActualHandlers, "actual ");
    note(Health::handleOverdriveEvent, "overdrive ");
    note(Health::globalDoTEventHandlers, "status ");
    note(health.deathEventHandlers, "death ");

    Engine::RunPhysicsStep();
    EXPECT_EQ(diary, "contact critical enter preShield take actual overdrive status ");
    // The shield comes off after the critical factor and before the two others: 60 - 20 = 40, then
    // 48, then 36. Taken off last, it would leave another number.
    EXPECT_EQ(health.lastAttack->damage, 36) << "(40 x 1.5 - 20) x 1.2 x 0.75";
    EXPECT_EQ(health.CurrentShieldValue(), 0);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Hurt");
    EXPECT_EQ(target->facingDirection, FacingDirection::Left);
    // The push points away from the attack, to the right, with the record's multiplier of 20 as
    // its speed.
    EXPECT_EQ(target->rigidbody2D->Velocity(), Vec2(20, 0));
    EXPECT_EQ(target->spriteRenderer->GetMaterial().flashAmount, 1);

    // Just short of the burn's interval of 0.5, so only the first burn has struck: 47 - 36 - 5 =
    // 6. The stun is over by then too.
    RunSeconds(0.48f);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Idle");
    EXPECT_NEAR(target->Position().x, 2, 0.15);
    EXPECT_LT(target->Object().LocalScale().x, 0);
    EXPECT_EQ(health.CurrentHealthValue(), 6);

    RunSeconds(0.7f);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Dead");
    // Only the end is compared, because the burns write to the diary as well. The last one passes
    // through the overdrive event before the death.
    EXPECT_TRUE(diary.ends_with("overdrive death "));
    EXPECT_EQ(target->dotManager->ActiveDotCount(), 0);
    EXPECT_TRUE(RunUntil([&] { return target->fsm->GetState<Entity::DeadState>("Dead")->DeathPlayed(); }));
}

// Every row spoils one thing about an attack that would otherwise hit for 10. The case after the
// loop changes the target names to the floor ones and does hit.
TEST_F(HitBox, FiltersKeepItOffWhatItMustNotStrike) {
    const std::pair<const char*, std::function<void(Attack&)>> reasons[] = {
        {"unarmed", [](Attack& a) { a.SetAttackInfo("Player0", "NoSuchSkill"); }},
        {"disabled", [](Attack& a) { a.SetEnabled(false); }},
        {"aimed at others", [](Attack& a) { *a.atkInfo->targetNames = {"AllyHurtBox"}; }},
        {"launched by it", [&](Attack& a) { a.parentObject = target->Object(); }},
        {"of its category", [&](Attack& a) { a.atkInfo->skillCategory = target->Name(); }},
        {"ignored", [&](Attack& a) { a.IgnoredTargets().push_back(target->hurtBoxTransform.InstanceId()); }}};
    for (const auto& [reason, arrange] : reasons) {
        // A new attack for each row, so that one row's change cannot be the reason for the next
        // row's zero.
        const auto attack = MakeAttack(MakeHit(10));
        // Must follow MakeAttack, which would otherwise overwrite the changes to the record.
        arrange(*attack);
        EXPECT_EQ(Touch(*attack), 0) << reason;
    }
    AttackInfo atFeet = MakeHit(10);
    AttackInfo::SetFloorTargets(*atFeet.targetNames);
    EXPECT_EQ(Touch(*MakeAttack(atFeet)), 10);
    // The hit is booked on the floor contact and not on the hurt box, so it did come through the
    // floor name.
    EXPECT_EQ(target->health->lastAttack->targetObjID, target->floorContact.InstanceId());
}

TEST_F(HitBox, PlayersStrikeAlliesOnlyInVersusMode) {
    // Nine units away from the fixture's first dummy, which stays in the scene, so that the attack
    // can only reach the ally.
    target = SpawnDummy({9, 0}, "Actors/Ally");
    AttackInfo record = MakeHit(10);
    record.skillCategory = "Player0";
    *record.targetNames = {"AllyHurtBox"};
    // The same attack makes both contacts, which leaves the versus switch as the only difference
    // between 0 and 10.
    const auto attack = MakeAttack(record);
    EXPECT_EQ(Touch(*attack), 0);
    Roster::pvp = true;
    EXPECT_EQ(Touch(*attack), 10);
}

TEST_F(HitBox, TheTargetWindowStopsTheWholeSkillAndTheAttackWindowOneObject) {
    AttackInfo record = MakeHit(10);
    // The window on the target is shared by attacks with the same key: a second object of the same
    // skill is refused too, until half a second has passed.
    record.sameTargetImmunityTime = 0.5f;
    const auto first = MakeAttack(record);
    EXPECT_EQ(Touch(*first), 10);
    EXPECT_EQ(Touch(*MakeAttack(record)), 0);
    RunSeconds(0.5f);
    EXPECT_EQ(Touch(*first), 10);

    // A new id gives a new key, so the hit just dealt by the old skill does not count against this
    // one.
    record.skillID = "Other";
    // Moves the half second to the other window. Now the object that struck is refused while
    // another object of the same skill strikes at once.
    std::swap(record.sameAttackImmunityTime, record.sameTargetImmunityTime);
    const auto second = MakeAttack(record);
    EXPECT_EQ(Touch(*second), 10);
    EXPECT_EQ(Touch(*second), 0);
    EXPECT_EQ(Touch(*MakeAttack(record)), 10);
}

TEST_F(HitBox, AnEvadedContactDealsNothingButStartsTheWindow) {
    AttackInfo record = MakeHit(10);
    record.sameTargetImmunityTime = 1;
    int evasions = 0;
    target->health->evadeEventHandlers.Add(this, [&] { ++evasions; });
    target->health->evadeStat.Initialize(1);
    EXPECT_EQ(Touch(*MakeAttack(record)), 0);
    // With no chance to evade left, the second zero can only come from the window that the evaded
    // contact started. The final count of 2 confirms it, as this contact adds no evasion.
    target->health->evadeStat.Initialize(0);
    EXPECT_EQ(Touch(*MakeAttack(record)), 0);

    // The first window lasts a second and is still running, so the critical case needs a key of
    // its own.
    record.skillID = "Critical";
    record.critHitChance = 1;
    // Evades the critical hit although the plain chance to evade is 0.
    target->health->evadeCrit = true;
    EXPECT_EQ(Touch(*MakeAttack(record)), 0);
    EXPECT_EQ(evasions, 2);
}

TEST_F(HitBox, OnlyTheHostRollsForACriticalHit) {
    AttackInfo record = MakeHit(10);
    record.critHitChance = 1;
    int criticals = 0;
    Attack::globalCritEventHandlers.Add(this, [&](AttackInfo&, Entity*, Entity*) { ++criticals; });
    // The chance is 1, so the missing critical hit on the client shows that it does not roll at
    // all, not that the roll failed.
    BattleServerManager::State = NETWORKSTATE::CLIENT;
    Touch(*MakeAttack(record));
    // Outside a network game the roll is made as well, since there is no host to wait for.
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(criticals, 0);
    Touch(*MakeAttack(record));
    EXPECT_EQ(criticals, 1);
}

// A guest that rolled for itself could see a blow land that the host's target evaded, or the other way round, and its
// roll would move its game's numbers away from the host's.
TEST_F(HitBox, OnlyTheHostDecidesAnEvasionAndTellsTheGuest) {
    // Static so that the hook below can count without a capture.
    static int told;
    // A static keeps its value when the test is repeated in the same process.
    told = 0;
    CombatHooks::sendEvasion = [](const Health&, bool) { ++told; };
    int evasions = 0, contacts = 0;
    target->health->evadeEventHandlers.Add(this, [&] { ++evasions; });
    const auto attack = MakeAttack(MakeHit(10));
    attack->entityCollisionEventHandlers.Add(this, [&](Entity*) { ++contacts; });

    BattleServerManager::State = NETWORKSTATE::CLIENT;
    target->health->evadeStat.Initialize(0.5f);
    // A digest of the random state: if it is unchanged after the contact, no number was drawn from
    // it.
    const uint64_t untouched = Random::RulesDigest();
    Touch(*attack);
    EXPECT_EQ(Random::RulesDigest(), untouched) << "the guest drew for it";
    EXPECT_EQ(contacts, 1) << "a chance that the guest cannot judge is a contact there";
    // A chance of 1 needs no roll, so the guest can judge it alone. It drops the contact but still
    // reports no evasion.
    target->health->evadeStat.Initialize(1);
    Touch(*attack);
    EXPECT_EQ(contacts, 1) << "a certain evasion lets the blow fly on there too";
    EXPECT_EQ(evasions, 0) << "the guest shows only the host's word";

    BattleServerManager::State = NETWORKSTATE::HOST;
    // The same certain evasion on the host now fires the event and sends the word once.
    Touch(*attack);
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(evasions, 1);
    EXPECT_EQ(told, 1);
    // The hook is static and would otherwise stay set for the tests that follow.
    CombatHooks::sendEvasion = nullptr;
}

TEST_F(HitBox, ItsOwnAdjustmentsComeBeforeTheTargets) {
    const auto attack = MakeAttack(MakeHit(7));
    // 7 x 0.1 = 0.7, which becomes 1.
    attack->damageModifier = 0.1f;
    EXPECT_EQ(Touch(*attack), 1);
    EXPECT_EQ(Touch(*attack), 7) << "the factor is for the first hit only";
    attack->atkInfo->isUltimate = true;
    // 7 x 1.5 = 10.5, which becomes 10: the half goes to the even number, as 7.5 goes to 8 in the
    // easy mode test.
    attack->atkInfo->odDmgModifier = 1.5f;
    EXPECT_EQ(Touch(*attack), 10);
    // With this set the damage is 7 again, so the ultimate's factor of 1.5 is left out.
    attack->atkInfo->isDamageOverride = true;
    EXPECT_EQ(Touch(*attack), 7);

    // Back to Idle first, since the earlier hits stunned it. Only then does Idle after the contact
    // show that a hit of zero does not stun.
    target->fsm->ChangeState("Idle");
    attack->atkInfo->isDamageOverride = false;
    attack->damageOverride = 0;
    EXPECT_EQ(Touch(*attack), 0);
    EXPECT_EQ(target->fsm->CurrentStateName(), "Idle");

    attack->damageOverride = -1;
    attack->atkInfo->knockbackOverwrite = true;
    attack->knockbackOverwriteVector = {0, -3};
    // Replaces the length of the vector and keeps its direction: (0, -3) with 8 gives (0, -8), not
    // (0, -24).
    attack->knockbackMultiplierOverride = 8;
    Touch(*attack);
    EXPECT_EQ(target->health->lastAttack->knockbackVector, Vec2(0, -8));
}

TEST_F(HitBox, OneSwitchedOnDuringAContactStillStrikes) {
    const auto burst = MakeAttack(MakeHit(100));
    burst->collider->SetEnabled(false);
    // The burst is switched on from inside the contact handler, while contacts are being dealt
    // with. A total of 101 shows that its own contact is not lost.
    MakeAttack(MakeHit(1))->entityCollisionEventHandlers.Add(this, [&] { burst->EnableForOneFrame(true); });
    RunFrames(3);
    EXPECT_EQ(HealthLost(*target), 101);
    // The reference turns empty because the burst is destroyed after its one frame.
    EXPECT_FALSE(burst);
}

TEST_F(HitBox, APooledOneStrikesEitherShapeAndIsNotStolenWhileBusy) {
    LoadSkills(R"({"ID": ["Sweep"], "targetNames": ["EnemyHurtBox"], "damage": [5], "criticalHitChance": [0]})");
    PoolManager::CreatePool<AttackGeneric>("AttackGeneric", 1);
    const auto generic = PoolManager::GetPoolItem<AttackGeneric>();
    generic->CircleAttack({}, MakeHit(10), 1, 0.5f);
    // Asked while the first attack is still at work, so it is dropped. Had it taken over, the
    // target would have lost 99 and not 10.
    generic->CircleAttack({}, MakeHit(99), 1);
    RunSeconds(0.6f);
    EXPECT_EQ(HealthLost(*target), 10);
    EXPECT_FALSE(generic->Object().IsActive());

    // Turned by 90 degrees, the offset (0, 3) points left, so the box covers x from -1 to 5 and y
    // from 0 to 1 and reaches the target near the origin. Unturned it would stand about x = 5 and
    // miss.
    generic->RectAttack({5, 0.5f}, "Sweep", "Test", 1, false, {.size = {1, 6}, .offset = {0, 3}, .angle = 90});
    RunFrames(3);
    EXPECT_EQ(HealthLost(*target), 15);
    EXPECT_FALSE(generic->Object().IsActive());
}

TEST_F(HitBox, EasyModeSoftensEveryRecordButAPlayers) {
    LoadSkills(R"({"ID": ["Jab"], "damage": [15]})");
    GameDataManager::gameSettings.ifAttackDmg = true;
    // 15 x 0.5 = 7.5, which becomes 8.
    RunCounters::enemyDamageVal = 0.5f;
    EXPECT_EQ(AttackInfo::GetInfo(target, "Test", "Jab")->damage, 8);
    // The same entity under another name, so the name alone decides whether the damage is
    // softened.
    target->Object().SetName("Player0");
    const auto record = AttackInfo::GetInfo(target, "Test", "Jab", 2);
    EXPECT_EQ(record->damage, 15);
    EXPECT_EQ(record->attackInfoKey, "TestJab2");
}

// Hits share their history by key, so a copy's key must be its own record's, however that was changed since its key was
// made: a copy keeps the key that it finds only when that is what it would make.
TEST(AttackKeys, ACopyHasTheKeyOfItsCategoryIdAndLevel) {
    // The rows build on one another: a change stays in the record for the rows after it, which is
    // why the level of -1 appears in the later keys.
    const struct {
        const char* change;
        std::function<void(AttackInfo&)> make;
        const char* key;
    } changes[] = {
        {"none", [](AttackInfo&) {}, "TestJab1"},
        {"a level of two digits", [](AttackInfo& r) { r.skillLevel = 12; }, "TestJab12"},
        {"back to one digit", [](AttackInfo& r) { r.skillLevel = 1; }, "TestJab1"},
        {"a level below zero", [](AttackInfo& r) { r.skillLevel = -1; }, "TestJab-1"},
        {"a shorter id", [](AttackInfo& r) { r.skillID = "Ja"; }, "TestJa-1"},
        {"the same text split otherwise", [](AttackInfo& r) { r.skillCategory = "TestJ", r.skillID = "a"; },
         "TestJa-1"},
        {"a key written by hand", [](AttackInfo& r) { r.attackInfoKey = "TestJa-12"; }, "TestJa-1"},
        {"an empty key", [](AttackInfo& r) { r.attackInfoKey.clear(); }, "TestJa-1"},
    };
    AttackInfo first;
    first.skillCategory = "Test";
    first.skillID = "Jab";
    first.skillLevel = 1;
    // Already a copy with a key, so the first row checks that an unchanged record keeps the key it
    // has.
    Shared<AttackInfo> record = first.Copy();
    for (const auto& [change, make, key] : changes) {
        make(*record);
        // The copy replaces the record, so the next change is made to a record whose key was right
        // a moment ago and is now out of date.
        record = record->Copy();
        EXPECT_EQ(record->attackInfoKey, key) << change;
    }
}

// A shot's hit box seeks the kinds that its record's targets name, read from the record at every step: they must follow
// every change made to the names in place, through any copy that shares them, and a name given a kind afterwards.
TEST(AttackTargets, TheirKindsFollowEachChangeToTheNames) {
    const ColliderKinds::Mask foes = ColliderKinds::Of(GameNumbers::enemyHBStr),
                              allies = ColliderKinds::Of(GameNumbers::allyHBStr),
                              alliesFeet = ColliderKinds::Of(GameNumbers::allyFCStr), plain = ColliderKinds::plain;
    // If these names had no kinds of their own, the comparisons below would hold whatever the list
    // did.
    ASSERT_NE(foes | allies | alliesFeet, plain);
    AttackInfo record;
    // The list is reached through a copy that is gone after this line. It lives on because the
    // record shares it, and the loop reads the kinds through the record.
    AttackInfo::TargetNames& names = *record.Copy()->targetNames;
    // Again the rows build on one another, so each mask is what the changes up to that row add up
    // to.
    const struct {
        const char* change;
        std::function<void()> make;
        ColliderKinds::Mask kinds;
    } changes[] = {
        {"assigned", [&] { names = {std::string(GameNumbers::enemyHBStr)}; }, foes},
        {"added", [&] { names.Add(GameNumbers::allyHBStr); }, foes | allies},
        {"added again", [&] { EXPECT_FALSE(names.AddUnique(GameNumbers::allyHBStr)); }, foes | allies},
        {"removed", [&] { EXPECT_TRUE(names.RemoveFirst(GameNumbers::enemyHBStr)); }, allies},
        {"aimed at feet", [&] { AttackInfo::SetFloorTargets(names); }, alliesFeet},
        {"aimed at bodies", [&] { AttackInfo::SetHurtTargets(names); }, allies},
        {"given a name of no kind", [&] { EXPECT_TRUE(names.AddUnique("NotYetAKind")); }, allies},
    };
    for (const auto& [change, make, kinds] : changes) {
        make();
        EXPECT_EQ(record.targetNames->Kinds(), kinds | plain) << change;
    }
    // The name is in the list before it has a kind. The kinds must be looked up anew here,
    // although the list itself has not changed.
    const ColliderKinds::Mask later = ColliderKinds::Named("NotYetAKind");
    ASSERT_NE(later, plain);
    EXPECT_EQ(record.targetNames->Kinds(), allies | later | plain) << "once that name has a kind";
}

}  // namespace
