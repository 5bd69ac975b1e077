#pragma once

#include <optional>

#include "core/stats/stat_mod.h"
#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Animator;
class Body;
class Fall;
class Fields;
class SceneObject;
class SpriteRenderer;

// Lobs its object: the object slides along the ground to `targetPosition` while its sprite rises and falls. Kinds do
// their work in OnLanding; an actor that jumps carries a plain one and listens to `onLandingEventHandlers`.
class ThrownItem : public Component {
public:
    // A `landedHeight` that is still to be read from the sprite.
    static constexpr float unreadHeight = -10;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    virtual void ThrowToTargetVector(Vec2 givenPosition);
    // Throws it from where it is to `targetPosition`.
    virtual void InitThrow();
    // Cuts the flight short; it lands three steps later, at the given place if there is one.
    virtual void EndThrow(std::optional<Vec2> givenLocation = {});
    void PauseThrow() const;
    void ResumeThrow() const;
    // Puts the sprite at one height now, and makes it land at another.
    virtual void ForceNewHeights(float givenStart, float givenEnd);
    // Reads those of the two heights that have not been given.
    virtual void SetSpriteVars(const SceneObject* givenTrans);
    // The end of the line, or where something on `layerMask` blocks it.
    Vec2 GetLineCastTargetPosition(Vec2 startPos, Vec2 endPos) const;

    float GetFlightTime() const { return calcFlightTime; }
    // 1 when it is not in flight.
    float PercentComplete() const;

    // -- Set by the template or the creator

    Vec2 targetPosition;
    bool initiateOnStart = true;
    float randomOffset = 0;            // Above 0, it lands between 1 and this far from the target.
    bool useLineCastPosition = false;  // It stops short at the first thing on `layerMask`.
    LayerMask layerMask;
    bool ignoreLineLerpPosition = false;  // Only the sprite moves.
    // What the random offset is drawn from. Where it is seeded from its maker's own draws (an enemy's, a cast's), the
    // thrower's item and its copy on the other device land alike; unseeded, it is the game's numbers.
    std::optional<Rng> offsetDraws;

    // With this, the flight time and the height count for every `moveSpeed` units of distance.
    bool useCalculatedValues = true;
    float moveSpeed = 8;
    float baseFlightTime = 0.5f;
    float throwHeight = 1;
    float scaledHeightModifier = 0.75f;
    float isFallingThreshold = 0.5f;  // The share of the flight at which it peaks.
    bool useParabolic = true;
    Vec2 spriteStartPosition;  // Zero until given or read.
    float landedHeight = unreadHeight;

    bool rotateSprite = false;
    bool reverseRotation = false;
    float rotationCount = 1;

    bool updateFloorContact = true;  // Its feet are off while it flies.
    bool enableFloorContactOnLanding = true;
    bool destroyAfterLanding = false;
    float destroyTime = 1;

    // -- Found in Awake

    Ref<Animator> anim;
    Ref<Body> rigidbody2D;
    Ref<Fall> fall;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<SceneObject> spriteTrans;
    Ref<SceneObject> floorContact;
    BoolVarStatMod ignoreFallMod;

    // -- The throw

    bool throwInitiated = false;
    bool isFalling = false;
    bool throwComplete = false;
    Vec2 startPosition;
    int flightStopwatchID = noTimer;
    float calcFlightTime = 0;
    float calcThrowHeight = 0;
    float percentComplete = 0;  // As of the latest step.
    float heightLerpValue = 0;  // The sprite's height.
    // Where the next step puts the object and the sprite.
    Vec2 lineLerpPosition;
    Vec2 heightOffsetPosition;

    Event<> onLandingEventHandlers;

protected:
    virtual void OnLanding();
    virtual void HandleRotateSprite();

    Vec3 startRotation, endRotation;

private:
    void PlanArc();
    void PlanSpin();
    void Advance();
    float HeightAt(float progress) const;
    void Land();

    // The two steps between the end of the flight and the landing, in which the body and its contacts catch up.
    bool throwCompletedLastFrame = false;
    bool frameDelayActive = false;
};
