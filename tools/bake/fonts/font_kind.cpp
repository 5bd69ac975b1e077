/*
 * Bakes a font source in two passes: StoreFaces first adds the face files and describes each face
 * by name, then Bake copies those descriptions into the fonts that list them. A font therefore
 * points to a stored face file by path and holds none of its bytes.
 */
#include <filesystem>
#include <set>

#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

// ".fonts": named faces that packages install, and the fonts that are lists of them. Each font is baked to a short
// description, and each face file is stored once, however many fonts use it.
class FontKind : public Kind {
public:
    void Bake(Job& job) const override {
        const Node& source = job.Yaml();
        source.AllowKeys({"faces", "fonts"});
        const Node faces = StoreFaces(job, source.Need("faces"));
        for (const Node& font : source.Need("fonts")) {
            font.AllowKeys({"faces", "scale"});
            Node list = Node::List();
            for (const Node& name : font.Need("faces")) {
                // The failure is raised on the name in the list, so it points to the font that
                // asks and not to the table of faces.
                if (!faces.Has(name.String())) name.Fail("there is no face \"" + name.String() + "\"");
                list.Add(faces[name.String()]);
            }
            const std::string path = job.Folder() + "/" + font.Key();
            // A source file at the path of the font takes the place of the generated description.
            // The faces listed are still checked. As the job records this test, adding such a file
            // later makes the font bake again.
            if (job.Exists(path)) {
                job.AddFile(path, job.Read(path));
            } else {
                job.AddFile(path, Node::Map({{"scale", font["scale"].Float(1)}, {"faces", list}}).Json());
            }
        }
    }

private:
    static Node StoreFaces(Job& job, const Node& faces) {
        Node stored = Node::Map();
        std::set<std::string> files;
        for (const Node& face : faces) {
            face.AllowKeys({"file", "index", "weight"});
            const std::string& installed = face.Need("file").String();
            if (!job.Exists(installed)) face.Fail(installed + " is not installed; see packages.txt");
            const std::string path = job.Folder() + "/Faces/" + std::filesystem::path(installed).filename().string();
            // Several faces may lie in one file under different indices; the first adds the file,
            // and the rest only refer to its path.
            if (files.insert(path).second) job.AddFile(path, job.Read(installed));
            stored.Set(
                face.Key(),
                Node::Map({{"file", path}, {"index", face["index"].Int(0)}, {"weight", face["weight"].Float(0)}}));
        }
        return stored;
    }
};

REGISTER_KIND(FontKind, ".fonts");

}  // namespace
}  // namespace bake
