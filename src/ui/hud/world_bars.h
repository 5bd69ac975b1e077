#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Health;
class Image;
class SceneObject;
class Template;

// A small bar in the world that follows an actor.
class MiniUIBar : public Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // The part of its canvas that the bar fills, in shares. The actor is at (0.5, 0.5).
    virtual void SetBarDimensions(float xMin, float xMax, float yMin, float yMax);
    virtual void SetBarColor(Color color);
    virtual void SetBarVisible(bool visible);
    virtual void SetFillValue(float value);

    Ref<SceneObject> parentTrans;
    bool destroyOnNullParent = true;  // Otherwise it only hides.

private:
    Ref<Image> uiBarImage;
    Ref<Image> uiBarBack;  // A dark frame behind the bar, which shows what it has lost.
};

class HealthBar : public MiniUIBar {
public:
    static constexpr Color defaultHealthColor{0, 0.7f, 0, 0.8f};
    static const ::Template* Template();

    void Awake() override;
    void Update() override;

    Ref<Health> parentHealth;
};

// Shows how far a timer has come.
class CastBar : public MiniUIBar {
public:
    static constexpr Color defaultCastColor{0, 0.6f, 1, 0.8f}, defaultFinishColor{0, 1, 0, 1};
    static const ::Template* Template();

    void Awake() override;
    void OnDisable() override { EndCast(); }

    // A filling bar turns green when it is full, and stays. The other kind shrinks, and hides when it is empty.
    void StartCast(int stopwatchID, bool filling = true);
    void EndCast();
    // Freezes the bar as it is.
    void ForceQuitCasting() { casting.Stop(); }

    bool stillCasting = false;

private:
    Routine CastBarStart(int stopwatchID, bool filling);

    RoutineHandle casting;
};
