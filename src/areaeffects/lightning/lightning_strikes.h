#pragma once

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
struct AttackInfo;
class Collider;
class Fields;
class ParticleSystem;
class SpriteRenderer;
class Template;

// The lightning element's burst: a crackling ring that strikes its circle once.
class LightningBurst : public BurstOf<LightningBurst> {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    Ref<ParticleSystem> partSys;
    bool skipParticleEmit = false;
    bool playAudio = true;
};

// The optional lightning ward's own copy of the burst, which differs only in its template.
class LightningBurst_Ext : public LightningBurst {
public:
    static const ::Template* Template();
    static Ref<LightningBurst_Ext> CreateBurst(Vec2 position, std::string_view skillCategory, std::string_view skillID,
                                               int level = 1, float scale = 1) {
        return ElementalBurst::CreateBurst(Template(), position, skillCategory, skillID, level, scale)
            .As<LightningBurst_Ext>();
    }
    static Ref<LightningBurst_Ext> CreateBurst(Vec2 position, const AttackInfo* record, float scale = 1) {
        return ElementalBurst::CreateBurst(Template(), position, record, scale).As<LightningBurst_Ext>();
    }
};

// One bolt from above. It strikes with its own hit box or, with `spawnLightningBurst`, through a burst at its foot.
// Its clip calls SpawnBurnMark and PlayLightningAudio, and removes it.
//
//     const auto strike = Instantiate<LightningStrike>(LightningStrike::Template(), {.position = spot});
//     strike->attack->SetAttackInfo(skillCategory, skillID);
class LightningStrike : public Component {
public:
    static const ::Template* Template();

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

protected:
    // The burst at its foot, for a strike that hits through one.
    virtual Ref<LightningBurst> MakeBurst(const AttackInfo* record) const;
};

// The optional lightning ward's own copy of the bolt, whose burst is the ward's copy too.
class LightningStrike_Ext : public LightningStrike {
public:
    static const ::Template* Template();

protected:
    Ref<LightningBurst> MakeBurst(const AttackInfo* record) const override;
};
