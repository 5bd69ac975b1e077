#pragma once

#include <optional>
#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/color.h"
#include "bake/paint/image.h"
#include "bake/sprites/placement.h"

namespace bake {

class Inks;
struct Sample;
struct ShapeKind;

// One frame of a sprite while its layers are drawn.
class Canvas {
public:
    Canvas(int width, int height, const Inks& inks, Moment moment, bool glows)
        : image(width, height), inks(inks), moment(moment), glows(glows) {}

    void DrawShape(const Node& layer, const ShapeKind& kind);
    void DrawPicture(const Node& layer, const Image& picture);
    Image Finish();

private:
    Point Middle() const { return {float(image.Width()) / 2, float(image.Height()) / 2}; }
    std::vector<Sample> SampleShape(const Node& layer, const ShapeKind& kind, const Placement& placement) const;
    void Cut(const std::vector<Sample>& samples);
    void Glow(const Node& layer, Timeline now, const std::vector<Sample>& samples);
    void Fill(const Node& layer, const Placement& placement, const Image& mask);
    void Lay(const Node& layer, Image picture);
    void Cool();

    Image image;
    const Inks& inks;
    Moment moment;
    bool glows;
    // Glowing shapes of one ramp melt into each other, so they are held as tone numbers until something else is drawn.
    std::vector<float> tones;
    Ramp glowRamp;
};

// `outline: true` is ink; a colour's name gives that colour.
void ApplyOutline(Image& image, const Node& outline, const Inks& inks);
// `recolor: {fire: water, ink: stone1}` swaps ramps or single colours, all at once.
void ApplyRecolor(Image& image, const Node& recolor, const Inks& inks);

}  // namespace bake
