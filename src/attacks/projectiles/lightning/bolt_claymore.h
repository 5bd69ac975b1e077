#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Collider;
class Entity;
class Fields;
class Light;
class LightningStrike;
class ParticleEffect;
class Routine;
class SpriteRenderer;
class Template;

// A mine of lightning that slides out, its circle widening, and waits crackling until a foe touches it or its thrower
// sets it off: two bolts fall on it a tenth of a second apart, a ring of lightning closes round the circle and it
// bursts, harder when set off by hand.
class BoltClaymore : public Projectile {
public:
    static const ::Template* Template();
    static constexpr Color circleEffectColor{1, 1, 1, 80.0f / 255};

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void OnDestroy() override;

    // Once only; `triggered` means by its thrower's hand.
    void Detonate(bool triggered);
    void SpawnLightningStrike(Vec2 givenPosition);

    bool isEmpowered = false;
    bool detonated = false;
    bool isExpanding = true;
    float atkRadius = 0, maxRadius = 4;
    Vec3 startScale{0.25f, 0.25f, 1}, endScale{0.75f, 0.75f, 1};
    Ref<SpriteRenderer> circleSprite;
    Ref<LightningStrike> lightningStrike;

private:
    void OnTargetHit(Collider& col);
    void OnInitialImpact(Entity* givenEntity);
    void Unhook();
    void DrawTwice(Vec2 from, Vec2 to, std::optional<Color> color = {});
    Routine Detonation(bool triggered);

    Ref<CircleCollider> atkCollider;
    Ref<Light> strikeLight;
    Ref<ParticleEffect> lightningAuraEffect;
    Stopwatch expandStopwatch{0.5f};
    int idleAudioStopwatchID = -1;
    float slideSpeed = 0;
    Vec2 strikePosition;
};
