#include <algorithm>
#include <array>

#include "bake/audio/common/encode.h"
#include "bake/audio/music/performance.h"
#include "bake/audio/music/recording.h"
#include "bake/audio/music/score.h"
#include "bake/kit/kind.h"

namespace bake {
namespace {

constexpr const char* soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct Arrangement {
    std::string_view suffix;
    Performance (*arrange)(const Score&);
    float decibels;
};

// The game plays the jazz and piano versions 11 dB higher than the original, so they are recorded that much lower.
constexpr std::array<Arrangement, 3> arrangements = {{
    {"", ArrangeOriginal, -17},
    {"_Jazz", ArrangeJazz, -28},
    {"_Piano", ArrangePiano, -29},
}};

// A score: each arrangement of it becomes "<folder>/<name><suffix>.mp3".
class MusicKind : public Kind {
public:
    std::vector<std::string> Variants() const override {
        std::vector<std::string> suffixes;
        for (const Arrangement& arrangement : arrangements) suffixes.emplace_back(arrangement.suffix);
        return suffixes;
    }

    void Bake(Job& job) const override {
        const std::string path = job.Folder() + "/" + job.Name() + job.Variant() + ".mp3";
        if (job.Exists(path)) return;
        const Arrangement& arrangement = *std::ranges::find(arrangements, job.Variant(), &Arrangement::suffix);
        const Performance performance = arrangement.arrange(ParseScore(job.Path(), job.Text()));
        job.AddFile(path, EncodeMp3(Record(performance, soundFont, arrangement.decibels)));
    }
};

REGISTER_KIND(MusicKind, ".score");

}  // namespace
}  // namespace bake
