#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Collider;
class LightningStream;
class SceneObject;
class Template;
struct Vec2;

// A bolt of a fan of lightning that slows from its launch to a crawl. An empowered one, ending within reach and sight
// of its anchor, links back to it with a stream.
class ThunderFanProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    int speedStopwatchID = -1;  // The creator's timer of the slow-down; without one it slows at once.
    float maxSpeed = 0;
    float minSpeed = 3;
    bool lerpSpeed = true;
    float maxDistance = 16;
    bool isEmpowered = false;
    Ref<SceneObject> empTrans;
    Ref<LightningStream> currentLightningStream;

private:
    bool speedLerpComplete = false;
};

// A ball of lightning that sheds fan bolts behind it as it flies: a ring of sixteen as it is thrown, one every eighth
// of a second turning round its course, and a second ring where it ends. Its own box strikes again every eighth of a
// second, three levels harder than its bolts.
class ThunderFanBall : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // A ring of bolts all round, with a clap and a flash.
    void CreateThunderFanBurst();
    // One bolt along the unit vector, armed as the ball was thrown.
    void ShootThunderFan(Vec2 direction);

    Ref<Collider> atkCollider;
    AttackInfo shootAtkInfo;
    int shootPositions = 16;
    int shootIndex = 0;
    Ref<ThunderFanProjectile> currentThunderFanProjectile;

private:
    Stopwatch atkStopwatch{0.125f}, shootStopwatch{0.125f};
    bool atkDisabled = false;
};
