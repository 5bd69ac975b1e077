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

// A queue sorted frame after frame from the places that its items took in the last: a crowd that drifts in height, so
// that some change places each frame, with newcomers, leavers and a place left by one and taken up by another, frames
// in which the crowd is shuffled or its places are strewn, and some frames whose places follow another queue's.
TEST(QueueSort, SortsFromTheLastPlacesAsComparingTheKeysWould) {
    struct Placed {
        uint64_t order;
        uint64_t depth;
        int id;
        uint32_t place;
    };
    constexpr uint32_t unplaced = QueueSort<Placed>::unplaced;
    struct Change {
        const char* what;
        int drifting, arriving, leaving;  // Of each hundred.
        bool shuffled = false;
        uint32_t placesFrom = 0;  // Where the last frame's places began.
        uint32_t strewnBy = 1;
        uint32_t reach = 4;  // How far a drifting item's order moves at most.
    };
    const Change changes[] = {
        {"a few drift", 5, 0, 0},
        {"many drift, some come and go", 40, 3, 3},
        {"newcomers only", 0, 20, 0},
        {"more newcomers than are placed", 0, 40, 0},
        {"shuffled", 0, 0, 0, true},
        {"placed after another queue", 10, 1, 1, false, 500},
        {"places strewn far apart", 10, 0, 0, false, 0, 7},
        {"leavers only", 0, 0, 30},
        {"a few leap across the queue", 4, 1, 1, false, 0, 1, 300},
        {"many leap across the queue", 30, 0, 0, false, 0, 1, 300},
    };
    std::mt19937 random(11);
    int made = 0;
    std::vector<Placed> queue;
    const auto arrive = [&] {
        const auto height = static_cast<uint32_t>(random() % 400);
        queue.push_back({uint64_t{0x800c} << 32 | (0x8000'0000u + height), uint64_t{0x4000'0000} << 32 | ++made * 7,
                         made, unplaced});
    };
    for (int i = 0; i < 600; ++i) arrive();
    QueueSort<Placed> sort;
    for (int round = 0; round < 3; ++round) {
        for (const Change& change : changes) {
            std::erase_if(queue, [&](const Placed&) { return static_cast<int>(random() % 100) < change.leaving; });
            for (Placed& item : queue) {
                if (static_cast<int>(random() % 100) < change.drifting)
                    item.order += (random() % 2 ? 1 : -1) * static_cast<int>(random() % change.reach);
            }
            const size_t arrivals = queue.size() * static_cast<size_t>(change.arriving) / 100;
            for (size_t i = 0; i < arrivals; ++i) arrive();
            // One that left gave its place to one that came.
            if (change.arriving > 0 && !queue.empty()) queue.back().place = queue.front().place;
            if (change.shuffled) std::shuffle(queue.begin(), queue.end(), random);

            std::vector<Placed> expected = queue;
            std::sort(expected.begin(), expected.end(), [](const Placed& a, const Placed& b) {
                return std::tie(a.order, a.depth) < std::tie(b.order, b.depth);
            });
            sort.Sort(queue);
            std::vector<int> got, wanted;
            for (size_t i = 0; i < queue.size(); ++i) got.push_back(queue[i].id), wanted.push_back(expected[i].id);
            ASSERT_EQ(got, wanted) << change.what << ", round " << round;
            for (size_t i = 0; i < queue.size(); ++i)
                queue[i].place = change.placesFrom + static_cast<uint32_t>(i) * change.strewnBy;
        }
    }
}

}  // namespace
