#pragma once

#include "areaeffects/fire/fire_strikes.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class CircleCollider;
class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;
class VacuumFlameSmall;

// An orb that is charged in the hand and flies the faster for it. Where it stops it becomes a vortex that strikes once
// for each charge; a full one ends in a great blast.
class VacuumFlame : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void UpdateCalculatedDamage(bool initDamageOverride) override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;
    void ResetProjectile() override;

    int currentCharge = 10, maxCharge = 10;
    bool released = false;  // It also counts as released once it has a move vector.
    bool isUltimate = false;
    float hitDelay = 0.125f;

private:
    void HandleChargeProgress();
    void SetReleaseVars();
    void EnableColliders(bool enabled) const;
    void OnTargetHit(Collider&) { OpenVortex(); }
    void OpenVortex();
    void AddSatellites();
    void Pulse();
    void End();

    Ref<CircleCollider> attackCollider;
    Ref<ParticleSystem> warmEmitter;
    Ref<SceneObject> orbitSpriteObj, whirl;
    std::vector<Ref<VacuumFlameSmall>> vacuumSmallArray;
    FireVortices vortices;
    int baseDamage = 0;  // Its strength in a clash, for each charge.
    int hitStopwatchID = noTimer;
    float chargeProgress = 0;
    bool releaseVarsSet = false, fullyCharged = false, targetHit = false;
};

class Movement;

// One of the harmless wheels of fire that circle the ultimate's vortex.
class VacuumFlameSmall : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void CleanUp();

    Ref<Movement> movement;
};
