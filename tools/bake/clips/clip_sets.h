#pragma once

#include <functional>
#include <map>
#include <string>

#include "bake/kit/node.h"

namespace bake {

// Turns clip sets from their source form into the form that the engine reads. This comes after all jobs, because a set
// may inherit from one that a painter generated, and must know how many frames each animation has.
class ClipSetLinker {
public:
    using HasSprite = std::function<bool(const std::string& id)>;

    explicit ClipSetLinker(HasSprite hasSprite) : hasSprite(std::move(hasSprite)) {}

    // The source must outlive the linker.
    void Add(const std::string& id, const Node& source) { sources[id] = &source; }
    Node Link(const std::string& id) const;

private:
    Node Inherit(const Node& source, int depth) const;

    HasSprite hasSprite;
    std::map<std::string, const Node*> sources;
};

}  // namespace bake
