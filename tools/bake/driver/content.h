#pragma once

#include <map>
#include <string>
#include <vector>

#include "bake/driver/tasks.h"
#include "bake/kit/node.h"

namespace bake {

struct BakedFile;
class Cache;
class Sources;
struct Sprite;

// All that the sources make, joined up: overrides applied, clip sets resolved and the atlas packed.
class Content {
public:
    struct File {
        const std::string* bytes = nullptr;
        // Stands for the bytes, which are too many to digest on every bake.
        std::string version;
    };

    Content(Sources& sources, const Cache& cache);
    Content(const Content&) = delete;

    const Sprite* FindSprite(const std::string& id) const;

    // Each reads "file:line: cause". With any, the rest is incomplete.
    std::vector<std::string> errors;
    std::vector<Task> tasks;
    std::map<std::string, File> files;
    std::vector<const Sprite*> sprites;
    std::map<std::string, Node> clipSets;

private:
    bool Claim(const std::string& what, const Task& task);
    void GatherFiles(const Task& task);
    void GatherSprites(Task& task);
    void LinkClipSets();
    void LinkAtlas(const Cache& cache);
    void AddLinkedFile(BakedFile file, const std::string& version);
    void Report(const std::string& error);

    std::map<std::string, const Task*> makers;
    std::map<std::string, size_t> spriteIndices;
    std::map<std::string, std::string> linkedFiles;
};

}  // namespace bake
