#include "engine/base/code_pages.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The loaded objects' headers and the system's advice, where both are to be had.
#if defined(__linux__) && __has_include(<link.h>)
#include <link.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#if defined(MADV_HUGEPAGE)
#define CODE_PAGES_ADVISED 1
// Moves memory onto large pages at once, where the system knows it (Linux 6.1 on); older headers lack the name.
#if !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25
#endif
#endif
#endif

#if defined(CODE_PAGES_ADVISED)
namespace {

// Each executable segment's whole large pages, where the segment lies on the boundaries that the file agrees with.
int MoveCode(dl_phdr_info* info, size_t, void* moved) {
    constexpr uintptr_t page = CodePages::largePage;
    if (info->dlpi_addr % page != 0) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || segment.p_align < page ||
            (segment.p_vaddr - segment.p_offset) % page != 0)
            continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr, end = begin + segment.p_memsz;
        const uintptr_t from = (begin + page - 1) & ~(page - 1), to = end & ~(page - 1);
        if (to <= from) continue;
        if (CodePages::MoveOntoLargePages(reinterpret_cast<void*>(from), to - from))
            *static_cast<size_t*>(moved) += to - from;
    }
    return 0;
}

}  // namespace
#endif

bool CodePages::MoveOntoLargePages([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes) {
#if defined(CODE_PAGES_ADVISED)
    // The first lets the system keep the stretch on large pages, the second moves it there now rather than whenever
    // the system's own pass comes to it. That fails for the moment while another process moves the same pages.
    if (madvise(at, bytes, MADV_HUGEPAGE) != 0) return false;
    for (int tries = 0; tries < 50; ++tries) {
        if (madvise(at, bytes, MADV_COLLAPSE) == 0) return true;
        if (errno != EAGAIN) return false;
        const timespec pause{0, 2'000'000};
        nanosleep(&pause, nullptr);
    }
#endif
    return false;
}

size_t CodePages::Prepare() {
#if defined(CODE_PAGES_ADVISED)
    static bool prepared = false;
    if (prepared) return 0;
    prepared = true;
    size_t moved = 0;
    dl_iterate_phdr(MoveCode, &moved);
    return moved;
#else
    return 0;
#endif
}

#if defined(__linux__) && __has_include(<link.h>)
#define CODE_PAGES_LISTED 1
namespace {

// What the loader gives: the name of the main program is empty.
int AddName(dl_phdr_info* info, size_t, void* names) {
    static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
    return 0;
}

// A stretch of the address space that holds a file's bytes as the file has them: mapped without writing, with no page
// changed since (a page written once is the process's own), and on small pages where it is code, which `Prepare` may
// have put on large ones.
struct Unchanged {
    uintptr_t begin, end;
};

// As the system lists the process's mappings.
std::vector<Unchanged> UnchangedMappings() {
    std::vector<Unchanged> found;
    FILE* const maps = std::fopen("/proc/self/smaps", "r");
    if (!maps) return found;
    Unchanged mapping{};
    bool unchanged = false, code = false;
    const auto close = [&] {
        if (unchanged) found.push_back(mapping);
    };
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long begin = 0, end = 0, inode = 0;
        char permissions[8] = {};
        long kilobytes = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %lu", &begin, &end, permissions, &inode) == 4) {
            close();
            mapping = {begin, end};
            unchanged = inode != 0 && permissions[1] != 'w';
            code = permissions[2] == 'x';
        } else if ((std::sscanf(line, "Anonymous: %ld", &kilobytes) == 1 ||
                    (code && std::sscanf(line, "FilePmdMapped: %ld", &kilobytes) == 1)) &&
                   kilobytes > 0) {
            unchanged = false;
        }
    }
    close();
    std::fclose(maps);
    return found;
}

struct LettingGo {
    const std::vector<std::string>* before;
    std::vector<Unchanged> unchanged;
    size_t bytes = 0;
};

int LetGoOf(dl_phdr_info* info, size_t, void* context) {
    auto& lettingGo = *static_cast<LettingGo*>(context);
    const std::string_view name = info->dlpi_name;
    if (name.empty() || std::ranges::find(*lettingGo.before, name) != lettingGo.before->end()) return 0;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        // Writable segments hold what the loader and the library wrote, read-only ones after relocation included.
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W)) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        const uintptr_t from = (begin + page - 1) & ~(page - 1), to = (begin + segment.p_memsz) & ~(page - 1);
        for (const Unchanged& mapping : lettingGo.unchanged) {
            const uintptr_t low = std::max(from, mapping.begin), high = std::min(to, mapping.end);
            if (low < high && madvise(reinterpret_cast<void*>(low), high - low, MADV_DONTNEED) == 0)
                lettingGo.bytes += high - low;
        }
    }
    return 0;
}

}  // namespace
#endif

std::vector<std::string> CodePages::Loaded() {
    std::vector<std::string> names;
#if defined(CODE_PAGES_LISTED)
    dl_iterate_phdr(AddName, &names);
#endif
    return names;
}

size_t CodePages::LetGoOfLoadedSince(const std::vector<std::string>& before) {
#if defined(CODE_PAGES_LISTED)
    LettingGo lettingGo{&before, UnchangedMappings()};
    dl_iterate_phdr(LetGoOf, &lettingGo);
    return lettingGo.bytes;
#else
    return 0;
#endif
}
