#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A great sword of ice that forms on a pivot, swings round it and shatters. Its clips time it: "Spawn" (or "BossSpawn"
// for an enemy's) forms it, "BossSwing" sweeps it with its hit box on and calls EndSwing as it ends.
class IceSword : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    // Breaks it along its blade and removes it, and its pivot too unless told to keep it.
    void EndSwing();

    Ref<Attack> attack;
    Ref<Animator> anim;
    Ref<ParticleSystem> snowEmitter;
    float initAnimTime = 0;  // Where its first clip starts.
    std::string initialAnim;
    Ref<SceneObject> parentRotator;
    bool destroyParentRotator = true;
};
