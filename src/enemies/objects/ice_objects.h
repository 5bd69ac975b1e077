#pragma once

#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Light;
class SceneObject;
class Template;

// A statue of ice that draws attacks for a while, and shatters over whoever breaks it from close by. It belongs to the
// enemies' side unless its creator renames its colliders.
class IceDecoy : public Entity {
public:
    class FormState;
    class IdleState;
    class DeadState;

    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { LeaveGroup(); }

    float duration = 1.5f;
    Ref<Entity> parentEnt;              // A player's decoy bursts when its time is up.
    ObjectList* parentGroup = nullptr;  // The list of targets that it stands on.
    Ref<SceneObject> shadowTrans;
    Ref<Light> light;
    bool fadeQueued = false;

private:
    void InitFSM();
    void Fade();
    void LeaveGroup();

    int durationStopwatchID = noTimer;
};

// A patch of ice that strikes whoever stands on it, at each interval.
class IceField : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    float duration = 10;
    float hitInterval = 0.5f;
    Ref<Attack> attack;

private:
    int durationStopwatchID = noTimer;
};
