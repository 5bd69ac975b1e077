/*
 * Reads a character's drawing data into a Figure: colours, views, parts, limbs and moods. The
 * Figure constructor works in a fixed order, as parts are drawn with the legend's colours and
 * matched to the views, so both must be there first. Legend maps characters to colours and turns
 * text grids into pictures. Bad input goes to Node's Fail, which the code counts on not to return:
 * ReadView ends with it.
 */
#include "bake/characters/figure.h"

#include <algorithm>
#include <sstream>

#include "bake/characters/palette.h"
#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

// Usual pins, as fractions of a picture's width and height from its top left, so that they fit a
// picture of any size.
constexpr Point top{0.5f, 0}, middle{0.5f, 0.5f}, bottom{0.5f, 1};

struct Slot {
    std::string_view name;
    Part Figure::*part;
    Point pin;
};

constexpr Slot slots[] = {
    {"head", &Figure::head, bottom},   {"hat", &Figure::hat, bottom},       {"tail", &Figure::tail, top},
    {"torso", &Figure::torso, bottom}, {"skirt", &Figure::skirt, top},      {"cape", &Figure::cape, top},
    {"pack", &Figure::pack, middle},   {"hand", &Figure::hand, middle},     {"pauldron", &Figure::pauldron, middle},
    {"boot", &Figure::boot, bottom},   {"weapon", &Figure::weapon, bottom}, {"offhand", &Figure::offhand, middle},
    {"plume", &Figure::plume, bottom},
};

Point ReadPair(const Node& node) {
    const std::vector<float> numbers = node.Floats();
    if (numbers.size() != 2) node.Fail("expected two numbers");
    return {numbers[0], numbers[1]};
}

Part ReadPart(const Node& node, Point usualPin, const Figure& figure) {
    const Node& grid = node.IsMap() ? node.Need("grid") : node;
    const std::vector<Image> pictures = figure.legend.Pictures(grid);
    if (pictures.size() != 1 && pictures.size() != figure.views.size())
        grid.Fail("draw one picture, or one for each of the views");

    Part part;
    // Views without a picture of their own share the first. Later pictures go by the order of
    // `views`, not of the enum: with views Right and Up, the second picture belongs to Up.
    part.pictures.fill(pictures.front());
    for (size_t index = 1; index < pictures.size(); index++)
        part.pictures[size_t(figure.views[index])] = pictures[index];
    part.pin = usualPin;
    if (!node.IsMap()) return part;

    node.AllowKeys({"grid", "pin", "at"});
    if (node["pin"]) {
        const Point pin = ReadPair(node["pin"]);
        // A pin is written in pixels but kept as a fraction: 4, 6 in a picture of 8 by 12 becomes
        // 0.5, 0.5. The first picture's size serves for all views.
        part.pin = {pin.x / float(pictures.front().Width()), pin.y / float(pictures.front().Height())};
    }
    if (node["at"]) {
        const Point at = ReadPair(node["at"]);
        part.forward = at.x;
        part.up = at.y;
    }
    return part;
}

Limb ReadLimb(const Node& node, const Legend& legend) {
    node.AllowKeys({"length", "spread", "width", "tones"});
    Limb limb{node.Need("length").Float(), node.Need("spread").Float(), node.Need("width").Int(),
              legend.Colors(node["tones"].String(""), node)};
    if (!limb.tones.empty() && limb.tones.size() != 2) node.Fail("a limb has two tones, or none");
    return limb;
}

}  // namespace

// The names must stand in the order of the View values, which index them.
const char* ViewName(View view) {
    constexpr const char* names[] = {"Down", "Right", "Up"};
    return names[size_t(view)];
}

View ReadView(const Node& node) {
    for (View view : allViews)
        if (node.String() == ViewName(view)) return view;
    node.Fail("a view is Down, Right or Up");
}

