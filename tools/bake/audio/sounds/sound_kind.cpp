#include "bake/audio/common/encode.h"
#include "bake/audio/sounds/sound_synth.h"
#include "bake/kit/kind.h"

namespace bake {
namespace {

// A file of recipes: each sound in it becomes "<folder>/<id>.wav".
class SoundKind : public Kind {
public:
    void Bake(Job& job) const override {
        const auto include = [&](const std::string& path) { return job.Read(path); };
        for (const SoundRecipe& recipe : ParseSoundRecipes(job.Path(), job.Text(), include)) {
            const std::string path = job.Folder() + "/" + recipe.id + ".wav";
            if (!job.Exists(path)) job.AddFile(path, EncodeWav(RenderSound(recipe)));
        }
    }
};

REGISTER_KIND(SoundKind, ".sounds");

}  // namespace
}  // namespace bake
