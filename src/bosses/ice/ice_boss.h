#pragma once

#include "bosses/boss.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class Animator;
class SceneObject;
class SpriteRenderer;

// Ysmer, the Still Abbess: a sorceress of water and ice with a wheel of frost at her back. She forms a snowflake
// before each pattern and breaks out of a shell of ice as she leaves.
class IceBoss : public Boss {
public:
    // ice_boss.cpp
    class IceBossIntroState;
    class IceBossOutroState;
    class IceBossIdleState;
    class IceBossReadyState;
    class IceBossHurtState;
    class IceBossDeadState;
    // ice_boss_skills.h
    class IceBossWaterBarrageState;
    class IceBossIceSwordState;
    class IceBossIceLanceState;
    class IceBossWaterBombState;
    class IceBossBlizzardState;
    class IceBossAquaBeamState;
    class IceBossIceDashState;

    // The burst of her shell of ice as it breaks.
    static constexpr ParticleSystemOverride unfortifyEffectOverrides{
        .startSize = 1, .startSpeed = 16, .startLifetime = 1};

    void Awake() override;
    void InitComponents() override;
    void Start() override;
    void ExitIntro() override;

    // 1 makes her invulnerable, anything else vulnerable.
    void FortifyStatus(int status);
    // Her shell of ice shatters.
    void Unfortify();
    // The wheel's clip, from its start.
    void PlayWheel(std::string_view clip) const;

    Ref<SceneObject> iceWheelTrans;
    Ref<Animator> iceWheelAnim;
    Ref<SpriteRenderer> iceWheelCenterSprite;
    Ref<SceneObject> pointArmTrans;

    Ref<BossSkillState> barrageState, swordState, lanceState, bombState, blizzardState, beamState, dashState;

protected:
    void InitAudio() override;
    void InitFSM() override;
};
