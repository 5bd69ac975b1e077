#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {

// The sides from which figures are drawn. Left is Right mirrored.
enum class View { Down, Right, Up };
inline constexpr std::array allViews{View::Down, View::Right, View::Up};
const char* ViewName(View view);
View ReadView(const Node& node);

// What the characters of a figure's pixel grids stand for. They come in ramps, so each colour knows its own shadow.
class Legend {
public:
    Legend() = default;
    Legend(const Node& colors, const Node& palette);

    // The colour of each character of a text; '.' is clear.
    std::vector<Rgba> Colors(std::string_view keys, const Node& where) const;
    // The pictures that stand side by side in a block of text, parted by blanks.
    std::vector<Image> Pictures(const Node& grid) const;
    // The darkest tone of the colour's ramp.
    Rgba Shadow(Rgba color) const;

private:
    struct Entry {
        char key;
        Rgba color, shadow;
    };
    std::vector<Entry> entries;
};

// A drawn piece of a figure.
struct Part {
    std::array<Image, 3> pictures;  // by View
    Point pin;                      // the point that is fixed to the body, as a fraction of the picture's size
    float forward = 0, up = 0;      // pixels away from the usual place

    const Image& Picture(View view) const { return pictures[size_t(view)]; }
    bool Exists() const { return pictures[0].Width() > 0; }
};

// An arm or a leg: a thick line from a joint to a hand or a boot.
struct Limb {
    float length = 4;
    float spread = 0;  // from the spine to the joint
    int width = 2;
    std::vector<Rgba> tones;  // shaded, lit; none for a limb that is not drawn
};

// Everything that a character looks like, ready to be posed.
struct Figure {
    Figure(const Node& character, const Node& palette);

    bool Has(View view) const;

    Legend legend;
    std::vector<View> views;
    Part head, hat, plume, tail, torso, skirt, cape, pack, pauldron, hand, boot, weapon, offhand;
    Limb arm, leg;
    float neck = 0;           // rows by which the head sinks into the torso
    std::vector<Rgba> magic;  // edge, middle and core of smears and sparks
    // Colours of the head that a mood replaces, which is how eyes shut or flare.
    std::map<std::string, std::vector<std::pair<Rgba, Rgba>>> moods;
};

}  // namespace bake
