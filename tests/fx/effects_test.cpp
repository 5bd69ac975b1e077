#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/effect_kinds.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/geometry.h"
#include "core/pools/players_effects.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/timer_census.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/live_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "fx/cards/card.h"
#include "fx/elements/earth_effects.h"
#include "fx/elements/fire_effects.h"
#include "fx/elements/lightning_effects.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/markers/emote_emitter.h"
#include "fx/markers/overhead_number.h"
#include "fx/markers/pixel_digits.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/sprites/elemental_variants.h"
#include "fx/sprites/figure_ring.h"
#include "fx/sprites/randomizers.h"
#include "fx/sprites/sized_sprite.h"
#include "fx/sprites/sorting.h"
#include "fx/status/stun_effect.h"
#include "net/battle_server_manager.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"
#include "ui/hud/clear_of_hud.h"
#include "ui/hud/enemy_health_bar.h"

namespace {

class Effects : public CombatTest {
protected:
    static std::vector<std::string> NumbersShown() {
        std::vector<std::string> texts;
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) texts.push_back(number->Text());
        return texts;
    }
    static int EnabledSprites(const Component& effect) {
        return static_cast<int>(std::ranges::count_if(effect.GetAllInChildren<SpriteRenderer>(),
                                                      [](const SpriteRenderer* each) { return each->Enabled(); }));
    }
};

TEST_F(Effects, AnOverrideLastsForOneUse) {
    const auto smoke = EmitEffect("SmokeEmitter", {1, Vec2(3, 4), {.startColor = Color::Red, .radius = 0}});
    smoke->Emit({1, Vec2(30, 40)});
    ASSERT_EQ(smoke->effectEmitter->ParticleCount(), 2);
    const ParticleValues puffs = smoke->effectEmitter->Particles().Values();
    EXPECT_EQ(puffs.color[0], Color::Red);
    EXPECT_EQ(puffs.position[0], Vec2(3, 4));
    EXPECT_NE(puffs.color[1], Color::Red);
    EXPECT_NEAR_VEC2(puffs.position[1], Vec2(30, 40), 1);
}

TEST_F(Effects, ADelayedBurstWaitsAndIsAimedOnlyOnce) {
    const auto rocks = PoolManager::GetPoolItem<RockBurstDirectionalEffect>();
    rocks->EmitSingle({10, Vec2::Zero, {}, Geometry::GetRotationVector(Vec2::Left), 0.5f});
    RunSeconds(0.4f);
    EXPECT_EQ(rocks->effectEmitter->ParticleCount(), 0);
    RunSeconds(0.3f);
    ASSERT_EQ(rocks->effectEmitter->ParticleCount(), 10);
    const ParticleList& thrown = rocks->effectEmitter->Particles();
    for (size_t i = 0; i < thrown.Size(); ++i) EXPECT_LT(thrown.Values().position[i].x, -0.3f);
}

TEST_F(Effects, AStreamEndsWithItsTimeOrItsRequiredTarget) {
    const auto timed = PlayEffect("SnowEmitter", {.playTime = 1});
    const auto target = SceneObject::Create("Target");
    const auto tied = PlayEffect("SnowEmitter", {.followTransform = target});
    tied->reqFollowTrans = true;
    target->SetPosition(Vec2(7, 0));
    RunSeconds(1.1f);
    EXPECT_FALSE(timed->playing);
    EXPECT_TRUE(tied->playing);
    EXPECT_EQ(tied->effectEmitter->Position(), Vec2(7, 0));
    target->Destroy();
    EXPECT_TRUE(RunUntil([&] { return !tied->Object().IsActive() && !timed->Object().IsActive(); }, 2));
}

// A shot plays a pooled stream for its whole life, and the pool hands the stream on long before: played again or
// stopped, it lets go of the timer of the play before, which would otherwise run on unread.
TEST_F(Effects, AStreamPlayedAgainOrStoppedHoldsNoTimerOfTheLastPlay) {
    const int before = TimerCensus::Live();
    const auto stream = PlayEffect("SnowEmitter", {.playTime = 10});
    ASSERT_TRUE(stream);
    stream->Play({.playTime = 10});
    EXPECT_EQ(TimerCensus::Live(), before + 1) << "played again";
    stream->Stop();
    EXPECT_EQ(TimerCensus::Live(), before) << "stopped";
}

// An ice shard's crystals play for ten seconds at most and are stopped as soon as it is formed: the pooled effect lets
// go of the timer of its last play then, and when it is played again.
TEST_F(Effects, IcicleCrystalsPlayedAgainOrStoppedHoldNoTimerOfTheLastPlay) {
    const int before = TimerCensus::Live();
    const auto crystals = PoolManager::GetPoolItem<IcicleFormEffect>();
    ASSERT_TRUE(crystals);
    crystals->Play();
    crystals->Play();
    EXPECT_EQ(TimerCensus::Live(), before + 1) << "played again";
    crystals->Stop();
    EXPECT_EQ(TimerCensus::Live(), before) << "stopped";
}

// A disc shows the size of picture nearest its width, however it came to that width: grown from another, as drawn at
// once.
TEST_F(Effects, ASizedSpriteShowsTheSizeNearestItsWidthAsItGrows) {
    const auto texelsAt = [](SizedSprite& disc, float scale) {
        disc.Object().SetLocalScale(Vec3::One * scale);
        DrawList list;
        list.BeginSection({-20, -20, 40, 40}, 16);
        disc.Draw(list);
        list.EndSection();
        std::vector<Vec2> texels;
        for (const DrawList::Vertex& corner : list.Corners()) texels.push_back(corner.texel);
        return texels;
    };
    const auto grown = Spawning::MakeCopy<SizedSprite>("Effects/Layers/CircleDisc");
    const auto small = texelsAt(*grown, 0.2f);
    ASSERT_EQ(small.size(), 4u);
    for (const float scale : {0.2f, 1.0f, 0.5f, 2.0f}) {
        const auto fresh = Spawning::MakeCopy<SizedSprite>("Effects/Layers/CircleDisc");
        EXPECT_EQ(texelsAt(*grown, scale), texelsAt(*fresh, scale)) << scale;
    }
    EXPECT_NE(texelsAt(*grown, 2.0f), small);
}

