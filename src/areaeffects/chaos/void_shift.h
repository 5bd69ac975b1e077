#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class CircleCollider;
class Entity;
class Fields;
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
class Template;

// A pair of linked portals of chaos. The entrance rides on its caster, or on the exit of the pair before; its exit
// marker is thrown ahead. When their shared timer runs out, or they are set off, they open together (the entrance not
// before its exit has landed): whatever the entrance strikes is moved to the exit, where a pillar of chaos may rise.
// The templates' clips take them away after opening.
class VoidShift : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The entrance's exit, thrown to the entrance's target point.
    void CreateExitVS();
    // Both open at the next step.
    void Detonate();
    // Gives the portal and its exit a timer of their own.
    void OpenStopwatchID(int id);
    float RemainingTime() const;
    // Called by the entrance's opening clip.
    void FlipAttackCollider();

    Ref<Attack> attack;
    Ref<CircleCollider> attackCollider;
    Ref<SceneObject> followTrans;
    Vec3 throwStartPos;
    bool isMain = false;
    float openTime = 2;
    int openStopwatchID = noTimer;
    bool detonateQueued = false;
    int pillarHitCount = 10;
    float pillarHitInterval = 0.1f;
    Ref<VoidShift> exitVS;
    Vec2 exitPosition;
    Ref<ParticleEffect> blobChargeEffect;
    Ref<SceneObject> linkSpriteTrans;
    Ref<SpriteRenderer> linkSprite, linkOriginSprite;
    Ref<SceneObject> mainTrans;
    Ref<VoidShift> mainVS;
    bool landed = false;
    bool spawnChaosPillar = true;
    bool exitVSCreated = false;

protected:
    void OnLanding() override;

private:
    void OnTargetHit(Entity* entity);
    void Open();
    void RaisePillar();
    void ShowLink(bool status) const;
};

// A puff of pink dust and sounds that goes with a charm; its clip calls OnActivateSkill. It strikes nothing.
class MindControlCloud : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void OnActivateSkill();
};
