#pragma once

#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "bake/kit/node.h"

namespace bake {

class Image;
struct Sprite;

// One run of a kind over one source. Paths are relative to assets/. Whatever a job reads through this interface is
// recorded, and the job runs again only when one of those inputs, or the code of its kind, changes.
class Job {
public:
    virtual ~Job() = default;

    // "Sprites/Props/castle.sprites" has the folder "Sprites/Props", the name "castle" and the id "Props/castle".
    virtual const std::string& Path() const = 0;
    std::string Folder() const;
    std::string Name() const;
    std::string Id() const;
    // Which of the kind's Variants() this run makes.
    virtual const std::string& Variant() const = 0;

    const std::string& Text() { return Read(Path()); }
    const Node& Yaml() { return ReadYaml(Path()); }

    // Sources are read and parsed once for all jobs, and the references last for the whole bake.
    // An absolute path reads a file that a package installed.
    virtual const std::string& Read(const std::string& path) = 0;
    virtual const Node& ReadYaml(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) = 0;
    // The sources in and below a folder ("" for all) that end in `extension`, sorted.
    virtual std::vector<std::string> List(const std::string& folder, const std::string& extension) = 0;

    // A file of the archives: "Sounds/BGM/..." goes to bgm, the rest of "Sounds/" to sfx, all else to core.
    virtual void AddFile(std::string path, std::string bytes) = 0;
    // A picture for the shared atlas.
    virtual void AddSprite(Sprite sprite) = 0;
    // A whole texture, stored as "Textures/<id>.png".
    virtual void AddTexture(const std::string& id, const Image& image) = 0;
    // A clip set in its source form (docs/assets.md). Sets from any kind can be each other's `base`.
    virtual void AddClipSet(std::string id, Node source) = 0;
    // A template in its baked form, or a scene, with the places that `--check` reports.
    virtual void AddObjectTree(std::string path, Node tree) = 0;
    // A remark that is printed whenever the job really runs.
    virtual void Note(std::string text) = 0;
};

// A kind of source, chosen by file extension. Bake runs on many threads at once and must give the same result for the
// same inputs. Files that no kind claims are only there to be read by others.
class Kind {
public:
    virtual ~Kind() = default;

    virtual void Bake(Job& job) const = 0;
    // Slow sources can be split: each variant of a source is a job of its own.
    virtual std::vector<std::string> Variants() const { return {""}; }
    // True for one job over all sources with the extension, which it finds with Job::List.
    virtual bool BakesTogether() const { return false; }
};

// `where` tells which folder of the baker holds the kind. The code in that folder, and in the folders that it includes
// from, is part of the cache key.
bool RegisterKind(std::string extension, std::unique_ptr<Kind> kind,
                  std::source_location where = std::source_location::current());

// REGISTER_KIND(SoundKind, ".sounds");
#define REGISTER_KIND(Class, extension) \
    [[maybe_unused]] static const bool registered##Class = ::bake::RegisterKind(extension, std::make_unique<Class>())

}  // namespace bake
