// The water school's basic arcana that throw water.

#include "arcana/arcana.h"
#include "attacks/projectiles/water/aqua_crest.h"

// Three crests of water thrown one after another in one cast, each stronger than the last. Empowered, two more fan
// out with the third.
class AquaCrestBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "AquaCrestBasic";
    static constexpr float baseExecTime = 0.2f;
    static constexpr int maxCrestCount = 3;
    SKILL_LEVELS(Level, first, second, third);

    AquaCrestBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        maxComboCount = 1;
        skipAtkObjSpawn = true;
        sfxNames.assign(1, "WaterArcBasic");
        animStartTime = 0.1f;
        animExecTime = baseExecTime;
        baseCancelThreshold = 0.6f;
        finalCancelThreshold = 0.7f;
        baseRunThreshold = 0.75f;
        finalRunThreshold = 0.85f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 0.125f;
    }

    void PlayAnimation(int /*hit*/) override {
        calcScaleVector = scaleVector;
        PlayAnim(parent->PBAoEAnimStr(), animStartTime);
    }

    void OnEnter() override {
        skipAttackEvent = false;
        crestCounter = 1;
        animExecTime = baseExecTime;
        MeleeAttackState::OnEnter();
    }

    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        skipAttackEvent = true;
        const Vec2 currentPosition = parent->AttackOrigin();
        CreateAquaCrest(currentPosition, inputVector);
        if (crestCounter < maxCrestCount) {
            attackExecuted = false;
            animExecTime = baseExecTime + 0.15f * static_cast<float>(crestCounter);
            ++crestCounter;
        } else if (IsEmpowered()) {
            const Vec2 perpendVec = Globals::GetPerpendicular(inputVector, true) * 0.45f;
            CreateAquaCrest(currentPosition, (inputVector.Normalized() + perpendVec).Normalized());
            CreateAquaCrest(currentPosition, (inputVector.Normalized() - perpendVec).Normalized());
        }
    }

private:
    void CreateAquaCrest(Vec2 position, Vec2 direction) const {
        const auto crest = Projectile::CreateProjectile<AquaCrest>(
            parent, AquaCrest::Template(), position + direction * 0.75f, Globals::GetRotationQuaternion(direction));
        crest->attackBox->SetAttackInfo(parent->skillCategory, skillID, crestCounter);
        crest->attackBox->knockbackOverwriteVector = direction;
        crest->moveVector = direction;
        crest->UpdateCalculatedDamage(true);
    }

    int crestCounter = 1;
};

REGISTER_ARCANA(AquaCrestBasic);
