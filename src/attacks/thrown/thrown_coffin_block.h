#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Attack;
class Collider;
class Fields;
class Template;

// A lump of coffin that is thrown, strikes where it lands, and may hop on along `jumpVector` until a wall stops it.
// The last landing shatters it.
class ThrownCoffinBlock : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void InitThrow() override;

    Ref<Attack> attack;
    Ref<Collider> attackCol;
    int jumpCountMax = 0;  // Hops after the first landing.
    float jumpInterval = 0.25f;
    float jumpRange = 4;
    Vec2 jumpVector;
    int paletteIndexOverride = -1;

protected:
    void OnLanding() override;

private:
    void Hop();

    Stopwatch attackStopwatch{0.125f};
    bool attackEnabled = false;
    int jumpCounter = 0;
    int jumpStopwatchID = noTimer;
    bool jumpQueued = false;
};
