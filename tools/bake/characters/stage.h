#pragma once

#include <functional>
#include <vector>

#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {

class Legend;
struct Limb;

// The picture on which a frame is put together, back to front. Points are pixels from the spot between the figure's
// feet, y downward. Each piece shades what it overlaps along its edge, which keeps an arm apart from the chest
// without the weight of a black line.
class Stage {
public:
    // Where a point of a picture, measured from its pin, ends up.
    using Bend = std::function<Point(Point)>;

    explicit Stage(const Legend& legend) : legend(legend) {}

    void Place(const Image& picture, Point pin, Point at);
    void PlaceBent(const Image& picture, Point pin, Point at, const Bend& bend);
    void PlaceTurned(const Image& picture, Point pin, Point at, float degrees);
    void DrawLimb(const Limb& limb, const std::vector<Point>& joints);

    // Turns all that is drawn so far, then rests it on the ground, centred.
    void Roll(float degrees);
    void Outline();
    // Light has no outline and casts no shade.
    void Glow(Point at, Rgba color, bool behind);

    // Trimmed, with its pivot between the feet.
    Sprite Finish() const;

private:
    struct Dot {
        int x, y;
        Rgba color;
    };
    static void AddBone(std::vector<Dot>& dots, const Limb& limb, Point from, Point to);
    void Stamp(const std::vector<Dot>& dots);

    static constexpr int size = 112, originX = 56, originY = 76;

    const Legend& legend;
    Image image{size, size};
};

}  // namespace bake
