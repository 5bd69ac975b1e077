/*
 * Works out a stat's effective value from its base and an ordered list of modifiers. Changing the
 * list through AddMod, RemoveMod or SetModifiers sorts it and then recalculates: the modified
 * value restarts from the base, the modifiers apply in turn, and the current value is written
 * last, which raises the change event. The template holds this shared path, while the number and
 * flag classes supply Apply and their own rules for writing the values.
 */
#include "core/stats/var_stat.h"
#include "core/stats/stat_mod.h"

#include <algorithm>
#include <tuple>

namespace {

// Sorts by kind, then by lower priority number, then by larger value. Of two Overrides with equal
// priority and the values 3 and 5, the 5 comes first and is the one that counts.
auto OrderOf(const NumVarStatMod& mod) { return std::tuple(mod->modType, mod->priority, -mod->modValue); }
auto OrderOf(const BoolVarStatMod& mod) { return mod->priority; }

template <class T>
bool IsOverride(const VarStatMod<T>& mod) {
    return mod->modType == VarStatModType::Override;
}

}  // namespace

template <class T>
void VarStat<T>::SetCurrentValue(T value) {
    currentValue = value;
    AnnounceStatChangedEvent();
}

template <class T>
void VarStat<T>::SetInitialBaseValue(T newBaseVal) {
    // The current value goes last, because a number clamps it to the modified value: from 50 to
    // 80, writing it first would leave it at 50.
    SetBaseValue(newBaseVal);
    SetModifiedValue(newBaseVal);
    SetCurrentValue(newBaseVal);
}

template <class T>
void VarStat<T>::Initialize(T newBaseVal, bool initModList) {
    SetInitialBaseValue(newBaseVal);
    if (!initModList) return;
    modifiers.clear();
    overrideModCount = 0;
}

template <class T>
void VarStat<T>::AddMod(const Mod& newMod) {
    if (!newMod) return;
    if (const int index = GetModIndex(newMod->ID); index >= 0) {
        modifiers[static_cast<size_t>(index)] = newMod;
    } else {
        modifiers.push_back(newMod);
    }
    Reprioritize();
    Recalculate();
}

template <class T>
void VarStat<T>::RemoveMod(const Mod& givenMod) {
    if (givenMod) RemoveMod(givenMod->ID);
}

template <class T>
void VarStat<T>::RemoveMod(std::string_view modID) {
    const int index = GetModIndex(modID);
    if (index < 0) return;
    modifiers.erase(modifiers.begin() + index);
    Reprioritize();
    Recalculate();
}

template <class T>
void VarStat<T>::Reset() {
    SetModifiers({});
}

template <class T>
void VarStat<T>::SetModifiers(std::vector<Mod> newModifiers) {
    // The sort reads through every handle, so none in the list may be empty.
    modifiers = std::move(newModifiers);
    Reprioritize();
    Recalculate();
}

template <class T>
int VarStat<T>::GetModIndex(std::string_view modID) const {
    const auto found = std::find_if(modifiers.begin(), modifiers.end(), [&](const Mod& m) { return m->ID == modID; });
    return found == modifiers.end() ? -1 : static_cast<int>(found - modifiers.begin());
}

template <class T>
void VarStat<T>::Reprioritize() {
    std::stable_sort(modifiers.begin(), modifiers.end(),
                     [](const Mod& a, const Mod& b) { return OrderOf(a) < OrderOf(b); });
    overrideModCount =
        static_cast<int>(std::ranges::count_if(modifiers, [](const Mod& mod) { return IsOverride(mod); }));
}

template <class T>
void VarStat<T>::Recalculate() {
    // Base 10 with a Multiplicative 0.5 and an Additive 2 gives 10 * 1.5 + 2 = 17.
    SetModifiedValue(baseValue);
    // By index and by copy, as applying one may raise the change event, whose handlers may change the list.
    for (size_t i = 0; i < modifiers.size(); ++i) {
        const Mod mod = modifiers[i];
        Apply(mod);
        if (IsOverride(mod)) break;  // Overrides sort first, and the first one stands alone.
    }
    // Clamps a number against the finished maximum: 80 of 100 becomes 60 when the maximum falls to
    // 60, and stays 60 when it rises again.
    SetCurrentValue(CurrentValue());
}

template class VarStat<float>;
template class VarStat<bool>;

NumVarStat::NumVarStat(float newBaseVal, bool syncCurrentToModMax)
    : VarStat(std::max(newBaseVal, 0.0f)), syncCurrentToModMax(syncCurrentToModMax) {}

void NumVarStat::SetCurrentValue(float value) {
    if (syncCurrentToModMax || value > modifiedValue) value = modifiedValue;
    VarStat::SetCurrentValue(std::max(value, 0.0f));
}

void NumVarStat::SetBaseValue(float value) { baseValue = std::max(value, minMaxVal); }

// The floor acts at each step, so order matters: 10 with -15 and then +5 ends at 5, not 0.
void NumVarStat::SetModifiedValue(float value) { modifiedValue = std::max(value, minMaxVal); }

void NumVarStat::Apply(const NumVarStatMod& mod) {
    switch (mod->modType) {
        case VarStatModType::Override:
        case VarStatModType::OverrideWithMods: SetModifiedValue(mod->modValue); break;
        case VarStatModType::Multiplicative:
        case VarStatModType::LateMultiplicative:
            // Added as a difference: the last bit of the result decides how damage rounds up.
            SetModifiedValue(modifiedValue + (modifiedValue * (mod->modValue + 1) - modifiedValue));
            break;
        case VarStatModType::Additive: SetModifiedValue(modifiedValue + mod->modValue); break;
        case VarStatModType::Custom: break;
    }
    // Happens at each recalculation while the modifier is attached, and fills to the maximum as it
    // stands after this step.
    if (mod->fillToNewMax) SetCurrentValue(modifiedValue);
}

void BoolVarStat::SetBaseValue(bool value) {
    baseValue = value;
    Recalculate();
}

void BoolVarStat::Recalculate() {
    // Without this, a flag whose last modifier is gone would keep that modifier's value, as the
    // closing write in VarStat::Recalculate repeats the current one.
    SetCurrentValue(baseValue);
    VarStat::Recalculate();
}

void BoolVarStat::Apply(const BoolVarStatMod& mod) {
    SetCurrentValue(mod->modValue);
    SetModifiedValue(mod->modValue);
}
