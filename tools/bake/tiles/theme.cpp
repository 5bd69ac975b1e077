/*
 * Turns a theme's node into the bonds, flags and colour ramps that the tile painting methods read.
 * The constructor takes the bonds and flags in its initializer list, then checks the word behind
 * three of those flags and loads the ramps in its body. Values are checked as they are read, and a
 * failure is reported on the node concerned.
 */
#include "bake/tiles/theme.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/tiles/brush.h"

#include <numeric>

namespace bake {
namespace {

Ramp ReadTones(const Node& node, int count) {
    const Ramp ramp = ReadRamp(node);
    // The count must match exactly, as painters index ramps by fixed tone, such as charge[4] for
    // an arc's brightest pixels.
    if (ramp.Size() != count) node.Fail("this ramp needs " + std::to_string(count) + " tones");
    return ramp;
}

Bond ReadBond(const Node& node) {
    node.AllowKeys({"courses", "lengths", "tall", "wear", "grained"});
    Bond bond;
    for (const Node& course : node.Need("courses")) {
        if (course.Int() < 2) course.Fail("a course is at least 2 pixels high");
        bond.courses.push_back(course.Int());
    }
    // Courses of 9 and 7 fill the tile; an empty list sums to 0 and is refused here too.
    if (std::accumulate(bond.courses.begin(), bond.courses.end(), 0) != tileSize)
        node["courses"].Fail("the courses must add up to 16 pixels");
    bond.shortest = node.Need("lengths").At(0).Int();
    bond.longest = node["lengths"].At(1).Int();
    if (bond.shortest < 1 || bond.longest < bond.shortest) node["lengths"].Fail("lengths are [shortest, longest]");
    bond.tallChance = node["tall"].Float(0);
    // Without the key, the Bond's own default wear stays.
    bond.wear = node["wear"].Float(bond.wear);
    bond.grained = node["grained"].Bool(false);
    return bond;
}

}  // namespace

// "brambles" sets both hedged and thorny, because Cap and Beyond test only hedged before they call
// Hedge, which adds the thorns.
Theme::Theme(const Node& source)
    : floorBond(ReadBond(source.Need("floorBond"))),
      wallBond(ReadBond(source.Need("wallBond"))),
      panelled(source["panelled"].Bool(false)),
      hedged(source["beyond"].String("dark") == "hedge" || source["beyond"].String("dark") == "brambles"),
      thorny(source["beyond"].String("dark") == "brambles"),
      openSky(source["beyond"].String("dark") == "sky"),
      rooted(source["roots"].Bool(false)),
      shadow(source["shadow"].Float(1)) {
    if (const Node& beyond = source["beyond"]; beyond && beyond.String() != "dark" && beyond.String() != "hedge" &&
                                               beyond.String() != "brambles" && beyond.String() != "sky")
        beyond.Fail("beyond the walls is \"dark\", \"hedge\", \"brambles\" or \"sky\"");
    const Node& ramps = source.Need("ramps");
    ramps.AllowKeys(
        {"floor", "wall", "cap", "trim", "rock", "path", "accent", "lava", "ice", "poison", "cloud", "charge"});
    // Lit is the highest tone these ramps are indexed by, hence Lit + 1 entries.
    for (const auto& [name, ramp] : {std::pair{"floor", &floor},
                                     {"wall", &wall},
                                     {"cap", &cap},
                                     {"trim", &trim},
                                     {"rock", &rock},
                                     {"path", &path}})
        *ramp = ReadTones(ramps.Need(name), Lit + 1);
    accent = ReadTones(ramps.Need("accent"), 5);
    // A pit ramp left out stays empty, and painters test its Size() to skip its effects.
    if (ramps["lava"]) lava = ReadTones(ramps["lava"], 5);
    if (ramps["ice"]) ice = ReadTones(ramps["ice"], 5);
    if (ramps["poison"]) poison = ReadTones(ramps["poison"], 5);
    if (ramps["cloud"]) cloud = ReadTones(ramps["cloud"], 5);
    if (ramps["charge"]) charge = ReadTones(ramps["charge"], 5);
    // Each comparison counts as 0 or 1: lava with ice makes 2 and fails, while one or none passes.
    if ((lava.Size() > 0) + (ice.Size() > 0) + (poison.Size() > 0) + (cloud.Size() > 0) + (charge.Size() > 0) > 1)
        ramps.Fail("a pit holds one of lava, iced water, poison, open sky or a charged void");
}

}  // namespace bake
