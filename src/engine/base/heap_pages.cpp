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
#include <sys/uio.h>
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

[[maybe_unused]] constexpr uintptr_t largePage = 2u << 20;

// Set once `Prepare` has asked the library to keep `keptEnd`; how many `GivingBack` and `OnSmallPages` stand, under the
// lock.
struct Settings {
    std::mutex lock;
    bool prepared = false;
    int givingBack = 0;
    int onSmallPages = 0;
    // The heap's room that the system was asked to put on large pages, as far as it still lies in the heap; and where
    // the stretch that the standing `OnSmallPages` put on small pages begins.
    uintptr_t roomBegin = 0;
    uintptr_t roomEnd = 0;
    uintptr_t smallFrom = 0;
};

Settings& TheSettings() {
    // Never destroyed: threads may give back while the program ends.
    static auto* settings = new Settings;
    return *settings;
}

#if defined(HEAP_PAGES_ADVISED)
using Stretch = std::pair<uintptr_t, uintptr_t>;

// The stretches of the address space that are mapped, in order; or only those that can be read and written.
std::vector<Stretch> Mapped(bool writableOnly = false) {
    std::vector<Stretch> mapped;
    if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, maps)) {
            unsigned long begin = 0, end = 0;
            char permissions[5] = {};
            if (std::sscanf(line, "%lx-%lx %4s", &begin, &end, permissions) == 3 &&
                (!writableOnly || (permissions[0] == 'r' && permissions[1] == 'w')))
                mapped.emplace_back(begin, end);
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

// The first place from `from` on, short of `to`, that holds `word`, on a boundary of its size; 0 where none does. What
// it reads may be another thread's and be unmapped meanwhile, so it reads through the system, which fails rather than
// faults.
uintptr_t FindWord(uintptr_t from, uintptr_t to, uint32_t word) {
    constexpr size_t chunk = 64u << 10;
    static thread_local std::vector<uint32_t> read(chunk / sizeof word);
    for (uintptr_t at = (from + sizeof word - 1) & ~uintptr_t{sizeof word - 1}; at + sizeof word <= to;) {
        const size_t wanted = std::min<size_t>(chunk, (to - at) & ~size_t{sizeof word - 1});
        iovec here{read.data(), wanted}, there{reinterpret_cast<void*>(at), wanted};
        const ssize_t got = process_vm_readv(getpid(), &here, 1, &there, 1, 0);
        if (got < static_cast<ssize_t>(sizeof word)) return 0;
        const size_t words = static_cast<size_t>(got) / sizeof word;
        if (const auto found = std::find(read.begin(), read.begin() + static_cast<ptrdiff_t>(words), word);
            found != read.begin() + static_cast<ptrdiff_t>(words))
            return at + static_cast<uintptr_t>(found - read.begin()) * sizeof word;
        at += words * sizeof word;
    }
    return 0;
}

// Where the first heap's free end begins: the library takes a block from there before it maps one apart.
uintptr_t TopBegin() { return reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost; }

// A heap that gave its end back and grew again holds the advice no more where it grew.
void KeepRoomWithinHeap(Settings& settings) {
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(largePage - 1);
    settings.roomEnd = std::max(settings.roomBegin, std::min(settings.roomEnd, end));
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
    if (advised) {
        settings.roomBegin = from;
        settings.roomEnd = to;
    }
    return advised;
#else
    return false;
#endif
}

void HeapPages::GiveBackFreed() {
#if defined(HEAP_PAGES_TRIMMED)
    if (sanitizerHeap) return;
    malloc_trim(0);
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    KeepRoomWithinHeap(settings);
#endif
#endif
}

size_t HeapPages::MakeUnwritten(size_t bytes, const std::function<void()>& make,
                                const std::function<void(uint32_t first, uint32_t last)>& mark) {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (sanitizerHeap || !settings.prepared || bytes < 2 * sizeof(uint32_t)) {
        make();
        return 0;
    }
    const std::vector<Stretch> before = Mapped();
    // The heap's top, which the library takes a block from before it maps one apart.
    const uintptr_t topBegin = TopBegin();
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min<size_t>(bytes, 32u << 20)));
    make();
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t topAfter = TopBegin();
    // Where the block may lie: a mapping of its own, or the heap's top with whatever else was taken from it. Another
    // thread's block made meanwhile may lie in either, as large and still being written: only what lies between the
    // marks is the block's.
    std::vector<Stretch> places;
    for (const Stretch& fresh : NewlyMapped(before, Mapped(true))) {
        if (fresh.second - fresh.first >= bytes) places.push_back(fresh);
    }
    const bool fromTheTop = topAfter >= topBegin + bytes;
    if (fromTheTop) places.emplace_back(topBegin, topAfter);
    // Words with no zero byte, new for each block.
    static uint32_t blocksMarked = 0;
    const uint32_t first = 0x80808080u | ((++blocksMarked * 0x9e3779b9u) & 0x7f7f7f7fu);
    const uint32_t last = first ^ 0x7f7f7f7fu;
    mark(first, last);
    size_t givenBack = 0;
    for (const auto& [begin, end] : places) {
        // The block's first bytes lie after the library's record and whatever the maker took before it, mostly near
        // the start of its place.
        const uintptr_t start = FindWord(begin, end, first);
        // A row may be padded, but the block is no more than twice its pixels.
        const uintptr_t finish =
            start ? FindWord(start + bytes - sizeof last, std::min(end, start + 2 * bytes), last) : 0;
        if (!finish) continue;
        const uintptr_t from = (start + sizeof first + page - 1) & ~(page - 1), to = finish & ~(page - 1);
        if (to <= from) break;
        // The top's room is on large pages, of which a write would take a whole one again.
        if (fromTheTop && begin == topBegin) madvise(reinterpret_cast<void*>(from), to - from, MADV_NOHUGEPAGE);
        givenBack = GiveBackZeroPages(from, to);
        break;
    }
    mark(0, 0);
    return givenBack;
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
    if (!settings.prepared || --settings.givingBack > 0) return;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(keptEnd));
    KeepRoomWithinHeap(settings);
#endif
}

// The stretch from the large page after the free end's start to the room's end goes on small pages; afterwards, the
// part of it beyond the large page after where the free end then starts goes back on large ones.
HeapPages::OnSmallPages::OnSmallPages() {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (!settings.prepared || settings.onSmallPages++ > 0) return;
    KeepRoomWithinHeap(settings);
    const uintptr_t top = (TopBegin() + largePage - 1) & ~(largePage - 1);
    settings.smallFrom = std::clamp(top, settings.roomBegin, settings.roomEnd);
    if (settings.smallFrom < settings.roomEnd)
        madvise(reinterpret_cast<void*>(settings.smallFrom), settings.roomEnd - settings.smallFrom, MADV_NOHUGEPAGE);
#endif
}

HeapPages::OnSmallPages::~OnSmallPages() {
#if defined(HEAP_PAGES_ADVISED)
    Settings& settings = TheSettings();
    const std::scoped_lock held(settings.lock);
    if (!settings.prepared || --settings.onSmallPages > 0) return;
    KeepRoomWithinHeap(settings);
    const uintptr_t top = (TopBegin() + largePage - 1) & ~(largePage - 1);
    const uintptr_t resume = std::max(top, settings.smallFrom);
    if (resume < settings.roomEnd) madvise(reinterpret_cast<void*>(resume), settings.roomEnd - resume, MADV_HUGEPAGE);
#endif
}
