#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/base/color.h"
#include "engine/base/heap_pages.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/flat_pose.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "render_fixture.h"
#include "support/engine_fixture.h"

namespace {

constexpr float artPixel = 1.0f / 16;

class RenderedFrameTest : public RenderTest {
protected:
    [[noreturn]] static void Exit(int code, const char* why) {
        std::fputs(why, stderr);
        std::_Exit(code);
    }

    // The share of the unit square there that is white.
    float WhiteShare(Vec2 center) const {
        float sum = 0;
        for (int i = 0; i < 256; ++i) sum += At(center + Vec2(i % 16 - 7.5f, i / 16 - 7.5f) * artPixel).r;
        return sum / 256;
    }
};

TEST_F(RenderedFrameTest, PaletteRowsAndLightsColourSprites) {
    Light::SetAmbient(Color::Gray);
    for (const int row : {0, 1}) {
        Material& material = Show(swappable, {row - 3.0f, 2})->GetMaterial();
        material.palette = &palette;
        material.paletteIndex = row;
    }
    Show(gray, {-3, -2})->GetMaterial().lit = false;
    Show(gray, {2, 0})->Object().SetLocalScale(Vec2(4, 6));
    const auto lamp = MakeObjectWith<Light>({2, 0});
    lamp->color = Color::Red;
    lamp->intensity = 3;
    lamp->range = 2;
    Shoot();

    EXPECT_THAT(At({-3, 2}), Looks(Color{0, 0.5f, 0}));
    EXPECT_THAT(At({-2, 2}), Looks(Color{0, 0, 0.5f}));
    EXPECT_THAT(At({-3, -2}), Looks(Color::Gray));
    EXPECT_THAT(At({2, 2.5f}), Looks(Color::Gray * 0.5f));
    EXPECT_GT(At({2, 0}).r, At({2, 1}).r + 0.1f);
    EXPECT_GT(At({2, 1}).r, 0.35f);
    EXPECT_NEAR(At({2, 0}).g, 0.25f, 0.02f);

    lamp->global = true;
    lamp->intensity = 0.5f;
    Shoot();
    EXPECT_THAT(At({2, 2.5f}), Looks(Color{0.5f, 0.25f, 0.25f}));
}

TEST_F(RenderedFrameTest, SpritesAreOrderedByLayerThenOrderThenDepthThenAge) {
    const auto red = Show(white, {}, Color::Red), blue = Show(white, {}, Color::Blue);
    const std::pair<std::function<void()>, Color> steps[] = {
        {[] {}, Color::Blue},
        {[&] { blue->Object().SetPosition(Vec3(0, 0, 1)); }, Color::Red},
        {[&] { red->SetSortingOrder(-20000); }, Color::Blue},
        {[&] { blue->SetSortingLayer("SubFloor"); }, Color::Red},
        {[&] { blue->SetSortingLayer("UI"); }, Color::Blue},
    };
    for (const auto& [change, front] : steps) {
        change();
        Shoot();
        EXPECT_THAT(At({}), Looks(front));
    }
}

TEST_F(RenderedFrameTest, MaterialValuesChangeOnlyTheirOwnSprite) {
    Show(gray, {-3, 2}, {2, 1, 0});
    Material& flashing = Show(gray, {-1, 2})->GetMaterial();
    flashing.flashColor = Color::Red;
    flashing.flashAmount = 1;
    Show(white, {1, 2}, Color::Red);
    Show(white, {1, 2}, Color::Green)->GetMaterial().additive = true;
    Material& outlined = Show(gray)->GetMaterial();
    outlined.outlineColor = Color::Red;
    outlined.outlineColor2 = Color::Blue;
    Show(white, {-3, -2})->GetMaterial().fillPercentage = 0.25f;
    Material& shade = Show(white, {-1, -2})->GetMaterial();
    shade.fillPercentage = 0.25f;
    shade.fillInverted = true;
    Show(white, {1, -2})->GetMaterial().dissolveAmount = 0.5f;
    Show(white, {3, -2})->GetMaterial().dissolveAmount = 1;
    Shoot();

    EXPECT_THAT(At({-3, 2}), Looks(Color{1, 0.5f, 0}));
    EXPECT_THAT(At({-1, 2}), Looks(Color::Red));
    EXPECT_THAT(At({1, 2}), Looks(Color{1, 1, 0}));
    // The outline is not misled by the sprite's neighbours in the atlas.
    const Color outwards[] = {Color::Gray, Color::Red, Color::Blue, Color::Black};
    for (int i = 0; i < 4; ++i) EXPECT_THAT(At({(7.5f + i) * -artPixel, 0}), Looks(outwards[i])) << i;
    EXPECT_THAT(At({-2.75f, -1.75f}), Looks(Color::White));
    EXPECT_NEAR(WhiteShare({-3, -2}), 0.25f, 0.02f);
    EXPECT_NEAR(WhiteShare({-1, -2}), 0.75f, 0.02f);
    EXPECT_NEAR(WhiteShare({1, -2}), 0.5f, 0.2f);
    EXPECT_EQ(WhiteShare({3, -2}), 0);
}

TEST_F(RenderedFrameTest, AMaskedSpriteShowsOnlyInsideAMask) {
    Show(gray)->Object().Add<SpriteMask>();
    Show(white, {0.5f, 0}, Color::Red)->GetMaterial().masked = true;
    Shoot();
    EXPECT_THAT(At({0.25f, 0}), Looks(Color::Red));
    EXPECT_THAT(At({0.75f, 0}), Looks(Color::Black));
}

// The light map is painted only under the quads that read it: masks alone where none of them is lit, and the lights
// too under a lit one far from them.
TEST_F(RenderedFrameTest, AnUnlitMaskedSpriteAndALitOneFarFromItShowAsTheyWould) {
    Light::SetAmbient(Color::Gray);
    Show(gray)->Object().Add<SpriteMask>();
    Material& masked = Show(white, {0.5f, 0}, Color::Red)->GetMaterial();
    masked.masked = true;
    masked.lit = false;
    Shoot();
    EXPECT_THAT(At({0.25f, 0}), Looks(Color::Red));
    EXPECT_THAT(At({0.75f, 0}), Looks(Color::Black));

    Show(white, {-3, 2});
    Shoot();
    EXPECT_THAT(At({-3, 2}), Looks(Color::Gray));
    EXPECT_THAT(At({0.25f, 0}), Looks(Color::Red));
    EXPECT_THAT(At({0.75f, 0}), Looks(Color::Black));
}

// The light map under a lit floor is kept from frame to frame and painted again only where lights or masks reach or
// reached: each frame is as a fresh device paints it.
TEST_F(RenderedFrameTest, ALightMapKeptFromTheLastFrameShowsWhatAFreshOneWould) {
    camera->vignette = 0.3f;
    Light::SetAmbient(Color::Gray);
    Show(gray)->Object().SetLocalScale(Vec2(12, 10));
    Show(white, {1, -1}, Color::Red)->GetMaterial().masked = true;
    const auto mask = Show(gray, {1, -1});
    mask->Object().Add<SpriteMask>();
    mask->Object().SetActive(false);
    const auto lamp = MakeObjectWith<Light>({-2, 1});
    lamp->color = Color{1, 0.6f, 0.2f};
    lamp->intensity = 3;
    lamp->range = 1.5f;
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first", [] {}},
        {"the lamp moved", [&] { lamp->Object().SetPosition(Vec2(2, 1)); }},
        {"the lamp put out", [&] { lamp->intensity = 0; }},
        {"a mask", [&] { mask->Object().SetActive(true); }},
        {"the mask gone", [&] { mask->Object().SetActive(false); }},
        {"the lamp lit in a darker hall",
         [&] {
             lamp->intensity = 3;
             Light::SetAmbient(Color{0.3f, 0.3f, 0.4f});
         }},
        {"a wider screen", [] { Screen::SetSize(160, 96); }},
    };
    for (const auto& [step, change] : steps) {
        change();
        Shoot();
        const std::vector<uint8_t> kept(picture->Bytes().begin(), picture->Bytes().end());
        GlWindow::Close();
        Shoot();
        EXPECT_TRUE(std::ranges::equal(kept, picture->Bytes())) << step;
    }
}

