#include "engine/ui/layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/gl_window.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/light.h"
#include "engine/render/render_frame.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_areas.h"
#include "engine/ui/layout_rules.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/upright_layout.h"
#include "support/engine_fixture.h"

namespace {

using LayoutTest = InterfaceTest;

TEST_F(LayoutTest, AnchorsHoldFromFourThirdsToUltraWide) {
    const Ref<Layout> corner = AddBox(R"({"anchor": "topRight", "at": [-8, -8], "size": [120, 20]})");
    const Ref<Layout> inner = AddBox(R"({"anchor": "fill", "inset": [1, 2, 3, 4]})");
    const struct {
        float width, height, scale;
    } screens[] = {{1280, 720, 3}, {1920, 1080, 4}, {1024, 768, 2}, {3440, 1440, 6}, {320, 180, 0.75f}};
    for (const auto& [width, height, scale] : screens) {
        SCOPED_TRACE(width);
        Screen::SetSize(Math::ToInt(width), Math::ToInt(height));
        RunFrames(1);
        EXPECT_RECT(corner->WorldArea(), width - 128 * scale, height - 28 * scale, 120 * scale, 20 * scale);
        EXPECT_RECT(inner->WorldArea(), scale, 4 * scale, width - 4 * scale, height - 6 * scale);
    }
}

// Held upright, the interface is laid out as on a 4:3 screen as wide, so that its texts read near their size across;
// a screen whose content needs the least size across shows it whole at the scale that gives, and on a screen held
// across nothing changes.
TEST_F(LayoutTest, AnUprightScreenShowsTheInterfaceAsWideAsAFourThirdsOne) {
    const Ref<SceneObject> wide = Instantiate("UI/Kit/Screen");
    wide->Get<Canvas>()->upright = Canvas::referenceSize;
    const Ref<Layout> corner = AddBox(R"({"anchor": "topRight", "at": [-8, -8], "size": [120, 20]})");
    const Ref<Layout> whole = AddBox(R"({"anchor": "fill"})", wide.Get());
    const struct {
        int width, height;
        float scale, wideScale;
    } screens[] = {{720, 1280, 2, 720 / 426.0f}, {1080, 2340, 3, 2}, {768, 1024, 2, 768 / 426.0f},
                   {1000, 1000, 2, 2},           {1280, 720, 3, 3},  {1024, 768, 2, 2}};
    for (const auto& [width, height, scale, wideScale] : screens) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(1);
        EXPECT_NEAR(Canvas::ScreenScale(), scale, 0.01f);
        EXPECT_RECT(corner->WorldArea(), width - 128 * scale, height - 28 * scale, 120 * scale, 20 * scale);
        EXPECT_NEAR(wide->LocalScale().x, wideScale, 0.01f);
        EXPECT_GE(whole->WorldArea().width / wideScale + 0.01f, Canvas::referenceSize.x);
        EXPECT_GE(whole->WorldArea().height / wideScale + 0.01f, Canvas::referenceSize.y);
    }
}

// A form for a screen held upright replaces what it gives of the template's, and as the screen turns back the
// template's own comes back, a stack's line with it.
TEST_F(LayoutTest, AnUprightFormHoldsWhileTheScreenIsHeldUpright) {
    const Ref<Layout> row = AddBox(R"({"anchor": "left", "at": [20, 10], "size": [90, 128]})");
    const Ref<StackLayout> stack = row->Object().Add<StackLayout>();
    const Ref<UprightLayout> upright = row->Object().Add<UprightLayout>();
    upright->at = Vec2{0, 58};
    upright->size = Vec2{340, 32};
    upright->horizontal = true;
    for (const auto& [width, height, turned] : {std::tuple(720, 1280, true), {1280, 720, false}, {1080, 2340, true}}) {
        SCOPED_TRACE(Format("{}x{}", width, height));
        Screen::SetSize(width, height);
        RunFrames(1);
        EXPECT_NEAR_VEC2(row->At(), turned ? Vec2(0, 58) : Vec2(20, 10), 0.01f);
        EXPECT_NEAR_VEC2(row->Size(), turned ? Vec2(340, 32) : Vec2(90, 128), 0.01f);
        EXPECT_NEAR_VEC2(row->Pivot(), Vec2(0, 0.5f), 0.01f) << "the anchor's pivot, which the form leaves";
        EXPECT_EQ(stack->horizontal, turned);
    }
}

