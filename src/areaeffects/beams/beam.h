#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class BoxCollider;
class Fields;
class SceneObject;
class SpriteRenderer;

// The base of the rays. One grows from its object along that object's up axis, as far as its range or a wall, and
// strikes all along its length `hitCount` times. Moving or turning the object sweeps it.
class Beam : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    virtual void StopBeam();

    float beamThickness = 1;
    float maxRange = 16;
    float travelSpeed = 48;
    int hitCount = 20;
    float hitInterval = 0.125f;
    int hitStopwatchID = noTimer;       // A creator may begin an interval timer of its own.
    bool setKnockbackOverwrite = true;  // Pushes along the ray.
    float destroyDelay = 0;

    Ref<Animator> anim;
    Ref<SceneObject> beamStartObj, beamTipTrans;
    Ref<SpriteRenderer> beamSprite;
    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;

    bool beamActive = false;
    Vec2 currentPosition, targetPosition;  // Its two ends.
    float currentRange = 0;
    float currentMaxRange = 0;  // How far it has grown.

protected:
    // At each tick of the hit timer.
    virtual void PlayOnReadyEffect() {}
    virtual void UpdateRangeVars();

    // The art is drawn for a thickness of 2.
    Vec2 WidthScale() const { return {beamThickness * 0.5f, 1}; }
};
