#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;
class Template;

// Makes a copy of a template as its child, at once and then again every so often.
class ObjectRespawner : public Component {
public:
    void Bind(Fields& f) override;
    void Update() override;

    const Template* respawnedObject = nullptr;
    float respawnTime = 5;
    // Skips its turn while the last copy is still there.
    bool spawnOnlyOnDestroy = false;
    // Each copy lasts only `destroyTime`.
    bool queueDestroyObject = false;
    float destroyTime = 2;

    Ref<SceneObject> spawnedObject;

private:
    int respawnStopwatchID = noTimer;
};
