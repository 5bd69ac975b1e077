#pragma once

#include "core/timers/timer_id.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class SceneObject;
class Template;

// A hand of stone that forms from rock, slams down on a point (its clip calls OnImpact) and, `explodeTime` later,
// bursts into a ring of `pelletCount` pebbles. The earth boss turns and mirrors the object that holds it.
class EarthClap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetAttack(std::string_view skillCategory, std::string_view skillID, Vec2 knockbackVector) const;
    void OnImpact();
    void PelletExplosion();
    void CreateEarthPellet(Vec2 location, Vec2 direction) const;

    Ref<Animator> anim;
    Ref<Attack> attack;
    float explodeTime = 0.5f;
    int pelletCount = 16;

private:
    Ref<SceneObject> sec0Trans, sec1Trans, sec2Trans, tipTrans, impactTrans;
    ParticleSystemOverride pSysSettings{.startSpeed = -18, .radius = 4, .startLifetime = 0.25f};
    int explodeStopwatchID = noTimer;
    bool explodeQueued = false;
    Vec2 explodePosition;
};
