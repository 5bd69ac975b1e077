// The lightning arcana that lay their lightning on the floor or about the caster: marching strikes, ion orbs, a
// magnetic field, a lace of posts and anchors.

#include "areaeffects/lightning/ion_spike.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/mag_sphere.h"
#include "areaeffects/lightning/shock_lace.h"
#include "areaeffects/waves/thunder_wave.h"
#include "attacks/thrown/thunder_anchor.h"
#include "core/collisions.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// A line of six lightning strikes that marches away along the aim, each bursting at its foot. Empowered, they fall
// all but at once, with a single clap.
class SummonThunderWaveState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonThunderWave";
    SKILL_LEVELS(Level, wave, empoweredWave);

    SummonThunderWaveState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        SetSkillLevel(IsEmpowered() ? Level::empoweredWave : Level::wave);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentThunderWave = Place<ThunderWave>(parent->Position() + inputVector);
        currentThunderWave->SetSkillData(parent->skillCategory, skillID, currentLevel, false, false);
        currentThunderWave->moveVector = inputVector;
        currentThunderWave->SetColumnCount(6);
        currentThunderWave->spacing = 2;
        if (!IsEmpowered()) return;
        currentThunderWave->spawnRate = 0.02f;
        currentThunderWave->playSoundOnce = true;
    }

private:
    Ref<ThunderWave> currentThunderWave;
};

REGISTER_ARCANA(SummonThunderWaveState);

// Three orbs of ion charge behind and beside the caster that, a second later, fire lines of lightning along the aim
// ten times over. Empowered, each foe they strike is ringed by small spikes.
class UseIonSpike : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseIonSpike";
    SKILL_LEVELS(Level, line, ring);

    UseIonSpike(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.5f, 0.6f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        spawnPos = parent->AttackOrigin();
        perpendVec = Vec2(-inputVector.y, inputVector.x) * 1.25f;
        atkStopwatchID = TimerService::Begin(1);
        CreateOrb(-inputVector, 12);
        CreateOrb(perpendVec, 10);
        CreateOrb(-perpendVec, 10);
    }

private:
    void CreateOrb(Vec2 direction, float range) {
        const Vec2 spot =
            SpaceQueries::GetSafeLinecastVector(spawnPos, direction, 1, ChaosCollisions::layerUpperWallAndObst);
        currentIonSpike = Place<IonSpike>(spot);
        currentIonSpike->SetSkillInfo(parent->skillCategory, skillID, IsEmpowered());
        currentIonSpike->attackVector = inputVector;
        currentIonSpike->maxRange = range;
        currentIonSpike->delayStopwatchID = atkStopwatchID;
        currentIonSpike->intervalCount = 10;
        currentIonSpike->intervalDelay = 0.1f;
    }

    Ref<IonSpike> currentIonSpike;
    Vec2 spawnPos, perpendVec;
    int atkStopwatchID = noTimer;  // The orbs wait on it and outlive the cast, so each cast begins one of its own.
};

REGISTER_ARCANA(UseIonSpike);

// A field of magnetism that rides with the caster for a few seconds and takes over the shots of others that enter it,
// whirling them round the caster and against its foes. Empowered, every shot it takes over shocks.
class UseMagSphere : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseMagSphere";

    UseMagSphere(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isBuffSkill = applyStopElementStatus = true;
        SetAnimTimes(0.2f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    // The field is made, and the cast counts, as it begins.
    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        if (currentMagSphere) currentMagSphere->Object().Destroy();
        const Vec2 origin = parent->AttackOrigin();
        currentMagSphere = MakeCopy<MagSphere>(MagSphere::Template(), origin, {}, parent->Object().Parent().Get());
        currentMagSphere->parentPlayer = parent;
        currentMagSphere->parentObject = parent->Object();
        currentMagSphere->followTrans = parent->Object();
        currentMagSphere->skillCategory = parent->skillCategory;
        currentMagSphere->duration = skillData->GetValue<float>(StatData::durStr, currentLevel);
        currentMagSphere->isEmpowered = IsEmpowered();
        LightningBurst::CreateBurst(origin, "", "", 1, 2);
    }

private:
    Ref<MagSphere> currentMagSphere;
};

REGISTER_ARCANA(UseMagSphere);

// A ring of lightning posts set round a spot three units ahead, which then fire streams across the ring from post to
// post. Empowered, the ring is wider, with more posts and more streams, faster.
class UseShockLace : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseShockLace";

    UseShockLace(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.1f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const Vec2 spot = SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, 3,
                                                              ChaosCollisions::layerAllWallAndObst);
        const auto lace = Place<ShockLace>(spot);
        lace->SetSkillInfo(parent->skillCategory, skillID, inputVector);
        lace->atkRadius = IsEmpowered() ? 4.5f : 4;
        lace->nodeCount = IsEmpowered() ? 12 : 9;
        lace->atkCount = IsEmpowered() ? 12 : 8;
        lace->atkInterval = IsEmpowered() ? 0.2f : 0.25f;
        ShakeCamera(0.25f);
    }
};

REGISTER_ARCANA(UseShockLace);

// An anchor of lightning thrown ten units ahead on a tether: where it lands it looses streams back along the tether
// to the caster, striking all between. Two charges.
class UseThunderAnchor : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseThunderAnchor";

    UseThunderAnchor(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = true;
        InitChargeSkillSettings(2, 0.25f);
        SetAnimTimes(0, 0.2f, 0.25f, 0.5f, 0.6f, 1);
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const Vec2 position = parent->Position();
        const auto anchor = Place<ThunderAnchor>(position + inputVector * 0.25f);
        anchor->SetParentInfo(parent->hurtBoxObj, parent->health);
        anchor->SetSkillInfo(parent->skillCategory, skillID);
        anchor->baseFlightTime = 0.4f;
        anchor->positionOffset = -inputVector * 0.75f;
        anchor->ThrowToTargetVector(position + inputVector * 10);
        anchor->isEmpowered = IsEmpowered();
    }
};

REGISTER_ARCANA(UseThunderAnchor);
