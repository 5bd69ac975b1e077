#include "engine/base/zeroed_pages.h"

#include <cstdlib>
#include <new>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#endif

namespace {

// A leak checker looks for pointers through the heap, not through pages mapped apart: under the address sanitizer the
// memory is the heap's, so that what a table points to is found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool heapOnly = true;
#elif defined(__has_feature)
constexpr bool heapOnly = __has_feature(address_sanitizer) || __has_feature(leak_sanitizer);
#else
constexpr bool heapOnly = false;
#endif

#if defined(__unix__) || defined(__APPLE__)
constexpr bool mapsPages = !heapOnly;
#else
constexpr bool mapsPages = false;
#endif

}  // namespace

#if defined(__unix__) || defined(__APPLE__)
// A program built with a leak checker may load this code built without one (a fuzzer does): the checker then does not
// know of the pages, and whatever a table there points to would read as lost. Where a checker is linked in it is told
// of them; elsewhere these are null.
extern "C" {
__attribute__((weak)) void __lsan_register_root_region(const void* begin, size_t size);
__attribute__((weak)) void __lsan_unregister_root_region(const void* begin, size_t size);
}
#endif

// Pages mapped apart are given a frame of memory by the system only once they are written; until then they read as
// zeros.
void* ZeroedPages::Take(size_t bytes) {
    if constexpr (mapsPages) {
        void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        if (__lsan_register_root_region) __lsan_register_root_region(memory, bytes);
        return memory;
    }
    void* const memory = std::calloc(bytes, 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void ZeroedPages::GiveBack(void* memory, size_t bytes) {
    if (!memory) return;
    if constexpr (mapsPages) {
        if (__lsan_unregister_root_region) __lsan_unregister_root_region(memory, bytes);
        munmap(memory, bytes);
    } else {
        std::free(memory);
    }
}

bool ZeroedPages::MapsPages() { return mapsPages; }
