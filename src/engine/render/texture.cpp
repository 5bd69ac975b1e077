#include "engine/render/texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "engine/assets/assets.h"
#include "engine/base/color.h"
#include "engine/base/heap_pages.h"
#include "engine/base/log.h"

// The library's deflate, which its header declares only where the library itself is built.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int length, int* packedLength, int quality);

namespace {

constexpr int rgbaChannels = 4;

// A picture from a file of at least this many bytes is kept by the graphics device alone: the pages of sprites and
// the tile sets, where the palettes that the rules read stay.
constexpr size_t leastBytesLetGo = 1u << 20;

const stbi_uc* AsBytes(const std::string& file) { return reinterpret_cast<const stbi_uc*>(file.data()); }

// The pixels of a PNG file of that size, or none if it is not one.
std::vector<uint8_t> Decode(const std::string& file, int width, int height) {
    int decodedWidth = 0;
    int decodedHeight = 0;
    stbi_uc* decoded = stbi_load_from_memory(AsBytes(file), static_cast<int>(file.size()), &decodedWidth,
                                             &decodedHeight, nullptr, rgbaChannels);
    std::vector<uint8_t> pixels;
    if (decoded && decodedWidth == width && decodedHeight == height) {
        pixels.assign(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * rgbaChannels);
    }
    stbi_image_free(decoded);
    return pixels;
}

}  // namespace

struct Texture::Decoding {
    std::future<std::vector<uint8_t>> pixels;
};

// Packed on a thread of their own, which lets go of the pixels once it is done; until then the bands are read from the
// pixels.
struct Texture::Bands {
    std::mutex lock;
    std::vector<uint8_t> pixels;
    std::vector<std::string> packed;  // By band, then piece.
    std::vector<uint8_t> unpacked;
    std::vector<uint8_t> piece;  // One piece's rows, as packed.
    // Last, so that the thread is waited for before the rest goes.
    std::future<void> packing;
};

Texture::Texture(int width, int height, Format format)
    : width(std::max(width, 1)), height(std::max(height, 1)), format(format), pixels(Offset(0, this->height)) {}

Texture::Texture(int width, int height, Painter painter)
    : width(std::max(width, 1)), height(std::max(height, 1)), painter(painter) {}

Texture::Texture(int width, int height, std::string assetPath)
    : width(width), height(height), assetPath(std::move(assetPath)) {}

Texture::~Texture() {
    if (expected) std::erase(Expected(), this);
    // A decoding that is still under way is waited for by its future.
    if (deviceCopy.name && deviceCopy.device == liveDevice) {
        OrphanedCopies().push_back(deviceCopy.name);
        if (deviceCopy.colours) OrphanedCopies().push_back(deviceCopy.colours);
    }
}

std::vector<unsigned>& Texture::OrphanedCopies() {
    // Never destroyed, because static textures outlive any other static.
    static auto* names = new std::vector<unsigned>;
    return *names;
}

const Texture* Texture::Find(std::string_view id) { return FindFile(fmt::format("Textures/{}.png", id)); }

const Texture* Texture::FindFile(std::string_view path) {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> loaded;
    if (const auto known = loaded.find(path); known != loaded.end()) return known->second.get();

    const auto file = Assets::Read(path);
    if (!file) return nullptr;
    int width = 0;
    int height = 0;
    if (!stbi_info_from_memory(AsBytes(*file), static_cast<int>(file->size()), &width, &height, nullptr)) {
        Log::Error("{} is not a picture: {}", path, stbi_failure_reason());
        return nullptr;
    }
    const Texture* texture = loaded.emplace(path, new Texture(width, height, std::string(path))).first->second.get();
    // A page of sprites took 30 to 100 ms to decode in the frame that first drew it.
    if (liveDevice) texture->DecodeAhead(std::move(*file));
    return texture;
}

