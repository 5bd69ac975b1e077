/*
 * Bakes small characters from text and compares the sprites, pivots, clips, palette and errors
 * that come out. BakeDoll lays each test's few lines over one fixed base, whose parts are so small
 * that the expected pixels can be worked out by hand.
 */
#include "bake/driver/content.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake_fixture.h"

namespace bake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Characters : public Baking {
protected:
    // Bakes a character over a small base: a red head on a swappable torso, with no limbs.
    const Content& BakeDoll(const std::string& source, Files more = {}) {
        // The materials give their number of shades: skin fills column 0 of the palette and cloth
        // columns 1 and 2. Row 2 is left out and rows 1 and 3 are partial, to exercise the
        // fallbacks.
        more["Textures/Looks.palette"] = R"(
materials: {skin: 1, cloth: 2}
height: 4
rows:
  0: {skin: [aa0000], cloth: ["000011", "000022"]}
  1: {cloth: ["001100", "002200"]}
  3: {like: 1, skin: [bb0000]}
)";
        // Each text row of the head holds one piece for each view, Down then Right. Down is plain
        // "rr", while Right is "rs" and so lopsided, which makes a mirrored picture tell apart
        // from the original.
        more["Characters/Base.character"] = R"(
abstract: true
palette: Textures/Looks.palette
target: Sprite
views: [Down, Right]
colors: {ab: cloth, rs: [ff0000, ff8080]}
magic: rrr
arm: {length: 4, spread: 2, width: 2}
leg: {length: 4, spread: 1, width: 2}
parts:
  head: "rr rs\nrr rs"
  torso: "bb\nbb"
poses: {rest: {}, stand: {}, hop: {lift: 3}, about: {turn: 2}}
motions: {bounce: {length: 2, frames: {0: stand, 0.25: hop}}}
)";
        more["Characters/Doll.character"] = "base: Characters/Base\n" + source;
        return Bake(more);
    }
};

TEST_F(Characters, AreComposedOutlinedAndPivotedAtTheFeet) {
    const Content& baked = BakeDoll("clips: {Idle: bounce}");
    const Image& doll = Picture("Characters/Doll/Idle/0");
    std::vector<Rgba> column;
    for (int y = 0; y < doll.Height(); y++) column.push_back(doll.Get(1, y));
    // Two rows of head and two of torso, with an outline row above and below, make the six pixels.
    const Rgba red = Rgba::Hex(0xff0000);
    // The head shades the torso's top row, which stays swappable.
    EXPECT_THAT(column, ElementsAre(ink, red, red, Rgba::Role(1), Rgba::Role(2), ink));

    const Point standing = baked.FindSprite("Characters/Doll/Idle/0")->pivot;
    EXPECT_EQ(standing.x, 2);
    EXPECT_EQ(baked.FindSprite("Characters/Doll/Idle/1")->pivot.y, standing.y + 3);
}

TEST_F(Characters, TurnLeftByMirroringRight) {
    BakeDoll("clips: {Spin: {length: 1, view: Right, frames: [stand, about]}}");
    // Turning by 2 from Right faces Left. The pictures must differ first, or a symmetrical one
    // would pass the mirror check without proving anything.
    EXPECT_NE(Picture("Characters/Doll/Spin/1"), Picture("Characters/Doll/Spin/0"));
    EXPECT_EQ(Picture("Characters/Doll/Spin/1"), Picture("Characters/Doll/Spin/0").FlippedX());
}

TEST_F(Characters, PassWhatAnHeirAddsToAClipOnToEveryDirection) {
    BakeDoll("clips: {Hit: bounce}",
             {{"Clips/Fighter.clips", "base: Characters/Doll\nclips: {Hit: {events: {50%: Strike}}}"}});
    const Node set = Json("Clips/Fighter.clips");
    // Up was never drawn, so it shows the first view.
    for (auto [name, art] : {std::pair{"HitDown", "Hit"}, {"HitRight", "HitRight"}, {"HitUp", "Hit"}}) {
        const Node& clip = set["clips"][name];
        const Node& hop = clip["tracks"].At(0)["keys"].At(1);
        // Frame times are shares of the clip's length of 2: the hop at 0.25 falls at 0.5 s, and
        // the heir's event at 50% falls at 1 s.
        EXPECT_EQ(hop.At(0).Float(), 0.5f) << name;
        EXPECT_EQ(hop.At(1).String(), std::string("Characters/Doll/") + art + "/1");
        EXPECT_EQ(clip["events"].At(0)["time"].Float(), 1.0f) << name;
    }
}

TEST_F(Characters, PaletteRowsFallBackOnTheirLikeAndThenOnRowZero) {
    BakeDoll("");
    const Image palette = *Image::FromPng(Baked("Textures/Looks.png"));
    // Row 1 has no skin and no like, so it takes row 0's. Row 2 is wholly row 0's. Row 3 keeps its
    // own skin and takes its cloth from row 1.
    EXPECT_EQ(palette.Get(0, 1), Rgba::Hex(0xaa0000));
    EXPECT_EQ(palette.Get(2, 2), Rgba::Hex(0x000022));
    EXPECT_EQ(palette.Get(0, 3), Rgba::Hex(0xbb0000));
    EXPECT_EQ(palette.Get(2, 3), Rgba::Hex(0x002200));
}

TEST_F(Characters, ReportFaultsWithTheirPlace) {
    const std::pair<std::string, std::string> faults[] = {
        {"clips: {Idle: flop}", "unknown motion 'flop'"},
        {"clips: {Idle: {length: 1, frames: [stand flop]}}", "unknown pose 'flop'"},
        {"clips: {Idle: {length: 1, frames: {0: stand, 0.5: hop, 0.2: hop}}}", "frame times"},
        {"parts: {hat: rq}", "no colour for 'q'"},
        {"parts: {hat: \"rr\\nr\"}", "the row 'r'"},
        {"parts: {wing: rr}", "unknown part 'wing'"},
    };
    for (const auto& [source, cause] : faults)
        EXPECT_THAT(BakeDoll(source).errors, ElementsAre(HasSubstr("Characters/Doll.character:2: " + cause)));
}

}  // namespace
}  // namespace bake
