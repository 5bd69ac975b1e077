// The lightning arcana that are charged in the hand.

#include "arcana/arcana.h"
#include "attacks/projectiles/lightning/ball_lightning.h"
#include "engine/audio/audio_source.h"

// A ball of lightning charged in the hand, crackling ever faster, then thrown: it clings to the first foe it meets and
// shocks it once for each charge, hardest when full. The ultimate's ball is full at once and throws out a ring of
// smaller balls from its victim that close in on it again.
class ShootBallLightningState : public Player::ProjectileChargeAttackState {
public:
    static constexpr std::string_view staticID = "ShootBallLightning";
    SKILL_LEVELS(Level, shock, fullShock, ringShock);

    ShootBallLightningState(std::string id, FSM* fsm, Player* player)
        : ProjectileChargeAttackState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0, 0.2f, 0.25f, 0.6f, 0.8f, 1);
        projectileTemplate = BallLightning::Template();
        chargeAudioID = "BallLightningLoop";
        fireAudioID = "BallLightningEnd";
        holdRange = 0.75f;
        maxCharge = 10;
        minCharge = 5;
        chargeTime = 0.2f;
    }

    void OnEnter() override {
        animStartTime = isUltimate ? animExecTime : 0;
        ProjectileChargeAttackState::OnEnter();
    }

    Ref<Projectile> CreateHoldProjectile() override {
        minCharge = isUltimate ? maxCharge : 5;
        currentBL = ProjectileChargeAttackState::CreateHoldProjectile().As<BallLightning>();
        if (currentBL) {
            currentBL->isUltimate = isUltimate;
            currentBL->maxCharge = maxCharge;
            currentBL->currentCharge = minCharge;
        }
        return currentBL;
    }

    void HandleHoldButton() override {
        ProjectileChargeAttackState::HandleHoldButton();
        if (!currentBL || !VodezUzavaduzu::Check(audioStopwatchID)) return;
        audioStopwatchID = VodezUzavaduzu::Begin(0.2f - 0.1f * Math::Clamp01(currentBL->chargeProgress));
        chargeAudioSource = SoundManager::PlayAudioWithDistance("BallLightningLoop", parent->AttackOrigin(), nullptr,
                                                                SoundManager::standardMaxDistance, -1, 1, true);
    }

    // The crackle in HandleHoldButton is its only charge effect.
    void PlayChargeEffects() override {}
    void AddProjectileCharge() override {
        if (currentBL) ++currentBL->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        if (!currentBL) return;
        currentBL->released = true;
        CameraController::ShakeCamera(0.25f);
        EmitEffect("LightningHitEffect", {4, currentBL->Position()});
    }

private:
    Ref<BallLightning> currentBL;
    int audioStopwatchID = noTimer;
};

REGISTER_ARCANA(ShootBallLightningState);
