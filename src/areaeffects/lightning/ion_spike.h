#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class BoxCollider;
class Entity;
class Fields;
class FollowTransform;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A charged orb of lightning. Once its delay is over it fires a straight line along `attackVector` and strikes along
// it again every `intervalDelay`, `intervalCount` times. An empowered spike rings each new foe that it strikes, up to
// four, with three small spikes that follow it and strike it.
class IonSpike : public Component {
public:
    static const ::Template* Template();
    static constexpr float empRange = 1.75f;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SetSkillInfo(std::string_view category, std::string_view id, bool empowered);
    // Ends it at the next physics step, without a strike if it had not fired.
    void AbortSpike();
    void CreateIonSpike(Vec2 hitPosition, Vec2 direction, const Ref<SceneObject>& targetTrans);
    Vec2 GetEndPointVector(Vec2 direction) const;

    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;
    Ref<ParticleSystem> ionPartSys;
    Ref<SpriteRenderer> orbSprite, shadowSprite;
    Ref<FollowTransform> followScript;
    Ref<ParticleEffect> lightningEmitter;

    Vec2 attackVector{0, 1};
    float maxRange = 8;
    bool ignoreWalls = false;
    int delayStopwatchID = -1;
    int intervalCount = 3;
    float intervalDelay = 0.125f;
    std::string skillCat, skillID;
    bool isEmpowered = false;
    bool attackStarted = false, attackCompleted = false;

private:
    void PlayEffects();
    void OnTargetHit(Entity* entity);

    float calcRange = 0;
    Vec2 attackStartPosition, attackEndPosition, attackPosition;
    int intervalStopwatchID = -1;
    std::vector<Ref<Entity>> hitList;
    bool hooked = false;
};
