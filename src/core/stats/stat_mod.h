#pragma once

#include <string>

#include "core/util/shared.h"
#include "engine/base/named_enum.h"

// How a modifier changes a number, in the order in which the kinds apply:
//   Override            sets the value, and silences every other modifier
//   OverrideWithMods    sets the value that the rest start from
//   Multiplicative      multiplies by one plus its value: 0.5 is +50 %
//   Additive            adds its value
//   LateMultiplicative  multiplies after the additions
//   Custom              changes nothing
NAMED_ENUM(VarStatModType, Override, OverrideWithMods, Multiplicative, Additive, LateMultiplicative, Custom = 8);

inline constexpr int varStatDefaultPriority = 10;

// A named change to a stat. This is a handle: copies of it, and every stat that it is attached to, share one record, so
// after `mod->modValue = x` each of those stats has the new value at its next recalculation. A default-constructed
// handle is empty, and stats ignore it.
template <class T>
class VarStatMod {
public:
    struct Record {
        std::string ID;  // A stat holds one modifier of each id.
        T modValue{};
        int priority = varStatDefaultPriority;
        VarStatModType modType = VarStatModType::Additive;
        bool fillToNewMax = false;  // Applying it also raises the current value to the new maximum.
    };

    VarStatMod() = default;

    explicit operator bool() const { return record != nullptr; }
    Record* operator->() const { return &*record; }

protected:
    explicit VarStatMod(Record values) : record(Shared<Record>::Make(std::move(values))) {}

private:
    Shared<Record> record;
};

//     NumVarStatMod haste{"Haste", 0.2f, 10, VarStatModType::Multiplicative};
//     movement->moveSpeedStat.Modify(haste, true);
class NumVarStatMod : public VarStatMod<float> {
public:
    NumVarStatMod() = default;
    NumVarStatMod(std::string_view id, float value, int priority = varStatDefaultPriority,
                  VarStatModType type = VarStatModType::Additive, bool fillToNewMax = false)
        : VarStatMod({std::string(id), value, priority, type, fillToNewMax}) {}
};

// Of the modifiers on a flag, the one with the highest priority number decides; among equals, the one attached last.
class BoolVarStatMod : public VarStatMod<bool> {
public:
    BoolVarStatMod() = default;
    BoolVarStatMod(std::string_view id, bool value, int priority = varStatDefaultPriority)
        : VarStatMod({std::string(id), value, priority}) {}
    // A separate modifier with the value and priority of another.
    BoolVarStatMod(std::string_view id, const BoolVarStatMod& like)
        : BoolVarStatMod(id, like->modValue, like->priority) {}
};
