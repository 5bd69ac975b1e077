#pragma once

#include "core/directions.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
struct AttackInfo;
class Collider;
class Entity;
class Fields;
class FollowTransform;
class Light;
class Movement;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class Template;

// A fist of lightning that rides behind its caster's hand, punches out ahead of it and, once let loose, pummels what
// is there again and again.
class LightningFist : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    // Once: out from behind the hand to ahead of it.
    void StartMovement();
    void Activate();
    // Once: it fades and is removed.
    void Disable();
    void PlayEffects();

    Ref<Light> light;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<ParticleSystem> lightPartSys;  // May be missing.
    Ref<ParticleEffect> ultEffect;     // May be missing.
    Ref<SceneObject> followTrans;
    Vec2 followOffset;
    bool isEmpowered = false, isUltimate = false, isChild = false;
    int maxHitCount = 2;
    float hitInterval = 0.0625f;
    float destroyDelay = 2;
    bool moveStarted = false, burstPlayed = false, isActivated = false, destroyQueued = false;

private:
    Ref<Collider> AttackCollider() const;
    float BurstScale() const { return isUltimate ? 3.5f : isEmpowered ? 1.75f : 1.25f; }

    Stopwatch lifeStopwatch{5}, moveStopwatch{0.0625f};
    int hitStopwatchID = -1;
};

class LightningSwordSummon;

// A sword of lightning swung ahead. The first foe it strikes is ringed with swords that circle it and then dash
// through it.
class LightningSword : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    void SetVars(Vec2 direction, int givenCount, bool ultimate);
    void CreateSummon(Vec2 position, Vec2 direction, const Ref<SceneObject>& target, float givenDelay, float range,
                      float speed, float orbitSpeed);
    // Called by its clip: sparks at the tip of the swing.
    void PlayEffects();

    Ref<Attack> attack;
    Ref<SceneObject> spriteTrans;
    float delay = 0.0625f;
    int spawnCount = 1;
    bool isUltimate = false;
    Vec2 spawnPos, offset, atkVec;
    Ref<SceneObject> targetTrans;
    Ref<LightningSwordSummon> currentLightningSwordSummon;
    Shared<AttackInfo> summonAtkInfo;

private:
    void OnEntityHit(Entity* entity);
};

// One of the swords that ring a struck foe: it circles it for a moment and then dashes through it.
class LightningSwordSummon : public Component {
public:
    static const ::Template* Template();
    static constexpr float orbitDelay = 0.2f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void SetVars(const Ref<SceneObject>& target, Vec2 direction, float givenDelay, float range, float speed,
                 float orbitSpeed, bool ultimate);
    void HandleTargeting();

    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<Collider> attackCol;
    Ref<SceneObject> targetTrans;
    float atkDelay = 0.2f;
    bool orbitCompleted = false, moveCompleted = false, isUlt = false;
    Vec2 attackVec, orbitPos;

private:
    int delayStopwatchID = -1;
};

// A short lash of lightning at the caster's hand; it strikes as its clip says and is gone in half a second.
//
//     ShockWhip::Create(spot, skillCategory, skillID, 1, aim, facing, hand, offset);
class ShockWhip : public Component {
public:
    static const ::Template* Template();

    static Ref<ShockWhip> Create(Vec2 position, std::string_view skillCategory, std::string_view skillID, int level,
                                 Vec2 direction, FacingDirection facing, const Ref<SceneObject>& follow,
                                 Vec2 followOffset);

    void Bind(Fields& f) override;
    void Start() override;
    // Called by its clip as it snaps.
    void PlayDestroyEffects();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<SceneObject> attackTrans, spriteTrans, effectTrans;
    Ref<FollowTransform> followScript;
    FacingDirection parentFacingDir = FacingDirection::Neutral;
};
