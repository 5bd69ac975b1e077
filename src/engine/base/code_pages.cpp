#include "engine/base/code_pages.h"

#include <cstdint>

// The loaded objects' headers and the system's advice, where both are to be had.
#if defined(__linux__) && __has_include(<link.h>)
#include <link.h>
#include <sys/mman.h>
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
        void* const at = reinterpret_cast<void*>(from);
        // The first lets the system keep the stretch on large pages, the second moves it there now rather than
        // whenever the system's own pass comes to it.
        if (madvise(at, to - from, MADV_HUGEPAGE) == 0 && madvise(at, to - from, MADV_COLLAPSE) == 0)
            *static_cast<size_t*>(moved) += to - from;
    }
    return 0;
}

}  // namespace
#endif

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
