#include "bake/kit/catalogue.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

std::string EntryId(const std::string& path, const std::string& name) {
    std::string full = FolderOf(path) + "/" + name;
    return full.substr(full.find('/') + 1);
}

CatalogueEntry FindEntry(Job& job, const std::string& root, const std::string& extension, const std::string& id) {
    std::string full = root + "/" + id;
    std::string folder = FolderOf(full);
    std::string name = full.substr(folder.size() + 1);
    // The job's own file comes first, so that it does not come to depend on its neighbours for nothing.
    if (job.Path().ends_with(extension) && job.Folder() == folder && job.Yaml()[name]) {
        return {&job.Yaml()[name], job.Path()};
    }
    for (const std::string& path : job.List(folder, extension)) {
        if (FolderOf(path) != folder) continue;
        if (const Node& entry = job.ReadYaml(path)[name]) return {&entry, path};
    }
    return {};
}

}  // namespace bake
