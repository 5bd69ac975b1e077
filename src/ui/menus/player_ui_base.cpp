/*
 * Moves an interface element between its place and a hidden one beside, above or below it, at once
 * or as a slide over timeToHide. Toggle is the way in and measures both places on first use.
 * Slides with the same group ID take turns through a shared lock, and EndSlide settles the state
 * however a slide ends.
 */
#include "ui/menus/player_ui_base.h"

#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout.h"

REGISTER_COMPONENT(PlayerUIBase);

OrderedMap<std::string, bool>& PlayerUIBase::TransitionLocks() {
    static OrderedMap<std::string, bool> locks;
    return locks;
}

void PlayerUIBase::SetLock(const std::string& groupID, bool locked) {
    // An element without a group takes no lock, so its slides never wait.
    if (!groupID.empty()) TransitionLocks()[groupID] = locked;
}

bool PlayerUIBase::GetLock(const std::string& groupID) {
    const auto found = TransitionLocks().find(groupID);
    return found != TransitionLocks().end() && found->second;
}

void PlayerUIBase::Bind(Fields& f) {
    f("transitionGroupID", transitionGroupID)("horOffscreenDist", horOffscreenDist)("vertOffscreenDist",
                                                                                    vertOffscreenDist);
    f("hideHorizontal", hideHorizontal)("enterFromTop", enterFromTop)("timeToHide", timeToHide);
}

void PlayerUIBase::Awake() {
    parentTrans = Object().Parent() && Object().Parent()->Get<Layout>() ? Object().Parent() : nullptr;
}

void PlayerUIBase::Start() { EnsureStarted(); }

void PlayerUIBase::EnsureStarted() {
    // The flag is set first because Toggle, called below, comes back here.
    if (std::exchange(started, true)) return;
    // Read before the element is first moved, as this becomes its shown place.
    initialPos = AnchoredPosition();
    horHidePos = initialPos - Vec3(horOffscreenDist, 0, 0);
    vertHidePos = initialPos + Vec3(0, enterFromTop ? vertOffscreenDist : -vertOffscreenDist, 0);
    // It hides to the left unless the parent's anchor starts right of the left edge: from x 20
    // with a distance of 300 it goes to -280, otherwise to 320.
    if (parentTrans && Layout::Of(*parentTrans).GetAnchor().min.x > 0) {
        rightAligned = true;
        horHidePos = initialPos + Vec3(horOffscreenDist, 0, 0);
    }
    Toggle(false, true);
}

Vec3 PlayerUIBase::AnchoredPosition() const {
    const Vec2 at = Layout::Of(Object()).At();
    return {at.x, at.y, 0};
}

void PlayerUIBase::SetAnchoredPosition(Vec3 position) { Layout::Of(Object()).SetAt(position.XY()); }

Vec3 PlayerUIBase::TargetOf(bool show) const {
    if (show) return initialPos;
    return hideHorizontal ? horHidePos : vertHidePos;
}

void PlayerUIBase::Toggle(bool show, bool forceInstant) {
    EnsureStarted();
    // Goes on only if the state changes: show and hidden both true means it has yet to appear.
    if (show != hidden) return;
    if (timeToHide > 0 && !forceInstant) {
        Object().SetActive(true);
        StartRoutine(ToggleOverTime(show));
        return;
    }
    Object().SetActive(show);
    SetAnchoredPosition(TargetOf(show));
    hidden = !show;
}

Routine PlayerUIBase::ToggleOverTime(bool show) {
    // Counted, with its target, before the wait, so that OnDisable can also finish a slide still
    // waiting its turn.
    ++sliding;
    slideTarget = show;
    while (GetLock(transitionGroupID)) co_await NextFrame();
    SetLock(transitionGroupID, true);
    holdsLock = true;
    PreToggleOverTime();
    hideStopwatch = Stopwatch(timeToHide);
    hideStopwatch.SetIsRunning(true);
    // Taken after the wait, so the slide starts from where the element stands by then.
    const Vec3 begin = AnchoredPosition(), target = TargetOf(show);
    while (hideStopwatch.IsRunning()) {
        SetAnchoredPosition(Lerp(begin, target, Math::Clamp01(hideStopwatch.TimePercentage())));
        co_await NextFrame();
    }
    EndSlide(show);
}

void PlayerUIBase::EndSlide(bool show) {
    // Lowered before the switch-off below, whose OnDisable would otherwise end this slide a second
    // time.
    --sliding;
    SetAnchoredPosition(TargetOf(show));
    hidden = !show;
    if (!show) Object().SetActive(false);
    PostToggleOverTime();
    // A slide cut off while waiting holds no lock and must not release another's.
    if (std::exchange(holdsLock, false)) SetLock(transitionGroupID, false);
    // Last, so that handlers find the state settled and the lock released.
    toggleEndEventHandlers();
}

// A switch-off ends the routines, so a slide under way ends here at once.
void PlayerUIBase::OnDisable() {
    while (sliding > 0) EndSlide(slideTarget);
}
