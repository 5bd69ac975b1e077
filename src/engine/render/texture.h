#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"

class DrawList;

// 0 to 1 as 0 to 255.
constexpr uint8_t UnitToByte(float value) {
    return static_cast<uint8_t>(Math::ToInt(Math::Clamp01(value) * 255 + 0.5f));
}

// A picture in memory, its origin at the top left. The graphics device takes a copy when the texture is first drawn and
// again after every change, so textures work without a device. A large picture from a file is then kept by the device
// alone, and decoded again if its pixels are asked for; a device that can hold it in part holds only the bands of rows
// that have been drawn from, and the texture keeps the rest packed.
class Texture {
public:
    enum class Format {
        Rgba,      // Four bytes a pixel, sampled without smoothing.
        Coverage,  // One byte a pixel, the opacity of white, sampled smoothly. For glyphs.
    };

    // A transparent texture.
    Texture(int width, int height, Format format = Format::Rgba);
    // A picture that the graphics device paints itself, once, rather than copying it from memory: `paint` adds the
    // quads that make a part of it to a list whose units are the picture's pixels, from its bottom left, in the order
    // of painting; `source` is handed to it. Its rows are then from the top down, as every texture's. It holds no
    // pixels here, and is only for drawing.
    struct Painter {
        void (*paint)(const void* source, int part, DrawList& list) = nullptr;
        const void* source = nullptr;
        // Painted from pictures of few colours, drawn as they are: the device may keep the picture as half a byte a
        // pixel, the number of its colour among the few, where it finds no more than 16 of them.
        bool fewColours = false;
        // The parts that it is painted in, one after another, each over those before: a large picture's quads are
        // then never all in one list, which the device keeps room for once it has taken so many.
        int parts = 1;
    };
    Texture(int width, int height, Painter painter);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The asset "Textures/<id>.png", or null.
    static const Texture* Find(std::string_view id);
    // The PNG asset at that path, or null. While a graphics device is open it is decoded on a thread of its own from
    // then on, as it is likely to be drawn soon; otherwise only once somebody wants its pixels.
    static const Texture* FindFile(std::string_view path);
    // One opaque white pixel.
    static const Texture& White();
    // Tells a graphics device that this picture is sure to be drawn, as a page of sprites is: the device takes its
    // copy in a frame that takes no other, ahead of the first frame that draws it, since taking a large picture costs
    // a frame milliseconds.
    void ExpectDrawing() const;

    int Width() const { return width; }
    int Height() const { return height; }
    Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    Format PixelFormat() const { return format; }
    bool Painted() const { return painter.paint != nullptr; }
    // Counts the changes to its pixels, so that what was made from them can tell that it is out of date.
    uint32_t Changes() const { return changes; }
    // Whether a graphics device is open, which draws and paints pictures.
    static bool DeviceIsLive() { return liveDevice != 0; }
    // Whether the open graphics device holds its copy.
    bool HeldByDevice() const { return deviceCopy.name != 0 && deviceCopy.device == liveDevice && liveDevice != 0; }
    // Whether it holds its copy as the numbers of the few colours that the picture was painted in.
    bool HeldAsColourNumbers() const { return HeldByDevice() && deviceCopy.colours != 0; }

    // Row 0 is the top one. Coordinates outside are clamped to the edge.
    Color GetPixel(int column, int row) const;
    void SetPixel(int column, int row, Color color);
    // Rows of pixels from the top down, without padding.
    std::span<const uint8_t> Bytes() const;
    // Copies a block of pixels in this texture's format, `stride` bytes from row to row. It must lie inside.
    void Write(int column, int row, int blockWidth, int blockHeight, const uint8_t* source, int stride);
    void Clear();

    bool SavePng(const std::string& file) const;

private:
    friend class GlDevice;

    Texture(int width, int height, std::string assetPath);
    // Decodes the file on a thread of its own, for Bytes to take up.
    void DecodeAhead(std::string file) const;
    // The pictures expected to be drawn, in the order told.
    static std::vector<const Texture*>& Expected();
    // Whether its pixels are at hand without waiting for them; otherwise starts decoding them if nothing does.
    bool PixelsAtHand() const;
    size_t BytesPerPixel() const { return format == Format::Rgba ? 4 : 1; }
    size_t Offset(int column, int row) const;
    void MarkStale(int beginRow, int endRow);
    // Once the device holds a copy of a large picture read from a file, the pixels here go: they are read again from
    // the file if anybody asks for them. A picture made in memory keeps its own.
    void LetGoOfPixels() const;

    // Rows of a picture that the device takes at once where it holds the picture in part, in pieces of a band's
    // columns: of 256, a kilobyte of each row, so that a sprite's rows take a page of memory each rather than the
    // picture's whole width; wider for a picture of more than 64 such pieces.
    static constexpr int bandRows = 8;
    int BandCount() const { return (height + bandRows - 1) / bandRows; }
    int BandPieceColumns() const { return std::max(256, ((width + 63) / 64 + 255) / 256 * 256); }
    // Whether the device may hold this picture in part: a large picture read from a file.
    bool TakenInBands() const;
    int BandPieces() const { return (width + BandPieceColumns() - 1) / BandPieceColumns(); }
    // Keeps the pixels packed, a piece of a band at a time, for BandPixels; the pixels themselves go once they are
    // packed.
    void PackBands() const;
    // The pixels of a band's rows, the whole band wide, until the next call: those of the pieces set in `pieces`, and
    // where the pixels are packed nothing of the others.
    const uint8_t* BandPixels(int band, uint64_t pieces) const;

    int width;
    int height;
    Format format = Format::Rgba;
    std::string assetPath;
    Painter painter;
    uint32_t changes = 0;
    mutable bool expected = false;
    mutable std::vector<uint8_t> pixels;
    struct Decoding;
    mutable std::unique_ptr<Decoding> decoding;  // Until Bytes takes its pixels.

    // The device's copy, and the rows changed since it was made.
    struct DeviceCopy {
        unsigned name = 0;
        // Where the copy holds the numbers of its pixels' colours, the picture of those colours in a row; else 0.
        unsigned colours = 0;
        bool coloursCounted = false;  // Whether they were counted, for a picture painted from few.
        int staleBegin = 0;
        int staleEnd = 0;
        // The device that made it: a copy of one that has gone is no more, and its name may be another's.
        unsigned device = 0;
        // Where the device holds the picture in part, for each band a bit for each piece of it that it holds.
        std::vector<uint64_t> bandsHeld;
    };
    // The packed bands, once the device holds the picture in part.
    struct Bands;
    mutable std::shared_ptr<Bands> bands;
    mutable DeviceCopy deviceCopy;
    // The names of the live device's copies whose textures are gone, for it to free.
    static std::vector<unsigned>& OrphanedCopies();
    // Counts the devices made; 0 while there is none.
    static inline unsigned liveDevice = 0;
};