Legend::Legend(const Node& colors, const Node& palette) {
    for (const Node& group : colors) {
        // A plain value is first looked up as a material, and read as a ramp only when none is
        // found.
        const std::optional<Ramp> material = group.IsScalar() ? FindMaterial(palette, group.String()) : std::nullopt;
        const Ramp ramp = material ? *material : ReadRamp(group);
        // The key `abc` gives a, b and c the first three tones of the ramp, and all three share
        // tone 0 as their shadow. Spare tones are ignored; too few fail.
        const int count = int(group.Key().size());
        if (ramp.Size() < count) group.Fail("'" + group.Key() + "' needs " + std::to_string(count) + " tones");
        for (int tone = 0; tone < count; tone++) {
            const char key = group.Key()[size_t(tone)];
            // A later group takes a character over from an earlier one, so each has one entry at
            // most.
            std::erase_if(entries, [key](const Entry& entry) { return entry.key == key; });
            entries.push_back({key, ramp[tone], ramp[0]});
        }
    }
}

std::vector<Rgba> Legend::Colors(std::string_view keys, const Node& where) const {
    std::vector<Rgba> colors;
    for (char key : keys) {
        const auto entry = std::ranges::find(entries, key, &Entry::key);
        if (key != '.' && entry == entries.end()) where.Fail(std::string("no colour for '") + key + "'");
        // `.` is clear even if a group defines it, and it may have no entry, so it is tested
        // before the dereference.
        colors.push_back(key == '.' ? clear : entry->color);
    }
    return colors;
}

// Words on a line belong to pictures side by side: the lines `ab ba` and `.. aa` make two pictures
// of 2 by 2. Blank lines add nothing, and a line that lacks a word leaves the last column short,
// which the height check catches.
std::vector<Image> Legend::Pictures(const Node& grid) const {
    std::vector<std::vector<std::string>> columns;
    std::istringstream lines(grid.String());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        size_t column = 0;
        for (std::string word; words >> word; column++) {
            if (column == columns.size()) columns.emplace_back();
            columns[column].push_back(word);
        }
    }
    if (columns.empty()) grid.Fail("an empty grid");

    std::vector<Image> pictures;
    for (const std::vector<std::string>& rows : columns) {
        if (rows.size() != columns.front().size()) grid.Fail("pictures side by side must be equally tall");
        Image& picture = pictures.emplace_back(int(rows.front().size()), int(rows.size()));
        auto pixel = picture.Pixels().begin();
        for (const std::string& row : rows) {
            if (row.size() != rows.front().size()) grid.Fail("the row '" + row + "' is not as wide as the first");
            pixel = std::ranges::copy(Colors(row, grid), pixel).out;
        }
    }
    return pictures;
}

// A colour that no entry has is returned unchanged; when several entries share it, the earliest
// decides.
Rgba Legend::Shadow(Rgba color) const {
    const auto entry = std::ranges::find(entries, color, &Entry::color);
    return entry == entries.end() ? color : entry->shadow;
}

Figure::Figure(const Node& character, const Node& palette) : legend(character["colors"], palette) {
    for (const Node& view : character.Need("views").Items()) views.push_back(ReadView(view));
    if (views.empty()) character.Fail("a character needs a view");
    for (const Node& node : character["parts"]) {
        const auto slot = std::ranges::find(slots, node.Key(), &Slot::name);
        if (slot == std::end(slots)) node.Fail("unknown part '" + node.Key() + "'");
        this->*slot->part = ReadPart(node, slot->pin, *this);
    }
    arm = ReadLimb(character.Need("arm"), legend);
    leg = ReadLimb(character.Need("leg"), legend);
    neck = character["neck"].Float(0);

    const Node& magicKeys = character.Need("magic");
    magic = legend.Colors(magicKeys.String(), magicKeys);
    if (magic.size() != 3) magicKeys.Fail("magic has three tones");

    for (const Node& mood : character["moods"])
        for (const Node& change : mood) {
            // A change `a: b` is looked up as `ab` and stored as a pair of colours, not of
            // characters.
            const std::vector<Rgba> pair = legend.Colors(change.Key() + change.String(), change);
            if (pair.size() != 2) change.Fail("a mood replaces one character with another");
            moods[mood.Key()].emplace_back(pair[0], pair[1]);
        }
}

bool Figure::Has(View view) const { return std::ranges::find(views, view) != views.end(); }

}  // namespace bake
