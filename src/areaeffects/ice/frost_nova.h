#pragma once

#include "engine/scene/component.h"

class Animator;
class Attack;
class CircleCollider;
class Fields;
class ParticleSystem;
class SpriteRenderer;
class Template;
struct Vec2;

// A ring of frost that bursts out at once and strikes everything within its radius for one frame.
class FrostNova : public Component {
public:
    static const ::Template* Template();
    // The radius that the template is built for.
    static constexpr float templateRadius = 6;

    static Ref<FrostNova> CreateFrostNova(Vec2 position, float radius, std::string_view category,
                                          std::string_view skillID, int level);

    void Bind(Fields& f) override;
    void Start() override;

    void SetAttackInfo(std::string_view category, std::string_view skillID, int level);
    void Activate(Vec2 position, float radius);
    void SetRadius(float givenRadius);
    void Disable() { DestroyObject(1); }

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCollider;
    Ref<SpriteRenderer> areaSprite;
    Ref<ParticleSystem> mainEmitter, snowEmitter0, snowEmitter1, cloudEmitter;
    float radius = templateRadius;
    bool disableAttack = false;
    bool autoDestroy = true;
};

// The optional water ward's own frost nova.
class FrostNova_Ext : public FrostNova {
public:
    static const ::Template* Template();
};

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/base/ref.h"

// The optional water ward's own ice burst.
class IceBurst_Ext : public IceBurst {
public:
    static const ::Template* Template();
};
