#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class CircleCollider;
class Fields;
class Light;
class ParticleSystem;
class Routine;
class SceneObject;
class SpriteRenderer;
class Template;

// A fused lump of ice that the skills of the frost foes set down: a circle draws round it for the length of its
// fuse, then it bursts in a ring of frost, and fades.
class IceBomb : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Bind(Fields& f) override;

    Routine Fuse(float fuseTime, float explosionTime);
    void Explode();

    Ref<CircleCollider> attackCollider, bombCollider;
    Ref<Attack> attackBox;
    Ref<SpriteRenderer> bombSprite, bombBlastSprite;
    Ref<SceneObject> particleSystemObj;
    Ref<ParticleSystem> particleSystem;
    Ref<Light> bombLight;
    Ref<Animator> anim;
    Ref<CastingCircle> castingCircle;
    bool spawnCastingCircle = true;
    float fuseDuration = 1.5f;
    float explosionDuration = 0.1f;
    bool startHidden = false;
    bool attackAllies = false;  // It strikes the players' side, and its circle warns in red.
};
