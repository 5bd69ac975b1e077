#pragma once

#include "attacks/projectiles/projectile.h"

class ParticleEffect;

// A shard of ice with a trail of snow.
class FrostFanProjectile : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/FrostFanProjectile"); }

    void Start() override;
    void ResetProjectile() override;

private:
    Ref<ParticleEffect> snowEffect;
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