TEST_F(Effects, ConfettiTakesTheColoursAskedFor) {
    const auto confetti = PoolManager::GetPoolItem<ConfettiEffect>();
    confetti->EmitSingle({1}, Gradient(Color::Magenta));
    confetti->EmitSingle({1});
    EXPECT_EQ(confetti->effectEmitter->Particles().Values().color[0], Color::Magenta);
    EXPECT_NE(confetti->effectEmitter->Particles().Values().color[1], Color::Magenta);
}

TEST_F(Effects, TrailPiecesRunFromTheEndAndCloseTheGapAtTheStart) {
    const struct {
        float length;
        SectionOptions options;
        std::vector<float> fromEnd;
    } cases[] = {{2.8f, {}, {0.5f, 1, 1.5f, 2, 2.3f}},
                 {2.8f, {.snapToFit = false}, {0.5f, 1, 1.5f, 2}},
                 {2.8f, {.emitEveryOther = true}, {0.5f, 1.5f, 2.3f}},
                 {0.8f, {}, {0.3f}},
                 {0, {}, {}}};
    for (const auto& [length, options, fromEnd] : cases) {
        const auto rift = EmitTrail("FloorRift", {length, 0}, {0, 0}, options);
        ASSERT_TRUE(rift);
        const ParticleList& pieces = rift->effectEmitter->Particles();
        ASSERT_EQ(pieces.Size(), fromEnd.size());
        for (size_t i = 0; i < pieces.Size(); ++i) EXPECT_NEAR(pieces.Values().position[i].x, fromEnd[i], 1e-4f);
    }
}

TEST_F(Effects, NumbersOfOneFrameTargetAndColourAddUp) {
    const auto first = SceneObject::Create("First"), second = SceneObject::Create("Second");
    const auto show = [](const char* text, Color color, SceneObject* target) {
        OverheadNumberPool::DisplayOverheadNumber(text, {-1, 0}, color, Color::Black, {}, target);
    };
    // A blow that shows nothing neither shows nor keeps the next from showing.
    show("", Color::White, first);
    show("10", Color::White, first);
    show("Evade", Color::White, second);
    show("+15", Color::White, first);
    show("30", Color::Yellow, first);
    show("5", Color::White, second);
    RunSeconds(0.6f);
    EXPECT_EQ(NumbersShown(), (std::vector<std::string>{"25", "Evade"}));
    EXPECT_EQ(Scenes::FindComponent<OverheadNumber>()->Position(), Vec2(1, 0));
    RunSeconds(0.5f);
    EXPECT_TRUE(NumbersShown().empty());
}

// A quick run of hits on one target stacks its numbers so that in no frame do the digits of one cover another's,
// however they pop, rise and fly, a large one among them too, nor those of a target beside it hit at once; a long
// stream stays within a few rows of its target, the oldest giving way to the newest. A number on a target far off, or
// one after the others have gone, starts at its target.
TEST_F(Effects, QuickHitsOnOneTargetLeaveEveryNumberReadable) {
    const auto first = SceneObject::Create("First"), beside = SceneObject::Create("Beside");
    const auto farOff = SceneObject::Create("FarOff");
    beside->SetPosition({0.6f, 0});
    farOff->SetPosition({5, 0});
    struct Row {
        std::string text;
        Rect box;
    };
    const auto rowsShown = [] {
        std::vector<Row> rows;
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
            const SceneObject& digits = *number->Object().Find("Pop")->Find("Damage");
            const Vec2 size(digits.Get<PixelDigits>()->Width() * digits.WorldScale().x,
                            OverheadNumber::rowHeight * digits.WorldScale().y);
            rows.push_back({number->Text(), Rect::FromCenter(digits.Position(), size)});
        }
        return rows;
    };
    const auto baseOf = [](const char* text) {
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>())
            if (number->Text() == text) return number->Position().y;
        ADD_FAILURE() << text << " is not shown";
        return NAN;
    };
    const struct {
        int hits, framesApart;
        bool besideToo;
    } runs[] = {{4, 3, false}, {5, 12, false}, {30, 3, false}, {3, 6, true}};
    int shown = 0;
    for (const auto& run : runs) {
        float highest = 0;
        for (int frame = 0; frame < run.hits * run.framesApart + 60; ++frame) {
            const int hit = frame / run.framesApart;
            const bool hits = frame % run.framesApart == 0 && hit < run.hits;
            std::vector<std::string> texts;
            for (SceneObject* target : {first.Get(), run.besideToo ? beside.Get() : nullptr}) {
                if (!hits || !target) continue;
                texts.push_back(std::to_string(100 + ++shown));
                OverheadNumberPool::DisplayOverheadNumber(texts.back(), {-1, 0}, Color::White, Color::Black, {}, target,
                                                          hit == 1 ? 1.5f : 1);
            }
            RunFrames(1);
            const std::vector<Row> rows = rowsShown();
            for (const std::string& text : texts)
                EXPECT_TRUE(std::ranges::any_of(rows, [&](const Row& row) { return row.text == text; }))
                    << "the newest number " << text << " is not shown";
            for (size_t i = 0; i < rows.size(); ++i) {
                highest = std::max(highest, rows[i].box.Max().y);
                for (size_t j = i + 1; j < rows.size(); ++j)
                    EXPECT_FALSE(rows[i].box.Overlaps(rows[j].box))
                        << rows[i].text << " and " << rows[j].text << " overlap, " << run.hits << " hits "
                        << run.framesApart << " frames apart, frame " << frame;
            }
        }
        if (!run.besideToo)
            EXPECT_LT(highest, OverheadNumberPool::highestLift + 2.5f) << run.hits << " hits stack too high";
        EXPECT_TRUE(rowsShown().empty());
    }
    OverheadNumberPool::DisplayOverheadNumber("6", {-1, 0}, Color::White, Color::Black, {}, first);
    RunFrames(3);
    OverheadNumberPool::DisplayOverheadNumber("7", {-1, 0}, Color::White, Color::Black, {}, farOff);
    RunFrames(1);
    EXPECT_EQ(baseOf("6"), 0) << "after the others have gone";
    EXPECT_EQ(baseOf("7"), 0) << "on a target far off";
}

