#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Health;
class Movement;
class SceneObject;

// A wall of stone raised before its caster. It slides four units on, shoving whatever it meets, then stands as a target
// that foes turn on until it is broken or its time is up. Its creator picks the upright or the lying template.
class StoneWall : public Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Disable();

    Ref<Health> health;
    Ref<Attack> attack;
    Ref<Movement> movement;
    Vec2 targetVector;
    bool stopMovement = false;
    Ref<SceneObject> hurtBoxTransform;
    std::vector<Ref<SceneObject>> hurtRegions;  // Counted among the allies while the wall stands.
    float deactivationTime = 8;

private:
    void ReleaseRegions();

    int deactivationStopwatchID = noTimer;
    bool disabled = false;
};
