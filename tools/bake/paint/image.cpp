/*
 * Draws shapes into an image and derives changed copies from it. Ellipses, polygons and capsules
 * hand a bounding box and a test for one point to FillWhere, which paints the pixels that pass.
 * Crops, flips, turns and enlargements hand Generate a rule that finds the source pixel of each
 * new one. Both routes end in Get, Set and Paint, which accept positions outside the picture, so
 * callers need not clip.
 */
#include "bake/paint/image.h"
#include "bake/paint/color.h"

#include <algorithm>
#include <cmath>

namespace bake {
namespace {

// `inside` alone decides the shape; the corners only limit the search. Each pixel is painted at
// most once, so a translucent colour is equally strong all over.
template <class Inside>
void FillWhere(Image& image, Point low, Point high, Rgba color, Inside inside) {
    for (int y = std::max(0, int(low.y) - 1); y < std::min(image.Height(), int(high.y) + 1); ++y) {
        for (int x = std::max(0, int(low.x) - 1); x < std::min(image.Width(), int(high.x) + 1); ++x) {
            if (inside(float(x) + 0.5f, float(y) + 0.5f)) image.Paint(x, y, color);
        }
    }
}

// Stores with Set rather than Paint, so faint pixels keep their alpha instead of being blended.
template <class Source>
Image Generate(int width, int height, Source source) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.Set(x, y, source(x, y));
    }
    return image;
}

}  // namespace

Image::Image(int width, int height, Rgba fill) : width(width), height(height), pixels(size_t(width * height), fill) {}

void Image::FillBox(Box box, Rgba color) {
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) Paint(x, y, color);
    }
}

// With centre (2, 2) and both radii 2, pixel (0, 0) lies at distance 1.06 and stays out, while (1,
// 0) at 0.79 is painted. A radius of 0 paints nothing.
void Image::FillEllipse(Point centre, float radiusX, float radiusY, Rgba color) {
    FillWhere(*this, {centre.x - radiusX, centre.y - radiusY}, {centre.x + radiusX, centre.y + radiusY}, color,
              [&](float x, float y) { return std::hypot((x - centre.x) / radiusX, (y - centre.y) / radiusY) <= 1; });
}

void Image::FillPolygon(const std::vector<Point>& corners, Rgba color) {
    if (corners.empty()) return;
    Point low = corners[0], high = corners[0];
    for (Point corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    FillWhere(*this, low, high, color, [&](float x, float y) {
        bool inside = false;
        Point a = corners.back();
        for (Point b : corners) {
            // Each edge that crosses the pixel's row to its right flips `inside`, so doubly
            // enclosed areas stay empty. The first test also rules out level edges, which would
            // divide by zero.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
            a = b;
        }
        return inside;
    });
}

void Image::FillCapsule(Point from, Point to, float fromRadius, float toRadius, Rgba color) {
    float reach = std::max(fromRadius, toRadius), dx = to.x - from.x, dy = to.y - from.y;
    // The floor keeps the division valid when both ends coincide; t is then 0 and a circle of
    // `fromRadius` results.
    float lengthSquared = std::max(dx * dx + dy * dy, 1e-6f);
    Point low{std::min(from.x, to.x) - reach, std::min(from.y, to.y) - reach};
    Point high{std::max(from.x, to.x) + reach, std::max(from.y, to.y) + reach};
    FillWhere(*this, low, high, color, [&](float x, float y) {
        float t = std::clamp(((x - from.x) * dx + (y - from.y) * dy) / lengthSquared, 0.0f, 1.0f);
        return std::hypot(x - from.x - dx * t, y - from.y - dy * t) <= std::lerp(fromRadius, toRadius, t);
    });
}

void Image::DrawLine(int fromX, int fromY, int toX, int toY, Rgba color) {
    // One step per pixel of the longer axis leaves no gaps: (0, 0) to (4, 2) paints (1, 1), (2, 1)
    // and (3, 2) in between. Equal ends paint one pixel.
    int steps = std::max(std::abs(toX - fromX), std::abs(toY - fromY));
    for (int i = 0; i <= steps; ++i) {
        float t = steps > 0 ? float(i) / float(steps) : 0;
        Paint(fromX + int(std::lround(float(toX - fromX) * t)), fromY + int(std::lround(float(toY - fromY) * t)),
              color);
    }
}

void Image::Draw(const Image& other, int x, int y) {
    for (int row = 0; row < other.height; ++row) {
        for (int column = 0; column < other.width; ++column) Paint(x + column, y + row, other.Get(column, row));
    }
}

void Image::Outline(Rgba color, bool corners) {
    // Neighbours are read from a copy, or fresh outline pixels would count as solid and the
    // outline would spread.
    const Image old = *this;
    // Shadows and glass are too faint to be outlined.
    auto solid = [&](int x, int y) { return old.Get(x, y).a > 160; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (solid(x, y)) continue;
            bool side = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
            bool corner = solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) || solid(x + 1, y + 1);
            if (side || (corners && corner)) Set(x, y, color);
        }
    }
}

void Image::Replace(Rgba from, Rgba to) { std::replace(pixels.begin(), pixels.end(), from, to); }

void Image::Recolor(const Ramp& from, const Ramp& to) {
    for (Rgba& pixel : pixels) {
        auto tone = std::find(from.tones.begin(), from.tones.end(), pixel);
        // From six tones to three, tone 5 becomes 2 and tone 3 becomes 0; tone 1 gives -2, which
        // the ramp clamps to 0. Ink stays ink even where the ramp contains it.
        int index = int(tone - from.tones.begin()) + to.Size() - from.Size();
        if (tone != from.tones.end() && pixel != ink) pixel = to[index];
    }
}

Box Image::Bounds() const {
    // The box starts inside out, so a picture with no covered pixel fails the last test and yields
    // an empty box.
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!Covers(x, y)) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    return right > left ? Box{left, top, right - left, bottom - top} : Box{};
}

// The box may reach beyond the picture, where Get gives clear pixels; Padded relies on this.
Image Image::Cropped(Box box) const {
    return Generate(box.width, box.height, [&](int x, int y) { return Get(box.x + x, box.y + y); });
}

Image Image::FlippedX() const {
    return Generate(width, height, [&](int x, int y) { return Get(width - 1 - x, y); });
}

Image Image::FlippedY() const {
    return Generate(width, height, [&](int x, int y) { return Get(x, height - 1 - y); });
}

// Makes one clockwise turn, then recurses until the count is a multiple of 4. So -1 makes three
// turns, which equals one anticlockwise.
Image Image::Turned(int quarters) const {
    if (quarters % 4 == 0) return *this;
    return Generate(height, width, [&](int x, int y) { return Get(y, height - 1 - x); }).Turned(quarters - 1);
}

Image Image::Enlarged(int factor) const {
    return Generate(width * factor, height * factor, [&](int x, int y) { return Get(x / factor, y / factor); });
}

}  // namespace bake
