#include "arcana/arcana.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/wind_slash.h"

// Three cuts of wind, each wider than the last. Empowered, each also looses a blade.
class WindSlashBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "WindSlashBasic", projSkillID = "WindSlashProjectile";
    SKILL_LEVELS(Level, first, second, third);

    WindSlashBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = Template::Find("PlayerSkills/WindSlashBasic");
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        sfxNames.assign(3, "WindSlashBasic");
        animStartTime = 0.15f;
        animExecTime = 0.3f;
        baseCancelThreshold = finalCancelThreshold = 0.5f;
        baseRunThreshold = 0.8f;
        finalRunThreshold = 0.9f;
    }

    void ExecuteAttack() override {
        MeleeAttackState::ExecuteAttack();
        const Cut& cut = cuts[std::min(calcComboCounter, 2)];
        currentAttackObject->anim->Play(cut.clip, 0);
        if (IsEmpowered()) CreateEmpoweredProjectile(cut.bladeSpeed, cut.bladeScale);
    }

private:
    struct Cut {
        std::string_view clip;
        float bladeSpeed, bladeScale;
    };
    // By the hits that are left.
    static constexpr Cut cuts[] = {
        {"LargeSlashAlt", 26, 0.75f}, {"MedSlashAlt", 25, 0.625f}, {"SmallSlashAlt", 24, 0.5f}};

    void CreateEmpoweredProjectile(float speed, float scale) const {
        const auto blade = Projectile::CreateProjectile(parent, WindSlashProjectile::Template(), parent->AttackOrigin(),
                                                        AimRotation());
        blade->attackBox->SetAttackInfo(parent->skillCategory, projSkillID, currentLevel);
        blade->Aim(inputVector);
        blade->moveSpeed = speed;
        blade->projectileCollisionModifier = 5;
        blade->Object().SetLocalScale(Vec2::One * scale);
    }
};

REGISTER_ARCANA(WindSlashBasic);
READS_SKILL_LEVELS(WindSlashBasic::projSkillID, WindSlashBasic::Level);
