#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Animator;
class Entity;
class Fields;
class SceneObject;
class Template;

// A dragon of stone that chomps along the floor ahead of a line of stomping feet. Heavy foes that it cannot push slow
// it; walls stop it, and where it stops its head bursts into rubble.
class DragonStomp : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void StopWave(bool stop = true) override;
    void DestroyWave() override;

    void StopMovement();
    void ExplodeHead();

    float angleModifier = 0.5f;  // How fast the feet lean from upright to sideways with the sideways part of the way.
    bool forceSlow = false;      // Every stomp pushes only a little.
    bool moveStopped = false, headExploded = false, isFlipped = false;

protected:
    void ActivateWave() override;

private:
    void OnTargetHit(Entity* entity);

    Ref<Animator> anim;
    Ref<SceneObject> dragonHeadTrans;
    std::vector<Ref<SceneObject>> spriteRotatorTrans;
    Vec2 nextWavePosition;
};
