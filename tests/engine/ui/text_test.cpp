/*
 * Checks text from its layout up to the pixels on the screen. The first tests set strings in a
 * TextBlock and read back its glyphs with their lines, colours and advances. The next ask fonts
 * for glyphs and follow one rendered glyph through the page cache. The last build a small
 * interface on the fixture's canvas, run a frame and count exact colours in a screenshot, in areas
 * measured in pixels from the bottom left.
 */
#include "engine/ui/text.h"

#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/platform/screenshot.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text/font.h"
#include "engine/ui/text/text_block.h"
#include "engine/ui/ui_fixture.h"
#include "support/engine_fixture.h"

namespace {

// The lines of a text set `ems` wide, parted by '|'.
std::string LinesOf(std::string_view text, float ems) {
    TextBlock block;
    block.Set(text, {.box = {0, 0, ems, 100}, .wrap = true});
    std::u32string lines;
    int line = 0;
    for (const TextGlyph& glyph : block.Glyphs()) {
        // The exchange stores the glyph's line and hands back the previous one, so a bar goes in
        // just before the first glyph of a new line. Line feeds are glyphs too and stay on the
        // line they end, which is how an empty line shows up in the result.
        if (std::exchange(line, glyph.line) != glyph.line) lines += U'|';
        lines += glyph.character;
    }
    return EncodeUtf8(lines);
}

// How many pixels of a part of the screen have the colour.
int CountPixels(const Texture& shot, Rect area, Color color) {
    int count = 0;
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            // Rows of the shot count down from the top while areas count up from the bottom: in a
            // shot 240 high, row 239 is y 0.
            const Vec2 point(static_cast<float>(x), static_cast<float>(shot.Height() - 1 - y));
            // The colour must match exactly, so blended pixels at a glyph's edge are not counted.
            count += area.Contains(point) && shot.GetPixel(x, y) == color;
        }
    }
    return count;
}

TEST(TextBlock, LinesBreakAsEachScriptExpects) {
    EXPECT_EQ(LinesOf("ember and ash", 5.5f), "ember and |ash");
    // A word wider than the box has no space to break at and is split between letters.
    EXPECT_EQ(LinesOf("mmmmm", 2.2f), "mm|mm|m");
    EXPECT_EQ(LinesOf("火球命中敌人", 4.3f), "火球命中|敌人");
    // Four characters would fit, but the comma would then start the second line, so the character
    // before it moves down too.
    EXPECT_EQ(LinesOf("火球命中，敌人", 4.3f), "火球命|中，敌人") << "no line starts with a comma";
    EXPECT_EQ(LinesOf("火球命（敌）", 4.3f), "火球命|（敌）") << "no line ends with an opening bracket";
    // Korean breaks at the space, although another syllable would still fit in 4.6 ems.
    EXPECT_EQ(LinesOf("불을 던져서", 4.6f), "불을 |던져서");
    EXPECT_EQ(LinesOf("a\n\nb", 9), "a\n|\n|b");
}

TEST(TextBlock, TagsNestAndAnythingElseShowsAsWritten) {
    TextBlock block;
    // The inner colour is green with an alpha of zero. Closing it must bring back the outer red
    // for c, which is still bold, and d has neither colour nor weight of its own.
    block.Set("<color=red>a<b><color=#00ff0000>b</color>c</b></color>d", {});
    ASSERT_EQ(block.Glyphs().size(), 4u);
    EXPECT_EQ(block.Glyphs()[1].color, Color::Green.WithAlpha(0));
    EXPECT_GT(block.Glyphs()[1].advance, 0) << "transparent text keeps its place";
    EXPECT_EQ(block.Glyphs()[2].color, Color::Red);
    EXPECT_TRUE(block.Glyphs()[2].bold);
    EXPECT_FALSE(block.Glyphs()[3].color || block.Glyphs()[3].bold);
    // An unknown tag, an unknown colour name and a lone bracket stay in the text, while the
    // closing colour tag vanishes even though its opening one was shown as written.
    EXPECT_EQ(LinesOf("1 < 2 <i> <color=nope></color><", 99), "1 < 2 <i> <color=nope><");
}

