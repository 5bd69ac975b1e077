#pragma once

#include "areaeffects/bursts/elemental_burst.h"

class Animator;
class Collider;
class SpriteRenderer;

// The lightning element's burst: a crackling ring that strikes its circle once.
class LightningBurst : public BurstOf<LightningBurst> {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/LightningBurst"); }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    Ref<ParticleSystem> partSys;
    bool skipParticleEmit = false;
    bool playAudio = true;
};

// One bolt from above. It strikes with its own hit box or, with `spawnLightningBurst`, through a burst at its foot.
// Its clip calls SpawnBurnMark and PlayLightningAudio, and removes it.
//
//     const auto strike = Instantiate<LightningStrike>(LightningStrike::Template(), {.position = spot});
//     strike->attack->SetAttackInfo(skillCategory, skillID);
class LightningStrike : public Component {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/LightningStrike"); }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void SpawnBurnMark();
    void PlayLightningAudio();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> attackCol;
    Ref<SpriteRenderer> spriteRenderer;
    bool spawnLightningBurst = false;
    bool spawnBurnMark = true;
    float lightningBurstScale = 1;
    bool playAudio = true;
};