void Texture::DecodeAhead(std::string file) const {
    if (!pixels.empty() || decoding) return;
    try {
        decoding = std::make_unique<Decoding>();
        decoding->pixels = std::async(std::launch::async, [file = std::move(file), width = width, height = height] {
            // The decoder's own blocks, as large as the pixels, are freed here, into this thread's heap.
            const HeapPages::GivingBack givingBack;
            return Decode(file, width, height);
        });
    } catch (const std::system_error&) {
        // No thread to spare: Bytes decodes it.
        decoding.reset();
    }
}

std::vector<const Texture*>& Texture::Expected() {
    // Never destroyed, as the textures found by their files are not.
    static auto* textures = new std::vector<const Texture*>;
    return *textures;
}

void Texture::ExpectDrawing() const {
    if (expected) return;
    expected = true;
    Expected().push_back(this);
}

bool Texture::PixelsAtHand() const {
    if (!pixels.empty() || bands) return true;
    if (decoding) return decoding->pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (assetPath.empty()) return true;
    if (auto file = Assets::Read(assetPath)) DecodeAhead(std::move(*file));
    return !decoding;
}

const Texture& Texture::White() {
    static Texture white(1, 1);
    if (white.pixels.front() == 0) white.SetPixel(0, 0, Color::White);
    return white;
}

std::span<const uint8_t> Texture::Bytes() const {
    if (!pixels.empty()) return pixels;

    if (decoding) {
        pixels = decoding->pixels.get();
        decoding.reset();
    } else {
        pixels = Decode(Assets::Read(assetPath).value_or(""), width, height);
    }
    if (pixels.empty()) {
        Log::Error("{} could not be decoded", assetPath);
        pixels.resize(Offset(0, height));
    }
    return pixels;
}

