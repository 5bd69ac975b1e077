// The earth school's grasping hands, vines, pods, churning ground and whirling axe.

#include "arcana/arcana_fixture.h"
#include "areaeffects/earth/plant_barrage.h"
#include "areaeffects/earth/poison_field.h"
#include "areaeffects/earth/stone_wall.h"
#include "areaeffects/earth/vines.h"
#include "areaeffects/waves/churning_earth.h"
#include "areaeffects/waves/grasping_earth.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

namespace {

class EarthVines : public ArcanaTest {
protected:
    // From now on notes the level of each blow that the target takes, in order; the notes are Recorded(index).
    size_t Watch(const Ref<Entity>& target) {
        auto blows = std::make_shared<std::vector<int>>();
        target->health->takeDamageEventHandlers.Add(
            target.Get(), [blows](AttackInfo& hit, Entity*) { blows->push_back(hit.skillLevel); });
        recorded.push_back(blows);
        return recorded.size() - 1;
    }
    const std::vector<int>& Recorded(size_t index) const { return *recorded[index]; }

    Ref<GraspingEarth> RaiseHand(const Ref<Entity>& target) const {
        const auto hand = Spawning::MakeCopy<GraspingEarth>(GraspingEarth::Template(), nullptr,
                                                            target->Position() + GraspingEarth::SpawnOffset().XY());
        hand->attack->SetAttackInfo(player->skillCategory, "UseGraspingEarth", 1);
        hand->targetEntity = target;
        return hand;
    }

    std::vector<std::shared_ptr<std::vector<int>>> recorded;
};

// A held foe takes the root, the first squeeze, five squeezes and the last; one that cannot be held takes only the last
// blow, at once and harder.
TEST_F(EarthVines, AGraspingHandStrikesAtItsBeatAndEndsWithOneLastBlow) {
    for (const bool heavy : {false, true}) {
        SCOPED_TRACE(heavy);
        const auto foe = AddTarget({3, 0});
        foe->health->ignoreGrab = heavy;
        const size_t blows = Watch(foe);
        RaiseHand(foe);
        RunSeconds(5);
        const std::vector<int> expected = heavy ? std::vector{4} : std::vector{1, 3, 2, 2, 2, 2, 2, 4};
        EXPECT_EQ(Recorded(blows), expected);
    }
}

// The rift runs on past a foe in the air: no hand rises under it, and it takes no blow.
TEST_F(EarthVines, TheGraspingRiftPassesUnderAFoeInTheAir) {
    const auto foe = AddTarget({3, 0});
    const size_t blows = Watch(foe);
    const BoolVarStatMod aloft{"Test", true, 3};
    foe->airborneStat.Modify(aloft, true);
    const auto rift = Spawning::MakeCopy<GraspingEarthWave>(GraspingEarthWave::Template(), nullptr, player->Position());
    rift->SetSkillData(player->skillCategory, "UseGraspingEarth");
    rift->targetEntity = foe;
    rift->moveVector = {1, 0};
    RunSeconds(2);
    EXPECT_TRUE(Scenes::FindComponents<GraspingEarth>().empty());
    EXPECT_TRUE(Recorded(blows).empty());
}

// A second hand on a held foe makes the first let go with its last blow, and that blow comes only once.
TEST_F(EarthVines, ASecondHandEndsTheFirstWithItsLastBlowOnce) {
    const auto foe = AddTarget({3, 0});
    const size_t blows = Watch(foe);
    const auto first = RaiseHand(foe);
    RunSeconds(1);
    RaiseHand(foe);
    RunSeconds(0.2f);
    EXPECT_TRUE(first->durationComplete);
    RunSeconds(5);
    // One last blow from each hand.
    EXPECT_EQ(std::ranges::count(Recorded(blows), 4), 2);
}

// Once a hand has let go, blows on its old foe no longer wear it down.
TEST_F(EarthVines, AHandThatHasLetGoIsNotWornByItsOldFoesWounds) {
    const auto foe = AddTarget({3, 0});
    const auto hand = RaiseHand(foe);
    RunSeconds(1);
    hand->Reset();
    const int left = hand->health->CurrentHealthValue();
    AttackInfo blow = *hand->attack->atkInfo;
    foe->health->TakeDamage(blow);
    EXPECT_EQ(hand->health->CurrentHealthValue(), left);
}

// A vine strikes as it reaches and as it pulls; empowered, twice more; one that reaches for nothing strikes nothing.
TEST_F(EarthVines, AVineStrikesByItsKind) {
    struct Case {
        bool empowered, target;
        std::vector<int> levels;
    };
    for (const Case& c : {Case{false, true, {1, 2}}, Case{true, true, {1, 3, 4}}, Case{false, false, {}}}) {
        SCOPED_TRACE(Format("{} {}", c.empowered, c.target));
        const auto foe = AddTarget({2, 0});
        const size_t blows = Watch(foe);
        const auto vine = PoolManager::GetPoolItem<VinePull>("VinePull");
        vine->Initialize(player->attackOriginTrans.Get(), c.target ? foe->hurtBoxTransform.Get() : nullptr,
                         foe->Position(), {}, {1, 0}, player->skillCategory, "VinePullDash", 1, c.empowered);
        RunSeconds(1);
        EXPECT_EQ(Recorded(blows), c.levels);
        EXPECT_FALSE(vine->Object().IsActiveSelf());
        foe->DestroyObject();
        RunFrames(2);
    }
}

// Three legs end at the far end of the line, four back at the start; a wall cuts the line short.
TEST_F(EarthVines, APodBouncesItsLegsAndStopsAtWalls) {
    struct Case {
        int legs;
        Vec2 end;
        bool endsAtStart;
    };
    const Vec2 start{0, 1};
    for (const Case& c : {Case{3, {4, 1}, false}, Case{4, {4, 1}, true}, Case{3, {60, 1}, false}}) {
        SCOPED_TRACE(c.legs);
        const auto pod = Spawning::MakeCopy<PlantBarrage>(PlantBarrage::Template(), nullptr, start);
        pod->Initialize(false, start, c.end, c.legs, 8, 0.125f);
        EXPECT_LT(pod->endPosition.x, 21);
        // The eight beats of an eighth of a second are the whole of its travel.
        RunSeconds(1.2f);
        EXPECT_LT(Distance(pod->Position(), c.endsAtStart ? start : pod->endPosition), 0.2f);
        RunSeconds(1);
    }
}

// The furrow's one hit box reaches from where it began to its newest column, and strikes again on every beat.
TEST_F(EarthVines, ChurningGroundStrikesTheFarEndOfItsFurrowOnEveryBeat) {
    const auto foe = AddTarget({6.5f, 0});
    const size_t blows = Watch(foe);
    const auto furrow = Spawning::MakeCopy<ChurningEarth>(ChurningEarth::Template(), nullptr, player->Position());
    furrow->SetSkillData(player->skillCategory, "SummonChurningEarth");
    furrow->moveVector = {1, 0};
    furrow->SetColumnCount(7);
    furrow->hitCount = 8;
    furrow->hitInterval = 0.5f;
    furrow->destroyDelay = 4;
    RunSeconds(5);
    EXPECT_GE(Recorded(blows).size(), 5u);
}

// The axe starts no cooldown while it is out, and can be thrown again once it is back; its end starts the cooldown.
TEST_F(EarthVines, AWhirlingAxeCoolsDownOnlyWhenItFallsApart) {
    Equip("UseWhirlingAxe");
    Tap(button);
    ASSERT_TRUE(ComesToRest());
    EXPECT_FALSE(skill->cooldownRef->IsCharging());
    ASSERT_TRUE(RunUntil([&] { return skill->IsReady(); }, 2));
    Tap(button);
    EXPECT_EQ(State(), "UseWhirlingAxe");
    ASSERT_TRUE(ComesToRest());
    EXPECT_FALSE(skill->cooldownRef->IsCharging());
    EXPECT_TRUE(RunUntil([&] { return skill->cooldownRef->IsCharging(); }, 8));
}

// With nothing caught by its whip the vine vault makes no leap, and the caster stays where it stood.
TEST_F(EarthVines, AVineVaultThatCatchesNothingDoesNotLeap) {
    Equip("UseVineJump");
    const Vec2 before = player->Position();
    Tap(button);
    ASSERT_EQ(State(), "UseVineJump");
    ASSERT_TRUE(ComesToRest());
    EXPECT_LT(Distance(player->Position(), before), 0.1f);
    EXPECT_TRUE(skill->cooldownRef->IsCharging());
    EXPECT_EQ(player->spriteRenderer->SortingLayer(), "Actor");
}

// A vault cut short by a blow in mid-leap still puts its caster back among the actors, drawn under the interface.
TEST_F(EarthVines, AVineVaultCutShortInTheAirLandsItsCasterAmongTheActors) {
    AddTarget({3.5f, 0});
    Equip("UseVineJump");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return player->airborneStat.CurrentValue(); }, 2));
    ASSERT_EQ(player->spriteRenderer->SortingLayer(), "UI");
    player->fsm->ChangeState("Hurt");
    RunFrames(1);
    EXPECT_EQ(player->spriteRenderer->SortingLayer(), "Actor");
    EXPECT_TRUE(ComesToRest());
}

