#pragma once

#include "attacks/thrown/thrown_item.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class Attack;
class CastingCircle;
class Fields;
class Movement;
class ParticleEffect;
class Template;

// A ball of water that is lobbed at a point, under a warning circle, and bursts there in a splash. Its hit box, the
// child "Attack", strikes as its "Burst" clip says. Until it is thrown its movement may carry it, as round its thrower.
class WaterBomb : public ThrownItem {
public:
    static const ::Template* Template();

    // The spray of its burst.
    static constexpr ParticleSystemOverride pSysOverride{.startSpeed = 20, .radius = 3.5f, .startLifetime = 0.65f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void InitThrow() override;

    Ref<Attack> attack;
    Ref<Movement> movement;
    bool useCastCircle = true;
    float blastScale = 1;

protected:
    void OnLanding() override;

private:
    void StopDrops();

    Ref<CastingCircle> castingCircle;
    Ref<ParticleEffect> waterDropEmitter;
};
