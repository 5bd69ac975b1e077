#pragma once

#include <string>
#include <vector>

#include "bake/driver/products.h"

namespace bake {

class Cache;
struct RegisteredKind;
class Sources;

// One job and what came of it.
struct Task {
    const RegisteredKind* kind = nullptr;
    std::string path;
    std::string variant;

    std::string key;  // the digest of all its inputs
    Products products;
    bool ran = false;  // false when the cache had the products
    std::vector<std::string> notes;
    std::string error;
};

// Runs or recalls every job that the sources call for, on all cores. The order of the tasks never varies.
std::vector<Task> RunTasks(Sources& sources, const Cache& cache);

}  // namespace bake
