/*
 * Keeps each entry in its own allocation, held by a numbered place in a vector, while a sorted
 * index leads from key to place. Lookups go through the index and walks go through the places,
 * which is what gives the order. Erasing empties a place and notes it for reuse, so the other
 * entries never shift. Each place is therefore either full and in the index, or null and in the
 * list of free ones.
 */
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A dictionary that is walked in the order of insertion, a new key taking the most recently freed place. Entries keep
// their address, and may be added or erased during a walk. It reads like std::map.
template <class Key, class Value>
class OrderedMap {
public:
    using value_type = std::pair<const Key, Value>;

    // Holds a place's number rather than a pointer into the vector, so it survives the vector's
    // growth.
    template <class Map, class Entry>
    class Walker {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = OrderedMap::value_type;
        using difference_type = std::ptrdiff_t;

        Walker() = default;
        Walker(Map* map, size_t place) : map(map), place(place) { SkipFreePlaces(); }

        Entry& operator*() const { return *map->places[place]; }
        Entry* operator->() const { return map->places[place].get(); }
        // Reads only the place's number, so a walk may erase the entry it stands on and still step
        // on; it must not read that entry again.
        Walker& operator++() { return *this = Walker(map, place + 1); }
        Walker operator++(int) { return std::exchange(*this, Walker(map, place + 1)); }
        // Compares places alone, which lets end() be a walker with no map. Walkers of different
        // maps are not told apart.
        bool operator==(const Walker& other) const { return place == other.place; }

    private:
        void SkipFreePlaces() {
            while (place < map->places.size() && !map->places[place]) ++place;
            // Every end becomes the same mark. A walk on the last entry still meets one appended
            // before it steps, but not one that took a freed place behind it.
            if (place >= map->places.size()) place = pastTheEnd;
        }

        Map* map = nullptr;
        size_t place = pastTheEnd;
    };
    using iterator = Walker<OrderedMap, value_type>;
    using const_iterator = Walker<const OrderedMap, const value_type>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) emplace(key, value);
    }
    // Packs the entries in walking order without the gaps, so a key added later goes to the copy's
    // end even where the original would fill a freed place.
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) emplace(key, value);
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    // The copy is complete before anything here is replaced, so a failed copy or a self-assignment
    // does no harm.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return {this, 0}; }
    iterator end() { return {}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {}; }
    size_t size() const { return index.size(); }
    bool empty() const { return index.empty(); }

    template <class K = Key>
    bool contains(const K& key) const {
        return PlaceOf(key) != pastTheEnd;
    }
    template <class K = Key>
    iterator find(const K& key) {
        return {this, PlaceOf(key)};
    }
    template <class K = Key>
    const_iterator find(const K& key) const {
        return {this, PlaceOf(key)};
    }

    // The key's value, or none.
    template <class K = Key>
    Value* Find(const K& key) {
        return ValueAt(PlaceOf(key));
    }
    template <class K = Key>
    const Value* Find(const K& key) const {
        return ValueAt(PlaceOf(key));
    }

    template <class K = Key>
    Value& at(const K& key) {
        return Present(ValueAt(PlaceOf(key)));
    }
    template <class K = Key>
    const Value& at(const K& key) const {
        return Present(ValueAt(PlaceOf(key)));
    }
    // A missing key is added with a value made from no arguments.
    Value& operator[](const Key& key) { return emplace(key).first->second; }

    // Leaves an existing entry as it is.
    template <class... Args>
    std::pair<iterator, bool> emplace(const Key& key, Args&&... args) {
        if (const size_t place = PlaceOf(key); place != pastTheEnd) return {{this, place}, false};
        // Made before a place is taken, so a constructor that throws leaves the map as it was.
        auto entry = std::make_unique<value_type>(std::piecewise_construct, std::forward_as_tuple(key),
                                                  std::forward_as_tuple(std::forward<Args>(args)...));
        const size_t place = TakePlace();
        places[place] = std::move(entry);
        index.emplace(key, place);
        return {{this, place}, true};
    }

    template <class K = Key>
    bool erase(const K& key) {
        const size_t place = PlaceOf(key);
        if (place == pastTheEnd) return false;
        // Holds the entry until the function returns: `key` may refer to the entry's own key, and
        // the value's destructor then runs with the map already in order. The move leaves the null
        // that marks the place free.
        const std::unique_ptr<value_type> entry = std::move(places[place]);
        index.erase(entry->first);
        freePlaces.push_back(place);
        return true;
    }

    void clear() { *this = OrderedMap(); }

    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const auto& entry : *this) keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const auto& entry : *this) values.push_back(entry.second);
        return values;
    }

private:
    static constexpr size_t pastTheEnd = static_cast<size_t>(-1);

    // Strings are looked up without a copy; any other key is converted first, so that it compares as a Key.
    template <class K>
    size_t PlaceOf(const K& key) const {
        using Probe = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, const Key&>;
        // Where the key had to be converted, this reference keeps the converted one alive for the
        // lookup.
        Probe probe = key;
        const auto found = index.find(probe);
        return found == index.end() ? pastTheEnd : found->second;
    }
    Value* ValueAt(size_t place) const { return place == pastTheEnd ? nullptr : &places[place]->second; }
    static Value& Present(Value* value) { return value ? *value : throw std::out_of_range("no such key in the map"); }
    size_t TakePlace() {
        if (freePlaces.empty()) {
            places.emplace_back();
            return places.size() - 1;
        }
        // Last freed, first taken: after erasing places 1 and then 3, the next new key goes to 3
        // and the one after to 1.
        const size_t place = freePlaces.back();
        freePlaces.pop_back();
        return place;
    }

    std::vector<std::unique_ptr<value_type>> places;
    std::vector<size_t> freePlaces;
    // The transparent comparison is what allows a string key to be found by a view.
    std::map<Key, size_t, std::less<>> index;
};
