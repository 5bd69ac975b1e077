#pragma once

#include "attacks/projectiles/projectile.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class Template;

// A fistful of fire. Held, it sweeps along whatever it touches; thrown, it ends in a burst.
class BlazingComboProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void SetBurstInfo(std::string_view givenCategory, std::string_view givenID, int givenLevel);

    Vec2 targetVector;  // The way that it sweeps.
    bool grabTargets = false;
    bool isFinal = false;
    float dragMaxDist = 3;

private:
    void OnTargetHit(Entity* givenEntity);

    std::string burstCategory, burstID;
    int burstLevel = 0;
    std::vector<Ref<Entity>> hitList;
};
