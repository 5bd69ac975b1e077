#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Collider;
class Entity;
class Fields;
class LineRenderer;
class Player;
class SceneObject;
class SpriteRenderer;
class Template;

// The aim line: it runs from its holder along `aimVector` for as far as the way is free, with a dot travelling down it.
// A player's line follows the player's aim by itself.
class TargetLine : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Shows or hides it.
    void IsVisible(bool status);
    // Makes walls and obstacles stop it and, if asked, more. To stop on enemies it needs the names of what may stop it.
    void SetCollisionLayerMask(std::string_view sortingLayerName, bool stopOnDestructible, bool stopOnEnemy,
                               const std::vector<std::string>* targets = nullptr);
    // The free distance from one point towards another, between `minRange` and the given range.
    float GetUnobstructedRange(Vec2 start, Vec2 end, float givenMaxRange, LayerMask mask);
    static bool IsPassThrough(const Collider& collider);

    // -- Set by the template or the owner

    Vec2 aimVector{1, 1};
    Ref<SceneObject> transPosOverride;  // Where it is measured from, if not from its own place.
    float maxRange = 20;
    float minRange = 0;
    float rangeSafety = 0;     // Added to every measured distance.
    float linecastOffset = 0;  // Starts the casts this far behind the origin.
    LayerMask collisionLayerMask;
    std::vector<std::string> targetNames;  // Unless empty, only colliders of these names stop it.
    bool skipSideCheck = false;            // Casts only along its middle.
    float initialThicknessOverride = 0;    // Unless 0, the distance between the casts along its edges.

    float thickness = 0.25f;
    bool setThickness = true;
    Vec2 startPositionOffset{0, 0.5f};
    bool showDotSprite = true;
    float targetIndicatorSpeed = 10;

    // -- For the owner to read

    float range = 0;
    Vec2 transPos;                   // The origin of the latest measurement.
    bool collisionOccurred = false;  // Only ever set here; the owner clears it.
    bool lineVisible = false;
    float initialThickness = 0;

    Ref<Entity> parentEntity;
    Ref<Player> playerScript;
    Ref<SpriteRenderer> sprite;
    Ref<LineRenderer> line;

private:
    void FollowAim();
    float Measure();
    bool IsStoppedBy(const Collider& collider) const;
    std::optional<float> DistanceToStop(Vec2 start, Vec2 end, LayerMask mask) const;
    void LayLine();
    void MoveDot();

    float timeElapsed = 0;  // How far down the line the dot is.
};
