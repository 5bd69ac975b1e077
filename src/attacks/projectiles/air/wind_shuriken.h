#pragma once

#include "attacks/projectiles/plain/shuriken.h"
#include "core/timers/stopwatch.h"

class Collider;
class Template;

// A star of wind. If it has struck nothing by the end of its flight it brakes to a standstill, turns on its target
// and flies at it again, half as fast again as before.
class WindShuriken : public Shuriken {
public:
    static const ::Template* Template();

    void Start() override;
    void ResetProjectile() override;

protected:
    bool CheckMaxLifeTime() override;
    void HandleSpeedUp() override;

private:
    void OnAnyHit(Collider&) { targetHit = true; }
    void SetSpin(float factor);

    KeptStopwatch speedStopwatch{0.35f}, timeStopwatch;
    bool reTarget = false, reTargetCompleted = false, reTargetEffectPlayed = false;
    bool targetHit = false, spinSpeedModified = false, braked = false;
    float baseSpin = 0;
};
