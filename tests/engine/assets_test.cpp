#include "engine/assets/assets.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/application.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

struct DamagedEntry {
    std::string archive, path;
};

// A stored entry of each archive: a page of sprites that the title draws, a voice and a piece of music.
const DamagedEntry damagedEntries[] = {
    {"core", "Sprites/page1.png"}, {"sfx", "Sounds/Allies/Banker0.wav"}, {"bgm", "Sounds/BGM/Air.mp3"}};

uint16_t Short(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The three archives in a folder of their own, where one byte of the stored entry is flipped in a copy of its
// archive; the others are the baked ones.
std::string ArchivesWith(const DamagedEntry& damaged) {
    const fs::path folder = MakeTemporaryFolder();
    for (const std::string name : {"core", "sfx", "bgm"}) {
        const fs::path baked = fs::path(Assets::Folder()) / (name + ".zip"), copy = folder / baked.filename();
        std::error_code linked;
        if (name != damaged.archive) fs::create_hard_link(baked, copy, linked);
        if (name == damaged.archive || linked) fs::copy_file(baked, copy);
    }
    const fs::path file = folder / (damaged.archive + ".zip");
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The entry's local header: a signature and 26 bytes of fields, the last two the lengths of its name and extra.
    size_t name = bytes.find(damaged.path);
    while (name != std::string::npos && (name < 30 || bytes.compare(name - 30, 4, "PK\3\4") != 0)) {
        name = bytes.find(damaged.path, name + 1);
    }
    if (name == std::string::npos) throw std::runtime_error("no entry " + damaged.path);
    const size_t data = name + Short(bytes, name - 4) + Short(bytes, name - 2);
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(data + 100));
    out.put(static_cast<char>(bytes[data + 100] ^ 0x10));
    return folder;
}

// Lays the archives of that folder in the place of the baked ones while it lives.
struct MountedFrom {
    explicit MountedFrom(const std::string& folder) {
        Assets::UnmountAll();
        Assets::SetFolder(folder);
        Assets::MountAll();
    }
    ~MountedFrom() {
        Assets::UnmountAll();
        Assets::SetFolder(baked);
        Assets::MountAll();
    }
    std::string baked = Assets::Folder();
};

TEST(AssetsTest, AnEntryThatFailsItsCrcIsNotReadAndMarksItsArchiveDamaged) {
    for (const DamagedEntry& damaged : damagedEntries) {
        const std::string folder = ArchivesWith(damaged);
        const std::string archive = folder + "/" + damaged.archive + ".zip";
        const MountedFrom mounted(folder);
        ExpectError(damaged.path + " is damaged in its archive");
        EXPECT_FALSE(Assets::Read(damaged.path)) << damaged.path;
        EXPECT_EQ(Assets::Damaged(), archive);
        EXPECT_TRUE(Assets::Read("Data/Player/Skills.json"));

        // Found without a read, by the check of every entry.
        Assets::UnmountAll();
        Assets::MountAll();
        EXPECT_FALSE(Assets::Damaged());
        EXPECT_EQ(Assets::CheckEveryEntry(), archive);
        EXPECT_EQ(Assets::Damaged(), archive);
    }
    EXPECT_FALSE(Assets::CheckEveryEntry()) << "the baked archives";
}

TEST(AssetsTest, ADamagedEntryRefusesTheGameAtTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const DamagedEntry& damaged : damagedEntries) {
        const std::string folder = ArchivesWith(damaged);
        const auto start = [&] {
            Assets::UnmountAll();
            Assets::SetFolder(folder);
            // A window that nobody sees, as no display is needed here.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(60));
                std::_Exit(2);
            }).detach();
            // The child runs the test again up to here, making folders of its own, each with a copy of an archive,
            // which its end would otherwise leave behind.
            const int status = RunApplication("Game", [] {});
            RemoveTemporaryFolders();
            std::_Exit(status);
        };
        EXPECT_EXIT(start(), testing::ExitedWithCode(1),
                    "Game cannot start. The archive .*/" + damaged.archive + "\\.zip is missing or damaged\\.")
            << damaged.path;
    }
}

}  // namespace
