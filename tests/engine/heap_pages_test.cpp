#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/heap_pages.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerHeap = true;
#elif defined(__has_feature)
constexpr bool sanitizerHeap = __has_feature(address_sanitizer) || __has_feature(leak_sanitizer);
#else
constexpr bool sanitizerHeap = false;
#endif
#if defined(__GLIBC__)
constexpr bool glibcHeap = !sanitizerHeap;
#else
constexpr bool glibcHeap = false;
#endif

// The flags of the mapping of this process that holds the address, as the system lists them.
std::string FlagsOfMappingAt(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(maps, line);) {
        uintptr_t begin = 0, end = 0;
        char dash = 0;
        if (std::istringstream(line) >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.starts_with("VmFlags:")) {
            return line;
        }
    }
    return {};
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::_Exit(1);
}

// Whether this system gives large pages to memory that asks for them.
bool SystemGivesLargePages() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// The heap as a process finds it before it has grown, and as one that has run for a while leaves it: a block of some
// megabytes freed between others, larger than what the heap's top holds.
void FreshHeap() {}
void HeapWithAFreedBlockLargerThanItsTop() {
#if defined(__GLIBC__)
    // Once a block that it mapped apart is freed, the library serves blocks up to that size from the heap.
    std::free(std::malloc(8u << 20));
    void* const freed = std::malloc(mallinfo2().keepcost + (2u << 20));
    // Keeps the freed block from going back into the top: a block too large for the library's caches of small ones
    // and for what else the heap holds free, so taken from the top.
    [[maybe_unused]] void* const after = std::malloc(256u << 10);
    std::free(freed);
#endif
}

// Run in a process of its own, whose heap no other test has used and where nothing has been prepared: exits with 0
// where the heap's room was advised once and a large block lies in it, and says otherwise why not.
[[noreturn]] void PrepareAndLookAtALargeBlock(void (*leaveHeap)()) {
    leaveHeap();
    if (!HeapPages::Prepare()) Fail("nothing was advised");
    if (HeapPages::Prepare()) Fail("a second call asks again");
    // A block of some megabytes, which the library would otherwise map apart on small pages, lies in the heap's room.
    void* const block = std::malloc(24u << 20);
    const std::string flags = block ? FlagsOfMappingAt(static_cast<char*>(block) + (12u << 20)) : "";
    if (flags.find(" hg") == std::string::npos) Fail("the block lies where the flags are \"" + flags + "\"");
    std::_Exit(0);
}

TEST(HeapPages, TheHeapsRoomIsAdvisedOnceAndLargeBlocksComeFromIt) {
    if (!glibcHeap) GTEST_SKIP() << "the heap is not the C library's that this is built for";
    if (!SystemGivesLargePages()) GTEST_SKIP() << "this system gives no large pages";
    // A new process, not a copy of this one, whose heap other tests have grown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PrepareAndLookAtALargeBlock(FreshHeap), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PrepareAndLookAtALargeBlock(HeapWithAFreedBlockLargerThanItsTop), testing::ExitedWithCode(0), "");
}

// The megabytes that this process holds in memory.
long ResidentMegabytes() {
    std::ifstream pages("/proc/self/statm");
    long size = 0, resident = 0;
    pages >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE) >> 20;
}

// Run in a process of its own: a thread takes blocks as a decoder of a picture does, the size of a page of sprites,
// frees its own and hands on the pixels, which are freed later on this thread. Exits with 0 where the process then
// holds no more than it did, and says otherwise how much more.
[[noreturn]] void DecodeOnAThreadAndFree() {
    if (!HeapPages::Prepare()) Fail("nothing was advised");
    constexpr size_t pixels = 16u << 20;
    const long before = ResidentMegabytes();
    void* handedOn = nullptr;
    std::thread([&] {
        const HeapPages::GivingBack givingBack;
        void* const inflated = std::malloc(pixels + 4096);
        std::memset(inflated, 1, pixels);
        void* const decoded = std::malloc(pixels);
        std::memset(decoded, 2, pixels);
        std::free(inflated);
        handedOn = std::malloc(pixels);
        std::memcpy(handedOn, decoded, pixels);
        std::free(decoded);
    }).join();
    {
        const HeapPages::GivingBack givingBack;
        std::free(handedOn);
    }
    HeapPages::GiveBackFreed();
    if (const long grown = ResidentMegabytes() - before; grown > 4)
        Fail("it holds " + std::to_string(grown) + " MB more");
    std::_Exit(0);
}

TEST(HeapPages, WhatAThreadTookIsGivenBackOnceFreed) {
    if (!glibcHeap) GTEST_SKIP() << "the heap is not the C library's that this is built for";
    if (!SystemGivesLargePages()) GTEST_SKIP() << "this system gives no large pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DecodeOnAThreadAndFree(), testing::ExitedWithCode(0), "");
}

// Whether each page of the stretch holds memory.
std::vector<bool> PagesHeld(const char* begin, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(begin) + bytes + page - 1) & ~(page - 1);
    std::vector<unsigned char> held((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, held.data()) != 0) Fail("mincore failed");
    return {held.begin(), held.end()};
}

