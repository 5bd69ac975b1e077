#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

struct BakedFile {
    std::string path;
    std::string bytes;
};

struct NamedNode {
    std::string name;
    Node node;
};

// All that one job made.
struct Products {
    std::string Encode() const;
    // Empty for a damaged record.
    static std::optional<Products> Decode(std::string_view bytes);

    std::vector<BakedFile> files;
    std::vector<Sprite> sprites;
    std::vector<NamedNode> clipSets;
    std::vector<NamedNode> objectTrees;
};

}  // namespace bake
