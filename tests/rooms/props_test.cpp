/*
 * Places breakable props from their templates, hits them and checks what is left: flags, sprites,
 * pickups and particles. Place and Strike carry most tests, with Strike going straight to the
 * prop's health, so no aim or collision is involved. Pickups and Particles count across the whole
 * scene, which is why tests compare a count taken before the blow with one taken after it. Frames
 * must run between blow and check, and anything needed from a prop that may vanish is read before
 * it is hit.
 */
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "fx/particles/emitters.h"
#include "relics/pickups/pickup_item.h"
#include "rooms/destructibles/candle.h"
#include "rooms/destructibles/destructible.h"
#include "rooms/destructibles/ornaments.h"
#include "rooms/destructibles/tree.h"
#include "rooms/destructibles/wooden.h"
#include "support/engine_fixture.h"
#include "support/game_fixture.h"

// A forward declaration is enough, as sprites are only compared by pointer here.
class Sprite;

namespace {

class PropsTest : public GameTest {
protected:
    // Sixteen units from the default spot in Place.
    void SetUp() override { SpawnPlayer(Vec2(-12, 0)); }

    // Runs two frames before handing the prop over, so its start-up is done by the time a test
    // reads or changes it. Tests that need the members of one kind narrow the result with As.
    static Ref<Destructible> Place(const std::string& path, Vec2 at = {4, 0}) {
        const Ref<SceneObject> placed = Instantiate(path, {.position = at});
        RunFrames(2);
        return placed->Get<Destructible>();
    }

    // The category tells whose blow it is, and the default damage is meant to kill. A test that
    // cares about the element passes its own damage as well, since that comes first.
    static void Strike(Destructible& target, const char* category, int damage = 1000,
                       ElementType element = ElementType::Neutral) {
        AttackInfo hit;
        hit.damage = damage;
        hit.skillCategory = category;
        hit.elementType = element;
        target.health->TakeDamage(hit, nullptr);
    }

    static size_t Pickups() { return Scenes::FindComponents<PickupItem>().size(); }

