#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"

class Fields;
class Light;
class SceneObject;
class Template;

// The player's and the Fire boss's fireball. It ends in a blast that goes on striking until its clip is over.
class Fireball : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;
    // Ends it at once, without the blast.
    void BaseResetOnly();

    bool autoEmitSmoke = false;
    bool isEmpowered = false;  // A wider blast that pushes harder.
    bool impactPlayed = false;

private:
    static constexpr float smokeDelay = 0.07f;

    bool SmokeIsDue() const;
    void PlayImpact();
    void StopSmoke() { smokeEmitter.Stop(); }

    SmokeTrail smokeEmitter;
    Stopwatch smokeTimer{smokeDelay};
    bool smokeEmitStarted = false;
};

// A mage's orb. It takes its colour from a row of the palette, and bursts in that of its skill's element.
class EnemyFireball : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetProjectile() override;
    // Before its first frame, for the light to follow.
    void SetColor(int colorIndex);
    void SpawnExplosion(const SceneObject* parentTrans) const;

    Ref<Light> projLight;
    Color fireColor;
    bool exploded = false;
};