// A swing through a row of foes standing closer than their numbers are wide: each number reads on its own, half a
// figure apart from those beside it, and the arrow that stands left of its digits lies over none of theirs, so that
// three sixes never read as 666.
TEST_F(Effects, NumbersOfFoesSideBySideReadApart) {
    std::vector<Ref<SceneObject>> row;
    for (const float x : {0.0f, 0.5f, 1.0f, 1.5f}) {
        row.push_back(SceneObject::Create("Foe"));
        row.back()->SetPosition({x, 0});
    }
    struct Shown {
        Rect digits, whole;
    };
    const auto shownNow = [] {
        std::vector<Shown> shown;
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
            const SceneObject& pop = *number->Object().Find("Pop");
            const SceneObject& figures = *pop.Find("Damage");
            const Rect digits = Rect::FromCenter(
                figures.Position(),
                Vec2(figures.Get<PixelDigits>()->Width(), OverheadNumber::rowHeight) * figures.WorldScale().XY());
            Rect whole = digits;
            for (const char* icon : {"Up", "Down"}) {
                const SpriteRenderer& sprite = *pop.Find(icon)->Get<SpriteRenderer>();
                if (!sprite.Enabled()) continue;
                const Rect mark = sprite.Bounds();
                whole = whole.Joined(mark);
            }
            shown.push_back({digits, whole});
        }
        return shown;
    };
    for (const OverheadNumberIcon icon : {OverheadNumberIcon::None, OverheadNumberIcon::DamageDown}) {
        for (const Ref<SceneObject>& foe : row)
            OverheadNumberPool::DisplayOverheadNumber("6", {-1, 0}, Color::White, Color::Black, {}, foe, 1, false,
                                                      icon);
        for (int frame = 0; frame < 40; ++frame) {
            RunFrames(1);
            const std::vector<Shown> shown = shownNow();
            ASSERT_EQ(shown.size(), row.size()) << "frame " << frame;
            for (size_t i = 0; i < shown.size(); ++i) {
                for (size_t j = 0; j < shown.size(); ++j) {
                    if (i == j) continue;
                    const Rect &one = shown[i].whole, &other = shown[j].whole;
                    if (one.Max().y <= other.Min().y || other.Max().y <= one.Min().y) continue;
                    const float apart = std::max(other.Min().x - one.Max().x, one.Min().x - other.Max().x);
                    EXPECT_GE(apart, PixelDigits::figureWidth / 2 * 0.99f)
                        << "two numbers in one row stand " << apart << " apart, frame " << frame;
                    EXPECT_FALSE(shown[i].whole.Overlaps(shown[j].digits)) << "an arrow over digits, frame " << frame;
                }
            }
        }
        RunSeconds(1);
        ASSERT_TRUE(NumbersShown().empty());
    }
}

// Under the boss's bar a long run of quick hits keeps every number below the bar, the column no taller than the room
// under it, and over a target just below the bar the numbers start lower; all of them still read whole, those of two
// targets side by side there too, where the room under the bar is too short for both columns.
TEST_F(Effects, NumbersStayBelowTheBarThatHangsOverTheirTarget) {
    const Ref<Camera> camera = MakeObjectWith<Camera>();
    const auto underTheBar = SceneObject::Create("UnderTheBar"), nearTheBar = SceneObject::Create("NearTheBar");
    const auto besideIt = SceneObject::Create("BesideIt");
    underTheBar->SetPosition({-3, 2});
    nearTheBar->SetPosition({3, 5});
    besideIt->SetPosition({3.6f, 5});
    const Ref<EnemyHealthBar> bar = Instantiate<EnemyHealthBar>(EnemyHealthBar::Template());
    bar->Claim(Enemy::Spawn("Knight", {0, -20}));
    RunFrames(1);
    const std::vector<Rect> interface = ClearOfHud::EdgeBoxes();
    ASSERT_EQ(interface.size(), 1u);
    const float barFoot = camera->ScreenToWorld(interface[0].Min()).y;
    ASSERT_LT(barFoot, 2 + OverheadNumberPool::highestLift + 1) << "the column would reach the bar";
    const std::vector<std::vector<SceneObject*>> runs = {
        {underTheBar.Get()}, {nearTheBar.Get()}, {nearTheBar.Get(), besideIt.Get()}};
    for (const std::vector<SceneObject*>& targets : runs) {
        for (int frame = 0; frame < 30 * 3 + 60; ++frame) {
            for (SceneObject* target : targets) {
                if (frame % 3 == 0 && frame < 30 * 3)
                    OverheadNumberPool::DisplayOverheadNumber(std::to_string(100 + frame), {-1, 0}, Color::White,
                                                              Color::Black, {}, target);
            }
            RunFrames(1);
            std::vector<Rect> rows;
            for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
                const SceneObject& digits = *number->Object().Find("Pop")->Find("Damage");
                const Vec2 size(digits.Get<PixelDigits>()->Width() * digits.WorldScale().x,
                                OverheadNumber::rowHeight * digits.WorldScale().y);
                rows.push_back(Rect::FromCenter(digits.Position(), size));
                EXPECT_LT(rows.back().Max().y, barFoot) << number->Text() << " under the bar, frame " << frame;
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                for (size_t j = i + 1; j < rows.size(); ++j)
                    EXPECT_FALSE(rows[i].Overlaps(rows[j])) << targets.size() << " targets, frame " << frame;
            }
        }
    }
}

