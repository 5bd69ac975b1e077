#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The layer of a scene object, which decides what it touches and which cameras see it. The names are the keys of
// "layers" in Data/Layers.json; naming any other logs an error. Looking a name up costs a short search, so keep the
// Layer where that matters.
class Layer {
public:
    static constexpr int MaxCount = 32;

    // "Default".
    constexpr Layer() = default;
    Layer(std::string_view name);
    Layer(const char* name) : Layer(std::string_view(name)) {}
    Layer(const std::string& name) : Layer(std::string_view(name)) {}

    static bool Exists(std::string_view name);

    // Below MaxCount. Good for this process only: never save or send it.
    constexpr int Index() const { return index; }
    const std::string& Name() const;
    bool operator==(const Layer&) const = default;

private:
    uint8_t index = 0;
};

// A set of layers: LayerMask{"Wall", "Pit"}. The empty mask holds none.
class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(Layer layer) : bits(1u << layer.Index()) {}
    LayerMask(std::initializer_list<Layer> layers) {
        for (Layer layer : layers) *this |= layer;
    }

    static constexpr LayerMask FromBits(uint32_t bits) {
        LayerMask mask;
        mask.bits = bits;
        return mask;
    }
    static constexpr LayerMask Everything() { return FromBits(~0u); }

    constexpr uint32_t Bits() const { return bits; }
    constexpr bool Has(Layer layer) const { return bits >> layer.Index() & 1; }
    constexpr LayerMask operator|(LayerMask other) const { return FromBits(bits | other.bits); }
    constexpr LayerMask operator&(LayerMask other) const { return FromBits(bits & other.bits); }
    constexpr LayerMask operator~() const { return FromBits(~bits); }
    constexpr LayerMask& operator|=(LayerMask other) { return *this = *this | other; }
    bool operator==(const LayerMask&) const = default;

private:
    uint32_t bits = 0;
};
