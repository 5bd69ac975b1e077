#include "fx/sprites/figure_ring.h"

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/render_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

class Sprite;

namespace {

constexpr float artPixel = 1.0f / 16;
// Just outside the figure's left edge, its ring: the dark inner line, then the pale outer one.
const Vec2 innerRing{-8.5f * artPixel, 0}, outerRing{-9.5f * artPixel, 0};

bool Dark(Color color) { return std::max({color.r, color.g, color.b}) < 0.45f; }

// Figures on the actors' layer, as players and bosses stand, with their rings, and what covers them.
class FigureRingTest : public RenderTest {
protected:
    Ref<SpriteRenderer> Figure(Color color, int order = 0, FigureRing::Kind kind = FigureRing::Kind::Player,
                               float scale = 1) {
        const Ref<SpriteRenderer> figure = OnLayer(white, "Actor", order, color, {}, scale);
        FigureRing::Around(*figure, kind);
        return figure;
    }
    Ref<SpriteRenderer> OnLayer(const Sprite& sprite, std::string_view layer, int order, Color color,
                                Vec2 position = {}, float scale = 1) {
        const Ref<SpriteRenderer> renderer = Show(sprite, position, color);
        renderer->SetSortingLayer(layer);
        renderer->SetSortingOrder(order);
        renderer->Object().SetLocalScale(Vec2(scale, scale));
        return renderer;
    }
    // The rings take their order from their figures as a frame ends.
    void Play() {
        RunFrames(1);
        Shoot();
    }
};

TEST_F(FigureRingTest, AFigureShowsThroughWhatCoversItAndWhatCoversItKeepsItsLookAroundIt) {
    Figure(Color::Gray);
    // A flame, a flash, a tree top and a line that aims at the figure, each wider than it.
    const std::pair<std::string_view, int> covers[] = {
        {"Effect", 5000}, {"Overlay", 0}, {"OverlayDoodad", 1000}, {"TargetLineAir", 0}};
    for (const auto& [layer, order] : covers) {
        const Ref<SpriteRenderer> cover = OnLayer(white, layer, order, Color::Red, {}, 3);
        Play();
        EXPECT_THAT(At({}), Looks(Color::Gray)) << layer;
        EXPECT_TRUE(Dark(At(innerRing))) << layer;
        EXPECT_GT(At(outerRing).g, 0.8f) << layer;
        EXPECT_THAT(At({1, 0}), Looks(Color::Red)) << layer;
        EXPECT_THAT(At({0, -1}), Looks(Color::Red)) << layer;
        cover->DestroyObject();
    }
    // What must show on a figure, such as a player's pointer, still lies above it.
    OnLayer(white, "TargetLineAir", FigureRing::aboveFigures, Color::Green, {}, 0.5f);
    Play();
    EXPECT_THAT(At({}), Looks(Color::Green));
}

// The outline that tells of a full signature meter pulses faint and strong; on a white flash the ring must stay dark.
TEST_F(FigureRingTest, AFigureStateOutlineTintsTheRingButNeverFadesIt) {
    const Ref<SpriteRenderer> figure = Figure(Color::Gray);
    OnLayer(white, "Effect", 0, Color::White, {}, 3);
    for (const float pulse : {0.15f, 0.65f}) {
        figure->GetMaterial().outlineColor = {0.71f, 0.89f, 0.89f, pulse};
        Play();
        EXPECT_TRUE(Dark(At(innerRing))) << pulse;
        EXPECT_THAT(At({}), Looks(Color::Gray)) << pulse;
    }
}

TEST_F(FigureRingTest, FiguresKeepTheOrderOfTheirSpritesAndWhatTheyWearSitsAboveTheRing) {
    // The older figure stands in front, by its sprite's order.
    const Ref<SpriteRenderer> front = Figure(Color::Gray, 5);
    Figure(Color::Blue, 3);
    // A hat over its left edge, which its ring would cross.
    const Ref<SpriteRenderer> hat = OnLayer(white, "Actor", 9, Color::Green, {-0.5f, 0}, 0.25f);
    front->Get<FigureRing>()->Wear(hat);
    OnLayer(white, "Effect", 0, Color::Red, {}, 3);
    Play();
    EXPECT_THAT(At({0.25f, 0}), Looks(Color::Gray));
    EXPECT_THAT(At(innerRing), Looks(Color::Green));
    hat->SetEnabled(false);
    Play();
    EXPECT_TRUE(Dark(At(innerRing)));
}

// A tall hat that stands above its wearer's head is ringed with it, and neither ring crosses the other's figure.
TEST_F(FigureRingTest, AHatAboveTheHeadIsRingedWithItsWearer) {
    const Ref<SpriteRenderer> figure = Figure(Color::Gray);
    const Ref<SpriteRenderer> hat = OnLayer(white, "Actor", 9, Color::Green, {0, 0.75f});
    figure->Get<FigureRing>()->Wear(hat);
    OnLayer(white, "Effect", 0, Color::Red, {}, 4);
    Play();
    const float hatTop = 1.25f;
    EXPECT_TRUE(Dark(At({0, hatTop + 0.5f * artPixel})));
    EXPECT_GT(At({0, hatTop + 1.5f * artPixel}).g, 0.8f);
    EXPECT_THAT(At({0, 0.5f + 0.5f * artPixel}), Looks(Color::Green)) << "the figure's ring crosses the hat";
    EXPECT_THAT(At({0, 0.25f - 0.5f * artPixel}), Looks(Color::Gray)) << "the hat's ring crosses the figure";
}

// A hit's flash turns the figure towards a silhouette of its colour, which under a stream of blows would leave two
// players alike: drawn again, it still shows its own colours through the flash, and the flash still shows.
TEST_F(FigureRingTest, AFlashingFigureStillShowsItsOwnColours) {
    const Ref<SpriteRenderer> figure = Figure(Color::Blue);
    figure->GetMaterial().flashColor = Color::Red;
    figure->GetMaterial().flashAmount = 1;
    OnLayer(white, "Effect", 0, Color::White, {}, 3);
    Play();
    const Color shown = At({});
    EXPECT_GT(shown.b, 0.4f);
    EXPECT_GT(shown.r, 0.3f);
    EXPECT_LT(shown.g, 0.1f);
}

// A player that stands behind a boss is glimpsed through her, ring and all; in front of her, or beside her, it shows as
// it is, and so does she around it.
TEST_F(FigureRingTest, APlayerBehindABossIsGlimpsedThroughHer) {
    Figure(Color::Red, 5, FigureRing::Kind::Boss, 3);
    const Ref<SpriteRenderer> player = Figure(Color::Blue, 3);
    OnLayer(white, "Effect", 0, Color::Green, {}, 5);
    Play();
    const Color through = At({});
    EXPECT_GT(through.b, 0.3f) << "the player is lost behind her";
    EXPECT_GT(through.r, 0.3f) << "she is lost behind the player";
    EXPECT_TRUE(Dark(At(innerRing)));
    EXPECT_THAT(At({1, 0}), Looks(Color::Red));
    player->SetSortingOrder(7);
    Play();
    EXPECT_THAT(At({}), Looks(Color::Blue));
    EXPECT_THAT(At({1, 0}), Looks(Color::Red));
}

// A figure faded on purpose, as a boss that rises out of the ice, fades with its ring, which would otherwise stand out
// around next to nothing.
TEST_F(FigureRingTest, AFadedFigureFadesWithItsRing) {
    const Ref<SpriteRenderer> figure = Figure(Color::Gray.WithAlpha(0.7f));
    OnLayer(white, "Effect", 0, Color::Red, {}, 3);
    Play();
    EXPECT_GT(At(innerRing).r, 0.5f);
    EXPECT_LT(At(innerRing).r, 0.9f);
    figure->color.a = 1;
    Play();
    EXPECT_TRUE(Dark(At(innerRing)));
}

}  // namespace

// A player's flames over a boss fade there and keep their look beyond her; a foe's flame, which does not give way,
// keeps it everywhere. Each quad fades by where its middle lies, as a particle's does.
TEST_F(FigureRingTest, APlayersFlameFadesOverABossAndKeepsItsLookBeyondHer) {
    Figure(Color::Gray, 0, FigureRing::Kind::Boss);
    const Ref<SpriteRenderer> beside = OnLayer(white, "Effect", 0, Color::Red, {1, 0});
    const Ref<SpriteRenderer> beyond = OnLayer(white, "Effect", 0, Color::Red, {3.2f, 0});
    for (SpriteRenderer* flame : {beside.Get(), beyond.Get()}) flame->SetGivesWay(true);
    Play();
    EXPECT_THAT(At({}), Looks(Color::Gray));
    EXPECT_LT(At({1, 0}).r, 0.5f) << "beside her, within her clearing";
    EXPECT_THAT(At({3.2f, 0}), Looks(Color::Red)) << "well beyond her";
    beside->SetGivesWay(false);
    Play();
    EXPECT_THAT(At({1, 0}), Looks(Color::Red));
}
