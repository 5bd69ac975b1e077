#include "engine/scene/object_pool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool heapOnly = true;
#elif defined(__has_feature)
constexpr bool heapOnly = __has_feature(address_sanitizer);
#else
constexpr bool heapOnly = false;
#endif

std::align_val_t AlignmentOf(size_t size) { return std::align_val_t{size % 64 == 0 ? 64u : 16u}; }

// A block is aligned to its own size, so that a slot finds its block from its address alone.
constexpr size_t blockSize = 32 * 1024, headerSize = 64, granule = 16;
constexpr size_t sizeCount = ObjectPool::largest / granule;
// From this size on a slot takes whole cache lines, so that each one starts on a line, as its block's first does: a
// large component keeps what its every step reads on its first lines, which would otherwise lie on one line more for
// every slot that starts partway along one. The room so left over is less than a tenth of the slot.
constexpr size_t line = 64, wholeLinesFrom = 512;

struct FreedSlot {
    FreedSlot* next;
};

// The first bytes of each block.
struct Block {
    // Among the blocks of its size that have a slot to give.
    Block *previous, *next;
    FreedSlot* freed;
    // The slots from here to `end` have never been given out.
    char *fresh, *end;
    uint32_t inUse;
    bool hasRoom;

    bool IsFull() const { return !freed && fresh == end; }
};
static_assert(sizeof(Block) <= headerSize);

// Blocks are cut from regions of 2 MiB, the size of the processor's large pages, which the system is asked to back
// with such pages where it can. A crowded fight walks thousands of objects and components over hundreds of blocks in
// every frame, many more small pages than the processor keeps the addresses of, so that a walk from one object to the
// next would often wait for the page's address as well; one large page holds the addresses of 64 blocks. A large page
// is memory held whole, though, and the last region, which a floor fills in part, would hold 2 MB for the few blocks
// that it gives out. So a region that goes beyond the most that were ever held at once, or up to it, starts on small
// pages, which hold only the blocks that were used, and is put on a large page once all of its blocks have been given
// out; one below that, as a floor's are while they are made again after the last floor let theirs go, is likely to
// fill as the last did, and starts on a large page as it is first written, which costs less than moving it there.
// A region whose blocks are all free goes back to the system, but for the last one emptied, which is kept for the next
// blocks.
class Regions {
public:
    static constexpr size_t regionSize = 2 * 1024 * 1024, blocksInRegion = regionSize / blockSize;
    static_assert(blocksInRegion == 64, "a region's free blocks are the bits of one word");

    void* TakeBlock() {
        size_t index = 0;
        while (index < regions.size() && regions[index].free == 0) ++index;
        if (index == regions.size()) {
            regions.push_back(Map(regions.size() + 1 < most));
            most = std::max(most, regions.size());
        }
        if (index == spare) spare = none;
        Region& region = regions[index];
        const int block = std::countr_zero(region.free);
        region.free &= region.free - 1;
        if (region.free == 0 && !std::exchange(region.onLargePage, true)) PutOnLargePage(region.base);
        return region.base + static_cast<size_t>(block) * blockSize;
    }

    void GiveBack(void* block) {
        const auto address = reinterpret_cast<uintptr_t>(block);
        const uintptr_t base = address & ~(regionSize - 1);
        size_t index = 0;
        while (reinterpret_cast<uintptr_t>(regions[index].base) != base) ++index;
        Region& region = regions[index];
        region.free |= uint64_t{1} << ((address - base) / blockSize);
        if (region.free != ~uint64_t{0}) return;
        // One empty region is kept; the one kept before goes.
        if (spare != none) {
            Unmap(regions[spare].base);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(spare));
            if (spare < index) --index;
        }
        spare = index;
    }

