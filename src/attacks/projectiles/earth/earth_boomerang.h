#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class LeafEmitter;
class SceneObject;
class SpinningFlower;
class Template;

// A millstone that flies out, stops at the end of its flight and spins there in a shower of leaves, striking about it
// again and again, and then flies back to `parentTrans` at speed. The signature's spins three times as wide and for
// longer amid rings of spinning flowers, and ends where it spun.
class EarthBoomerang : public Projectile {
public:
    static const ::Template* Template();
    static const ::Template* EffectTemplate();
    static constexpr Vec3 oriScaleVec{1, 1, 1}, ultScaleVec{3, 3, 1};
    static constexpr float hitDelay = 0.125f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    void ReturnBoomerang();
    void PlayEffects(Vec2 point);
    void CreateFlowerEffect(Vec2 point, float scale, float speed, int spriteIndex);

    Ref<SceneObject> parentTrans;  // What it comes back to.
    bool isUltimate = false;
    int hitStopwatchID = noTimer;
    bool spinDone = false;
    int expandStopwatchID = noTimer;
    float expandLerpValue = 0;
    bool expandCompleted = false;
    Ref<LeafEmitter> currentEmitter;
    std::vector<Ref<SpinningFlower>> fxList;
    Vec2 ultPos, ultVec;
    bool firstRing = false;

private:
    void Spin();
    void AddFlowerRing(float radius, int count, float stepDegrees, float scale, float speed, int spriteIndex);

    Stopwatch audioStopwatch{hitDelay};
};
