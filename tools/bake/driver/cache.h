#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "bake/driver/files.h"  // IWYU pragma: keep (the fs alias)

namespace bake {

struct Products;

// Products by the digest of all that went into them. Nothing in it names a checkout, so any number of checkouts can
// share one folder at the same time. Failing to read or write it only costs time.
class Cache {
public:
    explicit Cache(fs::path folder) : folder(std::move(folder)) {}
    static fs::path UserFolder();

    std::optional<Products> Load(const std::string& key) const;
    void Store(const std::string& key, const Products& products) const;

    // What a job read the last time that it ran on this very source.
    std::set<std::string> LoadInputs(const std::string& jobKey) const;
    void StoreInputs(const std::string& jobKey, const std::set<std::string>& inputs) const;

private:
    fs::path PathOf(const std::string& key, const char* extension) const;

    fs::path folder;
};

}  // namespace bake
