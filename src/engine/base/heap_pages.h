#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The heap's memory on the processor's large pages, where the system gives them. A crowded frame walks tens of
// megabytes of the heap (the physics' bodies and contacts, the colliders' index, the update lists, the draw list) as
// well as the scene's pool, which has large pages of its own: over pages of 4 KiB a walk waits for the address of a
// page as often as for a line.
namespace HeapPages {

// What the heap is given at once, to be put on large pages as it is first written: a page holds memory only once
// written, so this costs room only where the heap is used.
inline constexpr size_t room = 128u << 20;

// Once, at the start of the program, before the heap has grown: with the C library that this is built for, the heap
// then takes its first `room` bytes in one stretch that the system is asked to back with large pages, and keeps it,
// and blocks of up to 32 MiB come from there rather than from mappings of their own. False where nothing was asked:
// another C library, the address sanitizer's heap, a system without large pages, a heap that already holds some 32 MiB
// free, or a second call.
bool Prepare();

// Gives the system back the pages that the heap holds free, in every thread's heap, for a moment when large blocks have
// been freed that the heap would otherwise keep: a picture's pixels once the graphics device holds its own copy, or
// what the driver's shader compiler used. Takes a few milliseconds; does nothing where the C library has no such call.
void GiveBackFreed();

// Calls `make`, which is to allocate one block of at least `bytes` and fill it with zeros, as a software graphics
// driver makes the memory of a picture that it is given no pixels for. The block is mapped on small pages of its own,
// and its pages that still read as zeros afterwards are given back to the system: they read as zeros still, and hold
// memory only once written again. `mark(first, last)` is then to write the word `first` at the block's first `bytes`'
// start and `last` at their end, through whoever owns it, and `mark(0, 0)` zeros again: the block is told by them from
// what other threads may have taken meanwhile, which only its owner writes. Returns the bytes given back, 0 where the
// marks were not found, where no block of that size was made or where the C library has no such setting.
size_t MakeUnwritten(size_t bytes, const std::function<void()>& make,
                     const std::function<void(uint32_t first, uint32_t last)>& mark);

// While one stands, on any thread, a heap gives the system back the free stretch at its end as soon as a block freed
// into it leaves more than a megabyte there. Otherwise a thread's heap keeps that stretch for as long as the program
// runs: the room that `Prepare` keeps for the first heap holds for every thread's, and `GiveBackFreed` gives back the
// first heap's end alone. For a thread that takes and frees large blocks once, as one that decodes a picture, and for
// freeing what such a thread took.
class GivingBack {
public:
    GivingBack();
    ~GivingBack();
    GivingBack(const GivingBack&) = delete;
    GivingBack& operator=(const GivingBack&) = delete;
};

// While one stands, what the first heap gives from its free end lies on small pages, and stays on them once it has
// gone: for a library that takes large tables and writes little of them, as a software graphics driver does for each
// program that it builds (tens of kilobytes for each shader, nearly all of it never written) and for a picture made
// without pixels, much of which may never be drawn on. On a large page, the first byte written would hold the whole
// of it. Blocks freed meanwhile and taken again are as they were.
class OnSmallPages {
public:
    OnSmallPages();
    ~OnSmallPages();
    OnSmallPages(const OnSmallPages&) = delete;
    OnSmallPages& operator=(const OnSmallPages&) = delete;
};

}  // namespace HeapPages