// The players and the boss are drawn again above the effects, and no number may hide a player: those over a foe pass
// behind every figure; a player's own, of the blows it takes and of what it picks up, rise from behind it, at its
// depth, over a boss behind it; a boss's show on it, its critical splash too, at its depth as it moves: beneath a
// player in front of it, over one behind it.
TEST_F(Effects, NumbersPassBehindThePlayersAndShowOnABoss) {
    const Ref<Entity> player = SpawnDummy({0, -1}), boss = SpawnDummy(), foe = SpawnDummy({0.5f, -1.2f});
    FigureRing::Around(*player, FigureRing::Kind::Player);
    FigureRing::Around(*boss, FigureRing::Kind::Boss);
    const auto show = [](const char* text, SceneObject& over) {
        OverheadNumberPool::DisplayOverheadNumber(text, {-1, 0}, Color::White, Color::Black, {}, &over, 1, true);
    };
    show("11", foe->Object());
    show("22", player->Object());
    show("23", player->spriteRenderer->Object());
    show("33", *boss->Object().Find("EnemyHurtBox"));
    RunFrames(1);
    // Greater is drawn later, over what comes before.
    const auto drawnAt = [](const Renderer& renderer) {
        const SortingLayerId layer = *SortingLayerId::Named(renderer.SortingLayer());
        return std::tuple(renderer.DrawsOn() == Renderer::Surface::FineWorld || layer.IsFine(), layer.Rank(),
                          renderer.SortingOrder());
    };
    const auto partsOf = [](std::string_view text) {
        std::vector<const Renderer*> parts;
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
            if (number->Text() != text) continue;
            const SceneObject& pop = *number->Object().Find("Pop");
            parts = {pop.Find("Damage")->Get<PixelDigits>().Get(), pop.Find("CritSplash")->Get<SpriteRenderer>().Get()};
        }
        EXPECT_FALSE(parts.empty()) << text << " is not shown";
        return parts;
    };
    const auto ringOf = [&](Entity& figure) { return drawnAt(*FigureRing::Of(figure)); };
    for (const Renderer* part : partsOf("11")) {
        EXPECT_LT(drawnAt(*part), ringOf(*player));
        EXPECT_LT(drawnAt(*part), ringOf(*boss));
    }
    for (const char* text : {"22", "23"}) {
        for (const Renderer* part : partsOf(text)) {
            EXPECT_LT(drawnAt(*part), ringOf(*player)) << text;
            EXPECT_GT(drawnAt(*part), ringOf(*boss)) << text << ": the boss stands behind the player";
        }
    }
    for (const Renderer* part : partsOf("33")) {
        EXPECT_GT(drawnAt(*part), ringOf(*boss));
        EXPECT_LT(drawnAt(*part), ringOf(*player)) << "the player stands in front of the boss";
    }
    boss->SetPosition({0, -2});
    RunFrames(1);
    for (const Renderer* part : partsOf("33")) {
        EXPECT_GT(drawnAt(*part), ringOf(*boss));
        EXPECT_GT(drawnAt(*part), ringOf(*player)) << "the boss has come in front of the player";
    }
}

// A run of critical hits stacks its numbers a row apart, and the splash of each, wider and taller than its digits,
// reaches over the number below: the digits of every number lie above every splash, over a foe as over a player.
TEST_F(Effects, ASplashNeverHidesTheDigitsOfAnotherNumber) {
    const Ref<Entity> player = SpawnDummy({0, -1});
    FigureRing::Around(*player, FigureRing::Kind::Player);
    const Ref<SceneObject> foe = SceneObject::Create("Foe");
    foe->SetPosition({5, 0});
    const auto part = [](std::string_view text, const char* path) -> const Renderer* {
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>()) {
            if (number->Text() == text) return number->Object().Find("Pop")->Find(path)->Get<Renderer>().Get();
        }
        ADD_FAILURE() << text << " is not shown";
        return nullptr;
    };
    const struct {
        SceneObject* over;
        std::vector<std::string> texts;
    } runs[] = {{foe.Get(), {"11", "12", "13"}}, {&player->Object(), {"21", "22", "23"}}};
    for (const auto& run : runs) {
        for (const std::string& text : run.texts) {
            OverheadNumberPool::DisplayOverheadNumber(text, {-1, 0}, Color::White, Color::Black, {}, run.over, 1, true);
            RunFrames(3);
        }
        for (const std::string& older : run.texts) {
            for (const std::string& newer : run.texts) {
                const Renderer *digits = part(older, "Damage"), *splash = part(newer, "CritSplash");
                ASSERT_TRUE(digits && splash);
                EXPECT_GT(digits->SortingOrder(), splash->SortingOrder()) << newer << "'s splash over " << older;
            }
        }
    }
}

// A number over a foe that stands just behind a boss lies on her: it shows on her, at her depth, as her own numbers do,
// still beneath a player in front of her; one over a foe that stands clear of her passes behind every figure.
TEST_F(Effects, ANumberOverAFoeThatLiesOnABossShowsOnHer) {
    const Ref<Entity> player = SpawnDummy({0, -2}), boss = SpawnDummy(), behind = SpawnDummy({0.2f, 0.4f}),
                      clear = SpawnDummy({8, 0});
    for (const Ref<Entity>& figure : {player, boss})
        figure->spriteRenderer->sprite = Sprite::Find("Characters/Player/Idle/0");
    FigureRing::Around(*player, FigureRing::Kind::Player);
    FigureRing::Around(*boss, FigureRing::Kind::Boss);
    player->spriteRenderer->SetSortingOrder(10);
    boss->spriteRenderer->SetSortingOrder(5);
    OverheadNumberPool::DisplayOverheadNumber("41", {-1, 0}, Color::White, Color::Black, {}, &behind->Object());
    OverheadNumberPool::DisplayOverheadNumber("42", {-1, 0}, Color::White, Color::Black, {}, &clear->Object());
    RunFrames(1);
    const auto digitsOf = [](std::string_view text) {
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>())
            if (number->Text() == text) return number->Object().Find("Pop/Damage")->Get<PixelDigits>()->SortingOrder();
        ADD_FAILURE() << text << " is not shown";
        return 0;
    };
    ASSERT_TRUE(FigureRing::BossOver(Rect::FromCenter(boss->Position() + Vec2(0, 1), Vec2::One)));
    EXPECT_GT(digitsOf("41"), FigureRing::Of(*boss)->SortingOrder()) << "hidden by her";
    EXPECT_LT(digitsOf("41"), FigureRing::Of(*player)->SortingOrder());
    EXPECT_LT(digitsOf("42"), FigureRing::Of(*boss)->SortingOrder());
}

