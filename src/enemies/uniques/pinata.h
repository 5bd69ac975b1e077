#pragma once

#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class Entity;
class Fields;
class HealthBar;
class Routine;

// The paper beast of the party room. It never fights back: it ambles about its home, and whoever wants its treasure
// must break it within one stagger. When the stagger ends it is whole again, back home, and gloating.
class Pinata : public Enemy {
public:
    class PinataIdleState;
    class PinataTauntState;
    class PinataRoamState;
    class PinataGoBackState;
    class PinataHurtState;
    class PinataDeadState;

    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // Its handler on the health's damage: any hit staggers it.
    void OnTakeDamage(AttackInfo& hit, Entity* attacker);
    // Whole again, and home, through two portals.
    void Reset();
    // Called by its walking clip at each hop.
    void PlayRunEffect();
    // Called by its breaking clip.
    void PlayDeathEffect();

    Vec2 lootPosition;  // Zero until the light show has begun.
    float maxRoamDistance = 6;
    int startingHealthValue = 250;
    Ref<HealthBar> healthBar;

protected:
    void InitFSM() override;

private:
    Routine StartLightShow();
};
