#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class SceneObject;
class Template;

// A sweep of a sword of frost in front of its caster. It keeps to the caster for an instant and then stays where it
// was swung; its clip opens the hit box and calls Reset at its end.
class FrostSwing : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void LateUpdate() override;

    // Follows the object a moment, mirrored when flipped; the final swing is the larger one.
    void Init(SceneObject* givenTrans, bool flip, bool final);
    void Reset();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<SceneObject> spriteTrans;
    bool isFollowing = false;
    Ref<SceneObject> followTrans;

private:
    int followStopwatchID = -1;
};
