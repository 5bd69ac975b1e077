#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class FlameBurst;
class ParticleSystem;
class Template;

// The flame strike basic's slash. An ordinary slash opens its hit box for an eighth of a second; a charged one leaves
// its own box shut and throws a large burst of flame ahead, which strikes twice as hard.
class FlameStrike : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;

    bool isFinal = false;  // The last slash of a combo, a quarter larger.
    bool isCharged = false;
    bool isEmpowered = false;
    Ref<FlameBurst> currentFlameBurst;

private:
    void ThrowBurst();

    // The flames of an ordinary, a final and a charged slash; each starts switched off.
    Ref<ParticleSystem> flameSys, finalSys, burstSys;
    Stopwatch atkStopwatch{0.125f};
    bool atkActive = false;
};
