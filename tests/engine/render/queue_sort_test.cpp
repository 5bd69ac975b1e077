#include "engine/render/queue_sort.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

struct Item {
    uint64_t order;
    uint64_t depth;
    int id;
};

// The upper half of an order is its layer and fineness, the lower its sorting order; the upper half of a depth is the
// depth, the lower the age, which tells every item apart.
Item Make(uint32_t layer, uint32_t order, uint32_t depth, uint32_t age, int id) {
    return {uint64_t{layer} << 32 | order, uint64_t{depth} << 32 | age, id};
}

struct Crowd {
    const char* what;
    size_t count;
    std::function<Item(std::mt19937&, uint32_t age, int id)> make;
};

TEST(QueueSort, SortsAsComparingTheKeysWouldWhateverTheirSpread) {
    const auto pick = [](std::mt19937& random, uint32_t least, uint32_t most) {
        return std::uniform_int_distribution<uint32_t>(least, most)(random);
    };
    const Crowd crowds[] = {
        {"a few layers, close orders, a few depths", 3000,
         [&](std::mt19937& r, uint32_t age, int id) {
             const uint32_t layer = r() % 8 == 0 ? 0x8000'8012u : pick(r, 0x800a, 0x800d);
             constexpr uint32_t depths[] = {0x7fff'ffff, 0x4233'3332, 0x4233'3333, 0x7fff'0000, 0x10};
             return Make(layer, 0x8000'0000u + pick(r, 0, 280), depths[r() % 3 ? 0 : pick(r, 1, 4)], age, id);
         }},
        {"depths of every kind", 2000,
         [&](std::mt19937& r, uint32_t age, int id) { return Make(0x800c, pick(r, 100, 140), r(), age, id); }},
        {"orders over their whole range", 2000,
         [&](std::mt19937& r, uint32_t age, int id) { return Make(0x800c, r(), pick(r, 0, 1), age, id); }},
        {"one layer just large enough, another too small", QueueSort<Item>::fewest + 40,
         [&](std::mt19937& r, uint32_t age, int id) {
             return Make(id < 40 ? 0x8001 : 0x8002, pick(r, 0, 3), pick(r, 5, 6), age, id);
         }},
        {"more layers than are told apart", 1500,
         [&](std::mt19937& r, uint32_t age, int id) { return Make(pick(r, 0, 99), pick(r, 0, 9), 0, age, id); }},
        {"a handful", 20, [&](std::mt19937& r, uint32_t age, int id) { return Make(0, pick(r, 0, 3), 0, age, id); }},
    };
    QueueSort<Item> sort;  // One for all, as a frame keeps it.
    std::mt19937 random(7);
    for (const Crowd& crowd : crowds) {
        // Ages over a range of some thousands, in no order.
        std::vector<uint32_t> ages(crowd.count);
        for (size_t i = 0; i < ages.size(); ++i) ages[i] = 0x8000'2000u + static_cast<uint32_t>(i * 37);
        std::shuffle(ages.begin(), ages.end(), random);
        std::vector<Item> items;
        for (size_t i = 0; i < crowd.count; ++i) items.push_back(crowd.make(random, ages[i], static_cast<int>(i)));

        std::vector<Item> expected = items;
        std::sort(expected.begin(), expected.end(),
                  [](const Item& a, const Item& b) { return std::tie(a.order, a.depth) < std::tie(b.order, b.depth); });
        sort.Sort(items);
        std::vector<int> got, wanted;
        for (size_t i = 0; i < items.size(); ++i) got.push_back(items[i].id), wanted.push_back(expected[i].id);
        EXPECT_EQ(got, wanted) << crowd.what;
    }
}

}  // namespace
