#pragma once

#include <cstddef>

// Memory that reads as zeros and takes room only in the pages that are written: a large table of which a use fills a
// part holds that part alone, where memory cleared by writing zeros holds the whole. Aligned to a page.
namespace ZeroedPages {

// Below this, cleared memory of the heap is as good, and cheaper to ask for.
inline constexpr size_t worthFrom = 256 * 1024;

// Throws std::bad_alloc if there is none.
void* Take(size_t bytes);
// With the size that it was taken with.
void GiveBack(void* memory, size_t bytes);
// Whether the pages are mapped apart, and so take room only where written; otherwise they are cleared memory of the
// heap, as under the address sanitizer.
bool MapsPages();

}  // namespace ZeroedPages