TEST(TextBlock, BestFitShrinksRatherThanSplitAWord) {
    TextBlock block;
    block.Set("Schadenszahlen", {.em = 10, .box = {0, 0, 50, 100}, .wrap = true, .smallestEm = 2});
    EXPECT_EQ(block.LineCount(), 1);
    EXPECT_LE(block.Size().x, 50);
    // The lower bound catches a fit that shrinks further than the box demands, such as straight to
    // the smallest size.
    EXPECT_GT(block.Size().x, 45);
}

// An underline runs below the letters that reach under the line, where it would otherwise cut g into q.
TEST(TextBlock, AnUnderlineRunsBelowTheLettersThatReachDown) {
    TextBlock block;
    block.Set("<u>agreement policy</u>", {.em = 20, .box = {0, 0, 400, 40}});
    DrawList list;
    // The section reaches well past the text's box on every side, leaving room for the underline
    // below it.
    list.BeginSection({-200, -200, 800, 400}, 1);
    block.Draw(list, {}, Material::Unlit(), {.color = Color::White, .tint = Color::White});
    list.EndSection();
    const std::optional<float> overlap = UnderlineOverlap(list);
    // Without an underline there is no value to read, so the test has to stop here.
    ASSERT_TRUE(overlap) << "no underline";
    EXPECT_LE(*overlap, 0);
}

TEST(Fonts, EveryFontHasEveryLanguage) {
    int fonts = 0;
    for (const std::string& path : Assets::List("Fonts/")) {
        if (path.starts_with("Fonts/Faces/")) continue;
        ++fonts;
        for (const char32_t character : std::u32string_view(U"Añéßœ¿Жё火發がカ한★…，")) {
            // Index 0 stands for a character that the font cannot show.
            EXPECT_NE(Font::Find(path)->GlyphOf(character).index, 0u)
                << path << " lacks " << EncodeUtf8({&character, 1});
        }
    }
    // Keeps the test from passing on an empty or shortened listing, where the loop would check
    // little or nothing.
    EXPECT_GE(fonts, 7);
}

// A glyph comes back from where it was drawn until the pages are let go, and is then drawn afresh on the new pages.
TEST(Fonts, AGlyphIsDrawnAgainOnceItsPagesAreLetGo) {
    constexpr int size = 256;
    const Font& font = Font::Default();
    // Shared by both calls of the lambda below, so the second goes on with characters that the
    // first has not drawn.
    char32_t next = U'\u4e00';
    const Font::Glyph before = font.GlyphOf(U'火'), glyph = font.GlyphOf(U'球');
    // Draws new glyphs until five pages have been started, more than are kept, asks for the glyph once more and lets
    // the pages go.
    const auto fillAndTrim = [&] {
        // Starting from null makes the first glyph's texture count as a page started.
        const Texture* page = nullptr;
        for (int started = 0; started < 5; ++next) {
            const Font::Glyph glyph = font.GlyphOf(next);
            // Skips characters without a glyph; the loop still moves on to the next one.
            if (glyph.index == 0) continue;
            const Texture* texture = glyph.face->Render(glyph.index, size, false, 0).texture;
            started += texture != std::exchange(page, texture);
        }
        // This is the outer glyph again, not the loop's. On the second call it comes just after
        // use of the old page, so the test also shows that a recent request does not keep a glyph
        // in place.
        glyph.face->Render(glyph.index, size, false, 0);
        FontFace::TrimCache();
    };
    fillAndTrim();
    // Takes the first place on the fresh page. Otherwise the glyph under test would already lie at
    // (2, 2), and the last check could not tell a fresh drawing from the old one.
    before.face->Render(before.index, size, false, 0);
    const FontFace::Bitmap first = glyph.face->Render(glyph.index, size, false, 0);
    ASSERT_GT(first.texels.x, 2) << "the glyph drawn before it is first on the page";
    const FontFace::Bitmap again = glyph.face->Render(glyph.index, size, false, 0);
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(again.texels, first.texels);

    fillAndTrim();
    const FontFace::Bitmap afresh = glyph.face->Render(glyph.index, size, false, 0);
    // The first glyph on a page lies at (2, 2), so this position shows that it was drawn anew, at
    // the same size as before.
    EXPECT_EQ(afresh.texels, (Rect{2, 2, first.texels.width, first.texels.height}));
}

using RenderedInterface = InterfaceTest;

