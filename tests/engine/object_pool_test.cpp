#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

// A component of some weight, so that its slots are its own.
class Ballast : public Component {
public:
    char load[200] = {};
};

struct Slot {
    void* memory;
    size_t size;
};

std::vector<Slot> AllocateMany(std::initializer_list<size_t> sizes, int rounds) {
    std::vector<Slot> slots;
    for (int round = 0; round < rounds; ++round) {
        for (const size_t size : sizes) slots.push_back({ObjectPool::Allocate(size), size});
    }
    return slots;
}

void ExpectApartAndAligned(std::vector<Slot> slots) {
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.memory < b.memory; });
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto address = reinterpret_cast<uintptr_t>(slots[i].memory);
        // A large slot starts on a cache line whatever its size.
        EXPECT_EQ(address % (slots[i].size % 64 == 0 || slots[i].size >= 512 ? 64 : 16), 0u) << slots[i].size;
        if (i + 1 < slots.size())
            ASSERT_LE(address + slots[i].size, reinterpret_cast<uintptr_t>(slots[i + 1].memory)) << "slots overlap";
    }
    // Writing every byte of every slot must not disturb the pool.
    for (const Slot& slot : slots) std::fill_n(static_cast<char*>(slot.memory), slot.size, '\xab');
}

TEST(ObjectPool, SlotsOfEachSizeAreApartAlignedAndTheLastFreedIsGivenOutFirst) {
    if (!ObjectPool::Pools()) GTEST_SKIP() << "the sanitizer's build gives each object memory of its own";
    const size_t blocksBefore = ObjectPool::BlocksHeld(), inUseBefore = ObjectPool::SlotsInUse();
    // 728 and 768, and 1000 and 1024, take slots of one size, from the same blocks.
    std::vector<Slot> slots = AllocateMany({8, 24, 64, 200, 320, 728, 768, 1000, 1024, 1408, 2032}, 2000);
    EXPECT_EQ(ObjectPool::SlotsInUse(), inUseBefore + slots.size());
    ExpectApartAndAligned(slots);

    void* const reused = slots[700].memory;
    ObjectPool::Free(reused, slots[700].size);
    EXPECT_EQ(ObjectPool::Allocate(slots[700].size), reused);

    for (const Slot& slot : slots) ObjectPool::Free(slot.memory, slot.size);
    EXPECT_EQ(ObjectPool::SlotsInUse(), inUseBefore);
    // What stays is at most one empty block of each size, for the next that is made.
    EXPECT_LE(ObjectPool::BlocksHeld(), blocksBefore + 9);

    // Blocks are cut from regions of 64 each, and the regions emptied go back but for one: of one size, over several
    // regions and back, twice, each time from blocks that are whole and given to no one else.
    for (int round = 0; round < 2; ++round) {
        slots = AllocateMany({1024}, 31 * 64 * 4);
        ExpectApartAndAligned(slots);
        for (const Slot& slot : slots) ObjectPool::Free(slot.memory, slot.size);
        EXPECT_EQ(ObjectPool::SlotsInUse(), inUseBefore);
        EXPECT_LE(ObjectPool::BlocksHeld(), blocksBefore + 9);
    }

    // Larger sizes are the heap's.
    void* const large = ObjectPool::Allocate(ObjectPool::largest + 1);
    EXPECT_EQ(ObjectPool::SlotsInUse(), inUseBefore);
    ObjectPool::Free(large, ObjectPool::largest + 1);
}

// And the lists that each object keeps of its components and children.
TEST(ObjectPool, HoldsTheObjectsComponentsAndListsOfAScene) {
    if (!ObjectPool::Pools()) GTEST_SKIP() << "the sanitizer's build gives each object memory of its own";
    const size_t before = ObjectPool::SlotsInUse();
    std::vector<Ref<SceneObject>> objects;
    for (int i = 0; i < 300; ++i) {
        objects.push_back(SceneObject::Create("Crate"));
        objects.back()->Add<Ballast>();
        SceneObject::Create("Lid", objects.back());
    }
    // A crate, its lid, its component, its list of components and its list of children.
    EXPECT_EQ(ObjectPool::SlotsInUse(), before + 300 * 5);
    for (const Ref<SceneObject>& object : objects) object->Destroy();
    RunFrames(1);
    EXPECT_EQ(ObjectPool::SlotsInUse(), before);
}

}  // namespace
