#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/vector.h"

class Texture;

// A named region of a texture, with the point that it hangs on.
// A picture's place on its atlas page, where it shows and how large. Each starts on a cache line of its own, and what
// drawing reads of it lies on that line: the sprites of a crowd's frames are reached cold, once to cull and once to
// draw.
class alignas(64) Sprite {
public:
    static constexpr float defaultPixelsPerUnit = 16;

    // The margins, in pixels, that keep their size when a sliced image is stretched.
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // Region and pivot are in pixels from the top left: of the texture and of the region.
    Sprite(std::string id, const Texture& texture, Rect region, Vec2 pivot, float pixelsPerUnit = defaultPixelsPerUnit);

    // A baked sprite, "Props/Barrel" or the frame "Effects/Burst/2"; null when there is none. The id of an animation
    // gives its first frame.
    static const Sprite* Find(std::string_view id);
    // The frames "<id>/0", "<id>/1" and so on, or else the one sprite of that id; empty when there is neither.
    static std::vector<const Sprite*> FindFrames(std::string_view id);
    // Every sprite whose id begins with "<folder>/", in order of id.
    static std::vector<const Sprite*> FindAllUnder(std::string_view folder);

    const std::string& Id() const { return id; }
    // The id without its folders.
    std::string_view Name() const;

    const Texture& GetTexture() const { return *texture; }
    // In the texture's pixels; y is the top row.
    const Rect& Region() const { return region; }
    // The region's left, top, right and bottom in whole pixels, as the draw list keeps them for each quad.
    const std::array<uint16_t, 4>& RegionEdges() const { return regionEdges; }
    // Whether the region's corners are whole pixels that its edges give exactly, as the atlas's are: its quads then
    // take their texels from a style that the sprites of a page share, and are kept in fewer bytes.
    bool RegionIsWhole() const { return regionIsWhole; }
    Vec2 PixelSize() const { return {region.width, region.height}; }
    // In pixels from the region's bottom left, y up as in the world.
    Vec2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    // In units, around the pivot.
    const Rect& Bounds() const { return bounds; }
    // How many whole columns and rows of clear pixels lie at the region's left, top, right and bottom, which a quad
    // that shows it need not cover: the baker tells them, up to 255 on each side. Only a region of whole pixels takes
    // them.
    const std::array<uint8_t, 4>& OpaqueInset() const { return opaqueInset; }
    void SetOpaqueInset(const std::array<uint8_t, 4>& value);
    // The bounds and the region's edges less the inset, as a quad cut to the pixels that show covers and shows them.
    const Rect& OpaqueBounds() const { return opaqueBounds; }
    const std::array<uint16_t, 4>& OpaqueEdges() const { return opaqueEdges; }
    // What of a rectangle that shows the whole region over `area` (in any units, y up), and of the region, shows the
    // pixels within the inset: both are cut alike, so that each pixel that the rectangle still covers shows the texel
    // that it showed, and those that it no longer covers showed clear ones.
    struct Shown {
        Rect area;
        Rect texels;
    };
    Shown CutToOpaque(const Rect& area) const;
    const Border& GetBorder() const { return border; }
    void SetBorder(const Border& value) { border = value; }
    // Whether every pixel within the border is clear, so that a sliced image of it shows nothing in its middle.
    bool IsHollow() const { return hollow; }
    void SetHollow(bool value) { hollow = value; }
    // Of a hollow sprite, the edges of the clear rectangle round its middle, which may reach into the border, as the
    // border gives its own: no pixel between them shows.
    Border ClearMiddle() const {
        if (!hollow || clearMiddle == std::array<uint16_t, 4>{}) return border;
        return {float(clearMiddle[0]), float(clearMiddle[1]), float(clearMiddle[2]), float(clearMiddle[3])};
    }
    // In whole pixels, left, top, right and bottom.
    void SetClearMiddle(const std::array<uint16_t, 4>& value) { clearMiddle = value; }
    // Of the left, top, right and bottom pieces between a sliced sprite's corners, how many runs of one colour cross
    // each that is one colour along its length, else 0.
    const std::array<uint8_t, 4>& EdgeStripes() const { return edgeStripes; }
    void SetEdgeStripes(const std::array<uint8_t, 4>& value) { edgeStripes = value; }

    // Whether any pixel takes its colour from a palette. Asked for every quad drawn. The baker tells it for the atlas's
    // sprites; for others the pixels are searched once.
    bool HasPalettePixels() const {
        if (!hasPalettePixels) hasPalettePixels = FindPalettePixels();
        return *hasPalettePixels;
    }
    void SetHasPalettePixels(bool value) { hasPalettePixels = value; }
    // HasPalettePixels where it is known already, without a search: a loop that calls nothing reads it so.
    const std::optional<bool>& KnownPalettePixels() const { return hasPalettePixels; }

private:
    bool FindPalettePixels() const;

    // Read to cull and to draw: the first line.
    const Texture* texture;
    Rect bounds;
    Rect opaqueBounds;
    std::array<uint16_t, 4> regionEdges;
    std::array<uint16_t, 4> opaqueEdges;
    float pixelsPerUnit;
    mutable std::optional<bool> hasPalettePixels;
    bool regionIsWhole;
    bool hollow = false;
    // Read by the few that turn, outline, clip, slice, name or seek a sprite.
    Rect region;
    Vec2 pivot;
    std::array<uint8_t, 4> opaqueInset{};
    Border border;
    std::array<uint16_t, 4> clearMiddle{};
    std::array<uint8_t, 4> edgeStripes{};
    std::string id;
};
