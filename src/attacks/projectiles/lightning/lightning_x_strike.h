#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Template;

// One of a pair of strikes of lightning that zigzag across each other, switching between two diagonals. A pair may
// burst midway between its two each time they turn onto their second diagonal. The flight's end only asks for a reset,
// which comes at the next such turn; a strike whose partner is gone ends at once.
class LightningXStrike : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    void InitStrike(LightningXStrike* partner, Vec2 main, Vec2 alternate, float time, Vec2 knockback, bool burst,
                    int level, float scale);
    void PlayParticleEffect(bool isReset) const;
    void CreateBurst();

    Ref<LightningXStrike> otherXStrike;
    Vec2 mainVec, altVec;
    bool useMainVec = true, useBurst = false;
    int burstLevel = 2;
    float burstScale = 1;
    Vec2 kbVector;
    Stopwatch flipStopwatch{1};
    Vec2 currentPosition;
    int maxBounceCount = 4, bounceCounter = 0;
    bool resetQueued = false, resetExec = false;

private:
    void Flip();
};
