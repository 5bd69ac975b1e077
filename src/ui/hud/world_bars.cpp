/*
 * Moves small bars along with their actors and sets how full they are: one kind reads its parent's
 * health in each Update, the other runs a routine that follows a stopwatch. Both rely on
 * MiniUIBar::Awake having run first, since it finds the images that the colour, visibility and
 * fill setters write to.
 */
#include "ui/hud/world_bars.h"

#include "core/combat/health.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/game_screens.h"

const ::Template* HealthBar::Template() { return ::Template::Find("UI/HealthBar"); }
const ::Template* CastBar::Template() { return ::Template::Find("UI/CastBar"); }

REGISTER_COMPONENT(HealthBar);
REGISTER_COMPONENT(CastBar);

void MiniUIBar::Awake() {
    uiBarImage = Find<Image>("BarImage");
    uiBarBack = Find<Image>("BarBack");
}

void MiniUIBar::LateUpdate() {
    if (parentTrans) return SetPosition(parentTrans->Position() + parentTrans->DrawOffset());
    destroyOnNullParent ? DestroyObject() : SetBarVisible(false);
}

void MiniUIBar::SetBarDimensions(float xMin, float xMax, float yMin, float yMax) {
    uiBarImage->GetLayout().SetAnchor({{xMin, yMin}, {xMax, yMax}});
    uiBarImage->GetLayout().SetOffsets({}, {});
    if (!uiBarBack) return;
    constexpr float frame = 1;
    uiBarBack->GetLayout().SetAnchor({{xMin, yMin}, {xMax, yMax}});
    // Same anchors as the fill, pushed out by 1 unit on each side: a fill 40 units wide gets a
    // back of 42.
    uiBarBack->GetLayout().SetOffsets({-frame, -frame}, {frame, frame});
}

void MiniUIBar::SetBarColor(Color color) { uiBarImage->color = color; }
void MiniUIBar::SetBarVisible(bool visible) {
    uiBarImage->SetEnabled(visible);
    if (uiBarBack) uiBarBack->SetEnabled(visible);
}
void MiniUIBar::SetFillValue(float value) { uiBarImage->SetFillAmount(value); }

void HealthBar::Awake() {
    MiniUIBar::Awake();
    SetBarColor(defaultHealthColor);
}

void HealthBar::Update() {
    if (parentHealth) SetFillValue(parentHealth->HealthPercentage());
}

void CastBar::Awake() {
    MiniUIBar::Awake();
    SetBarVisible(false);
}

void CastBar::StartCast(int stopwatchID, bool filling) {
    if (GameScreens::hideUI || !Object().IsActive()) return;
    // An earlier cast would otherwise go on writing its own fill to the same bar.
    casting.Stop();
    stillCasting = true;
    casting = StartRoutine(CastBarStart(stopwatchID, filling));
}

void CastBar::EndCast() {
    casting.Stop();
    stillCasting = false;
    SetBarVisible(false);
}

Routine CastBar::CastBarStart(int stopwatchID, bool filling) {
    SetBarVisible(true);
    SetBarColor(defaultCastColor);
    for (float progress; (progress = TimerService::GetTimePercentage(stopwatchID)) < 1; co_await NextFrame()) {
        // At a progress of 0.25 a filling bar shows 0.25 and a shrinking one 0.75.
        SetFillValue(filling ? progress : 1 - progress);
    }
    SetFillValue(1);
    // The filled bar keeps stillCasting true until someone calls EndCast; the shrinking one clears
    // it here.
    filling ? SetBarColor(defaultFinishColor) : EndCast();
}
