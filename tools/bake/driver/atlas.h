#pragma once

#include <vector>

namespace bake {

struct BakedFile;
struct Sprite;

// Packs sprites into "Sprites/page<n>.png" and lists them, in the order given, in "Sprites/index.json".
// Equal pictures share one place.
std::vector<BakedFile> PackAtlas(const std::vector<const Sprite*>& sprites);

}  // namespace bake
