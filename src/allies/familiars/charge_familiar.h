#pragma once

#include "allies/ally_draws.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class ElementBoostManager;
class Fields;
class SceneObject;
class SpriteRenderer;
class TargetLine;
class Template;

// A small companion that trails and circles its owner, and dashes through enemies that come near. It survives scene
// loads. Its creator sets the three links, seeds its draws and calls HandleElement.
class ChargeFamiliar : public Entity {
public:
    class FollowState;
    class AttackState;
    class ChargeFamiliarDeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Gives it the element's tint, orbit and hit.
    void HandleElement(ElementType newElement);

    Ref<Entity> parentEntity;
    Ref<SceneObject> parentTransform;       // What it follows; it dies with it.
    ObjectList* doNotTargetList = nullptr;  // The owner's, and read only while the owner lives.
    AllyDraws draws;                        // Where it keeps by its owner, and how long it rests between dashes.

private:
    static constexpr float attackFollowRadius = 7, targetingRadius = 7, attackRadius = 7;
    static constexpr float chargeUpTime = 0.5f, attackCooldown = 2;

    void InitFSM();
    bool IsWithin(float distanceToParent) const;

    Ref<SpriteRenderer> spriteOutlineRenderer;
    Ref<TargetLine> targetLine;
    Ref<ElementBoostManager> elemBoostManager;
    TargetInfo closestTarget;
    Stopwatch attackCDStopwatch;
};
