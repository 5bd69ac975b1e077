// Lays out the folder of saved files as a device may leave it: each of a file, its digests, its last copy, their
// drafts and a file set aside before is missing, a folder, a whole record, a damaged one or noise, and the digests list
// any of them, rightly or wrongly. The game then starts on that folder, saves, and starts again. Whatever the folder
// held, what a start takes is what its file holds, the next start takes it again, a save is read back as it was
// saved, and no file that the player saved is thrown away.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/save/checked_file.h"
#include "game/save/game_data_manager.h"
#include "game/save/record_codec.h"
#include "net_fuzz_game.h"

namespace fs = std::filesystem;

namespace {

using Saves = GameDataManager;
using Bytes = std::vector<uint8_t>;

// With what the folder holds then, to replay a finding by.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", what);
    for (const auto& entry : fs::recursive_directory_iterator(Platform::PersistentDataPath())) {
        std::error_code error;
        const auto size = entry.is_regular_file(error) ? static_cast<long long>(entry.file_size(error)) : -1;
        std::fprintf(stderr, "  %s %lld\n", entry.path().filename().c_str(), size);
    }
    std::abort();
}

std::optional<Bytes> ReadIfFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

uint64_t DigestOf(std::span<const uint8_t> bytes) {
    return StableHash({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Every file in the folder, at any depth, as the player could still find it.
std::vector<Bytes> AllFiles() {
    std::vector<Bytes> all;
    for (const auto& entry : fs::recursive_directory_iterator(Platform::PersistentDataPath())) {
        if (auto bytes = ReadIfFile(entry.path())) all.push_back(std::move(*bytes));
    }
    return all;
}

bool Kept(const Bytes& bytes) {
    const std::vector<Bytes> all = AllFiles();
    return std::ranges::find(all, bytes) != all.end();
}

struct Kind {
    std::string (*path)();
    bool (*load)();
    void (*save)();
    Bytes (*written)();  // the record in use, as a save writes it
    std::array<Bytes, 2> (*samples)(FuzzedDataProvider&);
};

template <class Record>
Bytes Written(Record& record) {
    return WriteRecord(record);
}

std::array<Bytes, 2> Settings(FuzzedDataProvider& in) {
    GameSettings one, other;
    one.Reset();
    other.Reset();
    other.bgmVolume = in.ConsumeProbability<float>();
    other.currentIndex = in.ConsumeIntegralInRange(0, 2);
    return {WriteRecord(one), WriteRecord(other)};
}

std::array<Bytes, 2> Checkpoints(FuzzedDataProvider& in) {
    GameLevelData one, other{.hasGameLevelData = true,
                             .stageCount = in.ConsumeIntegralInRange(0, 2),
                             .tierCount = in.ConsumeIntegralInRange(0, 3),
                             .currentHealthValue = in.ConsumeIntegralInRange(1, 500),
                             .goldWallet = in.ConsumeIntegralInRange(0, 9999)};
    other.levelNameList = {"Fire", "Ice", "Earth", "Air", "Lightning"};
    return {WriteRecord(one), WriteRecord(other)};
}

std::array<Bytes, 2> Vars(FuzzedDataProvider& in) {
    GameVars one, other;
    other.intDict[GameVarsKey::BgmTrack] = in.ConsumeIntegralInRange(0, 5);
    return {WriteRecord(one), WriteRecord(other)};
}

std::array<Bytes, 2> Progress(FuzzedDataProvider& in) {
    GameData one = Saves::gameData, other = Saves::gameData;
    other.UpdateIntStat(GameData::Stat::Gold, in.ConsumeIntegralInRange(0, 1000));
    return {WriteRecord(one), WriteRecord(other)};
}

const std::array<Kind, 4> kinds{{
    {Saves::SaveSettingsPathString, Saves::LoadSettings, Saves::SaveSettings,
     [] { return Written(Saves::gameSettings); }, Settings},
    {Saves::SaveLevelDataPathString, Saves::LoadGameLevelData, Saves::SaveGameLevelData,
     [] { return Written(Saves::gameLevelData); }, Checkpoints},
    {Saves::SaveVarsPathString, Saves::LoadGameVars, Saves::SaveGameVars, [] { return Written(Saves::gameVars); },
     Vars},
    {Saves::SaveDataPathString, Saves::Load, [] { Saves::Save(false, false); }, [] { return Written(Saves::gameData); },
     Progress},
}};

// A whole record, the other, one cut short or with a byte changed, or noise.
Bytes Blob(FuzzedDataProvider& in, const std::array<Bytes, 2>& samples) {
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: return samples[0];
        case 1: return samples[1];
        case 2: {
            Bytes cut = samples[in.ConsumeBool()];
            cut.resize(in.ConsumeIntegralInRange<size_t>(0, cut.size()));
            return cut;
        }
        case 3: {
            Bytes changed = samples[in.ConsumeBool()];
            changed[in.ConsumeIntegralInRange<size_t>(0, changed.size() - 1)] ^= in.ConsumeIntegralInRange(1, 255);
            return changed;
        }
        default: return in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 64));
    }
}

