#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class DustEmitter;
class Light;
class Template;

// A blast that only shows: a flash, a ring of dust and a light, at the scale its caller asks. It hits nothing; its
// clip removes it.
class Explosion : public Component {
public:
    static const ::Template* Template();

    void Awake() override;

    void Explode(float scale);

    Ref<DustEmitter> dustEmitter;
    Ref<Animator> anim;
    Ref<Light> light;
    float explosionScale = 1;
};
