#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

// Whether this system gives large pages to memory that asks for them.
bool SystemGivesLargePages() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

TEST(HeapPages, TheHeapsRoomIsAdvisedOnceAndLargeBlocksComeFromIt) {
    if (!glibcHeap) GTEST_SKIP() << "the heap is not the C library's that this is built for";
    if (!SystemGivesLargePages()) GTEST_SKIP() << "this system gives no large pages";
    ASSERT_TRUE(HeapPages::Prepare());
    EXPECT_FALSE(HeapPages::Prepare()) << "a second call asks again";

    // A block of some megabytes, which the library would otherwise map apart on small pages, lies in the heap's room.
    void* const block = std::malloc(24u << 20);
    ASSERT_NE(block, nullptr);
    const std::string flags = FlagsOfMappingAt(static_cast<char*>(block) + (12u << 20));
    std::free(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

}  // namespace
