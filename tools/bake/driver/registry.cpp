/*
 * Holds the table of source kinds by extension, which registration fills and the planning of tasks
 * reads. Beside each kind it keeps the folder of its code, taken from the place of registration.
 */
#include "bake/driver/registry.h"
#include "bake/kit/kind.h"

#include <stdexcept>

namespace bake {
namespace {

std::map<std::string, RegisteredKind>& Registry() {
    // Made on the first call, so a registration during static initialisation finds the map ready
    // whatever the order of the files.
    static std::map<std::string, RegisteredKind> kinds;
    return kinds;
}

// "tools/bake/fonts/font_kind.cpp" gives "fonts", also behind an absolute path.
std::string CodeFolder(std::string_view file) {
    constexpr std::string_view root = "tools/bake/";
    size_t start = file.rfind(root);
    if (start == std::string_view::npos) return "";
    file.remove_prefix(start + root.size());
    return std::string(file.substr(0, file.find('/')));
}

}  // namespace

bool RegisterKind(std::string extension, std::unique_ptr<Kind> kind, std::source_location where) {
    if (Registry().contains(extension)) throw std::logic_error("two kinds of source claim " + extension);
    Registry()[extension] = {std::move(kind), CodeFolder(where.file_name())};
    return true;
}

const std::map<std::string, RegisteredKind>& Kinds() { return Registry(); }

}  // namespace bake
