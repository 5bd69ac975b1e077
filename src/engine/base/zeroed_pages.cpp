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

// Pages mapped apart are given a frame of memory by the system only once they are written; until then they read as
// zeros.
void* ZeroedPages::Take(size_t bytes) {
    if constexpr (mapsPages) {
        void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
        return memory;
    }
    void* const memory = std::calloc(bytes, 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void ZeroedPages::GiveBack(void* memory, size_t bytes) {
    if (!memory) return;
    if constexpr (mapsPages) {
        munmap(memory, bytes);
    } else {
        std::free(memory);
    }
}

bool ZeroedPages::MapsPages() { return mapsPages; }
