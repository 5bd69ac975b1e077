/*
 * Bakes small sources given as text and compares the results: exact JSON, pixels of decoded
 * pictures, or entries of the sprite index. Bake takes a map from path to content, and the sources
 * of earlier calls in a test stay, so a second call adds or replaces files and shows what is baked
 * anew. Where JSON is compared as text, the order of its keys counts too.
 */
#include <algorithm>

#include "bake/driver/content.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake_fixture.h"

namespace bake {
namespace {

using testing::HasSubstr;

// A map drawn at fewer pixels than texels can take a texel of the cell beside a tile, which then shows as a seam.
TEST_F(Baking, SwatchesBleedIntoTheEmptyCellsAroundThem) {
    Bake({{"Textures/TileSets/Map.swatches", R"(
columns: 4
cells:
  - {at: 6, color: 112233}
  - {at: 8, color: 445566}
)"}});
    const Image atlas = *Image::FromPng(Baked("Textures/TileSets/Map.png"));
    // Ids count from 1, left to right and then down, in cells of 16 pixels. With four columns,
    // cell 6 is column 1, row 1, so the pixel read is (24, 24).
    const auto cell = [&](int id) { return atlas.Get((id - 1) % 4 * 16 + 8, (id - 1) / 4 * 16 + 8); };
    // Diagonal neighbours are filled too. Cells 3 and 11 touch both 6 and 8, and go to 6, the
    // first listed.
    for (const int id : {1, 2, 3, 5, 9, 10, 11}) EXPECT_EQ(cell(id), Rgba::Hex(0x112233)) << "cell " << id;
    for (const int id : {4, 12}) EXPECT_EQ(cell(id), Rgba::Hex(0x445566)) << "cell " << id;
    EXPECT_EQ(cell(7), Rgba::Hex(0x112233)) << "the first colour listed takes a cell between two";
    EXPECT_EQ(cell(16).a, 0) << "a cell beside no colour stays empty";
}

TEST_F(Baking, ATemplateChangesItsBase) {
    Bake({{"Templates/F/bases.templates", R"(
Shot:
  name: NotInherited
  Projectile: {speed: 1, life: 2, color: 464058}
  Light:
  children: {Sprite: {scale: 2, Look: {a: 1}}, Trail: {}, Box: {tag: Old}}
Plain: {layer: Wall})"},
          {"Templates/Fireball.template", R"(
base: F/Shot
Fireball: {replaces: Projectile, speed: 9, life: ~}
Light: ~
Body#2:
children: {Sprite: {Look: {tint: fire2}}, Trail: ~, Box: {base: F/Plain}})"}});
    // Fireball takes the Projectile's place and colour, while ~ drops the inherited life, Light
    // and Trail. The base's name is not passed on, #2 is no part of the type, and Box starts from
    // F/Plain instead of the inherited Box, so the old tag is gone.
    EXPECT_EQ(Baked("Templates/Fireball.template"),
              R"({"name":"Fireball","components":[{"type":"Fireball","fields":{"speed":9,"color":"464058"}},)"
              R"({"type":"Body","fields":{}}],"children":[{"name":"Sprite","scale":[2,2,1],"components":[)"
              R"({"type":"Look","fields":{"a":1,"tint":"f0641e"}}],"children":[]},)"
              R"({"name":"Box","layer":"Wall","components":[],"children":[]}]})");
}

TEST_F(Baking, InheritedClipsTakeTheHeirsFrames) {
    Bake({{"Sprites/Knight/a.sprites", "Swing: {frames: [X, M, W]}"},
          {"Clips/Body.clips", R"(
abstract: true
clips:
  Swing:
    frames: [Swing, 2, 0]
    holds: [3, 1]
    tracks: {"Arm/Blade:active": {50%: true, 0: false}}
    events: {end: destroy, 25%: [Step, 2]})"},
          {"Clips/Knight.clips", "{base: Body, sprites: Knight, clips: {Swing: {length: 2}}}"}});
    const Node set = Json("Clips/Knight.clips");
    EXPECT_EQ(set["default"].String(), "Swing");
    // The heir's length of 2 sets the times: holds of 3 and 1 change the frame at 1.5, 50% falls
    // at 1, 25% at 0.5 and end at 2. Keys and events come out by time, whatever their order in the
    // source.
    EXPECT_EQ(set["clips"]["Swing"]["tracks"].Json(),
              R"([{"path":"","property":"sprite","keys":[[0,"Knight/Swing/2"],[1.5,"Knight/Swing/0"]]},)"
              R"({"path":"Arm/Blade","property":"active","keys":[[0,false],[1,true]]}])");
    EXPECT_EQ(set["clips"]["Swing"]["events"].Json(),
              R"([{"time":0.5,"call":"Step","arg":2},{"time":2,"destroy":true}])");
}

TEST_F(Baking, ATableGathersEveryFileOfItsFolder) {
    Bake({{"Data/T.table", "{list: rows, id: ID, perLevel: true, fields: {damage: int, element: text}}"},
          {"Data/T/b.rows", "defaults: {element: Fire}\nBall: {damage: [1, 2]}"}});
    // A file that joins the folder later must bring the table up to date. Big finds its base in
    // the other file and gets Fire through it, but its damage of 9 replaces the list [1, 2] whole.
    Bake({{"Data/T/a.rows", "Big: {base: Ball, damage: 9}"}});
    EXPECT_EQ(Baked("Data/T.json"), R"({"rows":[{"ID":["Big"],"element":["Fire"],"damage":[9]},)"
                                    R"({"ID":["Ball"],"element":["Fire"],"damage":[1,2]}]})");
}

TEST_F(Baking, TextsFallBackAndStayTexts) {
    const std::string others = "zh: 走, zht: 走, ja: 行け, ko: 가, es: Ve, fr: Va, de: Los, ru: Иди";
    Bake({{"Texts/a.texts", "menu-go: {en: \"Go \\\"on\\\"\\n\", " + others + "}\nmenu-count: 100"},
          {"Texts/b.texts",
           "dialogs: {Hi: [{left: Cook, en: Soup, " + others + ", options: [A, B, C]}, {en: Good, " + others + "}]}"}});
    // The developers' commentary is optional, and falls back to English.
    EXPECT_EQ(Baked("Data/UI/UITexts_dev.json"), R"({"uiTexts":[{"uiTextID":"menu-go","displayText":"Go \"on\"\n"},)"
                                                 R"({"uiTextID":"menu-count","displayText":"100"}]})");
    EXPECT_THAT(Baked("Data/UI/UITexts_cht.json"), HasSubstr("走"));
    EXPECT_THAT(Baked("Data/UI/UITexts_rus.json"), HasSubstr("Иди"));
    const Node messages = Json("Data/Dialog/Dialog_eng.json")["entries"].At(0)["messages"];
    // Three options are stored as 2, with the third in twoBtnText; a message without options gets
    // 0.
    EXPECT_EQ(messages.At(0)["showOptions"].Int(), 2);
    EXPECT_EQ(messages.At(0)["twoBtnText"].String(), "C");
    // An absent speaker is inherited by the game; an empty one would not be.
    EXPECT_EQ(messages.At(1).Json(), R"({"showOptions":0,"message":"Good"})");
}

TEST_F(Baking, AMirroredGridIsStillLitFromTheLeft) {
    Bake({{"Sprites/F/a.sprites", "Post: {grid: WWW WWW, mirror: true, shade: column, outline: true}"}});
    const Image& post = Picture("F/Post");
    const Ramp& wood = *FindRamp("wood");
    ASSERT_EQ(post.Width(), 8);
    EXPECT_EQ(post.Get(0, 1), ink);
    // Three columns mirror to six, and the outline adds one on each side, which makes 8. If the
    // shading were mirrored along with the grid, columns 1 and 6 would match.
    EXPECT_EQ(post.Get(1, 1), wood[3]);
    EXPECT_EQ(post.Get(6, 1), wood[1]);
}

TEST_F(Baking, SpritesFollowTheSpritesThatTheyUse) {
    Bake({{"Sprites/Kit/a.sprites", "Mark: {grid: '41', ramp: fire}"},
          {"Sprites/F/a.sprites",
           "A: {size: 4, layers: {use: Kit/Mark, ramp: water, corner: [1, 2]}}\n"
           "B: {base: A, recolor: {water: earth, earth: chaos}}"}});
    EXPECT_EQ(Picture("F/A").Get(2, 2), FindColor("water1"));
    Bake({{"Sprites/Kit/a.sprites", "Mark: {grid: '43', ramp: fire}"}});
    // Only Mark has changed, yet B, which reaches it through A, must be drawn again. Its 3 goes
    // from water to earth and stops there; recolouring in sequence would carry it on to chaos.
    EXPECT_EQ(Picture("F/B").Get(2, 2), FindColor("earth3"));
}

TEST_F(Baking, AGlowMovesThroughItsFramesWithAPaleCore) {
    Bake({{"Sprites/F/a.sprites", "Pop: {size: 16, frames: 3, fps: 6, layers: {disc: 2..8, glow: fire}}"}});
    // The radius is 2 in the first frame, so 4 pixels across, and 8 in the last, which reaches the
    // canvas's left edge. Three frames at 6 a second last 0.5.
    EXPECT_EQ(Picture("F/Pop/0").Bounds().width, 4);
    EXPECT_EQ(Picture("F/Pop/2").Get(8, 8), FindColor("fire4"));
    EXPECT_EQ(Picture("F/Pop/2").Get(0, 8), FindColor("fire1"));
    EXPECT_EQ(Json("Clips/F/Pop.clips")["clips"]["Play"]["length"].Float(), 0.5f);
}

TEST_F(Baking, APngReplacesItsRecipeAndKeepsThePivot) {
    const Image art(4, 6, white);
    Bake({{"Sprites/F/a.sprites", "Urn: {grid: XX XX, pivot: bottom}"}, {"Sprites/F/Urn.png", art.Png()}});
    EXPECT_EQ(Picture("F/Urn"), art);
    // The bottom pivot is worked out on the art of 4 by 6; the grid of 2 by 2 would give [1,2].
    EXPECT_EQ(Json("Sprites/index.json")["sprites"]["F/Urn"]["pivot"].Json(), "[2,6]");
}

// The game's quads of a sprite leave out the clear columns and rows round its pixels, which the index tells.
TEST_F(Baking, TheIndexTellsTheClearColumnsAndRowsRoundASpritesPixels) {
    Bake({{"Sprites/F/a.sprites", "Cup: {grid: '..... ..W.. .WW.. .....'}\nFull: {grid: WW WW}"}});
    const Node index = Json("Sprites/index.json");
    // Column 0 is clear on the left and columns 3 and 4 on the right, with one clear row above and
    // one below.
    EXPECT_EQ(index["sprites"]["F/Cup"]["opaque"].Json(), "[1,1,2,1]");
    EXPECT_FALSE(index["sprites"]["F/Full"].Has("opaque"));
}

TEST_F(Baking, EverySpriteComesBackOutOfTheAtlas) {
    Files files = {{"Sprites/F/a.sprites", "Role: {grid: r., colors: {r: role7}}\nTwin: {base: Role}"}};
    for (int i = 0; i < 7; ++i) {
        // Each picture has its own size and colour, so that one cut from the wrong place or page
        // does not pass for another.
        files["Sprites/F/" + std::to_string(i) + "x.png"] = Image(600 + i, 1030 - i, Rgba::Hex(uint32_t(i))).Png();
    }
    Bake(files);
    const Node index = Json("Sprites/index.json");
    std::vector<Image> pages;
    for (const Node& page : index["pages"]) pages.push_back(Image::FromPng(Baked(page.String())).value());
    EXPECT_GT(pages.size(), 1u);
    for (const Sprite* sprite : content->sprites) {
        const Node &entry = index["sprites"][sprite->id], &rect = entry["rect"];
        const Box box{rect.At(0).Int(), rect.At(1).Int(), rect.At(2).Int(), rect.At(3).Int()};
        EXPECT_TRUE(pages.at(size_t(entry["page"].Int())).Cropped(box) == sprite->image) << sprite->id;
        // The game trusts this in place of searching the page.
        const bool recoloured = std::ranges::any_of(sprite->image.Pixels(), &Rgba::IsRole);
        EXPECT_EQ(entry["palette"].Bool(false), recoloured) << sprite->id;
    }
}

}  // namespace
}  // namespace bake