// A word, such as the "Blocked" of a player's guard, is drawn in the font above the world, so it shows faint while it
// lies over a player, its own as it pops up from behind it or another that walks under it, and whole once clear.
TEST_F(Effects, AWordShowsFaintOverAPlayer) {
    const Ref<Entity> player = SpawnDummy(), foe = SpawnDummy({4, 0});
    player->spriteRenderer->sprite = Sprite::Find("Characters/Player/Idle/0");
    FigureRing::Around(*player, FigureRing::Kind::Player);
    const Rect body = FigureRing::Of(*player)->Bounds();
    const auto wordOver = [&](const char* text, Entity& target) -> const OverheadNumber* {
        OverheadNumberPool::DisplayOverheadNumber(text, {-1, 0}, Color::White, Color::Black, {}, &target.Object());
        RunFrames(1);
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>())
            if (number->Text() == text && number->Object().IsActive()) return number;
        ADD_FAILURE() << text << " is not shown";
        return nullptr;
    };
    const auto shown = [](const OverheadNumber& word) {
        const WorldText& text = *word.Object().Find("Pop/Damage")->Get<WorldText>();
        return std::pair(text.color.a, text.outlineColor.a);
    };
    const OverheadNumber* own = wordOver("Blocked", *player);
    ASSERT_TRUE(own && own->IsWord());
    ASSERT_TRUE(own->Area().Overlaps(body));
    EXPECT_EQ(shown(*own), std::pair(OverheadNumber::wordOverPlayer, OverheadNumber::wordOverPlayer));
    ASSERT_TRUE(RunUntil([&] { return !own->Area().Overlaps(body); }, 0.4f)) << "it never rises over the head";
    RunFrames(1);
    EXPECT_EQ(shown(*own), std::pair(1.0f, 1.0f));
    const OverheadNumber* word = wordOver("Evaded", *foe);
    ASSERT_TRUE(word);
    EXPECT_EQ(shown(*word), std::pair(1.0f, 1.0f));
    player->SetPosition(word->Area().Center() - Vec2(0, 0.5f));
    RunFrames(1);
    EXPECT_EQ(shown(*word), std::pair(OverheadNumber::wordOverPlayer, OverheadNumber::wordOverPlayer));
}

// A player's numbers rise from behind it; over a player that wears a tall hat, they rise over the hat as they would
// over its head, and are not lost behind it.
TEST_F(Effects, APlayersNumbersRiseOverItsHat) {
    const Ref<Entity> player = SpawnDummy({2, 3});
    player->spriteRenderer->sprite = Sprite::Find("Characters/Player/Idle/0");
    FigureRing::Around(*player, FigureRing::Kind::Player);
    const Ref<SpriteRenderer> hat = MakeObjectWith<SpriteRenderer>(Vec2(2, 4.25f));
    hat->sprite = Sprite::Find("Headgear/BunnyEars");
    FigureRing::Of(*player)->Wear(hat);
    const auto baseOf = [&](const char* text) {
        OverheadNumberPool::DisplayOverheadNumber(text, {-1, 0}, Color::White, Color::Black, {}, &player->Object());
        RunFrames(1);
        for (const OverheadNumber* number : Scenes::FindComponents<OverheadNumber>())
            if (number->Text() == text) return number->BaseHeight() - 3;
        ADD_FAILURE() << text << " is not shown";
        return NAN;
    };
    const float tall = hat->Bounds().Max().y - player->spriteRenderer->Bounds().Max().y;
    ASSERT_GT(tall, 0.25f);
    EXPECT_NEAR(baseOf("5"), tall, 1e-4f);
    RunSeconds(1);
    hat->SetEnabled(false);
    EXPECT_EQ(baseOf("6"), 0);
}

// The arrow keeps clear of the digits however many there are, and a critical hit's splash grows with the number.
TEST_F(Effects, ANumbersArrowAndSplashFollowItsLengthAndSize) {
    const struct {
        const char* text;
        float scale, iconX, splashScale;
    } numbers[] = {{"7", 1, -0.86f, 1.1875f}, {"1234", 1.2f, -1.565f, 1.425f}, {"99999", 3, -1.8f, 1.78125f}};
    for (const auto& number : numbers) {
        const auto target = SceneObject::Create("Target");
        OverheadNumberPool::DisplayOverheadNumber(number.text, {-1, 0}, Color::White, Color::Black, {}, target,
                                                  number.scale, true, OverheadNumberIcon::DamageUp);
        RunFrames(1);
        const auto all = Scenes::FindComponents<OverheadNumber>();
        const auto shown = std::ranges::find_if(all, [&](const auto& each) { return each->Text() == number.text; });
        ASSERT_NE(shown, all.end()) << number.text;
        const SceneObject& pop = *(*shown)->Object().Find("Pop");
        EXPECT_NEAR(pop.Find("Up")->LocalPosition().x, number.iconX, 1e-4f) << number.text;
        EXPECT_NEAR(pop.Find("CritSplash")->LocalScale().x, number.splashScale, 1e-4f) << number.text;
    }
}

TEST_F(Effects, ACircleReusedWhileClosingStaysUntilItsOwnerGoes) {
    const auto owner = SceneObject::Create("Owner");
    const auto circle = CastingCirclePool::Spawn("Draw", {}, {.parentObj = owner});
    circle->Reset();
    circle->Activate("Draw", {}, {.parentObj = owner, .drawTime = 0.25f});
    owner->SetPosition(Vec2(2, 3));
    RunSeconds(1);
    EXPECT_TRUE(circle->Object().IsActive());
    EXPECT_EQ(circle->Position(), Vec2(2, 3));
    owner->SetActive(false);
    EXPECT_TRUE(RunUntil([&] { return !circle->Object().IsActive(); }, 0.5f));
}

// Where each alert bubble of an emitter stands, in the world.
std::vector<Vec2> AlertBubbles(const EmoteEmitter& emitter) {
    const ParticleSystem& alerts = *emitter.Find<ParticleEffect>("Alert")->effectEmitter;
    const ParticleValues values = alerts.Particles().Values();
    std::vector<Vec2> places;
    for (size_t i = 0; i < alerts.Particles().Size(); ++i)
        places.push_back(values.position[i] + (values.local[i] ? alerts.Position() : Vec2::Zero));
    return places;
}

TEST_F(Effects, EachBubbleStandsOverItsOwnSpeakerAndAnOwnersMovesWithIt) {
    // Two guides alert through the one pooled emitter, the second after the first's bubble has popped.
    const Vec2 usher{-6, 2}, keeper{9, -3};
    const auto pooled = PoolManager::GetPoolItem<EmoteEmitter>();
    pooled->Emit(EmoteType::Alert, {.particleCount = 1, .position = usher});
    RunSeconds(0.3f);
    pooled->Emit(EmoteType::Alert, {.particleCount = 1, .position = keeper});
    RunSeconds(0.3f);
    const std::vector<Vec2> bubbles = AlertBubbles(*pooled);
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_NEAR_VEC2(bubbles[0], usher, 0.5f);
    EXPECT_NEAR_VEC2(bubbles[1], keeper, 0.5f);

    // A player's own emitter keeps its bubble over the player as the player walks on.
    const auto player = SceneObject::Create("Player");
    const auto own = Instantiate<EmoteEmitter>(EmoteEmitter::Template(), {.parent = player});
    own->Emit(EmoteType::Alert, {.position = Vec2(0, 2.5f), .overrides = EmoteEmitter::OverOwner()});
    player->SetPosition(Vec2(4, 0));
    RunSeconds(0.3f);
    ASSERT_EQ(AlertBubbles(*own).size(), 1u);
    EXPECT_NEAR_VEC2(AlertBubbles(*own)[0], Vec2(4, 2.5f), 0.5f);
}

