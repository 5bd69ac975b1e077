// The device's copies of pictures: made on first use, and given the bands of a page drawn from as they are first
// wanted.
#include "engine/render/gl/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/heap_pages.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_device_parts.h"
#include "engine/render/gl/gl_objects.h"
#include "engine/render/texture.h"

void GlDevice::BindTexture(int unit, const Texture& texture) {
    const bool coverage = texture.PixelFormat() == Texture::Format::Coverage;
    const GLenum layout = coverage ? GL_RED : GL_RGBA;
    Texture::DeviceCopy& copy = texture.deviceCopy;
    if (copy.device != Texture::liveDevice) copy = {.device = Texture::liveDevice};
    const bool isNew = copy.name == 0;
    if (isNew) {
        glGenTextures(1, &copy.name);
        ++texturesMade;
    }
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, copy.name);

    if (isNew && texture.Painted()) {
        SetGlSampling(false);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        PaintPicture(texture);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, copy.name);
    } else if (isNew) {
        SetGlSampling(coverage);
        if (coverage) {
            for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
                glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        const auto make = [&](const void* pixels) {
            glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0, layout,
                         GL_UNSIGNED_BYTE, pixels);
        };
        // A software driver fills a picture made without pixels with zeros, whose pages can be given back: only the
        // pieces of bands drawn from are then written, before the frame that first draws from them (HoldRowsOf). The
        // marks are the first pixel and the last.
        const auto mark = [&](uint32_t first, uint32_t last) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, layout, GL_UNSIGNED_BYTE, &first);
            glTexSubImage2D(GL_TEXTURE_2D, 0, texture.Width() - 1, texture.Height() - 1, 1, 1, layout, GL_UNSIGNED_BYTE,
                            &last);
        };
        if (texture.TakenInBands() && HeapPages::MakeUnwritten(
                                          texture.Offset(0, texture.Height()), [&] { make(nullptr); }, mark) > 0) {
            texture.PackBands();
            copy.bandsHeld.assign(static_cast<size_t>(texture.BandCount()), 0);
        } else {
            make(texture.Bytes().data());
            texture.LetGoOfPixels();
        }
    } else if (copy.staleBegin < copy.staleEnd && !copy.bandsHeld.empty()) {
        // Rows written anew: the device takes the whole picture.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), layout, GL_UNSIGNED_BYTE,
                        texture.Bytes().data());
        copy.bandsHeld.clear();
        texture.bands.reset();
    } else if (copy.staleBegin < copy.staleEnd) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, copy.staleBegin, texture.Width(), copy.staleEnd - copy.staleBegin, layout,
                        GL_UNSIGNED_BYTE, texture.Bytes().data() + texture.Offset(0, copy.staleBegin));
    }
    copy.staleBegin = copy.staleEnd = 0;
}

// Taking a page of sprites, its copy made and given back and its pixels packed, takes some 10 ms of the frame: in the
// frame that first drew it, as a second player joined or a talk began, that frame ran long.
// A painted picture waits for every one told before it, as the pages of sprites that it is painted from: painting it
// first would take them whole, in its frame.
void GlDevice::TakeNextExpected() {
    bool allBeforeHeld = true;
    for (const Texture* texture : Texture::Expected()) {
        if (texture->HeldByDevice()) {
            // Painted in play, at four bytes a pixel: read back now, it may be kept as its colours' numbers.
            if (!texture->painter.fewColours || texture->deviceCopy.coloursCounted) continue;
            unsigned framebuffer = 0;
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->deviceCopy.name, 0);
            const bool numbered = KeepColourNumbers(*texture);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            if (numbered) HeapPages::GiveBackFreed();
            return;
        }
        if ((!texture->Painted() || allBeforeHeld) && texture->PixelsAtHand()) {
            takingAhead = true;
            BindTexture(gl_device_parts::pictureUnit, *texture);
            takingAhead = false;
            return;
        }
        allBeforeHeld = false;
    }
}

void GlDevice::HoldRowsOf(const DrawList& list, const DrawList::Batch& batch) {
    const Texture& texture = *batch.texture;
    std::vector<uint64_t>& held = texture.deviceCopy.bandsHeld;
    if (held.empty()) return;
    // Outlines read two texels past a quad's own.
    constexpr float reach = 2;
    const int lastBand = texture.BandCount() - 1;
    const int pieceColumns = texture.BandPieceColumns();
    const int lastPiece = (texture.Width() - 1) / pieceColumns;
    bandsWanted.assign(held.size(), 0);
    bool wanting = false;
    for (uint32_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
        const auto [low, high] = list.TexelsOf(quad);
        const int first = std::clamp(static_cast<int>(std::floor(low.y - reach)) / Texture::bandRows, 0, lastBand);
        const int last = std::clamp(static_cast<int>(std::ceil(high.y + reach)) / Texture::bandRows, 0, lastBand);
        const int left = std::clamp(static_cast<int>(std::floor(low.x - reach)) / pieceColumns, 0, lastPiece);
        const int right = std::clamp(static_cast<int>(std::ceil(high.x + reach)) / pieceColumns, 0, lastPiece);
        const uint64_t pieces = (~uint64_t{0} >> (63 - (right - left))) << left;
        for (int band = first; band <= last; ++band) {
            const uint64_t missing = pieces & ~held[static_cast<size_t>(band)];
            bandsWanted[static_cast<size_t>(band)] |= missing;
            wanting = wanting || missing != 0;
        }
    }
    if (!wanting) return;
    // The pieces of a band that are wanted, each run of them from the band's pixels in one go.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
    for (int band = 0; band <= lastBand; ++band) {
        uint64_t wanted = bandsWanted[static_cast<size_t>(band)];
        if (wanted == 0) continue;
        held[static_cast<size_t>(band)] |= wanted;
        const uint8_t* const pixels = texture.BandPixels(band, wanted);
        const int row = band * Texture::bandRows;
        while (wanted != 0) {
            const int begin = std::countr_zero(wanted);
            const int end = begin + std::countr_one(wanted >> begin);
            wanted &= end == 64 ? 0 : ~uint64_t{0} << end;
            const int column = begin * pieceColumns;
            glTexSubImage2D(GL_TEXTURE_2D, 0, column, row, std::min(texture.Width(), end * pieceColumns) - column,
                            std::min(Texture::bandRows, texture.Height() - row), GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels + texture.Offset(column, 0));
        }
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}
