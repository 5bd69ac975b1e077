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
class SortSpriteLayer;
class SpriteRenderer;
class Template;

// A pillar of rock that, after a crack on the floor, rises, stands `destroyDelay` and crumbles. Its clips switch its
// hit box; a pillar wave reuses its pillars through Reset.
class EarthPillar : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Starts a reused pillar over.
    void Reset();
    // Its clips call this.
    void EmitDust();

    Ref<Animator> anim;
    Ref<Attack> attackBox;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<SortSpriteLayer> sortSpriteLayer;
    float spawnDelay = 0.5f;
    float destroyDelay = 2;
    bool autoDestroy = true;
    bool spawnExplosionOnDestroy = false;
    bool useWarnAnim = true;
    bool playAudio = true;
    bool pillarSpawned = false, pillarDestroyed = false;

private:
    void Begin();
    void ShowRising();
    void Rise();
    void Crumble();

    ParticleSystemOverride pSysOverride{.startSpeed = 9};
    static constexpr float crumbleTime = 0.5f;

    int spawnStopwatchID = noTimer, destroyStopwatchID = noTimer, hideStopwatchID = noTimer;
    bool explosionSpawned = false, crackEffectSpawned = false, crumbleSoundPlayed = false;
};
