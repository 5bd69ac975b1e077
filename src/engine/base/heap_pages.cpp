#include "engine/base/heap_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

// The C library's heap settings and the system's advice, where both are to be had.
#if defined(__linux__) && defined(__GLIBC__)
#if __GLIBC_PREREQ(2, 33)
#define HEAP_PAGES_TRIMMED 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(MADV_HUGEPAGE)
#define HEAP_PAGES_ADVISED 1
#endif
#endif
#endif

namespace {

// The sanitizer's heap is its own, and knows nothing of the C library's settings.
#if defined(__SANITIZE_ADDRESS__)
[[maybe_unused]] constexpr bool sanitizerHeap = true;
#elif defined(__has_feature)
[[maybe_unused]] constexpr bool sanitizerHeap = __has_feature(address_sanitizer) || __has_feature(leak_sanitizer);
#else
[[maybe_unused]] constexpr bool sanitizerHeap = false;
#endif

// What the heap keeps free at its end before it gives that back, once prepared.
[[maybe_unused]] constexpr size_t keptEnd = 2 * HeapPages::room;
// What it keeps while something is being given back.
[[maybe_unused]] constexpr size_t keptEndGivingBack = 1u << 20;

// Set once `Prepare` has asked the library to keep `keptEnd`; how many `GivingBack` stand, under the lock.
struct Settings {
    std::mutex lock;
    bool prepared = false;
    int givingBack = 0;
};

Settings& TheSettings() {
    // Never destroyed: threads may give back while the program ends.
    static auto* settings = new Settings;
    return *settings;
}

#if defined(HEAP_PAGES_ADVISED)
using Stretch = std::pair<uintptr_t, uintptr_t>;

// The stretches of the address space that are mapped, in order.
std::vector<Stretch> Mapped() {
    std::vector<Stretch> mapped;
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, maps)) {
            unsigned long begin = 0, end = 0;
            if (std::sscanf(line, "%lx-%lx", &begin, &end) == 2) mapped.emplace_back(begin, end);
            // The rest of a line longer than the buffer.
            while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, maps)) {
            }
        }
        std::fclose(maps);
    }
    return mapped;
}

// What `after` maps that `before` did not, where neighbouring mappings may have been merged into one.
std::vector<Stretch> NewlyMapped(const std::vector<Stretch>& before, const std::vector<Stretch>& after) {
    std::vector<Stretch> fresh;
    size_t old = 0;
    for (auto [begin, end] : after) {
        while (begin < end) {
            while (old < before.size() && before[old].second <= begin) ++old;
            if (old == before.size() || before[old].first >= end) {
                fresh.emplace_back(begin, end);
                break;
            }
            if (before[old].first > begin) fresh.emplace_back(begin, before[old].first);
            begin = std::max(begin, before[old].second);
        }
    }
    return fresh;
}

// Gives back the pages of a stretch that read as zeros, in runs.
size_t GiveBackZeroPages(uintptr_t begin, uintptr_t end) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    static const std::vector<char> zeros(page);
    size_t givenBack = 0;
    uintptr_t run = begin;
    const auto giveBackRun = [&](uintptr_t to) {
        if (to > run && madvise(reinterpret_cast<void*>(run), to - run, MADV_DONTNEED) == 0) givenBack += to - run;
    };
    for (uintptr_t at = begin; at < end; at += page) {
        if (std::memcmp(reinterpret_cast<const void*>(at), zeros.data(), page) != 0) {
            giveBackRun(at);
            run = at + page;
        }
    }
    giveBackRun(end);
    return givenBack;
}
#endif

}  // namespace

bool HeapPages::Prepare() {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (sanitizerHeap || settings.prepared) return false;
    settings.prepared = true;
    constexpr uintptr_t largePage = 2u << 20;
    // Blocks of up to 32 MiB, the most that the library allows, come from the heap rather than from mappings of their
    // own, each on small pages; and the heap keeps its room rather than giving the top back as it empties, which would
    // also take the large pages' advice with it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(keptEnd));
    // The next time the heap grows it grows by `room` more than it was asked: a block larger than all that the heap
    // holds free makes it grow now, since no freed block within it is large enough, nor its top, and the top then runs
    // from the block's end to the heap's. A block only larger than the top would be taken from a freed one where one is
    // larger, as a heap that has already grown and given back holds. Later growth is by the library's usual 128 KiB
    // more.
    mallopt(M_TOP_PAD, static_cast<int>(room));
    const size_t ask = mallinfo2().fordblks + (64u << 10);
    void* const block = std::malloc(ask);
    mallopt(M_TOP_PAD, 128 << 10);
    if (!block) return false;
    const auto begin = reinterpret_cast<uintptr_t>(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = (begin + largePage - 1) & ~(largePage - 1), to = end & ~(largePage - 1);
    // Where the heap could not grow in place the library maps its room elsewhere, and the heap's end says nothing of
    // it.
    const bool grewInPlace = begin < end && end - begin >= room;
    const bool advised =
        grewInPlace && to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    std::free(block);
    return advised;
#else
    return false;
#endif
}

void HeapPages::GiveBackFreed() {
#if defined(HEAP_PAGES_TRIMMED)
    if (!sanitizerHeap) malloc_trim(0);
#endif
}

size_t HeapPages::MakeUnwritten(size_t bytes, const std::function<void()>& make) {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (sanitizerHeap || !settings.prepared) {
        make();
        return 0;
    }
    const std::vector<Stretch> before = Mapped();
    // The heap's top, which the library takes a block from before it maps one apart.
    const auto topBegin = reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<size_t>(bytes, 32u << 20)));
    make();
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The block's own mapping; another thread's large block made meanwhile may lie beside it, or be another, and is
    // left as it is.
    const std::vector<Stretch> fresh = NewlyMapped(before, Mapped());
    const auto isTheBlock = [&](const Stretch& stretch) {
        const size_t size = stretch.second - stretch.first;
        return size >= bytes && size <= bytes + 16 * page;
    };
    if (const auto found = std::count_if(fresh.begin(), fresh.end(), isTheBlock); found == 1) {
        const Stretch block = *std::find_if(fresh.begin(), fresh.end(), isTheBlock);
        // The library's record of the block lies in its first page.
        return GiveBackZeroPages(block.first + page, block.second);
    }
    // Else taken from the heap's top, with whatever else `make` took from it, where the room is on large pages, of
    // which a write would take a whole one again.
    const auto topAfter = reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
    if (topAfter < topBegin + bytes) return 0;
    const uintptr_t from = (topBegin + 2 * page - 1) & ~(page - 1), to = topAfter & ~(page - 1);
    madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
    return GiveBackZeroPages(from, to);
#else
    make();
    return 0;
#endif
}

// The library gives back a heap's free end as a block is freed into it only where that end passes its threshold, which
// `Prepare` raised for the first heap's sake. Other threads that free meanwhile give back a little more than they would
// have, as `GiveBackFreed` does anyway.
HeapPages::GivingBack::GivingBack() {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (settings.prepared && settings.givingBack++ == 0) mallopt(M_TRIM_THRESHOLD, static_cast<int>(keptEndGivingBack));
#endif
}

HeapPages::GivingBack::~GivingBack() {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (settings.prepared && --settings.givingBack == 0) mallopt(M_TRIM_THRESHOLD, static_cast<int>(keptEnd));
#endif
}
