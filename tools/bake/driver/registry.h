#pragma once

#include <map>
#include <memory>
#include <string>

#include "bake/kit/kind.h"

namespace bake {

struct RegisteredKind {
    std::unique_ptr<Kind> kind;
    std::string codeFolder;
};

// By extension.
const std::map<std::string, RegisteredKind>& Kinds();

// A digest of the code that decides what a folder of the baker makes: its own, that of the folders that it includes
// from, and that of the game's folders whose headers they include. "products" gives the code that stores what kinds
// make, and "" all of it. The build generates this function: see fingerprint.cmake.
std::string CodeFingerprint(const std::string& part);

}  // namespace bake