// A raised wall is a target for foes while it stands; broken, it goes at once and leaves no target behind.
TEST_F(EarthVines, ABrokenStoneWallLeavesNoTargetForFoes) {
    const auto wall = Spawning::MakeCopy<StoneWall>(Template::Find("AreaEffects/SummonedHorWall"), nullptr, {0, 4});
    wall->targetVector = {0, 6};
    RunFrames(2);
    const auto standing = [&] {
        return std::ranges::count_if(wall->hurtRegions, [](const Ref<SceneObject>& region) {
            return std::ranges::find(Roster::allies, region) != Roster::allies.end();
        });
    };
    EXPECT_EQ(standing(), 3);
    const std::vector<Ref<SceneObject>> regions = wall->hurtRegions;
    wall->health->SetCurrentHealthValue(0);
    RunFrames(2);
    EXPECT_FALSE(wall);
    for (const auto& region : regions) EXPECT_EQ(std::ranges::find(Roster::allies, region), Roster::allies.end());
}

// A haze of poison stings one foe within it at each check it makes, and nothing at all without a holder.
TEST_F(EarthVines, APoisonHazeStingsOneFoeAtEachCheckAndOnlyForItsHolder) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held);
        const size_t near = Watch(AddTarget({1, 0})), nearToo = Watch(AddTarget({-1, 0.5f}));
        const auto haze =
            Spawning::MakeCopy<PoisonField>(PoisonField::Template(), &player->Object(), player->Position());
        haze->Initialize(held ? player.Get() : nullptr, player->skillCategory, "PoisonBurst");
        haze->atkChance = 1;
        RunSeconds(1.1f);
        const size_t stings = Recorded(near).size() + Recorded(nearToo).size();
        if (held) {
            EXPECT_GE(stings, 4u);
            EXPECT_LE(stings, 5u);
        } else {
            EXPECT_EQ(stings, 0u);
        }
        haze->Object().Destroy();
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        RunFrames(2);
    }
}

}  // namespace
