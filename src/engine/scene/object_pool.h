#pragma once

#include <cstddef>

// The memory of scene objects and their components. Each size has blocks of its own, cut into slots of that size:
// what is made together lies together in memory, a freed slot is the next that its block gives out, and a block all
// of whose slots are free goes back to the heap whole, as a floor's blocks do when the floor is let go. Main thread
// only, as the scene is.
class ObjectPool {
public:
    // Larger sizes come from the heap as they are. An actor's root component and its health, which are read in every
    // frame, are among the pool's, each on lines of its own.
    static constexpr size_t largest = 2048;

    // Aligned to 16 bytes, and to 64 for a size that is a multiple of 64.
    static void* Allocate(size_t size);
    // With the size that it was allocated with.
    static void Free(void* memory, size_t size);

    // Blocks held from the heap, and the slots in use in them.
    static size_t BlocksHeld();
    static size_t SlotsInUse();
    // False under the address sanitizer, where each object has memory of the heap's own, so that a use of one after
    // it was freed is caught.
    static bool Pools();

    // For the lists that an object keeps of its children and components, made and freed with it: in the pool, those
    // of the objects of one shot lie side by side, where the heap put each wherever it had room.
    template <class T>
    struct Allocator {
        using value_type = T;

        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) {}

        T* allocate(size_t count) { return static_cast<T*>(Allocate(count * sizeof(T))); }
        void deallocate(T* memory, size_t count) { Free(memory, count * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const {
            return true;
        }
    };
};