TEST_F(Effects, AWarningLineGoesASecondAfterItsTime) {
    const auto warning = Instantiate<LightningWarning>(LightningWarning::Template());
    warning->Init({0, 0}, {4, 0}, 0.5f);
    RunSeconds(1.4f);
    EXPECT_TRUE(warning);
    RunSeconds(0.2f);
    EXPECT_FALSE(warning);
}

TEST_F(Effects, StunStarsGoOutTowardsTheEndAndComeBackWithAFreshHit) {
    const auto stars = PoolManager::GetPoolItem<StunEffect>();
    stars->duration = 3;
    stars->Play();
    RunSeconds(1.9f);
    EXPECT_EQ(EnabledSprites(*stars), 5);
    RunSeconds(0.7f);
    EXPECT_EQ(EnabledSprites(*stars), 2);
    stars->Readjust(2);
    EXPECT_EQ(EnabledSprites(*stars), 5);
}

TEST_F(Effects, ABombHitsAtItsLevelUnlessItsCarrierDiesFirst) {
    LoadSkills(R"({"ID": ["Bomb"], "targetNames": ["EnemyHurtBox"], "damage": [1, 20, 30], "criticalHitChance": [0]})");
    const Ref<Entity> plain = SpawnDummy({0, 0}), empowered = SpawnDummy({10, 0});
    const Ref<Entity> doomed = SpawnDummy({20, 0}), bystander = SpawnDummy({20.8f, 0});
    for (Entity* carrier : {plain, empowered, doomed})
        FireBomb::SpawnFireBomb(carrier->Position(), "Test", "Bomb", carrier, 0.5f, carrier == empowered);
    RunSeconds(0.4f);
    EXPECT_EQ(HealthLost(*plain), 0);
    doomed->fsm->ChangeState("Dead");
    RunSeconds(0.3f);
    EXPECT_EQ(HealthLost(*plain), 20);
    EXPECT_EQ(HealthLost(*empowered), 30);
    EXPECT_EQ(HealthLost(*bystander), 0);
    EXPECT_FALSE(Scenes::FindComponent<FireBomb>());
}

TEST_F(Effects, FourCardsRevealALargeEnemyAndLeaveNothingBehind) {
    const Ref<Entity> enemy = SpawnDummy();
    enemy->Object().SetActive(false);
    Instantiate<MultiCard>(MultiCard::Template())->InitCardSettings({enemy, enemy->Object(), enemy->spriteRenderer});
    RunSeconds(0.8f);
    EXPECT_EQ(Scenes::FindComponents<Card>().size(), 4u);
    EXPECT_FALSE(enemy->Object().IsActive());
    EXPECT_TRUE(RunUntil([&] { return enemy->Object().IsActive(); }, 2));
    RunSeconds(1);
    EXPECT_FALSE(Scenes::FindComponent<Card>() || Scenes::FindComponent<MultiCard>());
}

TEST_F(Effects, SpritesSortByHeightAndAChildSorterMayGoByItsRoot) {
    const auto root = SceneObject::Create("Root");
    root->SetActive(false);
    root->SetPosition(Vec2(0, -3.3f));
    const auto addPart = [&](const char* layer) {
        const auto sprite = SceneObject::Create("Part", root)->Add<SpriteRenderer>();
        sprite->Object().SetLocalPosition(Vec2(0, 1));
        sprite->SetSortingLayer(layer);
        return sprite;
    };
    const auto loose = addPart("Actor"), hat = addPart("Actor"), shadow = addPart("Shadow");
    root->Add<SortSpriteLayer>()->sortingLayer = "Actor";
    const auto hatSorter = hat->Object().Add<SortSpriteLayer>();
    hatSorter->sortingLayer = "Actor";
    hatSorter->sortBySpriteTransform = false;
    hatSorter->yLayerOffset = 1;
    root->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(loose->SortingOrder(), 1060);
    EXPECT_EQ(hat->SortingOrder(), 1077);
    EXPECT_EQ(shadow->SortingOrder(), 0);
}

TEST_F(Effects, ASorterKeepsOrderingEachOfItsSpritesAsTheyMoveAndPassesOverOneThatIsGone) {
    const auto root = SceneObject::Create("Root");
    root->SetActive(false);
    std::vector<Ref<SpriteRenderer>> parts;
    for (const float height : {0.0f, 1.0f, 2.0f}) {
        const auto sprite = SceneObject::Create("Part", root)->Add<SpriteRenderer>();
        sprite->Object().SetLocalPosition(Vec2(0, height));
        sprite->SetSortingLayer("Actor");
        parts.push_back(sprite);
    }
    root->Add<SortSpriteLayer>()->sortingLayer = "Actor";
    root->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(parts[0]->SortingOrder(), 1024);
    EXPECT_EQ(parts[1]->SortingOrder(), 1008);
    EXPECT_EQ(parts[2]->SortingOrder(), 992);

    parts[0]->DestroyComponentNow();
    root->SetPosition(Vec2(0, -1));
    RunFrames(1);
    EXPECT_EQ(parts[1]->SortingOrder(), 1024);
    EXPECT_EQ(parts[2]->SortingOrder(), 1008);
}

