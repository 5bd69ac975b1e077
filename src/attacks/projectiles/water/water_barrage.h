#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"

class CircleCollider;
class Fields;
class Movement;
class SceneObject;
class Template;
struct Vec2;

// A drop of water, or in an ultimate a shard of ice, that circles a point of its thrower while it winds up, its orbit
// widening and quickening, and is then loosed at a target. Its holder keeps a pool of them and takes each back to
// circle again. An ultimate one tells where it ended, for its holder to burst it into arrows there.
class WaterBarrage : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void RecycleProjectile() override;

    // Looses it at that point.
    void Release(Vec2 location);
    void EnableColliders(bool status);

    Ref<SceneObject> followTrans;  // What it circles until it is loosed.
    bool clockwise = true;
    float windupTime = 2;
    float maxOrbitSpeed = 5, minOrbitSpeed = 0;
    float maxOrbitRadius = 2.5f, minOrbitRadius = 1;
    bool released = false;
    bool windupComplete = false;
    bool isUltimate = false;
    Event<Vec2> ultResetEventHandlers;  // Where an ultimate one ended.

private:
    // Circles from where it stands, winds up anew and shows that it has formed.
    void BeginWindup();
    void PlaySpawnEffect() const;

    Ref<Movement> movement;
    std::vector<Ref<CircleCollider>> circCols;
    int windupStopwatchID = noTimer;
    bool started = false;
};