TEST_F(RenderedFrameTest, SpritesTilesAndLinesAreTheRightWayUpAndFollowTheirTexture) {
    Show(white, {-2, 0})->flipX = true;
    const auto floor = MakeObjectWith<MeshRenderer>();
    floor->GetMaterial().texture = &atlas;
    floor->mesh = std::make_shared<Mesh>(std::vector<Mesh::Tile>{{{0, 0, 1, 1}, {0.002f, 0.006f, 0.33f, 0.988f}}});
    const auto line = MakeObjectWith<LineRenderer>();
    line->points = {{-2, -2}, {2, -2}};
    line->endColor = Color::Black;
    Shoot();
    atlas.SetPixel(0, 0, Color::Red);
    Shoot();

    EXPECT_THAT(At(Vec2(-2, 0) + Vec2(7.5f, 7.5f) * artPixel), Looks(Color::Red));
    EXPECT_THAT(At(Vec2(0.5f, 15.5f) * artPixel), Looks(Color::Red));
    EXPECT_THAT(At(Vec2(15.5f, 0.5f) * artPixel), Looks(Color::White));
    EXPECT_THAT(At({0, -2}), Looks(Color::Gray));
    EXPECT_THAT(At({0, -2.2f}), Looks(Color::Black));
}

// A sprite whose quads leave out the clear columns and rows round its pixels shows the same pixels, to the byte,
// upright, mirrored, turned, enlarged and shrunk, lit or not, and on the canvas of a screen of two pixels to each of
// the art's. The scales put no pixel's centre on the border of two texels, where the two quads' sums may each pick
// either.
TEST_F(RenderedFrameTest, ASpriteCutToItsPixelsShowsWhatItsWholeQuadShowed) {
    Texture figure{16, 16};
    for (int y = 2; y < 11; ++y) {
        for (int x = 3; x < 13; ++x)
            figure.SetPixel(x, y, (x + y) % 3 ? Color::Red : Color::FromBytes(20, 200, 90, 128));
    }
    Sprite whole{"Figure", figure, {0, 0, 16, 16}, {8, 8}};
    Sprite cut = whole;
    cut.SetOpaqueInset({3, 2, 3, 5});
    MakeObjectWith<Light>(Vec2(0.5f, 0.5f));
    const struct {
        Vec2 at;
        float turn, scale;
        bool flips, lit;
    } shown[] = {{{-2, 1}, 0, 1, false, true},         {{0, 1.2f}, 0, 1, true, false},
                 {{2, 1}, 31, 1, false, true},         {{-2, -1}, 0, 2, false, false},
                 {{0.3f, -1.1f}, 0, 0.8f, true, true}, {{2, -1}, 250, 1.2f, false, true}};
    std::vector<Ref<SpriteRenderer>> renderers;
    for (const auto& [at, turn, scale, flips, lit] : shown) {
        renderers.push_back(Show(cut, at));
        renderers.back()->Object().SetRotation(Quat::FromAngle(turn));
        renderers.back()->Object().SetLocalScale(Vec2(scale, scale));
        renderers.back()->flipX = flips;
        renderers.back()->GetMaterial().lit = lit;
    }
    for (const int width : {128, 256}) {
        Screen::SetSize(width, width * 3 / 4);
        std::vector<uint8_t> pictures[2];
        for (const int each : {0, 1}) {
            for (const auto& renderer : renderers) renderer->sprite = each == 0 ? &cut : &whole;
            Shoot();
            pictures[each].assign(picture->Bytes().begin(), picture->Bytes().end());
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << width;
        // The figure shows at all.
        EXPECT_THAT(At({-2 + 0.5f * artPixel, 1 + 0.5f * artPixel}), testing::Not(Looks(Color::Black)));
    }
}

// A floor's chunks are drawn as pictures of their tiles where the screen or the canvas has the art's own pixels: lit,
// with holes and clear pixels, mirrored tiles, tiles that fade and four chunks in view, and once its tiles' pixels
// change, it shows what its tiles would, to the byte. A renderer whose tiles give way draws them one by one.
TEST_F(RenderedFrameTest, AFloorDrawnAsPicturesOfItsChunksShowsWhatItsTilesWould) {
    Texture tiles(32, 16);
    for (int i = 0; i < 32 * 16; ++i) {
        const int x = i % 32, y = i / 32;
        const bool clear = x >= 16 && (x + y) % 5 == 0;
        tiles.SetPixel(x, y, clear ? Color::Clear : Color{x / 31.0f, y / 15.0f, (x ^ y) % 3 / 2.0f, 1});
    }
    std::vector<Mesh::Tile> floorTiles;
    for (int y = -7; y < 7; ++y) {
        for (int x = -7; x < 7; ++x) {
            if ((x * 7 + y * 3) % 5 == 0) continue;
            const float u = (x + y) % 2 == 0 ? 0 : 0.5f;
            const bool mirrored = (x * y) % 3 == 0;
            floorTiles.push_back({.area = {static_cast<float>(x), static_cast<float>(y), 1, 1},
                                  .uv = mirrored ? Rect{u + 0.5f, 0, -0.5f, 1} : Rect{u, 0, 0.5f, 1},
                                  .topOpacity = y == 2 && x > 0 ? 0.4f : 1});
        }
    }
    const auto floor = MakeObjectWith<MeshRenderer>();
    floor->GetMaterial().texture = &tiles;
    floor->mesh = std::make_shared<Mesh>(std::move(floorTiles));
    camera->clearColor = Color{0.2f, 0.1f, 0.3f, 1};
    Light::SetAmbient(Color::Gray);
    const auto lamp = MakeObjectWith<Light>({1, 1});
    lamp->color = Color{1, 0.6f, 0.2f};
    lamp->intensity = 4;
    lamp->range = 3;

    for (const auto& [width, height] : {std::pair{128, 96}, {256, 192}, {200, 150}}) {
        Screen::SetSize(width, height);
        for (const bool changed : {false, true}) {
            if (changed) tiles.SetPixel(3, 4, Color::Red);
            floor->GetMaterial().givesWay = false;
            Shoot();
            const std::vector<uint8_t> painted(picture->Bytes().begin(), picture->Bytes().end());
            floor->GetMaterial().givesWay = true;
            Shoot();
            EXPECT_TRUE(std::ranges::equal(painted, picture->Bytes())) << width << "x" << height << " " << changed;
        }
    }
}

TEST_F(RenderedFrameTest, PixelsOfTheArtAreEvenAndCrispAtAnyScreenSize) {
    for (int i = 0; i < 16 * 16; i += 2) atlas.SetPixel(i % 16, i / 16, Color::Black);
    camera->SetPosition({270.013f, -266.4f});
    Show(white, {270.21f, -266.5f});

    for (const int height : {194, 240, 288, 350, 439, 576}) {
        Screen::SetSize(height * 4 / 3, height);
        Shoot();
        // Each white stripe has the same amount of white, and at most its two end pixels are blended.
        const float scale = camera->PixelsPerUnit() * artPixel;
        int stripes = 0, blended = 0;
        float amount = 0;
        for (int x = 0; x < Screen::Width(); ++x) {
            const float value = picture->GetPixel(x, height / 2).r;
            amount += value;
            blended += value > 0 && value < 1;
            if (value > 0 || amount == 0) continue;
            EXPECT_NEAR(std::exchange(amount, 0), scale, 0.05f) << height;
            EXPECT_LE(std::exchange(blended, 0), scale == Math::Round(scale) ? 0 : 2) << height;
            ++stripes;
        }
        EXPECT_EQ(stripes, 8) << height;
    }
}

// Quads of every form that the list keeps, more than a run of them, each where it belongs and in its own colour.
TEST_F(RenderedFrameTest, QuadsOfEveryFormInARowEachShowWhereTheyStand) {
    const Sprite between{"Between", atlas, {0.5f, 0, 15, 16}, {8, 8}};
    const auto colorOf = [](int i) { return Color{(i % 4) / 3.0f, (i / 4 % 4) / 3.0f, (i / 16) / 2.0f}; };
    for (int i = 0; i < 40; ++i) {
        const auto shown = Show(i % 5 == 2 ? between : white, {i % 8 - 3.5f, i / 8 - 2.5f}, colorOf(i));
        if (i % 3 == 1) shown->Object().SetRotation(Quat::FromAngle(25.0f * static_cast<float>(i)));
    }
    Shoot();
    for (int i = 0; i < 40; ++i) EXPECT_THAT(At({i % 8 - 3.5f, i / 8 - 2.5f}), Looks(colorOf(i))) << i;
}

// Sprites of two pictures in turn, each over the one before it where they meet: the device draws those of a picture
// together only where nothing drawn between them lies under them, so each that meets the last still lies over it.
TEST_F(RenderedFrameTest, SpritesOfTwoPicturesInTurnLieInTheirOrderWhereverTheyMeet) {
    Texture dark{16, 16};
    for (int i = 0; i < 16 * 16; ++i) dark.SetPixel(i % 16, i / 16, Color::Black);
    const Sprite shade{"Shade", dark, {0, 0, 16, 16}, {8, 8}};
    // Of the atlas, of the dark picture, then of each again far from the last two, then of the atlas over the dark one.
    const std::tuple<const Sprite*, Vec2, Color> shown[] = {{&white, {0, 0}, Color::White},
                                                            {&shade, {0.5f, 0}, Color::White},
                                                            {&white, {-3, 0}, Color::Blue},
                                                            {&shade, {3, 0}, Color::White},
                                                            {&white, {1, 0}, Color::Red}};
    for (int order = 0; const auto& [sprite, at, color] : shown) Show(*sprite, at, color)->SetSortingOrder(order++);
    Shoot();
    EXPECT_THAT(At({-0.25f, 0}), Looks(Color::White));
    EXPECT_THAT(At({0.25f, 0}), Looks(Color::Black));
    EXPECT_THAT(At({0.75f, 0}), Looks(Color::Red));
    EXPECT_THAT(At({-3, 0}), Looks(Color::Blue));
    EXPECT_THAT(At({3, 0}), Looks(Color::Black));
}

// A window closed and another opened, as a player's window after the one for pictures: the new device makes its own
// copies of the textures that the last one drew, whose names were that one's.
// A picture that the device paints from sprites of few colours, as a page of a blast's frames, is kept as the number of
// each pixel's colour, painted ahead of its first draw or read back after: it shows what the picture kept at four bytes
// a pixel shows, and one of more colours than half a byte tells apart is kept so. Painted in parts, each over those
// before, it is what it is painted in one.
TEST_F(RenderedFrameTest, APaintedPictureOfFewColoursShowsWhatItsWholeCopyShows) {
    struct Art {
        Texture pixels{32, 16};
        std::vector<Sprite> sprites;
        int parts = 1;
        static void Paint(const void* source, int part, DrawList& list) {
            const auto& art = *static_cast<const Art*>(source);
            for (int i = 12 * part / art.parts; i < 12 * (part + 1) / art.parts; ++i) {
                const float across = i % 3 == 0 ? -16.0f : 16.0f;
                const Vec2 at{4.0f + 3.0f * static_cast<float>(i), 6.0f + 5.0f * static_cast<float>(i % 4)};
                list.AddSprite(art.sprites[static_cast<size_t>(i) % art.sprites.size()], {at, {across, 0}, {0, 16}},
                               Color::White, Material::Unlit());
            }
        }
    };
    for (const int colours : {6, 40}) {
        Art art;
        for (int i = 0; i < 32 * 16; ++i) {
            const int x = i % 32, y = i / 32, shade = (x * 16 + y) % colours;
            const bool clear = (x * 3 + y * 5) % 7 == 0;
            art.pixels.SetPixel(x, y,
                                clear ? Color::Clear : Color::FromBytes(shade * 40 % 256, shade / 2, 255 - shade / 3));
        }
        for (int s = 0; s < 4; ++s) {
            const Rect region{8.0f * static_cast<float>(s), 0, 8, 16};
            art.sprites.emplace_back(fmt::format("Art/{}", s), art.pixels, region, Vec2{4, 8});
        }
        const auto shown = Show(white);
        shown->sprite = nullptr;
        Shoot();
        const std::vector<uint8_t> empty(picture->Bytes().begin(), picture->Bytes().end());
        std::vector<std::vector<uint8_t>> shots;
        for (const auto& [few, ahead, parts] :
             {std::tuple{false, true, 1}, {true, true, 1}, {true, false, 1}, {true, true, 3}}) {
            art.parts = parts;
            Texture page(47, 24, Texture::Painter{&Art::Paint, &art, few, parts});
            Sprite whole{"Page", page, {0, 0, 47, 24}, {23, 12}};
            whole.SetHasPalettePixels(false);
            const auto quietFrames = [&](int most, bool untilNumbered) {
                for (int frame = 0; frame < most && !(untilNumbered ? page.HeldAsColourNumbers() : page.HeldByDevice());
                     ++frame) {
                    GlWindow::Any().Present();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            };
            // Painted in a frame that takes no other picture, ahead of its first draw, after the pictures told before
            // it, which may still be decoding; or as it is first drawn, and read back in such a frame after.
            if (ahead) {
                page.ExpectDrawing();
                quietFrames(1000, false);
                ASSERT_TRUE(page.HeldByDevice());
            }
            shown->sprite = &whole;
            Shoot();
            if (!ahead) {
                quietFrames(colours < 16 ? 1000 : 20, true);
                Shoot();
            }
            shots.emplace_back(picture->Bytes().begin(), picture->Bytes().end());
            EXPECT_EQ(page.HeldAsColourNumbers(), few && colours < 16) << colours << " " << ahead;
            shown->sprite = nullptr;
            RunFrames(1);
        }
        EXPECT_FALSE(std::ranges::equal(shots[0], empty)) << colours;
        EXPECT_TRUE(std::ranges::equal(shots[0], shots[1])) << colours;
        EXPECT_TRUE(std::ranges::equal(shots[0], shots[2])) << colours;
        EXPECT_TRUE(std::ranges::equal(shots[0], shots[3])) << colours;
    }
}

TEST_F(RenderedFrameTest, ANewDeviceDrawsTheTexturesThatTheLastOneDrew) {
    Show(white, {-1, 0});
    Show(gray, {1, 0});
    Shoot();
    ASSERT_THAT(At({-1, 0}), Looks(Color::White));
    GlWindow::Close();
    Shoot();
    EXPECT_THAT(At({-1, 0}), Looks(Color::White));
    EXPECT_THAT(At({1, 0}), Looks(Color::Gray));
}

// A large picture from the game's files is kept by the device alone once drawn: its pixels, asked for afterwards, and a
// device made later, as the player's window after the one for pictures, have it decoded from the file again.
TEST_F(RenderedFrameTest, APageLetGoOfOnceDrawnIsReadAgainFromItsFile) {
    const Sprite* border = Sprite::Find("UI/Hurt/Full");
    ASSERT_NE(border, nullptr);
    const Texture& page = border->GetTexture();
    ASSERT_GE(page.Bytes().size(), size_t{1} << 20) << "a page small enough to keep";
    const std::vector<uint8_t> decoded(page.Bytes().begin(), page.Bytes().end());
    camera->size = 12;
    Show(*border);
    Shoot();
    const std::vector<uint8_t> first(picture->Bytes().begin(), picture->Bytes().end());
    ASSERT_TRUE(std::ranges::any_of(first, [](uint8_t byte) { return byte != 0; }));

    EXPECT_TRUE(std::ranges::equal(page.Bytes(), decoded));
    GlWindow::Close();
    Shoot();
    EXPECT_TRUE(std::ranges::equal(picture->Bytes(), first));
}

// Where the game's heap is prepared, a software driver's copy of a page holds only the bands of rows drawn from, each
// taken as it is first drawn, from the pixels or, once the page is packed, from its packed bands: a sprite first drawn
// a second after another of its page, far from it on the page, looks as it does drawn at once by the next device. In a
// process of its own, since the heap stays prepared.
TEST_F(RenderedFrameTest, ASpriteOfAPageHeldInPartLooksAsWhenDrawnAtOnce) {
    const Sprite* early = Sprite::Find("Characters/FireBoss/DashDown/3");
    const Sprite* late = Sprite::Find("UI/CooldownUI/GoldPanelUnfilled");
    ASSERT_TRUE(early && late);
    ASSERT_EQ(&early->GetTexture(), &late->GetTexture());
    const auto drawLate = [&] {
        HeapPages::Prepare();
        GlWindow::Close();
        Show(*early, {-1, 0});
        const auto lateRenderer = Show(*late, {1, 0});
        lateRenderer->SetEnabled(false);
        Shoot();
        const std::vector<uint8_t> withoutLate(picture->Bytes().begin(), picture->Bytes().end());
        // By then the page is packed, unless the machine is busy; either way the band must look the same.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        lateRenderer->SetEnabled(true);
        Shoot();
        const std::vector<uint8_t> drawnLate(picture->Bytes().begin(), picture->Bytes().end());
        if (std::ranges::equal(drawnLate, withoutLate)) Exit(2, "the late sprite does not show");
        GlWindow::Close();
        Shoot();
        if (!std::ranges::equal(picture->Bytes(), drawnLate)) Exit(1, "the late sprite looks otherwise");
        Exit(0, "");
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawLate(), testing::ExitedWithCode(0), "");
}

// A page of sprites is taken by the device in frames that take no other picture, before any of its sprites is drawn, so
// that the frame that first draws one does not take it; drawn then, the sprite looks as it does drawn at once by the
// next device. In a process of its own, since the heap stays prepared.
TEST_F(RenderedFrameTest, APageTakenAheadOfItsFirstDrawLooksAsWhenTakenAsDrawn) {
    const Sprite* sprite = Sprite::Find("UI/CooldownUI/GoldPanelUnfilled");
    ASSERT_TRUE(sprite);
    const auto drawAfterTaking = [&] {
        HeapPages::Prepare();
        GlWindow::Close();
        const Texture& page = sprite->GetTexture();
        // Its pixels may still be decoding.
        for (int frame = 0; frame < 500 && !page.HeldByDevice(); ++frame) {
            GlWindow::Any().Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        if (!page.HeldByDevice()) Exit(2, "the page was not taken ahead");
        Shoot();
        const std::vector<uint8_t> without(picture->Bytes().begin(), picture->Bytes().end());
        Show(*sprite);
        Shoot();
        const std::vector<uint8_t> taken(picture->Bytes().begin(), picture->Bytes().end());
        if (std::ranges::equal(taken, without)) Exit(3, "the sprite does not show");
        GlWindow::Close();
        Shoot();
        if (!std::ranges::equal(picture->Bytes(), taken)) Exit(1, "the sprite looks otherwise");
        Exit(0, "");
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawAfterTaking(), testing::ExitedWithCode(0), "");
}

TEST_F(RenderedFrameTest, ABlurSoftensItsOwnCameraAndASecondCameraDrawsOverIt) {
    Show(white);
    camera->Object().Add<Blur>();
    Show(white, {50, 0}, Color::Green);
    const auto inset = MakeObjectWith<Camera>({50, 0});
    inset->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
    inset->size = 1.5f;
    inset->depth = 1;
    inset->clearColor = Color::Blue.WithAlpha(0.5f);
    inset->vignette = 0;
    Shoot();

    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_NEAR(At({0.5f, 0}).r, 0.45f, 0.15f);
    EXPECT_THAT(At({3, 2.25f}), Looks(Color::Green));
    EXPECT_THAT(At({3.8f, 2.25f}), Looks(Color{0, 0, 0.5f}));
    EXPECT_THAT(At({3, 0}), Looks(Color::Black));
}

// A card of the world that is drawn over the interface lies over a screen's canvas, where the camera shows its place,
// as one that is not lies under it, and it follows the camera as the world does.
TEST_F(RenderedFrameTest, AWorldCanvasOverTheInterfaceLiesOverTheScreensCanvases) {
    const Ref<SceneObject> screen = Instantiate("UI/Kit/Screen");
    Instantiate<Image>("UI/Kit/Backdrop", {.parent = screen})->color = Color::Gray;
    const auto card = [](Vec2 at, bool over) {
        const Ref<Canvas> canvas = Instantiate<Canvas>("UI/Kit/WorldCanvas", {.position = at});
        canvas->overInterface = over;
        Instantiate<Image>("UI/Kit/Backdrop", {.parent = &canvas->Object()})->color = Color::White;
    };
    card({0, 1.5f}, true);
    card({0, -1.5f}, false);
    card({100, 0}, true);
    for (const Vec2 cameraAt : {Vec2(0, 0), Vec2(0.5f, 0.25f)}) {
        camera->SetPosition(cameraAt);
        Shoot();
        EXPECT_THAT(At({0, 1.5f}), Looks(Color::White));
        EXPECT_THAT(At({1.8f, 1.5f}), Looks(Color::White));
        EXPECT_THAT(At({0, 0.8f}), Looks(Color::Gray));
        EXPECT_THAT(At({0, -1.5f}), Looks(Color::Gray));
    }
}

TEST_F(RenderedFrameTest, AScreenshotIsWrittenOrItsFailureIsReported) {
    const std::string folder = MakeTemporaryFolder();
    EXPECT_TRUE(Screenshot::Save(folder + "/shot.png"));
    EXPECT_GT(std::filesystem::file_size(folder + "/shot.png"), 0u);
    ExpectError("Could not write");
    EXPECT_FALSE(Screenshot::Save(folder + "/nowhere/shot.png"));
}

}  // namespace
