#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class SceneObject;
class SpriteRenderer;
class Template;

// A relic's picture with a shadow that drifts after the object it follows, and rests once it is near.
class ItemFamiliar : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Every so often the point that it drifts to moves part of the way to the one it follows.
    virtual void HandleTracking();
    virtual void DeactivateFamiliar();
    virtual void DestroyFamiliar();

    std::string itemID;
    Ref<SceneObject> parentTransform;
    float followDistance = 2, idleDistance = 3;  // It rests within the first and sets off beyond the second.
    float shadowWidthScale = 1;
    float trackingInterval = 0.1f, trackingSpeed = 0.075f, indexWeight = 0.25f;
    bool isTracking = true;

private:
    Ref<Animator> anim;
    Ref<SpriteRenderer> spriteRenderer;
    Stopwatch trackingStopwatch;
    Vec2 currentPosition, followPosition, trackingPosition;
    float currentDistance = 0;
};
