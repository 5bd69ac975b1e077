/*
 * Runs all tasks and joins their products into one set of files, each with a version. Files and
 * sprites are gathered first, then the clip sets are linked against the sprite IDs, and last the
 * sprites are packed into the atlas. Errors are collected on the way, and the atlas is made only
 * if there are none.
 */
#include "bake/driver/content.h"

#include <algorithm>
#include <utility>

#include "bake/clips/clip_sets.h"
#include "bake/driver/atlas.h"
#include "bake/driver/cache.h"
#include "bake/driver/files.h"
#include "bake/driver/products.h"
#include "bake/driver/registry.h"
#include "bake/driver/tasks.h"
#include "bake/kit/error.h"
#include "bake/paint/image.h"

namespace bake {
class Sources;
}  // namespace bake

namespace bake {
namespace {

// A finished file, such as an artist's PNG, which takes the place of any recipe for the same thing.
bool IsOverride(const Task& task) {
    const Products& made = task.products;
    return (made.files.size() == 1 && made.files[0].path == task.path && made.objectTrees.empty()) ||
           task.path.ends_with(".png");
}

}  // namespace

Content::Content(Sources& sources, const Cache& cache) : tasks(RunTasks(sources, cache)) {
    for (const Task& task : tasks) {
        if (!task.error.empty()) Report(task.error);
    }
    if (!errors.empty()) return;
    // Overrides go last, so that the recipe is already in place when its replacement arrives. This
    // must happen before gathering, which keeps pointers into the tasks; they must not move
    // afterwards.
    std::stable_partition(tasks.begin(), tasks.end(), [](const Task& task) { return !IsOverride(task); });
    for (Task& task : tasks) {
        GatherFiles(task);
        GatherSprites(task);
    }
    LinkClipSets();
    if (errors.empty()) LinkAtlas(cache);
}

const Sprite* Content::FindSprite(const std::string& id) const {
    auto found = spriteIndices.find(id);
    return found != spriteIndices.end() ? sprites[found->second] : nullptr;
}

void Content::Report(const std::string& error) {
    // A faulty base fails every source that inherits from it, with the same words.
    if (std::find(errors.begin(), errors.end(), error) == errors.end()) errors.push_back(error);
}

// Returns whether the task may provide the thing. The first maker is remembered, a second recipe
// is reported, and an override is let through.
bool Content::Claim(const std::string& what, const Task& task) {
    auto [maker, isNew] = makers.try_emplace(what, &task);
    if (isNew || IsOverride(task)) return true;
    Report(task.path + ": " + what + " is also made by " + maker->second->path);
    return false;
}

void Content::GatherFiles(const Task& task) {
    for (const BakedFile& file : task.products.files) {
        if (Claim("the file " + file.path, task)) files[file.path] = {&file.bytes, task.key};
    }
}

void Content::GatherSprites(Task& task) {
    for (Sprite& sprite : task.products.sprites) {
        if (!Claim("the sprite " + sprite.id, task)) continue;
        auto [index, isNew] = spriteIndices.try_emplace(sprite.id, sprites.size());
        if (isNew) {
            sprites.push_back(&sprite);
            continue;
        }
        // A PNG has no pivot or border, so it keeps those of the recipe that it replaces.
        const Sprite& recipe = *std::exchange(sprites[index->second], &sprite);
        // The pivot is scaled with the picture: 8 in a recipe 16 wide becomes 16 in a PNG 32 wide.
        // The border is taken over unscaled.
        sprite.pivot = {recipe.pivot.x * float(sprite.image.Width()) / float(recipe.image.Width()),
                        recipe.pivot.y * float(sprite.image.Height()) / float(recipe.image.Height())};
        sprite.pixelsPerUnit = recipe.pixelsPerUnit;
        sprite.border = recipe.border;
    }
}

void Content::LinkClipSets() {
    ClipSetLinker linker([this](const std::string& id) { return spriteIndices.contains(id); });
    for (const Task& task : tasks) {
        for (const NamedNode& set : task.products.clipSets) {
            if (Claim("the clip set " + set.name, task)) linker.Add(set.name, set.node);
        }
    }
    // A second pass, so that the linker knows the sets of all tasks before it links the first.
    for (const Task& task : tasks) {
        for (const NamedNode& set : task.products.clipSets) {
            try {
                std::string json = (clipSets[set.name] = linker.Link(set.name)).Json();
                AddLinkedFile({"Clips/" + set.name + ".clips", json}, Digest().Add(json).Hex());
            } catch (const Error& error) {
                // A message that starts with ":" names no source, so the path of the task goes in
                // front.
                Report((error.what()[0] == ':' ? task.path : "") + error.what());
            }
        }
    }
}

void Content::LinkAtlas(const Cache& cache) {
    Digest digest;
    digest.Add(CodeFingerprint("driver"));
    for (const Task& task : tasks) {
        // Tasks without sprites are left out, so a change to them does not cause the atlas to be
        // packed again.
        if (!task.products.sprites.empty()) digest.Add(task.key);
    }
    std::optional<Products> atlas = cache.Load(digest.Hex());
    if (!atlas) {
        atlas.emplace().files = PackAtlas(sprites);
        // Must come before the loop below, which moves the bytes out of the atlas.
        cache.Store(digest.Hex(), *atlas);
    }
    for (BakedFile& file : atlas->files) AddLinkedFile(std::move(file), digest.Hex());
}

void Content::AddLinkedFile(BakedFile file, const std::string& version) {
    // `linkedFiles` owns the bytes and `files` only points to them, as it points into the tasks
    // for files that were not linked.
    files[file.path] = {&(linkedFiles[file.path] = std::move(file.bytes)), version};
}

}  // namespace bake
