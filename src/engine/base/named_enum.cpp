/*
 * Reads an enum's members from the text of its declaration, then finds names and values by walking
 * that list in order.
 */
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"

#include <stdexcept>

EnumTable::EnumTable(std::string_view declaration) {
    int next = 0;
    for (const std::string& member : Split(declaration, ",")) {
        const std::vector<std::string> sides = Split(member, "=");
        if (Trim(sides[0]).empty()) continue;
        if (sides.size() > 1) {
            const std::optional<int> value = ParseInt(sides[1]);
            if (!value) throw std::logic_error("a named enum's value must be a plain integer: " + member);
            next = *value;
        }
        // Counts on from the last value, as the language does: "A = 1, B, C = 4" gives 1, 2 and 4.
        members.push_back({std::string(Trim(sides[0])), next++});
    }
}

std::string EnumTable::NameOf(int value) const {
    for (const Member& member : members) {
        // Where members share a value, the first declared gives the name.
        if (member.value == value) return member.name;
    }
    return std::to_string(value);
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
    for (const Member& member : members) {
        if (member.name == name) return member.value;
    }
    return std::nullopt;
}
