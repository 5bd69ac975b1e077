/*
 * Converts images from and to PNG bytes in memory; both directions rely on Rgba being four bytes
 * in the order r, g, b, a.
 */
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "bake/paint/color.h"
#include "bake/paint/image.h"

namespace bake {

std::optional<Image> Image::FromPng(std::string_view bytes) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` only receives
    // the file's own count.
    stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &width,
                                             &height, &channels, sizeof(Rgba));
    if (!decoded) return std::nullopt;
    Image image(width, height);
    std::memcpy(image.pixels.data(), decoded, image.pixels.size() * sizeof(Rgba));
    stbi_image_free(decoded);
    return image;
}

std::string Image::Png() const {
    // Pixel art packs best, and far faster, with no row filter.
    [[maybe_unused]] static const int filter = stbi_write_force_png_filter = 0;
    std::string bytes;
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
    };
    // The stride is in bytes. If encoding fails, nothing is appended and the result is empty.
    stbi_write_png_to_func(append, &bytes, width, height, sizeof(Rgba), pixels.data(), width * int(sizeof(Rgba)));
    return bytes;
}

}  // namespace bake
