#pragma once

#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
struct AttackInfo;
class CastBar;
class CircleCollider;
class Entity;
class Fields;
class Health;
class HealthBar;
class SceneObject;
class SpriteRenderer;

// The base of the totems that stand for a while, pulse, and leave what they strike weak to their element. Enemies can
// break them. The creator arms `attack` and sets the rest before the first frame.
class Ward : public Component {
public:
    static constexpr Color aoeMinColor{1, 1, 1, 0.05f}, aoeMaxColor{1, 1, 1, 0.2f};
    // The second weakness that an empowered ward of each element leaves.
    static constexpr std::pair<ElementType, ElementType> addedWeaknessDict[] = {
        {ElementType::Fire, ElementType::Water},      {ElementType::Air, ElementType::Fire},
        {ElementType::Earth, ElementType::Air},       {ElementType::Lightning, ElementType::Earth},
        {ElementType::Water, ElementType::Lightning},
    };

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    virtual void DestroyWard();

    int startingHealth = 50;
    float duration = 10;
    float pulseInterval = 1;
    float dotDuration = 1.25f;
    float eleDmgBoost = 0.2f;
    bool isEmpowered = false;  // A wider circle, and a second weakness.

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCollider;
    Ref<Health> health;
    Ref<SceneObject> hurtBoxObj, floorContactObj;
    Ref<SpriteRenderer> aoeSprite;
    Ref<HealthBar> healthBar;
    Ref<CastBar> durationBar;

    Vec2 spawnPosition;
    Shared<AttackInfo> attackInfo;
    ElementType element = ElementType::Neutral;
    int pulseCount = 0;
    bool pulseCompleted = false;
    bool destroyQueued = false;

protected:
    virtual void OnPulseActivate();
    virtual void OnTargetHit(Entity* entity);

    int pulseStopwatchID = noTimer;  // After the last pulse, the wait for the end.
    int durationStopwatchID = noTimer;

private:
    void Pulse();
};