// What an object's components make of it is worked out again once they change: a graphic that an object gains is
// drawn, one that it loses is not, and a layout that an object gains places the objects under it.
TEST_F(LayoutTest, AGraphicOrLayoutAddedOrRemovedCountsFromTheNextFrame) {
    const Ref<Layout> box = AddBox(R"({"anchor": "center", "size": [20, 20]})");
    const Ref<Layout> inner = AddBox(R"({"anchor": "fill"})", &box->Object());
    RenderFrame frame;
    const auto quads = [&] {
        RunFrames(1);
        frame.Build();
        return frame.List().QuadCount();
    };
    const size_t without = quads();
    const Ref<Image> image = box->Object().Add<Image>();
    image->solid = true;
    EXPECT_EQ(quads(), without + 1);
    image->DestroyComponentNow();
    EXPECT_EQ(quads(), without);

    const Ref<SceneObject> holder = SceneObject::Create("Holder", &box->Object());
    inner->Object().SetParent(holder.Get());
    RunFrames(1);
    const Ref<Layout> holding = holder->Add<Layout>();
    FieldReader reader;
    Fields::Read([&](Fields& f) { holding->Bind(f); }, Data::Parse(R"({"anchor": "left", "size": [5, 20]})").value(),
                 reader);
    holding->OnFieldsSet();
    RunFrames(1);
    EXPECT_NEAR(inner->WorldArea().width, 5 * Canvas::ScreenScale(), 0.01f);
}

// The border that reddens a hurt player's screen is nine pieces of one sprite, whose middle the baker finds clear: the
// image leaves that piece out, and draws it where the sprite is not marked.
TEST_F(LayoutTest, ASlicedImageOfAHollowSpriteLeavesItsMiddleOut) {
    const Ref<Image> image = AddBox(R"({"anchor": "fill"})")->Object().Add<Image>();
    const Sprite* hollow = Sprite::Find("UI/Hurt/Full");
    ASSERT_TRUE(hollow);
    EXPECT_TRUE(hollow->IsHollow());
    Sprite filled = *hollow;
    filled.SetHollow(false);
    RenderFrame frame;
    const auto quads = [&](const Sprite& shown) {
        image->sprite = &shown;
        RunFrames(1);
        frame.Build();
        return frame.List().QuadCount();
    };
    EXPECT_EQ(quads(filled), quads(*hollow) + 1);
}

// A clock wipe shows nothing until it has filled a share that its quads' style keeps as more than none.
TEST_F(LayoutTest, AClockWipeThatHasFilledNothingAddsNoQuads) {
    const Ref<Image> image = AddBox(R"({"anchor": "fill"})")->Object().Add<Image>();
    image->sprite = Sprite::Find("UI/CooldownUI/GrayPanelUnfilled");
    ASSERT_TRUE(image->sprite);
    RenderFrame frame;
    const auto quads = [&](Image::Fill fill, float amount) {
        image->fill = fill;
        image->SetFillAmount(amount);
        RunFrames(1);
        frame.Build();
        return frame.List().QuadCount();
    };
    const size_t whole = quads(Image::Fill::clockwise, 1);
    ASSERT_GT(whole, 0u);
    EXPECT_EQ(quads(Image::Fill::clockwise, 0), 0u);
    EXPECT_EQ(quads(Image::Fill::clockwise, 0.01f), whole);
    EXPECT_EQ(quads(Image::Fill::counterClockwise, 0), whole);
}

