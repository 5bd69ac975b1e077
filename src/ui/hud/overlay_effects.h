#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Layout;
class Routine;
class SceneObject;

// Covers the whole screen for a transition. Its clips are "HoriWhiteFill", "WhiteToBlack", "FadeToBlack",
// "BlackToTrans" and "Hidden".
class OverlayEffects : public Component {
public:
    static Ref<OverlayEffects> Instance() { return instance; }

    void Awake() override;

    // White spreads from an object in the world. Ends as the white begins to turn black.
    Routine FloodFrom(Ref<SceneObject> source);

    Ref<Animator> anim;
    Ref<Layout> imageTrans;

private:
    static inline Ref<OverlayEffects> instance;
};
