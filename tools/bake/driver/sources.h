#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "bake/driver/files.h"  // IWYU pragma: keep (the fs alias)
#include "bake/kit/node.h"

namespace bake {

// The source folder as it was when the bake began. Each file is read, digested and parsed at most once, by whichever
// thread asks first.
class Sources {
public:
    explicit Sources(fs::path root);

    // Changes when any file is touched, added or removed, and costs no reading.
    const std::string& Stamp() const { return stamp; }
    std::vector<std::string> List(const std::string& folder, const std::string& extension) const;
    bool Exists(const std::string& path) const;
    const std::string& Read(const std::string& path);
    const Node& ReadYaml(const std::string& path);

    // An input of a job is a file or a listing, in a form that the cache can store and ask about later.
    static std::string ListingInput(const std::string& folder, const std::string& extension);
    std::string DigestOf(const std::string& input);

private:
    struct File {
        std::mutex mutex;
        std::optional<std::string> bytes;
        std::string digest;
        std::optional<Node> yaml;
    };

    File& Load(const std::string& path);

    fs::path root;
    std::vector<std::string> paths;
    std::string stamp;
    std::mutex filesMutex;
    std::map<std::string, File> files;
};

}  // namespace bake
