// The earth arcana that leap: a high leap that slams the floor, a flurry of rock punches that rebounds off its last
// victim, and a vine whip that catches a foe for a flying kick.

#include "arcana/arcana.h"
#include "areaeffects/earth/earth_explosion.h"
#include "areaeffects/earth/earth_lances.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "input/player_input.h"
#include "player/skills/jump_state.h"

// Leaps high and slams the floor where it lands, in a burst of rock. Empowered, the floor it lands on shakes and
// strikes four times more. The ultimate leaps three times in a row.
class UseEarthJump : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseEarthJump";
    SKILL_LEVELS(Level, slam, unstableGround);

    UseEarthJump(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = useSmartCD = true;
        animStartTime = 0.4f;
        animExecTime = 0.3f;
    }

    void OnEnter() override {
        SetJumpVars();
        BaseJumpState::OnEnter();
        StartJump();
    }

    void Update() override {
        if (!hasLanded) {
            if (!fallAnimPlayed && parentThrow->isFalling) {
                fallAnimPlayed = true;
                PlayAnim(parent->FallAnimStr(), 0.4f);
            }
            return;
        }
        if (attackQueued) {
            if (std::exchange(attackFirstFrame, false)) return PlayAnim(parent->GSlamAnimStr(), animExecTime);
            attackQueued = false;
            CreateEarthExplosion(parent->Position());
        }
        if (useUlt && jumpIndex < maxJumps) return OnEnter();
        BaseJumpState::Update();
    }

    void OnLanding() override {
        if (hasLanded) return;
        BaseJumpState::OnLanding();
        attackQueued = true;
        ++jumpIndex;
    }

    void OnExit() override {
        isUltimate = useUlt;
        BaseJumpState::OnExit();
        jumpIndex = 0;
        useUlt = disableStartCooldown = false;
    }

private:
    static constexpr ParticleSystemOverride rockEmitterOverride{.radius = 1.25f};

    void SetJumpVars() {
        jumpTime = 0.35f;
        maxJumps = 1;
        jumpBalance = 0.75f;
        jumpHeight = IsEmpowered() ? 3.5f : 3;
        landingDelay = 0.15f;
        inputVector = GetInputVector(true, true, false);
        setInputVectorOnEnter = false;
        const bool nearMouse =
            parent->inputDevice && parent->inputDevice->IsMouseAim() && parent->inputDevice->GetSqMouseDist() < 5;
        jumpRange = inputVector == Vec2::Zero || nearMouse ? 0 : jumpIndex == 0 ? 4.5f : 2.5f;
        if (isUltimate) {
            maxJumps = 3;
            useUlt = true;
        }
        if (jumpIndex > 0) {
            disableStartCooldown = true;
            isUltimate = false;
        }
    }

    void StartJump() {
        attackQueued = fallAnimPlayed = false;
        attackFirstFrame = true;
        PlayAnim(parent->JumpAnimStr(), 0.4f);
        if (jumpIndex > 0) return;
        const Vec2 at = currentPosition = parent->Position();
        SoundManager::PlayWithDistAndSPR("SummonRock", at);
        EmitEffect("EarthJumpPlatformEmitter", {1, at + Vec2(0, 0.5f)});
        EmitEffect("RockMedDebrisEmitter", {3, at + Vec2(0, 0.7f), {}, {}, 0.75f});
        EmitEffect("RockMedDebrisEmitter", {2, at, RockDebrisEmitter::FloorExplosionOverride});
        EmitEffect("RockDebrisEmitter", {2, at, {}, {}, 0.75f});
        EmitEffect("RockDebrisEmitter", {2, at, rockEmitterOverride});
        EmitEffect("FloorCrackEmitter", {1, at});
    }

    void CreateEarthExplosion(Vec2 position) {
        const auto blast = Place<EarthExplosion>(position);
        if (blast) {
            Arm(blast->attackBox, Level::slam, useUlt);
            blast->warmUpTime = 0;
            blast->waveCount = 0;
            blast->attackRadius = 2.5f;
            blast->emitCountOverride = 4;
            blast->emitRadiusOverride = 1.75f;
            blast->showCastingCircle = false;
        }
        EmitEffect("FloorCrater", {1, position});
        SoundManager::PlayWithDistAndSPR("GroundSlam", position);
        CameraController::ShakeCamera(0.5f);
        if (!IsEmpowered()) return;
        const auto ground = Place<UnstableGround>(position);
        if (!ground) return;
        Arm(ground->attack, Level::unstableGround, useUlt);
        ground->hitImmediate = false;
        ground->hitCount = 4;
    }

    Vec2 currentPosition;
    int jumpIndex = 0, maxJumps = 1;
    bool attackQueued = false, attackFirstFrame = false, fallAnimPlayed = false, useUlt = false;
};

REGISTER_ARCANA(UseEarthJump);