TEST_F(RenderedInterface, ChineseIsDrawnWithItsOwnShapesAndCutByAMask) {
    Screen::SetSize(426, 240);
    MakeObjectWith<Camera>();
    const Ref<Layout> window = AddBox(R"({"size": [200, 60]})");
    const Ref<Text> text = SceneObject::Create("Text", &window->Object())->Add<Text>();
    text->SetFontSize(150);
    text->SetText("<color=#ff0000>一</color>三");
    RunFrames(1);
    // The middle of the screen is (213, 120). The left and right areas meet there, one for each
    // character, and the third covers only the top stroke of the second character.
    const Rect left{163, 90, 50, 60}, right{213, 90, 50, 60}, upperRight{213, 130, 50, 20};
    const auto whole = Screenshot::Take();
    const int oneStroke = CountPixels(*whole, left, Color::Red);
    EXPECT_GT(oneStroke, 100);
    // Three strokes must cover more than twice the pixels of one, which a shared placeholder shape
    // would not.
    EXPECT_GT(CountPixels(*whole, right, Color::White), 2 * oneStroke);
    EXPECT_GT(CountPixels(*whole, upperRight, Color::White), 0);

    window->Object().Add<Mask>();
    // A window 16 high about the middle spans y 112 to 128. The single stroke lies inside it and
    // keeps all its pixels; the area from y 130 up must lose them all.
    window->SetSize({200, 16});
    RunFrames(1);
    const auto cut = Screenshot::Take();
    EXPECT_EQ(CountPixels(*cut, left, Color::Red), oneStroke);
    EXPECT_EQ(CountPixels(*cut, upperRight, Color::White), 0);
}

TEST_F(RenderedInterface, FillsAndTheThreeSwitchesDecideWhatShows) {
    Screen::SetSize(426, 240);
    MakeObjectWith<Camera>();
    const Ref<Image> image = AddBox(R"({"anchor": "bottomLeft", "size": [40, 10]})")->Object().Add<Image>();
    image->solid = true;
    image->SetFillAmount(0.25f);
    // A quarter of 40 by 10 is 10 by 10, or 100 pixels. The area is 20 wide, so an unfilled image
    // would give 200 instead.
    const auto shown = [] {
        RunFrames(1);
        return CountPixels(*Screenshot::Take(), {0, 0, 20, 20}, Color::White);
    };
    EXPECT_EQ(shown(), 100);
    // The list is built before the first pass, so the nested canvas is already there for all three
    // parts. Each is switched back on before the next, so that only one is off at a time.
    for (Component* part :
         std::initializer_list<Component*>{image, screen->Get<Canvas>(), image->Object().Add<Canvas>()}) {
        part->SetEnabled(false);
        EXPECT_EQ(shown(), 0) << part->ClassName();
        part->SetEnabled(true);
    }
    EXPECT_EQ(shown(), 100);
}

// Interface quads of two pictures in turn, each over the last column of the one before: the third, of the first's
// picture, lies over the second where they share pixels, though the device joins pieces of one picture that only meet
// along the pixels' edges into one draw.
TEST_F(RenderedInterface, AQuadThatSharesPixelsWithTheOneBeforeLiesOverIt) {
    Screen::SetSize(426, 240);
    MakeObjectWith<Camera>();
    // The sprite and the image refer to these locals, which therefore have to outlive the frame
    // that draws them.
    Texture dark(16, 16);
    for (int i = 0; i < 16 * 16; ++i) dark.SetPixel(i % 16, i / 16, Color::Black);
    const Sprite shade{"Shade", dark, {0, 0, 16, 16}, {8, 8}};
    // The quads cover columns 0 to 19, 19 to 38 and 38 to 57, so neighbours share exactly one
    // column.
    for (const int at : {0, 19, 38}) {
        const std::string fields =
            R"({"anchor": "bottomLeft", "at": [)" + std::to_string(at) + R"(, 0], "size": [20, 20]})";
        const Ref<Image> image = AddBox(fields)->Object().Add<Image>();
        image->solid = at != 19;
        if (at == 19) image->sprite = &shade;
    }
    RunFrames(1);
    const auto shot = Screenshot::Take();
    EXPECT_EQ(CountPixels(*shot, {18, 0, 1, 20}, Color::White), 20);
    EXPECT_EQ(CountPixels(*shot, {19, 0, 1, 20}, Color::Black), 20);
    // If the third quad were joined to the first one's draw, the dark quad would cover this
    // column.
    EXPECT_EQ(CountPixels(*shot, {38, 0, 1, 20}, Color::White), 20);
}

}  // namespace