    // The pieces that the pooled effects of that kind are showing.
    template <class Effect>
    static int Particles() {
        // Adds up live pieces rather than effect objects, because a pooled effect can stay in the
        // scene with nothing to show.
        int pieces = 0;
        for (const Ref<Effect>& effect : Scenes::FindComponents<Effect>()) {
            for (const Ref<ParticleSystem>& system : effect->template GetAllInChildren<ParticleSystem>())
                pieces += system->ParticleCount();
        }
        return pieces;
    }
};

// Every kind breaks to a killing blow, and only a player's blow pays out.
TEST_F(PropsTest, EachPropBreaksToAnyKillingBlowAndPaysOnlyForAPlayers) {
    for (const char* path : {"Environment/Destructibles/Balloons", "Environment/Destructibles/BalloonArch",
                             "Environment/Destructibles/Candelabra", "Environment/Destructibles/Plant",
                             "Environment/Destructibles/PlantBloom", "Environment/Destructibles/Outfit",
                             "Environment/Destructibles/OutfitSoldOut", "Environment/Destructibles/WallCalendar",
                             "Environment/Destructibles/Window", "Environment/Ice/Icicle",
                             "Environment/Earth/EarthSprout", "Environment/Earth/Tree"}) {
        for (const char* category : {"Player", "Enemy"}) {
            // A new prop for each striker, since the first blow breaks the one before.
            const Ref<Destructible> prop = Place(path);
            ASSERT_TRUE(prop && prop->health) << path;
            // Loot is switched on and its table named here, so the payout does not depend on how
            // each template is set up.
            prop->dropLoot = true;
            prop->lootTableName = "HealthCrystal";
            const size_t before = Pickups();
            Strike(*prop, category);
            RunFrames(3);
            // A Ref turns false once its object is gone, so this accepts both kinds of ending: a
            // prop that removes itself and one that stays behind marked as destroyed. The order
            // matters, as the flag can't be read through an empty Ref.
            EXPECT_TRUE(!prop || prop->destroyed) << path << " struck by " << category;
            if (Contains(category, "Player")) {
                EXPECT_GT(Pickups(), before) << path;
            } else {
                EXPECT_EQ(Pickups(), before) << path;
            }
            // Clears the broken prop and its pickups, and gives the removal two frames, so the
            // next round starts its count without them.
            if (prop) prop->Object().Destroy();
            for (const Ref<PickupItem>& pickup : Scenes::FindComponents<PickupItem>()) pickup->Object().Destroy();
            RunFrames(2);
        }
    }
}

TEST_F(PropsTest, ABarrelCountsAsDestroyedOnlyOnceItHasBurst) {
    const Ref<Destructible> barrel = Place("Environment/Destructibles/ExplosiveBarrel");
    ASSERT_TRUE(barrel && barrel->health);
    Strike(*barrel, "Player");
    RunFrames(3);
    // The barrel must still exist here, or the flag below could not be read.
    ASSERT_TRUE(barrel);
    EXPECT_FALSE(barrel->destroyed) << "the fuse is still burning";
    RunSeconds(0.3f);
    EXPECT_TRUE(!barrel || barrel->destroyed);
}

TEST_F(PropsTest, ACandleGoesOutToAnyHitButFireWhichLightsItAgainAndNothingBreaksIt) {
    const auto candle = Place("Environment/Destructibles/Candle").As<Candle>();
    ASSERT_TRUE(candle);
    // One candle takes all the hits in order, so each row starts from the state the last one left.
    // The first Fire finds it lit and changes nothing, Air puts it out, Water finds it already
    // out, and the next Fire lights it again.
    const struct {
        ElementType element;
        bool off;
    } hits[] = {{ElementType::Fire, false},  {ElementType::Air, true},       {ElementType::Water, true},
                {ElementType::Fire, false},  {ElementType::Lightning, true}, {ElementType::Fire, false},
                {ElementType::Neutral, true}};
    for (const auto& [element, off] : hits) {
        Strike(*candle, "Player", 5000, element);
        RunFrames(40);
        ASSERT_TRUE(candle) << "no hit destroys a candle";
        EXPECT_EQ(candle->Off(), off) << EnumName(element);
        // The clip on show has to agree with the flag, so a candle can't count as out while its
        // flame still plays.
        EXPECT_EQ(candle->anim->CurrentClip()->name.starts_with("Off"), off) << EnumName(element);
        EXPECT_FALSE(candle->destroyed);
        // Seven hits of 5000 each still leave at least one point of health.
        EXPECT_GE(candle->health->CurrentHealthValue(), 1);
    }
}

TEST_F(PropsTest, TheCalendarCountsTheDaysFromOneAndRunsOutOfPageAtAHundred) {
    const struct {
        int deaths;
        // The page is the number of deaths plus one, so 98 gives 99. A count below zero is read as
        // zero and shows 1, and from 99 deaths on, where the page would be 100, a star stands in
        // for the number.
        const char* page;
    } pages[] = {{-1, "1"}, {0, "1"}, {1, "2"}, {98, "99"}, {99, "\u2605"}, {1000000, "\u2605"}};
    for (const auto& [deaths, page] : pages) EXPECT_EQ(WallCalendar::PageFor(deaths), page) << deaths;

    const Ref<Destructible> calendar = Place("Environment/Destructibles/WallCalendar");
    EXPECT_EQ(calendar->Find<Text>("Canvas/Counter")->GetText(), "1") << "a new save has died no times";
}

TEST_F(PropsTest, ATreeNeverGrowsTheLastCrownAndItsLookDecidesItsTrunkLeavesAndHeight) {
    // The look varies from tree to tree, so forty are grown to sample it. The rules below must
    // hold for whichever crown comes up.
    for (int i = 0; i < 40; ++i) {
        const auto tree = Place("Environment/Earth/Tree", Vec2(4 + static_cast<float>(i % 8) * 2, 0)).As<Tree>();
        ASSERT_TRUE(tree);
        // The tree's look is worked out from the crown it wears: the place of that sprite in
        // spriteVars is the index that the other checks build on.
        const auto crown = std::ranges::find(tree->spriteVars, tree->spriteRenderer->sprite);
        ASSERT_NE(crown, tree->spriteVars.end());
        const auto look = static_cast<size_t>(crown - tree->spriteVars.begin());
        EXPECT_NE(look, tree->spriteVars.size() - 1);
        // Trunks repeat every three looks. Look 4 takes trunk 1, is full height and sheds purple
        // leaves, while look 3 takes trunk 0, is small and purple too.
        EXPECT_EQ(tree->Find<SpriteRenderer>("TreeTrunkSprite")->sprite, tree->trunkVars[look % 3]);
        EXPECT_EQ(tree->smallTree, look == 0 || look == 3);
        EXPECT_EQ(tree->leafColor, look > 2 ? LeafEmitter::LeafColor::Purple : LeafEmitter::LeafColor::Green);
        tree->Object().Destroy();
    }
}

TEST_F(PropsTest, AFallenTreeLeavesItsStumpAndAnEarthSproutItsRemainsUnderItsParent) {
    const auto tree = Place("Environment/Earth/Tree").As<Tree>();
    Strike(*tree, "Player");
    RunFrames(3);
    const auto trunk = tree->Find<SpriteRenderer>("TreeTrunkSprite");
    EXPECT_FALSE(tree->spriteRenderer->Enabled()) << "the crown is gone";
    EXPECT_TRUE(trunk->Enabled());
    // The stump is the first destroyed sprite, whichever look the tree had.
    EXPECT_EQ(trunk->sprite, tree->destroyedVars[0]);
    EXPECT_EQ(trunk->SortingLayer(), "Wall");

    // A parent of its own shows where the remains end up once the sprout's object is gone.
    const Ref<SceneObject> bed = SceneObject::Create("Bed");
    const Ref<SceneObject> placed =
        Instantiate("Environment/Earth/EarthSprout", {.position = Vec2(6, 0), .parent = bed.Get()});
    RunFrames(2);
    const auto sprout = placed->Get<EarthSprout>();
    // Held apart from the sprout, because this renderer outlives it and is checked after the blow.
    const Ref<SpriteRenderer> look = sprout->spriteRenderer;
    EXPECT_EQ(look->sprite, sprout->spriteVars[static_cast<size_t>(sprout->spriteIndex)]);
    // Picked out now, as the sprout and its spriteIndex can't be read once it has broken. Whole
    // and broken sprites share one index.
    const Sprite* remains = sprout->destroySprites[static_cast<size_t>(sprout->spriteIndex)];
    Strike(*sprout, "Player");
    RunFrames(3);
    EXPECT_FALSE(placed) << "the sprout is gone";
    ASSERT_TRUE(look) << "its remains stay";
    EXPECT_EQ(look->sprite, remains);
    EXPECT_TRUE(look->Enabled());
    EXPECT_EQ(look->Object().Parent(), bed);
    EXPECT_EQ(look->SortingLayer(), "FloorDoodad2");
}

TEST_F(PropsTest, BrokenPropsKeepOnlyWhatTheyLeaveBehind) {
    const Ref<Destructible> candelabra = Place("Environment/Destructibles/Candelabra");
    const auto plant = Place("Environment/Destructibles/Plant", {6, 0}).As<PlantDestructible>();
    const auto icicle = Place("Environment/Ice/Icicle", {8, 0}).As<Icicle>();
    // Kept from before the blow, like the window's whole sprite below, to compare with afterwards.
    const Ref<SceneObject> hurtBox = icicle->hurtBoxTransform;
    const Ref<Destructible> window = Place("Environment/Destructibles/Window", {10, 3});
    const Sprite* whole = window->spriteRenderer->sprite;
    // The Refs are of different types, so the list holds plain pointers to their shared base.
    for (Destructible* prop :
         std::initializer_list<Destructible*>{candelabra.Get(), plant.Get(), icicle.Get(), window.Get()})
        Strike(*prop, "Player");
    RunFrames(3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(candelabra->Find(Format("Candle{}", i))->IsActiveSelf()) << i;
    EXPECT_EQ(plant->destructibleRenderer->sprite, plant->breakSprite);
    EXPECT_TRUE(plant->destructibleRenderer->Enabled()) << "the shards stay";
    EXPECT_FALSE(icicle->spriteRenderer->Enabled());
    EXPECT_FALSE(icicle->Find<SpriteRenderer>("DestructibleFloorSprite")->Enabled());
    EXPECT_FALSE(hurtBox->IsActiveSelf());
    EXPECT_NE(window->spriteRenderer->sprite, whole);
    // Differing from the whole sprite is not enough, since an empty one would differ too.
    EXPECT_NE(window->spriteRenderer->sprite, nullptr);
    EXPECT_EQ(window->GetInChildren<Light>()->intensity, 1.5f) << "more daylight comes in";
    EXPECT_EQ(window->Find<SpriteRenderer>("WindowLightSprite")->color.a, 1);
}

TEST_F(PropsTest, ASoldOutDummyStandsBareAndTheOthersWearACloakOfAnOutfitsColours) {
    const auto bare = Place("Environment/Destructibles/OutfitSoldOut").As<OutfitDestructible>();
    EXPECT_FALSE(bare->outfitIcon->Enabled());
    EXPECT_EQ(bare->outfitSprite->sprite, bare->soldOutSprite);
    const auto dressed = Place("Environment/Destructibles/Outfit", {6, 0}).As<OutfitDestructible>();
    EXPECT_TRUE(dressed->outfitIcon->Enabled());
    EXPECT_NE(dressed->outfitSprite->sprite, dressed->soldOutSprite);
    // The material's palette index chooses the cloak's colours, and it has to lie from 0 to 20.
    const float row = dressed->outfitIcon->GetMaterial().paletteIndex;
    EXPECT_GE(row, 0);
    EXPECT_LE(row, 20);
}

// Balloons that go with their room still burst.
TEST_F(PropsTest, BalloonsThatBreakOnDestroyBurstWhenTheyAreRemoved) {
    const auto balloons = Place("Environment/Destructibles/Balloons").As<BalloonDestructible>();
    // No blow is struck here: with this flag set, removing the object has to set off the confetti
    // by itself.
    balloons->breakOnDestroy = true;
    const int before = Particles<ConfettiEffect>();
    balloons->Object().Destroy();
    RunFrames(2);
    EXPECT_GT(Particles<ConfettiEffect>(), before);
}

TEST_F(PropsTest, APlanterShedsLeavesOnlyWhileItHasItsPlant) {
    for (const bool planted : {true, false}) {
        const Ref<Destructible> planter = Place("Environment/CastleBase/Planter");
        // Taking the sprite away after the planter is placed, but before the blow, is what makes
        // it count as empty.
        if (!planted) planter->Find<SpriteRenderer>("PlantSprite")->sprite = nullptr;
        RunSeconds(3);
        // Leaves still in the air from the first planter fall into this count, so only new ones
        // can raise it.
        const int before = Particles<LeafEmitter>();
        Strike(*planter, "Player");
        RunFrames(2);
        EXPECT_EQ(Particles<LeafEmitter>() > before, planted);
    }
}

// Whether an arch comes boarded up is drawn as it is made, by the generator of whatever makes it: what the device draws
// before the arch's first frame, which differs between two devices that dress one floor alike, changes nothing.
TEST_F(PropsTest, AnArchIsBoardedUpByTheDrawAtItsMakingAlone) {
    // Seeds the generator once for the making and again before the first frame. If the draw were
    // left until that frame, the answer would follow the second seed instead of the first.
    const auto boardedUp = [](uint64_t seed, uint64_t meanwhile) {
        Random::Seed(seed);
        const Ref<SceneObject> arch = Instantiate("Environment/Earth/EarthArchway", {.position = Vec2(4, 0)});
        Random::Seed(meanwhile);
        RunFrames(1);
        const std::vector<Ref<BarricadedDoor>> doors = Scenes::FindComponents<BarricadedDoor>();
        // The search covers the whole scene, so a door left standing would make the next arch look
        // boarded up. The list keeps its length after the doors are destroyed, so the answer below
        // still holds.
        for (const Ref<BarricadedDoor>& door : doors) door->Object().Destroy();
        arch->Destroy();
        RunFrames(1);
        return !doors.empty();
    };
    int boarded = 0;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        const bool first = boardedUp(seed, 1000 + seed);
        // The same making seed with another one afterwards, such as 1 with 1001 and then 1 with
        // 5001, must give the same arch.
        EXPECT_EQ(boardedUp(seed, 5000 + seed), first) << seed;
        boarded += first;
    }
    // Both outcomes have to turn up among the 24 seeds, or the matches above would hold even for
    // an arch that never varies.
    EXPECT_GT(boarded, 0);
    EXPECT_LT(boarded, 24);
}

}  // namespace
