#pragma once

#include <vector>

#include "core/stats/stat_mod.h"  // IWYU pragma: keep (a list of mods by value)
#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/scene/fields.h"  // IWYU pragma: keep (FieldTraits, specialised here)

template <class T>
struct FieldTraits;

// A value that rules change for a while by attaching modifiers under their own id, and never by writing it. It has a
// base value, a modified value (the base after all modifiers) and a current value. Owners hold stats by value.
template <class T>
class VarStat {
public:
    using Mod = std::conditional_t<std::is_same_v<T, bool>, BoolVarStatMod, NumVarStatMod>;

    VarStat(const VarStat&) = delete;
    VarStat& operator=(const VarStat&) = delete;
    virtual ~VarStat() = default;

    T BaseValue() const { return baseValue; }
    T ModifiedValue() const { return modifiedValue; }
    virtual T CurrentValue() const { return currentValue; }
    virtual void SetBaseValue(T value) = 0;
    virtual void SetModifiedValue(T value) { modifiedValue = value; }
    virtual void SetCurrentValue(T value);

    // Sets all three values. The modifiers stay, but do not apply again until the next recalculation.
    void SetInitialBaseValue(T newBaseVal);
    // The same, and by default also drops the modifiers.
    void Initialize(T newBaseVal, bool initModList = true);

    // Takes the place of an attached modifier with the same id.
    void AddMod(const Mod& newMod);
    void RemoveMod(const Mod& givenMod);
    void RemoveMod(std::string_view modID);
    void Modify(const Mod& givenMod, bool addMod) { addMod ? AddMod(givenMod) : RemoveMod(givenMod); }
    // Removes every modifier.
    void Reset();
    virtual void Recalculate();

    // In the order in which they apply.
    const std::vector<Mod>& Modifiers() const { return modifiers; }
    void SetModifiers(std::vector<Mod> newModifiers);
    // -1 when no modifier has that id.
    int GetModIndex(std::string_view modID) const;
    // Whether an Override modifier is attached.
    bool HasOverrideMod() const { return overrideModCount > 0; }

    void AnnounceStatChangedEvent() const { statChangedEventHandlers(); }

    // Raised by every write of the current value, changed or not, and so at least once by each recalculation.
    Event<> statChangedEventHandlers;

protected:
    explicit VarStat(T value) : currentValue(value), baseValue(value), modifiedValue(value) {}

    virtual void Apply(const Mod& mod) = 0;

    T currentValue;
    T baseValue;
    T modifiedValue;

private:
    void Reprioritize();

    std::vector<Mod> modifiers;
    // The Override modifiers among them, counted again whenever the list changes.
    int overrideModCount = 0;
};

extern template class VarStat<float>;
extern template class VarStat<bool>;

// A number whose modified value is a maximum, and whose current value is what is left of it, as with health.
class NumVarStat : public VarStat<float> {
public:
    explicit NumVarStat(float newBaseVal = 0, bool syncCurrentToModMax = false);

    float CurrentValue() const final { return syncCurrentToModMax ? modifiedValue : currentValue; }
    // Kept between 0 and the modified value.
    void SetCurrentValue(float value) final;
    // Does not recalculate.
    void SetBaseValue(float value) final;
    void SetModifiedValue(float value) final;

    bool syncCurrentToModMax;
    // The floor under the base value, and under the modified value after every single modifier.
    float minMaxVal = 0;

private:
    void Apply(const NumVarStatMod& mod) final;
};

// A number whose current value is always its modified value: a speed, a chance, a factor.
class SyncedNumVarStat : public NumVarStat {
public:
    explicit SyncedNumVarStat(float newBaseVal = 0) : NumVarStat(newBaseVal, true) {}
};

class BoolVarStat : public VarStat<bool> {
public:
    explicit BoolVarStat(bool newBaseVal = false) : VarStat(newBaseVal) {}

    // Recalculates.
    void SetBaseValue(bool value) final;
    void Recalculate() final;

private:
    void Apply(const BoolVarStatMod& mod) final;
};

// In a template a stat is just its base value. A clone gets that value and none of the modifiers.
template <class Stat>
    requires std::derived_from<Stat, NumVarStat> || std::derived_from<Stat, BoolVarStat>
struct FieldTraits<Stat> {
    static void Read(Stat& field, const Data& value, FieldReader& reader) {
        auto base = field.BaseValue();
        FieldTraits<decltype(base)>::Read(base, value, reader);
        field.Initialize(base);
    }
    static void Copy(Stat& to, const Stat& from, FieldCopier&) { to.Initialize(from.BaseValue()); }
};
