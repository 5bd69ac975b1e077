#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/code_pages.h"

#if defined(__linux__) && __has_include(<link.h>) && defined(__x86_64__)
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#define CODE_PAGES_TESTED 1
// Older headers lack the name of the advice that moves memory onto large pages at once.
#if !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25
#endif
#endif

#if defined(CODE_PAGES_TESTED)
namespace {

constexpr uintptr_t page = CodePages::largePage;

// The code of the game's library, and how the library lies.
struct Code {
    uintptr_t begin = 0, end = 0;
    bool laidOut = false;  // on the boundaries of a large page, both in memory and in its file

    uintptr_t WholePages() const { return ((end & ~(page - 1)) - ((begin + page - 1) & ~(page - 1))) / page; }
};

Code GamesCode() {
    Code found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            if (!std::string_view(info->dlpi_name).ends_with("/libgame.so")) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                auto& code = *static_cast<Code*>(into);
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                code.begin = info->dlpi_addr + segment.p_vaddr;
                code.end = code.begin + segment.p_memsz;
                code.laidOut = info->dlpi_addr % page == 0 && segment.p_align >= page &&
                               (segment.p_vaddr - segment.p_offset) % page == 0;
            }
            return 0;
        },
        &found);
    return found;
}

// The first stretch of what the game's library only reads, its symbols among it.
Code GamesReadOnlyData() {
    Code found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* into) {
            if (!std::string_view(info->dlpi_name).ends_with("/libgame.so")) return 0;
            auto& data = *static_cast<Code*>(into);
            for (int i = 0; i < info->dlpi_phnum && !data.begin; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & (PF_X | PF_W))) continue;
                data.begin = info->dlpi_addr + segment.p_vaddr;
                data.end = data.begin + segment.p_memsz;
                data.laidOut = info->dlpi_addr % page == 0 && (segment.p_vaddr - segment.p_offset) % page == 0;
            }
            return 0;
        },
        &found);
    return found;
}

// The bytes of a file's pages that the system holds in large pages in the mapping at this address.
size_t FileBytesOnLargePagesAt(uintptr_t at) {
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        if (std::istringstream(line) >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.starts_with("FilePmdMapped:")) {
            return std::stoul(line.substr(line.find(':') + 1)) * 1024;
        }
    }
    return 0;
}

// Whether this system moves a file's pages onto a large page when asked: a file of the test's own, mapped as code is.
bool SystemMovesCodeOntoLargePages() {
    char path[] = "/tmp/code_pages_XXXXXX";
    const int written = mkstemp(path);
    if (written < 0) return false;
    const std::vector<char> bytes(page, 1);
    const bool whole = write(written, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(written);
    const int file = open(path, O_RDONLY);
    unlink(path);
    if (!whole || file < 0) return false;
    // Room for one large page on its boundary.
    void* const room = mmap(nullptr, 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bool moved = false;
    if (room != MAP_FAILED) {
        auto* const at = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(room) + page - 1) & ~(page - 1));
        if (mmap(at, page, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_FIXED, file, 0) == at)
            moved = madvise(at, page, MADV_HUGEPAGE) == 0 && madvise(at, page, MADV_COLLAPSE) == 0;
        munmap(room, 2 * page);
    }
    close(file);
    return moved;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::_Exit(1);
}

// Run in a process of its own, where nothing has been prepared: exits with 0 where the game's code went onto large
// pages and a second call moved nothing, and says otherwise why not.
[[noreturn]] void PrepareAndLookAtTheCode(const Code& code) {
    const size_t moved = CodePages::Prepare();
    if (moved < code.WholePages() * page) Fail("moved " + std::to_string(moved) + " bytes");
    const size_t held = FileBytesOnLargePagesAt(code.begin + (code.end - code.begin) / 2);
    if (held < code.WholePages() * page) Fail("the code holds " + std::to_string(held) + " bytes on large pages");
    if (CodePages::Prepare() != 0) Fail("a second call moves again");
    std::_Exit(0);
}

TEST(CodePages, TheGamesCodeIsLaidOutForLargePagesAndGoesOntoThem) {
    const Code code = GamesCode();
    ASSERT_NE(code.begin, 0u) << "the game's library is not loaded";
    ASSERT_TRUE(code.laidOut) << "the game's library is linked on small pages' boundaries";
    ASSERT_GE(code.WholePages(), 1u);
    if (!SystemMovesCodeOntoLargePages()) GTEST_SKIP() << "this system keeps code on small pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PrepareAndLookAtTheCode(code), testing::ExitedWithCode(0), "");
}

