#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class Routine;
class SceneObject;
template <class Key, class Value>
class OrderedMap;

// A panel of one player's menu that is shown at its home position or hidden off screen, and slides between the two.
// Panels in one named group slide one after the other, and others can ask whether a group is sliding.
class PlayerUIBase : public Component {
public:
    using ToggleEndEventHandler = Event<>;

    static void SetLock(const std::string& groupID, bool locked);
    // False for a group that never slid.
    static bool GetLock(const std::string& groupID);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Takes the home position and hides the panel, once: on its first frame, or at its first toggle if that comes
    // sooner.
    void EnsureStarted();

    // A toggle toward the state that a panel is in, or is sliding out of, does nothing.
    void Toggle(bool show, bool forceInstant = false);
    bool Hidden() const { return hidden; }
    bool Sliding() const { return sliding; }

    std::string transitionGroupID;
    float horOffscreenDist = 300, vertOffscreenDist = 600;
    bool hideHorizontal = true, enterFromTop = false;
    float timeToHide = 0;
    // Raised at the end of each slide, never for an instant toggle.
    ToggleEndEventHandler toggleEndEventHandlers;

protected:
    virtual void PreToggleOverTime() {}
    virtual void PostToggleOverTime() {}
    Routine ToggleOverTime(bool show);

    Vec3 initialPos, horHidePos, vertHidePos;
    bool rightAligned = false;
    bool hidden = false;

private:
    static OrderedMap<std::string, bool>& TransitionLocks();
    Vec3 TargetOf(bool show) const;
    Vec3 AnchoredPosition() const;
    void SetAnchoredPosition(Vec3 position);
    // The end of a slide: where it was heading, with its state, its group free and its callbacks raised.
    void EndSlide(bool show);

    Ref<SceneObject> parentTrans;
    Stopwatch hideStopwatch;
    // Slides under way and the target of the last, so that one cut short by a switch-off can still end.
    int sliding = 0;
    bool slideTarget = false;
    bool holdsLock = false;
    bool started = false;
};
