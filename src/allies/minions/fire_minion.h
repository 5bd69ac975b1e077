#pragma once

#include "allies/minions/basic_minion.h"

class Template;
struct Vec2;

// An imp of living flame that spits bolts. An enemy's are slow, and reach farther.
class FireMinion : public BasicMinion {
public:
    class FireMinionAttackState;

    static const ::Template* Template();

    void Start() override;
    void PlaySpawnEffect(Vec2 position) override;
    void DestroyMinion() override;
    void FireProjectile(Vec2 position, Vec2 direction);

    float atkCD = 0.4f;
    int atkLevel = 1;
    float atkSpeed = 16, atkTime = 0.35f;  // Of a bolt.

protected:
    void InitFSM() override;
};
