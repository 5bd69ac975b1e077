/*
 * Runs the full-screen transition clips; FloodFrom keeps the white fill centred on a world object
 * frame by frame, then starts the turn to black.
 */
#include "ui/hud/overlay_effects.h"

#include "core/animation/animation_tools.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"
#include "game/flow/start_up.h"
#include "game/game_screens.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(OverlayEffects);
START_UP_OBJECT(Later, 80, "OverlayEffects", "Assets/Templates/UI/OverlayEffects.template",
                GameScreens::overlayEffects);

void OverlayEffects::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    anim = Get<Animator>();
    imageTrans = Find<Layout>("Image");
}

Routine OverlayEffects::FloodFrom(Ref<SceneObject> source) {
    constexpr float whiteUntil = 1.25f;
    anim->Play("HoriWhiteFill", 0);
    do {
        // The source may move or be destroyed during the wait. Its place is read anew each frame,
        // and once it is gone the last pivot stays, so the fill still finishes.
        if (source) imageTrans->SetPivot(Camera::Main()->WorldToViewport(source->Position()));
        imageTrans->SetAt({});
        co_await NextFrame();
    } while (!AnimPlayed(anim, whiteUntil));
    anim->Play("WhiteToBlack", 0);
}
