#pragma once

#include <any>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

// Shared objects of any types under one kind of key, each read back as the type that it was stored as.
template <class Key>
class AnyDictionary {
public:
    template <class K>
    bool ContainsKey(const K& key) const {
        return values.contains(key);
    }

    // Throws std::invalid_argument if the key is taken.
    template <class T>
    void Add(Key key, std::shared_ptr<T> value) {
        if (!values.emplace(std::move(key), std::move(value)).second) {
            throw std::invalid_argument("the dictionary already has that key");
        }
    }

    // None when the key is absent or its value is not a T.
    template <class T, class K>
    T* GetValue(const K& key) const {
        const auto found = values.find(key);
        const auto* value = found == values.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(&found->second);
        return value ? value->get() : nullptr;
    }

private:
    std::map<Key, std::any, std::less<>> values;
};

using GenericDictionary = AnyDictionary<std::string>;
// Keys are written `std::type_index(typeid(T))`.
using GenericTypeKeyDict = AnyDictionary<std::type_index>;