// Its clear middle reaches two pixels into the border, and the pieces leave those out too, yet show what they showed:
// a pixel that they still cover takes the texel that it took, and one that they leave took a clear one.
TEST_F(LayoutTest, ASlicedImageLeavesOutTheClearRowsOfItsBorder) {
    const Ref<Image> image = AddBox(R"({"anchor": "fill"})")->Object().Add<Image>();
    const Sprite* trimmed = Sprite::Find("UI/Hurt/Full");
    ASSERT_TRUE(trimmed);
    ASSERT_LT(trimmed->ClearMiddle().left, trimmed->GetBorder().left);
    Sprite untrimmed = *trimmed;
    untrimmed.SetClearMiddle({});
    RenderFrame frame;
    const auto quadsOf = [&](const Sprite& shown) {
        image->sprite = &shown;
        RunFrames(1);
        frame.Build();
        return frame.List().Corners();
    };
    // The texel that the last upright quad over a point shows there.
    const auto texelAt = [](const std::vector<DrawList::Vertex>& corners, Vec2 point) -> std::optional<Vec2> {
        std::optional<Vec2> shown;
        for (size_t quad = 0; quad < corners.size(); quad += 4) {
            const DrawList::Vertex &low = corners[quad], &high = corners[quad + 2];
            const Vec2 span = high.position - low.position, at = point - low.position;
            const float across = at.x / span.x, up = at.y / span.y;
            if (across >= 0 && across < 1 && up >= 0 && up < 1)
                shown = low.texel + Vec2{(high.texel.x - low.texel.x) * across, (high.texel.y - low.texel.y) * up};
        }
        return shown;
    };
    const std::vector<DrawList::Vertex> before = quadsOf(untrimmed), after = quadsOf(*trimmed);
    int leftOut = 0;
    for (float y = 0.5f; y < Screen::Size().y; y += 1) {
        for (float x = 0.5f; x < Screen::Size().x; x += 1) {
            const std::optional<Vec2> was = texelAt(before, {x, y}), is = texelAt(after, {x, y});
            if (is) {
                ASSERT_TRUE(was) << x << ", " << y;
                ASSERT_NEAR(is->x, was->x, 0.001f) << x << ", " << y;
                ASSERT_NEAR(is->y, was->y, 0.001f) << x << ", " << y;
            } else if (was) {
                ++leftOut;
                const Color texel = trimmed->GetTexture().GetPixel(Math::FloorToInt(was->x), Math::FloorToInt(was->y));
                ASSERT_EQ(texel.a, 0) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(leftOut, 0);
}

using RenderedInterface = InterfaceTest;

// The border's edges are one colour along their length, which the baker finds: each is painted from the colours of
// one line of its texels, and every pixel comes out as reading the picture under it made it, faded and tinted, at
// whole scales (whose clear columns are left out, and whose edges the enlarging of the camera's canvas paints over
// it, each pixel over its own, within one in 255 where a software renderer sums in bytes) and broken ones (whose
// pixels' centres meet the texels' borders).
TEST_F(RenderedInterface, AStripedBorderPaintsWhatItsPictureWould) {
    // Over a colour, which it is blended with, and a floor whose pixels of the art are each their own.
    MakeObjectWith<Camera>()->clearColor = Color{0.3f, 0.5f, 0.7f, 1};
    Texture tiles{36 * 16, 8 * 16};
    for (int y = 0; y < tiles.Height(); ++y) {
        for (int x = 0; x < tiles.Width(); ++x)
            tiles.SetPixel(x, y, Color::FromBytes((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, (x + y) * 5 % 256));
    }
    const Sprite floor{"Floor", tiles, {0, 0, tiles.Size().x, tiles.Size().y}, tiles.Size() / 2};
    const std::array floors{MakeObjectWith<SpriteRenderer>({0, -4.5f}), MakeObjectWith<SpriteRenderer>({0, 4.5f})};
    for (const Ref<SpriteRenderer>& each : floors) each->sprite = &floor;
    const Ref<Image> image = AddBox(R"({"anchor": "fill"})")->Object().Add<Image>();
    image->color = Color{1, 0.85f, 0.6f, 0.55f};
    const Sprite* striped = Sprite::Find("UI/Hurt/Full");
    ASSERT_TRUE(striped);
    EXPECT_THAT(striped->EdgeStripes(), testing::Each(testing::Gt(1)));
    Sprite plain = *striped;
    plain.SetEdgeStripes({});
    RenderFrame frame;
    const auto shoot = [&](const Sprite& shown, size_t stripedQuads) {
        image->sprite = &shown;
        RunFrames(1);
        frame.Build();
        size_t stripes = 0;
        for (size_t quad = 0; quad < frame.List().QuadCount(); ++quad) stripes += frame.List().Striped(quad);
        EXPECT_EQ(stripes, stripedQuads);
        const auto picture = Screenshot::Take();
        return std::vector<uint8_t>(picture->Bytes().begin(), picture->Bytes().end());
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {640, 360}, {1680, 720}, {1000, 563}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Screen::SetSize(width, height);
        EXPECT_TRUE(std::ranges::equal(shoot(plain, 0), shoot(*striped, 4),
                                       [](uint8_t a, uint8_t b) { return std::abs(a - b) <= 1; }));
    }
    // The picture goes before the scene.
    for (const Ref<SpriteRenderer>& each : floors) each->sprite = nullptr;
}

// Where the renderer draws on the processor, the device enlarges a canvas at a whole scale itself, and the border's
// edges are blended over it; elsewhere the enlarging program does, and paints those edges as it enlarges. A crowded
// fight under the hurt border, with a corner map, looks the same both ways: byte for byte without the border, and with
// it but for pixels under the border, one in 255 apart in one or two of their colours, where the software renderer's
// blending rounds otherwise than the program's sum.
TEST_F(RenderedInterface, ACanvasEnlargedOnTheProcessorLooksAsTheEnlargingProgramPaintsIt) {
    // Later devices enlarge as they choose.
    struct Restored {
        ~Restored() {
            GlDevice::mayEnlargeOnProcessor = true;
            GlWindow::Close();
        }
    } restored;
    MakeObjectWith<Camera>()->clearColor = Color{0.3f, 0.5f, 0.7f, 1};
    Texture tiles{36 * 16, 8 * 16};
    for (int y = 0; y < tiles.Height(); ++y) {
        for (int x = 0; x < tiles.Width(); ++x)
            tiles.SetPixel(x, y, Color::FromBytes((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, (x + y) * 5 % 256));
    }
    const Sprite floor{"Floor", tiles, {0, 0, tiles.Size().x, tiles.Size().y}, tiles.Size() / 2};
    const Ref<SpriteRenderer> ground = MakeObjectWith<SpriteRenderer>();
    ground->sprite = &floor;
    // Figures round the middle, some outlined, turned or grown, under two lights.
    const char* const figures[] = {"Characters/Player/Idle/0", "Characters/Player/Dead/8",
                                   "Characters/FireBoss/DashDown/3", "Headgear/BunnyEars"};
    for (int i = 0; i < 24; ++i) {
        const Ref<SpriteRenderer> figure =
            MakeObjectWith<SpriteRenderer>({5 * std::cos(0.26f * i) + 0.3f * (i % 3), 3 * std::sin(0.26f * i)});
        figure->sprite = Sprite::Find(figures[i % 4]);
        ASSERT_TRUE(figure->sprite) << figures[i % 4];
        if (i % 3 == 0) figure->GetMaterial().outlineColor = Color::Red;
        if (i % 5 == 1) figure->Object().SetRotation(Quat::FromAngle(30.0f * static_cast<float>(i)));
        if (i % 7 == 2) figure->Object().SetLocalScale(Vec2(1.5f, 1.5f));
    }
    for (const Vec2 at : {Vec2(-3, 1), Vec2(4, -2)}) {
        const Ref<Light> lamp = MakeObjectWith<Light>(at);
        lamp->intensity = 3;
        lamp->range = 4;
    }
    // The corner map: a second camera in the top right corner, over a see-through clear colour.
    const Ref<Camera> corner = MakeObjectWith<Camera>({0, 1});
    corner->viewport = {0.74f, 0.7f, 0.24f, 0.27f};
    corner->size = 9;
    corner->depth = 1;
    corner->clearColor = Color{0.1f, 0.1f, 0.2f, 0.6f};
    corner->vignette = 0;
    const Ref<Image> border = AddBox(R"({"anchor": "fill"})")->Object().Add<Image>();
    border->sprite = Sprite::Find("UI/Hurt/Full");
    ASSERT_TRUE(border->sprite);
    border->color = Color{1, 1, 1, 0.6f};
    const auto shoot = [](bool onProcessor) {
        GlDevice::mayEnlargeOnProcessor = onProcessor;
        GlWindow::Close();
        const auto picture = Screenshot::Take();
        return std::vector<uint8_t>(picture->Bytes().begin(), picture->Bytes().end());
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, {1680, 720}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        Screen::SetSize(width, height);
        border->SetEnabled(false);
        RunFrames(1);
        const std::vector<uint8_t> unbordered = shoot(true);
        EXPECT_TRUE(std::ranges::equal(unbordered, shoot(false)));
        border->SetEnabled(true);
        RunFrames(1);
        const std::vector<uint8_t> copied = shoot(true), painted = shoot(false);
        ASSERT_EQ(copied.size(), unbordered.size());
        ASSERT_EQ(painted.size(), unbordered.size());
        // On the software renderer, 37,077 pixels of 1280x720 and 47,835 of 1680x720, in one or two of red, green and
        // blue (red in most), never in alpha.
        size_t differing = 0, astray = 0;
        for (size_t pixel = 0; pixel < copied.size(); pixel += 4) {
            int channels = 0, most = 0;
            for (size_t channel = pixel; channel < pixel + 4; ++channel) {
                const int apart = std::abs(copied[channel] - painted[channel]);
                channels += apart > 0;
                most = std::max(most, apart);
            }
            if (channels == 0) continue;
            ++differing;
            const bool underBorder = !std::equal(&copied[pixel], &copied[pixel] + 4, &unbordered[pixel]);
            astray += !underBorder || most > 1 || channels > 2 || copied[pixel + 3] != painted[pixel + 3];
        }
        EXPECT_EQ(astray, 0u) << "of " << differing << " pixels that differ";
        // The same way twice draws the same bytes: a software renderer, which takes both, rounds the border's
        // edges otherwise in some pixels.
        const auto rendererOf = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
        const auto* renderer = reinterpret_cast<const char*>(rendererOf(GL_RENDERER));
        if (renderer && std::string_view(renderer).find("llvmpipe") != std::string_view::npos)
            EXPECT_GT(differing, 0u) << "both pictures were drawn the same way";
    }
    ground->sprite = nullptr;
}

// While the interface stands still, the device paints it once on a picture and lays that over the screen: frame after
// frame, and in the first frame after each change, it shows what a fresh device draws from its quads in its first
// frame, over a floor whose pixels differ, under the hurt border, with a lit image that follows a moving light and the
// image over it.
TEST_F(RenderedInterface, AKeptInterfaceShowsWhatItsQuadsWouldFrameAfterFrame) {
    MakeObjectWith<Camera>()->clearColor = Color{0.3f, 0.5f, 0.7f, 1};
    Texture tiles{24 * 16, 16 * 16};
    for (int y = 0; y < tiles.Height(); ++y) {
        for (int x = 0; x < tiles.Width(); ++x)
            tiles.SetPixel(x, y, Color::FromBytes((x * 37 + y * 11) % 256, (x * 13 + y * 71) % 256, (x + y) * 5 % 256));
    }
    const Sprite floor{"Floor", tiles, {0, 0, tiles.Size().x, tiles.Size().y}, tiles.Size() / 2};
    const Ref<SpriteRenderer> ground = MakeObjectWith<SpriteRenderer>();
    ground->sprite = &floor;
    // By the lit image, at the screen's left.
    const Ref<Light> lamp = MakeObjectWith<Light>({-7.5f, 0});
    lamp->intensity = 3;
    lamp->range = 4;
    const auto image = [&](std::string_view fields, const char* sprite, Color color) {
        const Ref<Image> made = AddBox(fields)->Object().Add<Image>();
        made->sprite = Sprite::Find(sprite);
        EXPECT_TRUE(made->sprite) << sprite;
        made->color = color;
        return made;
    };
    const Ref<Image> border = image(R"({"anchor": "fill"})", "UI/Hurt/Full", Color{1, 1, 1, 0.6f});
    // Of another page than the border's, whose batch the panel would join.
    image(R"({"anchor": "top", "at": [0, -20], "size": [33, 36]})", "UI/KeyboardKeys/M0", Color::White);
    const Ref<Image> panel = image(R"({"anchor": "bottomLeft", "at": [10, 10], "size": [84, 84]})",
                                   "UI/CooldownUI/InactiveCooldownPanel", Color{1, 1, 1, 0.7f});
    image(R"({"anchor": "bottomLeft", "at": [16, 16], "size": [72, 72]})", "UI/Skills/WindSlashBasic", Color::White);
    const Ref<Image> lit =
        image(R"({"anchor": "left", "at": [40, 0], "size": [120, 90]})", "UI/Hud/StatusBar", Color::White);
    lit->GetMaterial().lit = true;
    image(R"({"anchor": "left", "at": [100, 20], "size": [33, 36]})", "UI/KeyboardKeys/M0", Color::White);
    const auto shoot = [] {
        const auto picture = Screenshot::Take();
        return std::vector<uint8_t>(picture->Bytes().begin(), picture->Bytes().end());
    };
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first", [] {}},
        {"a panel moved",
         [&] {
             panel->GetLayout().SetAt({30, 12});
         }},
        {"a panel recoloured",
         [&] {
             panel->color = Color{0.4f, 1, 0.6f, 0.5f};
         }},
        {"the lamp moved", [&] { lamp->Object().SetPosition(Vec2(-6.8f, 0.6f)); }},
        {"the border faded", [&] { border->color.a = 0.2f; }},
        {"a wider screen", [] { Screen::SetSize(1680, 720); }},
    };
    Screen::SetSize(1280, 720);
    std::vector<uint8_t> before;
    for (const auto& [step, change] : steps) {
        SCOPED_TRACE(step);
        change();
        RunFrames(1);
        // By the device that keeps the picture of the step before.
        const std::vector<uint8_t> changed = shoot();
        EXPECT_FALSE(std::ranges::equal(changed, before));
        GlWindow::Close();
        const std::vector<uint8_t> fresh = shoot();
        shoot();
        const std::vector<uint8_t> kept = shoot();
        EXPECT_TRUE(std::ranges::equal(changed, fresh));
        EXPECT_TRUE(std::ranges::equal(kept, fresh));
        before = kept;
    }
    ground->sprite = nullptr;
}

// Rectangles worked out once for a run of questions are those that each layout gives alone, whichever is asked first:
// below a stretching parent, below an object without a layout, on a canvas within another, and on a canvas of its own.
TEST_F(LayoutTest, AreasKeptForARunOfQuestionsAreEachLayoutsOwn) {
    const Ref<Layout> panel = AddBox(R"({"anchor": [0.1, 0.2, 0.6, 0.9], "at": [3, -2], "size": [-10, 4]})");
    const Ref<SceneObject> holder = SceneObject::Create("Holder", &panel->Object());
    holder->SetLocalPosition({7, 5});
    const Ref<Layout> card = AddBox(R"({"anchor": "fillTop", "inset": [2, 1], "size": [0, 30]})", holder.Get());
    const Ref<Layout> inner = AddBox(R"({"anchor": "right", "size": [40, 20], "pivot": [1, 0]})", &card->Object());
    inner->Object().Add<Canvas>();
    const Ref<Layout> innerPart = AddBox(R"({"anchor": "fill", "inset": 3})", &inner->Object());
    // Off any canvas, a stand with a layout of its own holds a canvas, which is a root all the same.
    const Ref<Layout> stand = AddBox(R"({"anchor": "center", "size": [50, 50]})", SceneObject::Create("World").Get());
    const Ref<Layout> freeOwn = AddBox(R"({"anchor": "fill", "inset": -1})", &stand->Object());
    freeOwn->SetPosition({40, -6});
    freeOwn->Object().Add<Canvas>();
    const Ref<Layout> freePart = AddBox(R"({"anchor": "topLeft", "at": [1, -1], "size": [2, 2]})", &freeOwn->Object());
    Layout::Refresh(stand->Object());
    const std::vector<const Layout*> deepestFirst = {innerPart, inner, card, panel, freePart, freeOwn, stand};
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "the outermost first" : "the deepest first");
        LayoutAreas areas;
        std::vector<const Layout*> order = deepestFirst;
        if (reversed) std::ranges::reverse(order);
        for (const Layout* layout : order) {
            EXPECT_EQ(areas.WorldArea(*layout), layout->WorldArea()) << layout->Object().Parent()->Name();
            EXPECT_EQ(areas.WorldArea(*layout), layout->WorldArea()) << "asked again";
            EXPECT_EQ(areas.AreaOf(layout->Object()), Layout::AreaOf(layout->Object()));
        }
        EXPECT_EQ(areas.AreaOf(*holder), Layout::AreaOf(*holder));
    }
}

// A canvas's root is the outermost canvas above it, through every change of what lies above: a canvas gained or lost
// there, a move of an object between, and a parent given to the topmost object.
TEST_F(LayoutTest, ACanvasFindsItsRootAfterEachChangeAbove) {
    const Ref<SceneObject> top = SceneObject::Create("Top");
    const Ref<SceneObject> middle = SceneObject::Create("Middle", top.Get());
    const Ref<Canvas> inner = SceneObject::Create("Inner", middle.Get())->Add<Canvas>();
    const Canvas& outer = *screen->Get<Canvas>();
    const auto rootIs = [&](const Canvas& expected) {
        EXPECT_EQ(&inner->Root(), &expected);
        EXPECT_EQ(&inner->Root(), &expected) << "asked again";
    };
    rootIs(*inner);

    const Ref<Canvas> above = middle->Add<Canvas>();
    rootIs(*above);
    above->DestroyComponentNow();
    rootIs(*inner);

    top->SetParent(screen.Get());
    rootIs(outer);
    const Ref<SceneObject> elsewhere = SceneObject::Create("Elsewhere");
    middle->SetParent(elsewhere.Get());
    rootIs(*inner);
    elsewhere->Add<Canvas>();
    rootIs(*elsewhere->Get<Canvas>());
    middle->SetParent(top.Get());
    rootIs(outer);
    EXPECT_FALSE(inner->IsRoot());
}

TEST_F(LayoutTest, ATemplateThatStretchesItsBaseDropsTheBasesSize) {
    EXPECT_EQ(Layout::AreaOf(*Instantiate("UI/Kit/Gallery")->Find("Window/Page")).Size(), Vec2(276 - 24, 220 - 83));
}

TEST_F(LayoutTest, MovingByPoseAndReparentingAreKept) {
    const Ref<Layout> panel = AddBox(R"({"anchor": "left", "size": [100, 100]})");
    const Ref<Layout> card = AddBox(R"({"anchor": "topLeft", "size": [10, 10]})", &panel->Object());
    card->SetPosition({30, 360});
    EXPECT_NEAR_VEC2(card->At(), Vec2(10, -50), 0.01f);
    card->Object().SetParent(screen);
    RunFrames(1);
    EXPECT_NEAR_VEC2(card->Position(), Vec2(30, 360), 0.01f);

    const Ref<SceneObject> copy = Clone(card->Object(), {.parent = screen});
    card->Object().SetParent(&panel->Object(), Keep::LocalPose);
    card->PinToEdge(Layout::Edge::Right, 5, 20);
    RunFrames(1);
    EXPECT_NEAR_VEC2(copy->Position(), Vec2(30, 360), 0.01f);
    EXPECT_NEAR(card->WorldArea().x, 75 * 3, 0.01f);
}

TEST_F(LayoutTest, AGridWithFixedRowsGrowsSidewaysAndSkipsHiddenChildren) {
    const Ref<Layout> content = AddBox(R"({"anchor": "bottomLeft", "size": [5, 50]})");
    const Ref<GridLayout> grid = content->Object().Add<GridLayout>();
    grid->cell = {10, 20};
    grid->spacing = {2, 2};
    grid->rows = 2;
    grid->byColumn = grid->fit = true;
    std::vector<Ref<Layout>> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(AddBox("{}", &content->Object()));
    cells[0]->Object().SetActive(false);
    RunFrames(1);
    EXPECT_EQ(content->Size(), Vec2(34, 50));
    EXPECT_RECT(cells[4]->WorldArea(), 12 * 3, 8 * 3, 10 * 3, 20 * 3);
}

TEST_F(LayoutTest, AStackFollowsTextsThatSizeThemselvesInTheSameFrame) {
    const Ref<Layout> column = AddBox(R"({"size": [60, 0]})");
    const Ref<StackLayout> stack = column->Object().Add<StackLayout>();
    stack->fit = true;
    stack->spacing = 4;
    for (const char* words : {"one", "one\ntwo"}) {
        SceneObject& row = AddBox(R"({"anchor": "fillX"})", &column->Object())->Object();
        row.Add<Text>()->SetText(words);
        row.Add<FitToText>();
    }
    RunFrames(1);
    EXPECT_RECT(column->Area(), -30, -17, 60, 34);
    EXPECT_NEAR(column->Object().Child(1)->Get<Layout>()->WorldArea().y, column->WorldArea().y, 0.01f);
}

// A frame around a label that a language draws at 0.7 of its size is as wide as the label as drawn, not as it would be
// at its full size.
TEST_F(LayoutTest, AFrameFitsItsLabelAsTheLabelsScaleDrawsIt) {
    const Ref<Layout> frame = AddBox(R"({"size": [80, 11]})");
    const Ref<Layout> label = AddBox(R"({"size": [70, 9]})", &frame->Object());
    const Ref<Text> text = label->Object().Add<Text>();
    text->SetText("Broquel del Portero");
    text->wrap = false;
    label->Object().Add<FitToText>()->width = true;
    const Ref<FitToText> fit = frame->Object().Add<FitToText>();
    fit->width = true;
    fit->padding = {.left = 3, .top = 1, .right = 3, .bottom = 1};
    label->Object().SetLocalScale(Vec2(0.7f, 0.7f));
    RunFrames(1);
    const Rect drawn = label->WorldArea();
    EXPECT_NEAR(frame->WorldArea().width, drawn.width + 6 * 3, 0.05f);
    EXPECT_NEAR(frame->WorldArea().height, drawn.height + 2 * 3, 0.05f);
    EXPECT_NEAR(drawn.width, text->PreferredWidth() * 0.7f * 3, 0.05f);
}

}  // namespace
