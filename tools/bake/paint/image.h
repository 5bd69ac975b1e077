#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bake/paint/color.h"

namespace bake {

struct Point {
    float x = 0, y = 0;
};

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// A picture with its origin at the top left. Outside its bounds it reads as clear and ignores drawing. Nothing is
// smoothed: a shape covers the pixels whose centres (x + 0.5, y + 0.5) lie inside it.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = clear);
    static std::optional<Image> FromPng(std::string_view bytes);
    std::string Png() const;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<Rgba>& Pixels() const { return pixels; }
    std::vector<Rgba>& Pixels() { return pixels; }
    bool operator==(const Image&) const = default;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgba Get(int x, int y) const { return Contains(x, y) ? pixels[size_t(y * width + x)] : clear; }
    bool Covers(int x, int y) const { return !Get(x, y).IsClear(); }
    // Set replaces the pixel; Paint, like everything below, blends over it.
    void Set(int x, int y, Rgba color) {
        if (Contains(x, y)) pixels[size_t(y * width + x)] = color;
    }
    void Paint(int x, int y, Rgba color) { Set(x, y, Blend(Get(x, y), color)); }

    void FillBox(Box box, Rgba color);
    void FillEllipse(Point centre, float radiusX, float radiusY, Rgba color);
    void FillPolygon(const std::vector<Point>& corners, Rgba color);
    // A line with round ends, whose radius may taper: a limb, a horn.
    void FillCapsule(Point from, Point to, float fromRadius, float toRadius, Rgba color);
    void DrawLine(int fromX, int fromY, int toX, int toY, Rgba color);
    void Draw(const Image& other, int x, int y);
    // Small lettering for contact sheets.
    void DrawLabel(std::string_view text, int x, int y, Rgba color);
    static int LabelWidth(std::string_view text);

    // Fills the clear pixels that touch the picture. It needs a free pixel all round: see Padded.
    void Outline(Rgba color, bool corners = false);
    void Replace(Rgba from, Rgba to);
    // Tone for tone, matched from the light end.
    void Recolor(const Ramp& from, const Ramp& to);

    // The smallest box round all that is not clear.
    Box Bounds() const;
    Image Cropped(Box box) const;
    Image Padded(int margin) const { return Cropped({-margin, -margin, width + 2 * margin, height + 2 * margin}); }
    Image FlippedX() const;
    Image FlippedY() const;
    // By quarter turns, clockwise.
    Image Turned(int quarters) const;
    Image Enlarged(int factor) const;

private:
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
};

// A picture for the atlas. The frames of an animation are the sprites "<id>/0", "<id>/1"...
struct Sprite {
    std::string id;
    Image image;
    Point pivot;  // in pixels from the top left
    float pixelsPerUnit = 16;
    std::array<int, 4> border{};  // left, top, right, bottom, for sliced drawing
};

}  // namespace bake