private:
    struct Region {
        char* base;
        uint64_t free = ~uint64_t{0};  // A bit for each block.
        bool onLargePage = false;
    };

    // A region is taken from the heap, not mapped apart, so that a leak checker that looks through the heap for
    // pointers finds what the pool's slots point to; a request this large is mapped by the allocator anyway.
    static Region Map(bool onLargePage) {
        void* const memory = std::aligned_alloc(regionSize, regionSize);
        if (!memory) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
        // Where the system puts all memory on large pages as it is first written, one on small pages waits until it is
        // full.
        madvise(memory, regionSize, onLargePage ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#endif
        return {static_cast<char*>(memory), ~uint64_t{0}, onLargePage};
    }

    // At once, where the system can: left to itself it would move the region in its own time, seconds later. The C
    // library's headers may not name the kernel's advice to move it now (MADV_COLLAPSE); a kernel that does not know
    // it refuses it, and moves the region in its own time.
    static void PutOnLargePage([[maybe_unused]] char* base) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
#if defined(MADV_COLLAPSE)
        constexpr int moveNow = MADV_COLLAPSE;
#else
        constexpr int moveNow = 25;
#endif
        madvise(base, regionSize, MADV_HUGEPAGE);
        madvise(base, regionSize, moveNow);
#endif
    }

    static void Unmap(char* base) { std::free(base); }

    static constexpr size_t none = SIZE_MAX;
    std::vector<Region> regions;
    size_t spare = none;  // The empty region kept.
    size_t most = 0;      // The most regions held at once.
};

struct Size {
    Block* roomy = nullptr;
    size_t slot = 0;
};

struct Pool {
    std::array<Size, sizeCount> sizes;
    Regions regions;
    size_t blocks = 0, slotsInUse = 0;

    Pool() {
        for (size_t index = 0; index < sizeCount; ++index) {
            const size_t slot = (index + 1) * granule;
            sizes[index].slot = slot >= wholeLinesFrom ? (slot + line - 1) / line * line : slot;
        }
    }

    // Sizes that come to the same slot share its blocks: from whole lines on, the slot of 576 bytes holds anything from
    // 513 on, where each size of 16 bytes more had blocks of its own, each a block part filled.
    static Size& Of(Pool& pool, size_t size) {
        if (size > wholeLinesFrom) size = (size + line - 1) / line * line;
        return pool.sizes[(size + granule - 1) / granule - 1];
    }

    static void Link(Size& size, Block& block) {
        block.hasRoom = true;
        block.previous = nullptr;
        block.next = size.roomy;
        if (size.roomy) size.roomy->previous = &block;
        size.roomy = &block;
    }

    static void Unlink(Size& size, Block& block) {
        block.hasRoom = false;
        (block.previous ? block.previous->next : size.roomy) = block.next;
        if (block.next) block.next->previous = block.previous;
    }

    Block& NewBlock(Size& size) {
        void* memory = regions.TakeBlock();
        ++blocks;
        auto* block = new (memory) Block{};
        block->fresh = static_cast<char*>(memory) + headerSize;
        block->end = block->fresh + (blockSize - headerSize) / size.slot * size.slot;
        Link(size, *block);
        return *block;
    }
};

Pool& ThePool() {
    // Never destroyed: objects held by statics may be freed after it would be.
    static auto& pool = *new Pool;
    return pool;
}

}  // namespace

void* ObjectPool::Allocate(size_t size) {
    if (heapOnly) return ::operator new(size, AlignmentOf(size));
    if (size == 0 || size > largest) return ::operator new(size);
    Pool& pool = ThePool();
    Size& kind = Pool::Of(pool, size);
    Block& block = kind.roomy ? *kind.roomy : pool.NewBlock(kind);
    void* slot;
    if (block.freed) {
        slot = std::exchange(block.freed, block.freed->next);
    } else {
        slot = std::exchange(block.fresh, block.fresh + kind.slot);
    }
    ++block.inUse;
    ++pool.slotsInUse;
    if (block.IsFull()) Pool::Unlink(kind, block);
    return slot;
}

void ObjectPool::Free(void* memory, size_t size) {
    if (!memory) return;
    if (heapOnly) return ::operator delete(memory, AlignmentOf(size));
    if (size == 0 || size > largest) return ::operator delete(memory);
    Pool& pool = ThePool();
    Size& kind = Pool::Of(pool, size);
    auto& block = *reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(memory) & ~(blockSize - 1));
    block.freed = new (memory) FreedSlot{block.freed};
    --block.inUse;
    --pool.slotsInUse;
    if (!block.hasRoom) Pool::Link(kind, block);
    // One empty block is kept for each size, so that shots made and ended in every frame do not take and give back a
    // block each time.
    if (block.inUse == 0 && (kind.roomy != &block || block.next)) {
        Pool::Unlink(kind, block);
        block.~Block();
        pool.regions.GiveBack(&block);
        --pool.blocks;
    }
}

size_t ObjectPool::BlocksHeld() { return ThePool().blocks; }
size_t ObjectPool::SlotsInUse() { return ThePool().slotsInUse; }
bool ObjectPool::Pools() { return !heapOnly; }
