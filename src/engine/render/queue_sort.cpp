#include "engine/render/queue_sort.h"

#include <utility>

namespace {

// With the number of places known, the counting of every place is one short run of steps for each code.
template <int places>
void SortByPlaces(std::span<uint64_t> codes, std::span<uint64_t> spare, std::vector<uint32_t>& counts, int low,
                  int width) {
    const size_t digits = size_t{1} << width;
    const uint64_t mask = digits - 1;
    // How many codes have each digit, in every place at once.
    counts.assign(places * digits, 0);
    uint32_t* const count = counts.data();
    for (const uint64_t code : codes) {
        for (int place = 0; place < places; ++place) ++count[place * digits + (code >> (low + place * width) & mask)];
    }

    std::span<uint64_t> from = codes, to = spare;
    for (int place = 0; place < places; ++place) {
        uint32_t* const start = count + place * digits;
        const int shift = low + place * width;
        // A place where every code has the same digit leaves their order as it is.
        if (start[from.front() >> shift & mask] == from.size()) continue;
        uint32_t sum = 0;
        for (size_t digit = 0; digit < digits; ++digit) sum += std::exchange(start[digit], sum);
        for (const uint64_t code : from) to[start[code >> shift & mask]++] = code;
        std::swap(from, to);
    }
    if (from.data() != codes.data()) std::copy(from.begin(), from.end(), codes.begin());
}

}  // namespace

void SortByDigits(std::span<uint64_t> codes, std::span<uint64_t> spare, std::vector<uint32_t>& counts, int low,
                  int bits) {
    // Digits of up to eleven bits, whose counts lie in the nearest cache, and as few of them as the bits need.
    constexpr int widest = 11;
    const int places = (bits + widest - 1) / widest;
    if (places == 0 || codes.empty()) return;
    const int width = (bits + places - 1) / places;
    switch (places) {
        case 1: return SortByPlaces<1>(codes, spare, counts, low, width);
        case 2: return SortByPlaces<2>(codes, spare, counts, low, width);
        case 3: return SortByPlaces<3>(codes, spare, counts, low, width);
        case 4: return SortByPlaces<4>(codes, spare, counts, low, width);
        case 5: return SortByPlaces<5>(codes, spare, counts, low, width);
        default: return SortByPlaces<6>(codes, spare, counts, low, width);
    }
}