Color Texture::GetPixel(int column, int row) const {
    const uint8_t* pixel = &Bytes()[Offset(std::clamp(column, 0, width - 1), std::clamp(row, 0, height - 1))];
    if (format == Format::Coverage) return Color::FromBytes(255, 255, 255, pixel[0]);
    return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

void Texture::SetPixel(int column, int row, Color color) {
    const uint8_t bytes[] = {UnitToByte(color.r), UnitToByte(color.g), UnitToByte(color.b), UnitToByte(color.a)};
    Write(column, row, 1, 1, format == Format::Coverage ? &bytes[3] : bytes, 0);
}

void Texture::Write(int column, int row, int blockWidth, int blockHeight, const uint8_t* source, int stride) {
    if (blockWidth <= 0 || blockHeight <= 0) return;
    if (pixels.empty()) Bytes();
    if (column < 0 || row < 0 || blockWidth > width - column || blockHeight > height - row) {
        throw std::out_of_range("A block of pixels lies outside its texture");
    }
    for (int line = 0; line < blockHeight; ++line) {
        std::memcpy(&pixels[Offset(column, row + line)], source + static_cast<ptrdiff_t>(line) * stride,
                    Offset(blockWidth, 0));
    }
    MarkStale(row, row + blockHeight);
}

void Texture::Clear() {
    if (pixels.empty()) Bytes();
    std::fill(pixels.begin(), pixels.end(), uint8_t{0});
    MarkStale(0, height);
}

bool Texture::SavePng(const std::string& file) const {
    return stbi_write_png(file.c_str(), width, height, static_cast<int>(BytesPerPixel()), Bytes().data(), 0) != 0;
}

size_t Texture::Offset(int column, int row) const {
    return (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * BytesPerPixel();
}

void Texture::LetGoOfPixels() const {
    if (assetPath.empty() || decoding || pixels.size() < leastBytesLetGo) return;
    {
        // The heap keeps what is freed in it, and a page of sprites is tens of megabytes, decoded in the heap of a
        // thread of its own.
        const HeapPages::GivingBack givingBack;
        std::vector<uint8_t>().swap(pixels);
    }
    HeapPages::GiveBackFreed();
}

bool Texture::TakenInBands() const {
    return !assetPath.empty() && format == Format::Rgba && Offset(0, height) >= leastBytesLetGo;
}

void Texture::PackBands() const {
    if (bands || !TakenInBands()) return LetGoOfPixels();
    Bytes();
    bands = std::make_shared<Bands>();
    bands->pixels = std::move(pixels);
    pixels = {};
    // Each piece by itself, its rows one after another: a sprite's first draw unpacks only the pieces that it shows.
    // Only pages of four bytes a pixel are taken in bands.
    auto pack = [&packed = *bands, width = width, height = height, columns = BandPieceColumns()] {
        const HeapPages::GivingBack givingBack;
        std::vector<std::string> deflatedPieces;
        std::vector<uint8_t> piece(static_cast<size_t>(columns) * rgbaChannels * bandRows);
        for (int top = 0; top < height; top += bandRows) {
            const int rows = std::min(bandRows, height - top);
            for (int column = 0; column < width; column += columns) {
                const size_t rowBytes = static_cast<size_t>(std::min(columns, width - column)) * rgbaChannels;
                for (int row = 0; row < rows; ++row) {
                    const size_t from =
                        (static_cast<size_t>(top + row) * static_cast<size_t>(width) + static_cast<size_t>(column)) *
                        rgbaChannels;
                    std::memcpy(piece.data() + static_cast<size_t>(row) * rowBytes, packed.pixels.data() + from,
                                rowBytes);
                }
                int length = 0;
                unsigned char* deflated =
                    stbi_zlib_compress(piece.data(), static_cast<int>(rowBytes) * rows, &length, 1);
                deflatedPieces.emplace_back(reinterpret_cast<const char*>(deflated), static_cast<size_t>(length));
                std::free(deflated);
            }
        }
        {
            const std::scoped_lock held(packed.lock);
            packed.packed = std::move(deflatedPieces);
            std::vector<uint8_t>().swap(packed.pixels);
        }
        HeapPages::GiveBackFreed();
    };
    try {
        bands->packing = std::async(std::launch::async, pack);
    } catch (const std::system_error&) {
        pack();
    }
}

const uint8_t* Texture::BandPixels(int band, uint64_t pieces) const {
    Bands& packed = *bands;
    const std::scoped_lock held(packed.lock);
    const int rows = std::min(bandRows, height - band * bandRows);
    packed.unpacked.resize(Offset(0, bandRows));
    if (!packed.pixels.empty()) {
        std::memcpy(packed.unpacked.data(), packed.pixels.data() + Offset(0, band * bandRows), Offset(0, rows));
        return packed.unpacked.data();
    }
    packed.piece.resize(Offset(BandPieceColumns(), 0) * bandRows);
    for (int piece = 0; piece < BandPieces(); ++piece) {
        if ((pieces >> piece & 1) == 0) continue;
        const int column = piece * BandPieceColumns();
        const size_t rowBytes = Offset(std::min(BandPieceColumns(), width - column), 0);
        const std::string& deflated = packed.packed[static_cast<size_t>(band * BandPieces() + piece)];
        stbi_zlib_decode_buffer(reinterpret_cast<char*>(packed.piece.data()), static_cast<int>(rowBytes) * rows,
                                deflated.data(), static_cast<int>(deflated.size()));
        for (int row = 0; row < rows; ++row) {
            std::memcpy(packed.unpacked.data() + Offset(column, row),
                        packed.piece.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
        }
    }
    return packed.unpacked.data();
}

void Texture::MarkStale(int beginRow, int endRow) {
    ++changes;
    const bool wasFresh = deviceCopy.staleBegin == deviceCopy.staleEnd;
    deviceCopy.staleBegin = wasFresh ? beginRow : std::min(deviceCopy.staleBegin, beginRow);
    deviceCopy.staleEnd = std::max(deviceCopy.staleEnd, endRow);
}
