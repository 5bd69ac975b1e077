#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;

// Brightens lit materials around its object, or everywhere if it is global. Depth plays no part. An intensity of 1
// brings a dim floor to about its painted colours, 4 is a blaze, and overlapping lights level off instead of burning
// out.
class Light : public Component {
public:
    void Bind(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // An enabled light beside its object, which stays the same for the light's life: a crowd of shots carries as many
    // lights, each on an object of its own, and the frame finds where each shines without waiting for the light first.
    struct Shown {
        Light* light;
        const SceneObject* object;
    };
    // The enabled lights, in no particular order. Joining and leaving take constant time.
    static const std::vector<Shown>& AllLive() { return Members(); }

    // What lit materials get with no light on them; white shows them as painted. Global lights add to it.
    static Color Ambient() { return ambient; }
    static void SetAmbient(Color value) { ambient = value; }

    Light();

private:
    static constexpr size_t unlisted = ~size_t{0};
    static std::vector<Shown>& Members();

    static inline Color ambient{1, 1, 1, 1};
    size_t slot = unlisted;
    [[maybe_unused]] std::array<std::byte, 8> before{};

public:
    // All that a frame reads of a light, on its second cache line: the light takes two whole lines, so that each
    // starts on one, and a crowd of shots' lights, each cold in every frame, is read a line each.
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 4;
    bool global = false;

private:
    [[maybe_unused]] std::array<std::byte, 39> after{};
};
