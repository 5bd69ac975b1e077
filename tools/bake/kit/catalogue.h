#pragma once

#include <string>

namespace bake {

class Job;
class Node;

// A catalogue is a source that holds many named entries. The id of an entry is its folder below `root` and its name:
// "Barrel" in "Sprites/Props/castle.sprites" is "Props/Barrel".
std::string EntryId(const std::string& path, const std::string& name);

struct CatalogueEntry {
    const Node* node = nullptr;
    std::string path;
};

// Finds the entry with that id in any catalogue of its folder. `node` is null when there is none.
CatalogueEntry FindEntry(Job& job, const std::string& root, const std::string& extension, const std::string& id);

}  // namespace bake
