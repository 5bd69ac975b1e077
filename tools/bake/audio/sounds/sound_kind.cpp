#include "bake/audio/common/encode.h"
#include "bake/audio/sounds/sound_recipe.h"
#include "bake/audio/sounds/sound_synth.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

// A file of recipes: each sound in it becomes "<folder>/<id>.wav", and an entry of the game's catalogue in
// "Data/<folder>/<file>.json". A recipe is all that a sound needs.
class SoundKind : public Kind {
public:
    void Bake(Job& job) const override {
        const auto include = [&](const std::string& path) { return job.Read(path); };
        Node entries = Node::List();
        for (const SoundRecipe& recipe : ParseSoundRecipes(job.Path(), job.Text(), include)) {
            const std::string path = job.Folder() + "/" + recipe.id + ".wav";
            if (!job.Exists(path)) job.AddFile(path, EncodeWav(RenderSound(recipe)));
            entries.Add(Node::Map({{"id", recipe.id}, {"file", path}, {"volume", recipe.volume}}));
        }
        job.AddFile("Data/" + job.Folder() + "/" + job.Name() + ".json", Node::Map({{"sounds", entries}}).Json());
    }
};

REGISTER_KIND(SoundKind, ".sounds");

}  // namespace
}  // namespace bake