TEST_F(Effects, ATreesSortersAreFoundInTheOrderOfAnySearch) {
    const auto root = SceneObject::Create("Root");
    root->SetActive(false);
    root->Add<SpriteRenderer>();
    const std::vector<Ref<SortGenericLayer>> mine{root->Add<SortSpriteLayer>(), root->Add<SortParticleLayer>()};
    root->Add<Light>();
    const auto hidden = SceneObject::Create("Hidden", root);
    hidden->SetActive(false);
    const Ref<SortGenericLayer> hiddenSorter = hidden->Add<SortSpriteLayer>();
    const auto arm = SceneObject::Create("Arm", root);
    arm->Add<SpriteRenderer>();
    const Ref<SortGenericLayer> armSorter = arm->Add<SortCanvasLayer>();
    const Ref<SortGenericLayer> handSorter = SceneObject::Create("Hand", arm)->Add<SortSpriteLayer>();

    using Sorters = std::vector<Ref<SortGenericLayer>>;
    EXPECT_EQ(SortGenericLayer::AllAtAndUnder(*root), (Sorters{mine[0], mine[1], armSorter, handSorter}));
    EXPECT_EQ(SortGenericLayer::AllAtAndUnder(*root, Inactive::Include),
              (Sorters{mine[0], mine[1], hiddenSorter, armSorter, handSorter}));
    for (const Inactive inactive : {Inactive::Skip, Inactive::Include})
        EXPECT_EQ(SortGenericLayer::AllAtAndUnder(*root, inactive), root->GetAllInChildren<SortGenericLayer>(inactive));
    EXPECT_EQ(SortGenericLayer::AllAtAndUnder(*hidden), Sorters{hiddenSorter}) << "the object itself, off or not";
}

TEST_F(Effects, AnElementWithoutALookFallsBackToTheNeutralOne) {
    const Sprite *neutral = Sprite::Find("Effects/Cards/EmblemNeutral"),
                 *fire = Sprite::Find("Effects/Cards/EmblemFire");
    ElementalSpriteVariation looks{.sprites = {{ElementType::Neutral, neutral}, {ElementType::Fire, fire}}};
    EXPECT_EQ(looks.GetSpriteOfElement(ElementType::Fire), fire);
    EXPECT_EQ(looks.GetSpriteOfElement(ElementType::Air), neutral);
    looks.sprites.erase(looks.sprites.begin());
    EXPECT_EQ(looks.GetSpriteOfElement(ElementType::Air), nullptr);
}

TEST_F(Effects, TwoDevicesFlipByAFixedRound) {
    BattleServerManager::State = NETWORKSTATE::HOST;
    std::string flips;
    for (int i = 0; i < 10; ++i) flips += MakeObjectWith<RandomizeXY>()->Object().LocalScale().x < 0 ? 'x' : '.';
    BattleServerManager::State = NETWORKSTATE::NONE;
    EXPECT_EQ(flips, "xxx....x.x");
}

}  // namespace

// A blast shows its flames and embers as the frames of one particle, drawn ahead for its kind at the art's own pixel
// size whatever its scale; one handed out again for a blast of another kind plays its last on in the frames it took.
TEST_F(Effects, ABlastPlaysTheFramesOfItsKindAtTheArtsPixelSize) {
    FireExplosion::SpawnExplosion({0, 0}, 0.5f, 0.5f, 10, 5);
    const Ref<FireExplosion> blast = FireExplosion::currentExplosion;
    ASSERT_TRUE(blast);
    const Ref<ParticleSystem> frames = blast->Find<ParticleSystem>("FireBlastFrames");
    ASSERT_EQ(frames->ParticleCount(), 1);
    for (const char* part : {"Fireball", "FirePrimaryBlast", "FireSecondaryBlast"})
        EXPECT_EQ(blast->Find<ParticleSystem>(part)->ParticleCount(), 0) << part;
    EXPECT_FLOAT_EQ(frames->Particles().Values().size[0], 1.0f) << "scaled by the blast's scale";
    const int first = frames->Particles().Values().row[0];
    ASSERT_LT(static_cast<size_t>(first), frames->sprite.rows.size());
    const SheetRow& firstRow = frames->sprite.rows[static_cast<size_t>(first)];
    const std::vector<const Sprite*> shown(firstRow.begin(), firstRow.end());

    for (int turn = 0; turn == 0 || (turn < 100 && FireExplosion::currentExplosion != blast); ++turn)
        FireExplosion::SpawnExplosion({1, 0}, 1, 1, 40, 40);
    ASSERT_EQ(FireExplosion::currentExplosion, blast);
    ASSERT_EQ(frames->ParticleCount(), 2);
    const ParticleValues values = frames->Particles().Values();
    EXPECT_EQ(values.row[0], first);
    ASSERT_LT(static_cast<size_t>(values.row[1]), frames->sprite.rows.size());
    EXPECT_TRUE(std::ranges::equal(frames->sprite.rows[static_cast<size_t>(first)], shown));
    EXPECT_NE(frames->sprite.rows[static_cast<size_t>(values.row[1])].front()->PixelSize(), shown.front()->PixelSize());
    EXPECT_FLOAT_EQ(values.size[1], 1.0f);
}

// The blasts that a Fire floor's foes throw, the flame rogue's dash's the largest, are drawn ahead with the floor
// within the pages' budget: each plays as frames, and throws none of its flames and embers itself. Drawn together,
// the kinds share pages, so that blasts of different kinds shown one after another draw from one picture.
TEST_F(Effects, EveryBlastOfAFireFloorsFoesPlaysFramesDrawnAhead) {
    FireExplosion::SpawnExplosion({0, 0}, 0.5f, 0.5f, 10, 5);
    FireExplosion::DrawAhead();
    const std::tuple<float, float, int, int> kinds[] = {
        {2.0f, 1.0f, 40, 50}, {1.0f, 1.0f, 15, 25}, {1.0f, 1.0f, 40, 40}, {0.25f, 0.5f, 6, 8},
        {0.5f, 0.5f, 4, 4},   {0.5f, 0.5f, 8, 8},   {0.5f, 0.5f, 15, 15}, {1.0f, 1.0f, 15, 15}};
    std::set<const Texture*> pages;
    for (const auto& [scale, size, primary, secondary] : kinds) {
        FireExplosion::SpawnExplosion({3, 0}, scale, size, primary, secondary);
        const Ref<FireExplosion> blast = FireExplosion::currentExplosion;
        ASSERT_TRUE(blast);
        for (const char* part : {"Fireball", "FirePrimaryBlast", "FireSecondaryBlast"})
            EXPECT_EQ(blast->Find<ParticleSystem>(part)->ParticleCount(), 0) << part << " at scale " << scale;
        const Ref<ParticleSystem> frames = blast->Find<ParticleSystem>("FireBlastFrames");
        const ParticleValues shown = frames->Particles().Values();
        const auto row = static_cast<size_t>(shown.row[frames->ParticleCount() - 1]);
        pages.insert(&frames->sprite.rows[row][0]->GetTexture());
    }
    EXPECT_LE(pages.size(), std::size(kinds) / 2);
}

