#pragma once

#include <string>
#include <vector>

#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

struct BakedCharacter {
    std::vector<Sprite> sprites;
    Node clipSet;  // in source form; empty for a character without clips
};

// Draws every clip and loose sprite of a character whose bases are already merged in.
BakedCharacter BakeCharacter(const std::string& id, const Node& character, const Node& palette);

}  // namespace bake
