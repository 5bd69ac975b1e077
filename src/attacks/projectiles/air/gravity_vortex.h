#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack_info.h"
#include "engine/base/ref.h"

class CircleCollider;
class Routine;
class Template;

// A knot of wind that drifts slowly along its aim, drawing in the foes about it. Its thrower opens it with a second
// press, or it opens by itself where its flight ends: it stops, its hold tightens and it strikes everyone it holds four
// times in half a second, then bursts. Set off by hand it bursts harder.
class GravityVortex : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Once only; `byHand` when its thrower sets it off.
    void Detonate(bool byHand = true);

    bool isEmpowered = false;
    bool detonated = false;
    float pullRadius = 3, openRadius = 4;

private:
    // The levels of its row: its pull, its burst, and its burst when set off by hand.
    static constexpr int pullLevel = 1, burstLevel = 2, handBurstLevel = 3;
    static constexpr int collapseTicks = 4;
    static constexpr float collapseInterval = 0.125f;

    void Pull(float radius, float strength);
    Routine Collapse(bool byHand);

    Ref<CircleCollider> atkCollider;
    AttackInfo pullInfo;  // Carries only the pull.
};
