#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/ref.h"

class Collider;
class Entity;
class Fields;
class Template;

// A gust that slows to rest as it flies and drags along every foe it touches. Against a wall, all it carries take a
// second, harder hit. Past seven tenths of its flight it strikes no more, but still drags what it holds.
class VacuumShot : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void HandleWallCollision(Collider& other) override;
    void OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) override;

    bool isEmpowered = false;
    float inRangeDist = 2;  // A foe farther than this from the shot is let go.
    int wallHitAtkLevel = 2;
    std::vector<Ref<Entity>> hitList;
    std::string swirlPool = "WindSwirlMed";  // Of the puffs that it leaves as it flies.

    // The look of one puff, drawn afresh each time.
    ParticleSystemOverride WindSwirlMedOverride() const;

private:
    void GrabTargetOnContact(Entity* entity);
    void Swirl();

    float moveSpeedUpperBound = 0;
    float burstInterval = 0.03f;
    int burstStopwatchID = noTimer;
    int intervalCount = 0;
    bool hitWall = false, attackDisabled = false;
};

// The second external air signature's gust: the same, with its own look.
class VacuumShot_Test : public VacuumShot {
public:
    static const ::Template* Template();
};