// The resident kilobytes of the mappings of that file that hold no writes, read with the C library alone.
long CleanResidentKilobytesOf(const char* file) {
    FILE* const maps = std::fopen("/proc/self/smaps", "r");
    if (!maps) return -1;
    long kilobytes = 0;
    bool inside = false;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        char permissions[8] = {}, path[4096] = {};
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %4095s", &begin, &end, permissions, path) >= 3) {
            inside = std::string_view(path) == file && permissions[1] != 'w';
        } else if (long value = 0; inside && std::sscanf(line, "Rss: %ld", &value) == 1) {
            kilobytes += value;
        }
    }
    std::fclose(maps);
    return kilobytes;
}

// Run in a process of its own: lets go of the C++ library as though it had been loaded after the rest. Exits with 0
// where only its pages were given back and it still works, and says otherwise why not.
[[noreturn]] void LetGoOfALibraryAndRunIt() {
    std::vector<std::string> before = CodePages::Loaded();
    if (CodePages::LetGoOfLoadedSince(before) != 0) Fail("what was loaded before is let go of");
    Dl_info library{};
    if (!dladdr(&typeid(std::ostringstream), &library) || !library.dli_fname) Fail("no C++ library is loaded");
    std::erase(before, std::string(library.dli_fname));
    const long held = CleanResidentKilobytesOf(library.dli_fname);
    if (CodePages::LetGoOfLoadedSince(before) == 0) Fail("nothing was let go of");
    const long left = CleanResidentKilobytesOf(library.dli_fname);
    if (left * 2 > held) Fail("of " + std::to_string(held) + " kB, " + std::to_string(left) + " kB stay");
    // Its code is read back, and what it wrote as it was loaded stays.
    std::ostringstream text;
    text << std::hex << 48879 << ' ' << std::string(3, 'x');
    if (text.str() != "beef xxx") Fail("the library gave \"" + text.str() + "\"");
    std::_Exit(0);
}

// Run in a process of its own: the game's code on large pages, and its read-only data put on them too, as the system's
// cache of the file may hold it. Exits with 0 where letting go of every library gives back the data's large pages and
// keeps the code's, and says otherwise why not.
[[noreturn]] void LetGoOfDataOnLargePages(const Code& code, const Code& data) {
    CodePages::Prepare();
    const uintptr_t from = (data.begin + page - 1) & ~(page - 1), to = data.end & ~(page - 1);
    auto* const at = reinterpret_cast<void*>(from);
    if (!CodePages::MoveOntoLargePages(at, to - from)) Fail("the data did not go onto large pages");
    const size_t dataHeld = FileBytesOnLargePagesAt(from);
    if (dataHeld < 2 * page) Fail("the data holds " + std::to_string(dataHeld) + " bytes on large pages");
    const uintptr_t middle = code.begin + (code.end - code.begin) / 2;
    const size_t codeHeld = FileBytesOnLargePagesAt(middle);
    CodePages::LetGoOfLoadedSince({});
    // A symbol that the loader looks up reads the first of them again.
    if (const size_t held = FileBytesOnLargePagesAt(from); held > page)
        Fail("the data still holds " + std::to_string(held) + " bytes on large pages");
    if (FileBytesOnLargePagesAt(middle) < codeHeld) Fail("the code's large pages were let go of");
    std::_Exit(0);
}

TEST(CodePages, ReadOnlyDataOnLargePagesIsLetGoOfAndCodeIsNot) {
    const Code code = GamesCode(), data = GamesReadOnlyData();
    ASSERT_TRUE(code.laidOut && data.laidOut) << "the game's library is linked on small pages' boundaries";
    ASSERT_GE(data.WholePages(), 2u);
    if (!SystemMovesCodeOntoLargePages()) GTEST_SKIP() << "this system keeps code on small pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LetGoOfDataOnLargePages(code, data), testing::ExitedWithCode(0), "");
}

TEST(CodePages, OnlyTheLibrariesLoadedSinceAreLetGoOfAndTheyStillRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LetGoOfALibraryAndRunIt(), testing::ExitedWithCode(0), "");
}

}  // namespace
#endif