// Digests that list any of the blobs, under the file's own names or others, and may be damaged themselves.
Bytes Digests(FuzzedDataProvider& in, const std::string& name, const std::vector<Bytes>& blobs) {
    std::string text;
    for (int line = in.ConsumeIntegralInRange(0, 3); line > 0; --line) {
        const std::string listed = std::array{name, name + ".last", name + ".tmp"}[in.ConsumeIntegralInRange(0, 2)];
        const uint64_t digest = blobs.empty() || in.ConsumeIntegralInRange(0, 5) == 0
                                    ? in.ConsumeIntegral<uint64_t>()
                                    : DigestOf(blobs[in.ConsumeIntegralInRange<size_t>(0, blobs.size() - 1)]);
        text += Format("fnv1a64 {:016x}  {}\n", digest, listed);
    }
    text += Format("check {:016x}\n", StableHash(text) + (in.ConsumeIntegralInRange(0, 7) == 0 ? 1 : 0));
    if (in.ConsumeIntegralInRange(0, 7) == 0) text.resize(in.ConsumeIntegralInRange<size_t>(0, text.size()));
    return {text.begin(), text.end()};
}

void Clear() {
    for (const auto& entry : fs::directory_iterator(Platform::PersistentDataPath())) fs::remove_all(entry);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    net_fuzz::Boot();
    if (std::getenv("SAVED_FOLDER_LOG")) Log::SetThreshold(Log::Level::Info);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Kind& kind = kinds[in.ConsumeIntegralInRange<size_t>(0, kinds.size() - 1)];
    const std::array<Bytes, 2> samples = kind.samples(in);
    const std::string path = kind.path();
    const std::string name = fs::path(path).filename();
    Clear();

    // Each place holds nothing, a folder or a blob; the digests are laid last, to list what the others hold.
    const std::array<std::string, 6> places{path,
                                            CheckedFile::LastCopyOf(path),
                                            Files::DraftOf(path),
                                            Files::DraftOf(CheckedFile::LastCopyOf(path)),
                                            Files::DraftOf(CheckedFile::DigestsOf(path)),
                                            path + ".damaged"};
    std::vector<Bytes> blobs;
    std::array<std::optional<Bytes>, places.size()> held;
    for (size_t i = 0; i < places.size(); ++i) {
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0: break;
            case 1: fs::create_directories(fs::path(places[i]) / "inner"); break;
            default:
                held[i] = Blob(in, samples);
                Put(places[i], *held[i]);
                blobs.push_back(*held[i]);
        }
    }
    if (in.ConsumeBool()) Put(CheckedFile::DigestsOf(path), Digests(in, name, blobs));
    const bool drafted = held[2].has_value();

    // A start takes what the file holds, and the next start takes it again.
    if (kind.load()) {
        const Bytes loaded = kind.written();
        const std::optional<Bytes> file = ReadIfFile(path);
        Require(file.has_value(), "a record was taken from no file");
        Require(kind.load(), "the next start refused what this one took");
        Require(kind.written() == loaded, "the next start took another record");
    }
    // A file that the player saved, or its last copy, is still there to be found.
    if (held[0] && !drafted) Require(Kept(*held[0]), "the file was thrown away");
    if (held[1] && !drafted) Require(Kept(*held[1]), "the last copy was thrown away");

    // What is saved comes back.
    const Bytes saved = kind.written();
    kind.save();
    Require(kind.load(), "a save could not be read back");
    Require(kind.written() == saved, "a save came back changed");
    if (held[0] && !drafted) Require(Kept(*held[0]), "a save threw the file away");
    return 0;
}