// A flame ring thrown at once where it stands plays its tongues and embers as the frames of one particle drawn ahead
// for its kind, a pillar's with the floor and any other at its first throw; one that follows something throws its
// particles as before.
TEST_F(Effects, AFlameRingPlaysTheFramesOfItsKindUnlessItFollows) {
    const auto parts = [](const ParticleEffect& ring) {
        std::vector<int> counts;
        for (const char* part : {"Embers", "Frames"})
            counts.push_back(ring.Find<ParticleSystem>(part)->ParticleCount());
        counts.insert(counts.begin(), ring.effectEmitter->ParticleCount());
        return counts;
    };
    const Ref<ParticleEffect> first = EmitEffect("FlameCircleBurstEmitter", {6, Vec2(-3, 0)});
    ASSERT_TRUE(first);
    EXPECT_EQ(parts(*first), (std::vector{0, 0, 1})) << "drawn at its first throw";
    FlameCircleBurst::DrawAhead();
    const Ref<ParticleEffect> pillars = EmitEffect("FlameCircleBurstEmitter", {30, Vec2(2, 1), {.radius = 1.25f}});
    EXPECT_EQ(parts(*pillars), (std::vector{0, 0, 1}));
    const Ref<ParticleSystem> frames = pillars->Find<ParticleSystem>("Frames");
    EXPECT_EQ(frames->Particles().Values().position[0], Vec2(2, 1));
    EXPECT_FLOAT_EQ(frames->Particles().Values().size[0], 1.0f);

    const Ref<ParticleEffect> follows =
        EmitEffect("FlameCircleBurstEmitter", {.particleCount = 12, .followTransform = SceneObject::Create("Target")});
    EXPECT_EQ(parts(*follows), (std::vector{12, 12, 0}));
}

// A red pop thrown at once where it stands plays as the frames of one particle drawn ahead for its count, every pop
// by one player; a purple one throws its particles as before.
TEST_F(Effects, RedPopsPlayTheFramesOfTheirCountFromOnePlayer) {
    const auto pop = [](Vec2 at, ElementType element) {
        const Ref<SmallFireballExplosion> item = PoolManager::GetPoolItem<SmallFireballExplosion>();
        item->EmitSingle({.position = at}, element);
        return item;
    };
    const Ref<SmallFireballExplosion> first = pop({4, 0}, ElementType::Fire);
    SmallFireballExplosion::DrawAhead();
    const Ref<SmallFireballExplosion> second = pop({-4, 2}, ElementType::Fire);
    for (const auto& item : {first, second}) {
        for (const char* part : {"RedExplosion/FirePrimaryBlast", "RedExplosion/FirePrimaryBlast/Embers"})
            EXPECT_EQ(item->Find<ParticleSystem>(part)->ParticleCount(), 0) << part;
    }
    std::vector<std::vector<Vec2>> shown;
    for (const ParticleSystem* system : LiveList<ParticleSystem>::AllLive()) {
        const ParticleValues values = system->Particles().Values();
        if (system->ParticleCount() > 0) shown.emplace_back(values.position, values.position + system->ParticleCount());
    }
    EXPECT_THAT(shown, testing::ElementsAre(testing::ElementsAre(Vec2(4, 0), Vec2(-4, 2))));

    const Ref<SmallFireballExplosion> purple = pop({0, 3}, ElementType::Neutral);
    EXPECT_EQ(purple->Find<ParticleSystem>("PurpleExplosion/FirePrimaryBlast")->ParticleCount(), 4);
    // The pops of a scene go with it, as its own particles do.
    for (const auto& item : {first, second, purple}) item->OnSceneLoaded("Next");
    for (const ParticleSystem* system : LiveList<ParticleSystem>::AllLive())
        EXPECT_EQ(system->ParticleCount(), 0) << system->Object().Name();
}

// What a player's cast or shot sets off gives way over a boss, and the same pooled blast handed to a foe does not; a
// foe's casting circle, a warning, reads above every effect, where a player's lies under its own flames.
TEST_F(Effects, APlayersBlastsGiveWayAndAFoesCirclesWarnAboveThem) {
    const auto givesWay = [](const Component& effect) {
        std::vector<bool> ways;
        for (const Renderer* renderer : effect.GetAllInChildren<Renderer>(Inactive::Include))
            if (renderer->SortingLayer() == "Actor" || renderer->SortingLayer() == "Effect")
                ways.push_back(renderer->GivesWay());
        return ways;
    };
    Ref<FireExplosion> blast;
    {
        const PlayersEffects mine;
        blast = PoolManager::GetPoolItem<FireExplosion>();
    }
    ASSERT_TRUE(blast);
    EXPECT_THAT(givesWay(*blast), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(true)));
    for (int turn = 0; turn < 100 && PoolManager::GetPoolItem<FireExplosion>() != blast; ++turn) {
    }
    EXPECT_THAT(givesWay(*blast), testing::Each(false)) << "handed out again outside a player's doing";

    const Ref<Entity> thrower = SpawnDummy();
    thrower->entityKind = EntityKind::Player;
    const Ref<Projectile> shot = Projectile::CreateProjectile(thrower, Fireball::Template(), {2, 0});
    EXPECT_THAT(givesWay(*shot), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(true)));

    const auto layersOf = [](const CastingCircle& circle) {
        std::set<std::string> layers;
        for (const SpriteRenderer* part : circle.GetAllInChildren<SpriteRenderer>(Inactive::Include))
            layers.insert(part->SortingLayer());
        return layers;
    };
    const Ref<CastingCircle> foes = CastingCirclePool::Spawn("Draw", {0, 0}, {.color = CastingCircle::enemyColor});
    EXPECT_EQ(layersOf(*foes), std::set<std::string>{"Warning"});
    foes->Reset(true);
    Ref<CastingCircle> players;
    {
        const PlayersEffects mine;
        players = CastingCirclePool::Spawn("Draw", {0, 0});
    }
    EXPECT_EQ(layersOf(*players), std::set<std::string>{"TargetLineGround"});
}
