#pragma once

#include "engine/base/color.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"

// Brightens lit materials around its object, or everywhere if it is global. Depth plays no part. An intensity of 1
// brings a dim floor to about its painted colours, 4 is a blaze, and overlapping lights level off instead of burning
// out.
class Light : public Component, public LiveList<Light> {
public:
    void Bind(Fields& f) override;
    void OnEnable() override { JoinLive(); }
    void OnDisable() override { LeaveLive(); }

    // What lit materials get with no light on them; white shows them as painted. Global lights add to it.
    static Color Ambient() { return ambient; }
    static void SetAmbient(Color value) { ambient = value; }

    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 4;
    bool global = false;

private:
    static inline Color ambient{1, 1, 1, 1};
};