// Run in a process of its own: a block made as a software driver makes a picture's memory, zeros but for one byte that
// was written; beside it, made just before, a smaller one that the heap's top gives too, or one as large that another
// thread's heap maps apart meanwhile, which its owner fills with zeros and more. Exits with 0 where the block's pages
// but the written one's and those of its marks are given back, read as zeros still and hold no memory, and the other
// block is as it was, each of its pages held.
[[noreturn]] void MakeAPictureUnwritten(bool besideOnAThread) {
    if (!HeapPages::Prepare()) Fail("nothing was advised");
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr size_t bytes = 4u << 20;
    const size_t written = bytes / 2;
    const size_t besideBytes = besideOnAThread ? bytes : bytes / 2;
    char* beside = nullptr;
    char* block = nullptr;
    const auto makeBeside = [&] {
        if (besideOnAThread) {
            // Mapped apart as the library maps a large block, between pages that keep the system from joining the
            // mapping to its neighbours.
            void* const mapped = mmap(nullptr, bytes + 3 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            char* const inner = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped) + page;
            if (inner && mprotect(inner, bytes + page, PROT_READ | PROT_WRITE) == 0) beside = inner + 16;
        } else {
            beside = static_cast<char*>(std::malloc(besideBytes));
        }
        if (!beside) Fail("no block beside");
        std::memset(beside, 0, besideBytes);
        beside[0] = 7;
    };
    const size_t givenBack = HeapPages::MakeUnwritten(
        bytes,
        [&] {
            if (besideOnAThread) {
                std::thread(makeBeside).join();
            } else {
                makeBeside();
            }
            block = static_cast<char*>(std::malloc(bytes));
            std::memset(block, 0, bytes);
            block[written] = 1;
        },
        [&](uint32_t first, uint32_t last) {
            std::memcpy(block, &first, sizeof first);
            std::memcpy(block + bytes - sizeof last, &last, sizeof last);
        });
    // Before reading, which would map the system's page of zeros where one was given back.
    const std::vector<bool> besideHeld = PagesHeld(beside, besideBytes);
    if (std::find(besideHeld.begin(), besideHeld.end(), false) != besideHeld.end())
        Fail("pages of the block beside were given back");
    const size_t whole = (bytes + page - 1) / page * page;
    if (givenBack + 4 * page < whole || givenBack > whole) Fail("gave back " + std::to_string(givenBack));
    for (size_t i = 0; i < bytes; ++i) {
        if (block[i] != (i == written ? 1 : 0)) Fail("byte " + std::to_string(i) + " changed");
    }
    for (size_t i = 0; i < besideBytes; ++i) {
        if (beside[i] != (i == 0 ? 7 : 0)) Fail("the block beside changed");
    }
    std::free(block);
    if (!besideOnAThread) std::free(beside);
    std::_Exit(0);
}

TEST(HeapPages, APictureMadeAsZerosHoldsOnlyThePagesWrittenSince) {
    if (!glibcHeap) GTEST_SKIP() << "the heap is not the C library's that this is built for";
    if (!SystemGivesLargePages()) GTEST_SKIP() << "this system gives no large pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(MakeAPictureUnwritten(false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(MakeAPictureUnwritten(true), testing::ExitedWithCode(0), "");
}

// Run in a process of its own: a block taken while small pages are asked for, of which one byte is written, as a
// driver writes little of its tables; and one taken afterwards. Exits with 0 where the first lies on small pages and
// holds only the pages written, and the second on large pages again, and says otherwise why not.
[[noreturn]] void TakeTablesOnSmallPages() {
    if (!HeapPages::Prepare()) Fail("nothing was advised");
    constexpr size_t bytes = 8u << 20;
    char* tables = nullptr;
    {
        const HeapPages::OnSmallPages onSmallPages;
        tables = static_cast<char*>(std::malloc(bytes));
        if (!tables) Fail("no tables");
        tables[bytes / 2] = 1;
    }
    const std::vector<bool> held = PagesHeld(tables, bytes);
    if (const auto count = std::count(held.begin(), held.end(), true); count > 4)
        Fail(std::to_string(count) + " pages of the tables are held");
    if (const std::string flags = FlagsOfMappingAt(tables + bytes / 2); flags.find(" nh") == std::string::npos)
        Fail("the tables lie where the flags are \"" + flags + "\"");
    char* const after = static_cast<char*>(std::malloc(bytes));
    if (const std::string flags = after ? FlagsOfMappingAt(after + bytes / 2) : "";
        flags.find(" hg") == std::string::npos)
        Fail("the block after lies where the flags are \"" + flags + "\"");
    std::_Exit(0);
}

TEST(HeapPages, WhatIsTakenWhileSmallPagesAreAskedForHoldsOnlyThePagesWritten) {
    if (!glibcHeap) GTEST_SKIP() << "the heap is not the C library's that this is built for";
    if (!SystemGivesLargePages()) GTEST_SKIP() << "this system gives no large pages";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(TakeTablesOnSmallPages(), testing::ExitedWithCode(0), "");
}

}  // namespace
