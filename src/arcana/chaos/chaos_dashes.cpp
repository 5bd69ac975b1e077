// The chaos dash that brings doubles of its caster.

#include "arcana/arcana.h"
#include "arcana/bases/dash_states.h"
#include "areaeffects/chaos/chaos_clones.h"
#include "core/combat/attack.h"

// Dashes behind a slash of chaos. With its cooldown ready, two doubles slide out at either side, dash ahead of the
// caster, and then copy its dashes, three dashes each, before they vanish.
class ChaosCloneDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "ChaosCloneDash";
    SKILL_LEVELS(Level, slash, cloneSlash);

    ChaosCloneDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
        empoweredStat.Initialize(true);
        showEffects = playSFX = false;
    }

    void SetEmpowered(bool, const BoolVarStatMod&) override {}

    void OnEnter() override {
        BaseDashState::OnEnter();
        CreateDashAttack();
        if (!cooldownReady) return;
        const Vec2 side = Globals::GetPerpendicular(inputVector);
        CreateClone(side);
        CreateClone(-side);
    }

    void OnExit() override {
        BaseDashState::OnExit();
        SoundManager::PlayWithDistAndSPR("ChaosFade", parent->Position());
        if (currentDA) currentDA->Stop();
    }

private:
    // The slash rides at the caster's front for the dash.
    void CreateDashAttack() {
        currentDA = ChaosInst<ChaosDashAttack>(ChaosDashAttack::Template(), parent->AttackOrigin(),
                                               Globals::GetRotationQuaternion(inputVector));
        if (!currentDA) return;
        currentDA->followTrans = parent->attackOriginTrans;
        if (currentDA->attack) {
            SetAttackInfo(currentDA->attack.Get());
            currentDA->attack->knockbackOverwriteVector = inputVector;
        }
        SoundManager::PlayWithDistAndSPR("ChaosDash", parent->AttackOrigin());
    }

    // A double that sets off 45 degrees to that side of the dash.
    void CreateClone(Vec2 side) {
        const Vec2 way = side + inputVector;
        const auto clone = ChaosInst<ChaosClone>(ChaosClone::Template(), parent->Position());
        if (!clone) return;
        clone->Initialize(parent, skillID, way.Length() <= 1e-5f ? Vec2() : way.Normalized(), parent->facingDirection);
    }

    Ref<ChaosDashAttack> currentDA;
};

REGISTER_ARCANA(ChaosCloneDash);
