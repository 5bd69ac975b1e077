#pragma once

#include <compare>
#include <functional>
#include <source_location>
#include <string_view>
#include <utility>
#include <vector>

// A kind of enemy, as rooms and the populator's tables name it: the key of its template "Enemies/<key>". Kinds are
// interned, so that two of one name are one value: comparing or hashing one costs a pointer's, and a map keyed by
// kinds walks them by name, whatever order they were first named in. A table names its kinds where it stands,
//
//     ENEMY_KIND(Knight);
//     Open(1, {Knight, Knight});
//
// and `bake --check` fails on a kind that is named somewhere and that no class registers, unless
// assets/not_built_yet.txt lists it. A kind with a new name thus touches only the files that name it.
class EnemyKind {
public:
    EnemyKind() = default;
    // Where a kind is first named is where `bake --check` points if it is not built.
    explicit EnemyKind(std::string_view key, std::source_location where = std::source_location::current());

    // Empty for no kind.
    std::string_view Key() const;
    explicit operator bool() const { return entry != nullptr; }

    bool operator==(const EnemyKind& other) const { return entry == other.entry; }
    std::strong_ordering operator<=>(const EnemyKind& other) const {
        return entry == other.entry ? std::strong_ordering::equal : Key() <=> other.Key();
    }

    // Every kind named so far, by name, with the place that first named it.
    static std::vector<std::pair<EnemyKind, std::source_location>> Named();

private:
    friend struct std::hash<EnemyKind>;
    struct Entry;
    struct Pool;
    static Pool& Kinds();

    const Entry* entry = nullptr;
};

template <>
struct std::hash<EnemyKind> {
    size_t operator()(const EnemyKind& kind) const { return std::hash<const void*>()(kind.entry); }
};

// Declares a constant of the kind of that name, for a table.
#define ENEMY_KIND(Name) const EnemyKind Name(#Name)
