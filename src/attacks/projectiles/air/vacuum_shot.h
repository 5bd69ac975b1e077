#pragma once

#include "attacks/projectiles/projectile.h"

// A gust that slows to rest as it flies and drags along every foe it touches. Against a wall, all it carries take a
// second, harder hit. Past seven tenths of its flight it strikes no more, but still drags what it holds.
class VacuumShot : public Projectile {
public:
    static const ::Template* Template() { return ::Template::Find("Projectiles/VacuumShot"); }

    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void HandleWallCollision(Collider& other) override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;

    bool isEmpowered = false;
    float inRangeDist = 2;  // A foe farther than this from the shot is let go.
    int wallHitAtkLevel = 2;
    std::vector<Ref<Entity>> hitList;

private:
    void GrabTargetOnContact(Entity* entity);
    void Swirl();

    float moveSpeedUpperBound = 0;
    float burstInterval = 0.03f;
    int burstStopwatchID = noTimer;
    int intervalCount = 0;
    bool hitWall = false, attackDisabled = false;
};
