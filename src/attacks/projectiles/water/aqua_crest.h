#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class Template;
class WaterDropEmitter;

// The aqua crest basic's crest of water: it sheds drops in three lanes as it flies and splashes when it ends.
class AquaCrest : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    float dropTime = 0.15f;  // Between two sheddings.

private:
    void ShedDrops(Vec2 at, float spreadAlong);

    Stopwatch dropTimer{0.15f};
    Ref<WaterDropEmitter> currentWaterDropEmitter;
    Vec2 currentPosition;
    bool splashed = false;
};
