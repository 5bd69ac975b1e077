#pragma once

#include "bosses/boss.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"

class Fields;
class FireWings;
class SceneObject;
class SortParticleLayer;
class ThrownItem;
struct Vec2;

// Sorrel, the Kiln Warden: a kick-boxer with hair and wings of flame.
class FireBoss : public Boss {
public:
    // fire_boss.cpp
    class FireBossIntroState;
    class FireBossOutroState;
    class FireBossIdleState;
    class FireBossReadyState;
    class FireBossDeadState;
    // fire_boss_skills.h
    class FireBossHeelDropState;
    class FireBossDragonLineState;
    class FireBossFireComboState;
    class FireBossFireBarrageState;
    class FireBossFlareFadeState;
    class FireBossVacuumExplosionState;
    class FireBossFireDashState;

    // The blaze in which she comes and goes.
    static void PlaySpawnEffects(Vec2 position);

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;
    void Update() override;

    // The clip "Open" or "Hidden".
    void PlayWings(std::string_view clip) const;

    Ref<ThrownItem> throwScript;

protected:
    void InitAudio() override;
    void InitFSM() override;

private:
    // How her hair burns, as her clips say.
    NESTED_ENUM(HairMode, Behind, StreamingBack, Upright, StreamingForward);

    void UpdateHairPosition();

    Ref<FireWings> fireWings;
    Ref<SceneObject> hairSpriteTrans, hairEffectTrans, hairSideEffectTrans;
    std::vector<Ref<SortParticleLayer>> hairEffectSorters;
    float hairOffsetMode = static_cast<float>(HairMode::Upright);
};
