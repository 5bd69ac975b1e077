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

// A digest of the code in one folder of the baker and in those that it includes from; "" gives the whole baker's.
// The build generates this function: see fingerprint.cmake.
std::string CodeFingerprint(const std::string& folder);

}  // namespace bake
