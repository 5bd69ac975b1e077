#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"

class Fields;
class ParticleEffect;
class SceneObject;
class Template;
struct Vec2;

// A shard of ice with a trail of snow.
class FrostFanProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;

    // Its trail of snow, and the icicles it breaks into.
    float snowRate = 15;
    int breakCount = 5;

private:
    Ref<ParticleEffect> snowEffect;
};

class FollowTransform;

// A wing of frost that rides beside its caster, harmless, until `Release` sends it off along its move vector.
//
//     wing->InitFollow(player->attackOriginTrans, dashVector * 0.5f);
//     ...
//     wing->Release();
class FrostWingProjectile : public FrostFanProjectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void InitFollow(SceneObject* givenTrans, Vec2 givenOffset);
    void Release();

    Ref<FollowTransform> followTrans;
    bool released = false;
};

// A thrown dagger of ice: a frost shard with a thicker trail, which pierces.
class IceDaggerProjectile : public FrostFanProjectile {
public:
    static const ::Template* Template();
};

class IcicleFormEffect;

// A ball of ice that forms where its owner made it, and flies only once released. Until then its timers keep being
// refreshed, so it never ends by itself.
class IceBall : public Projectile {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    // Sends it along the unit vector, with its hit box on.
    void ReleaseIceBall(Vec2 moveVec);

    bool released = false;
    bool particleEffectActive = false;  // The crystals still gather on it.
    bool attackWhileForming = false;    // Its hit box is on while it forms.

protected:
    void CallOnDisable() override;

private:
    static constexpr float formEffectTime = 0.6f;  // Of its clip, after which no more crystals gather.

    void StopFormEffect();

    Ref<IcicleFormEffect> icicleFormEffect;
};
