// The lightning arcana that are charged in the hand.

#include "arcana/bases/projectile_states.h"
#include "areaeffects/lightning/shock_nova.h"
#include "attacks/projectiles/lightning/ball_lightning.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;
class Projectile;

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
        // The ball begins with 5 charges and needs 5 more to be full, which at 0.2 a charge takes
        // about a second of holding.
        maxCharge = 10;
        minCharge = 5;
        chargeTime = 0.2f;
    }

    void OnEnter() override {
        // This is set on each entry, and before the base reads it, so that an ultimate cast leaves
        // nothing behind for the next ordinary one.
        animStartTime = isUltimate ? animExecTime : 0;
        ProjectileChargeAttackState::OnEnter();
    }

    Ref<Projectile> CreateHoldProjectile() override {
        // The ultimate raises the minimum to the maximum, so its ball starts with 10 of 10
        // charges. The 5 repeats the constructor's value and must change with it.
        minCharge = isUltimate ? maxCharge : 5;
        currentBallLightning = ProjectileChargeAttackState::CreateHoldProjectile().As<BallLightning>();
        // The result may be empty, here and in the methods below, which each check it before
        // touching the ball.
        if (currentBallLightning) {
            currentBallLightning->isUltimate = isUltimate;
            currentBallLightning->maxCharge = maxCharge;
            currentBallLightning->currentCharge = minCharge;
        }
        return currentBallLightning;
    }

    void HandleHoldButton() override {
        ProjectileChargeAttackState::HandleHoldButton();
        // The timer spaces out the crackles, however often this method is called during the hold.
        if (!currentBallLightning || crackleTimer.Running()) return;
        // The gap shrinks from 0.2 with no progress to 0.15 at half and 0.1 when full. The clamp
        // stops it from falling further, or to nothing.
        crackleTimer.Begin(0.2f - 0.1f * Math::Clamp01(currentBallLightning->chargeProgress));
        chargeAudioSource = Sounds::PlayAudioWithDistance("BallLightningLoop", parent->AttackOrigin(), nullptr,
                                                          Sounds::standardMaxDistance, -1, 1, true);
    }

    // The crackle in HandleHoldButton is its only charge effect.
    void PlayChargeEffects() override {}
    void AddProjectileCharge() override {
        // The count has no limit in this method, so the caller has to stop at maxCharge.
        if (currentBallLightning) ++currentBallLightning->currentCharge;
    }

    void ExecuteSkill() override {
        ProjectileChargeAttackState::ExecuteSkill();
        // Without a ball the skill still counts as executed, but there is no shake and no flash.
        if (!currentBallLightning) return;
        currentBallLightning->released = true;
        ShakeCamera(0.25f);
        EmitEffect("LightningHitEffect", {4, currentBallLightning->Position()});
    }

private:
    Ref<BallLightning> currentBallLightning;
    StateTimer crackleTimer{*this};
};

REGISTER_ARCANA(ShootBallLightningState);

// A field of lightning under the caster that gathers charges while the button is held and detonates on release,
// striking all inside once for each charge, with a bolt in its middle when full. The ultimate lays four full fields
// round the caster.
class UseShockNova : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseShockNova";
    SKILL_LEVELS(Level, shock, fullShock);
    static constexpr int maxCharge = 5, minCharge = 3;

    UseShockNova(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isHoldSkill = true;
        // The cooldown is started by hand instead: in ExecuteSkill on release, or in OnExit if the
        // cast never got that far.
        disableStartCooldown = true;
        SetAnimTimes(0, 0, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->GSlamAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // Two charges separate minCharge from maxCharge, so a full charge takes 0.5, or 0.3 when
        // empowered.
        chargeTime = IsEmpowered() ? 0.15f : 0.25f;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        startAnimName = OnEnterAnimStr();
        // OnExit switches these collisions back on, and the two calls must stay paired.
        parent->ToggleEnemyFloorCollisions(false);
        spawnPosition = parent->Position();
        if (isUltimate) {
            // The fields are made full, so HandleHoldButton never ticks chargeTimer in an ultimate
            // cast.
            fullyCharged = true;
            for (int i = 0; i < ultCount; ++i) {
                const Vec2 offset = ultSpawnOffset = Geometry::GetCirclePositionVector(ultCount, i);
                const auto nova = MakeNova(spawnPosition + offset * 3.5f, false);
                nova->trailSeedVec = offset;
                // Each field lies 3.5 circle vectors out but has its centre strike at 2, so the
                // bolts fall nearer to the caster than the middles of the fields.
                nova->centerStrikePosition = spawnPosition + offset * 2;
                run->ultNovaArray[i] = nova;
            }
            // The ultimate leaves here with no cast bar and no charge timer, as there is nothing
            // to wait for.
            return;
        }
        // This must be worked out before MakeNova, which passes it to the field as its cast time.
        calcCastTime = chargeTime * (maxCharge - minCharge);
        // The bar's timer runs 0.05 longer than the charging itself: 0.55 for a plain cast.
        castBarTimer.Begin(calcCastTime + 0.05f);
        StartCastBar(castBarTimer.Id(), true);
        fullyCharged = false;
        MakeNova(spawnPosition, true);
        chargeTimer.BeginTicks(maxCharge - minCharge, chargeTime, chargeTime);
    }

    void HandleHoldButton() override {
        cast->holdReleased = !IsButtonHeld();
        PlayAnim(startAnimName, 0);
        if (fullyCharged) {
            // Once full, AddCharge is called again no more than once for each run of the
            // stopwatch, however often this method is called.
            if (!afterChargeStopwatch.IsRunning()) {
                afterChargeStopwatch.SetIsRunning(true);
                if (run->currentShockNova) run->currentShockNova->AddCharge(1);
            }
            return;
        }
        const StopwatchState state = chargeTimer.Tick();
        if (state == StopwatchState::Ready && run->currentShockNova) run->currentShockNova->AddCharge(1);
        if (state == StopwatchState::Done) {
            fullyCharged = true;
            // Starting the stopwatch here holds back the next AddCharge, which would otherwise
            // follow on the very next call.
            afterChargeStopwatch.SetIsRunning(true);
        }
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        StartCooldownTimer();
        parent->anim->Play(startAnimName, animExecTime);
        EndCastBar();
        // The exchange empties the reference as the field goes off, so that OnExit finds nothing
        // there to stop. A plain call would leave OnExit to run StopNova on a field that is
        // already detonating.
        if (run->currentShockNova) std::exchange(run->currentShockNova, nullptr)->Detonate();
        if (!isUltimate) return;
        for (Ref<ShockNova>& nova : run->ultNovaArray) {
            if (nova) std::exchange(nova, nullptr)->Detonate();
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        EndCastBar();
        // Whatever is still referenced here was never released, as when the cast is broken off,
        // and is stopped without detonating.
        for (Ref<ShockNova>& nova : run->ultNovaArray) {
            if (nova) std::exchange(nova, nullptr)->StopNova();
        }
        if (run->currentShockNova) std::exchange(run->currentShockNova, nullptr)->StopNova();
        // A cast that was broken off still costs its cooldown. ExecuteSkill has already started it
        // for the others.
        if (!cast->skillExecuted) StartCooldownTimer();
    }

private:
    static constexpr int ultCount = 4;

    Ref<ShockNova> MakeNova(Vec2 position, bool castingCircle) {
        run->currentShockNova = Place<ShockNova>(position);
        run->currentShockNova->attack->SetAttackInfo(parent->skillCategory, skillID, Level::shock, isUltimate);
        run->currentShockNova->isEmpowered = IsEmpowered();
        if (isUltimate) {
            // The ultimate's fields hold 10 charges, twice the ordinary maximum, and have them
            // from the start, which is why their cast time is 0.
            run->currentShockNova->maxCharge = run->currentShockNova->currentCharge = 10;
            run->currentShockNova->castTime = 0;
            run->currentShockNova->useCastingCircle = castingCircle;
            run->currentShockNova->useSparseTrail = true;
        } else {
            run->currentShockNova->maxCharge = maxCharge;
            run->currentShockNova->currentCharge = minCharge;
            run->currentShockNova->castTime = calcCastTime;
        }
        return run->currentShockNova;
    }

    float chargeTime = 0.25f, calcCastTime = 0;
    // The first timer hands out the charges; the second only drives the cast bar.
    StateTimer chargeTimer{*this}, castBarTimer{*this};
    bool fullyCharged = false;
    Stopwatch afterChargeStopwatch{0.25f};
    // OnEnter picks the name once, and both the hold and the release play that same animation.
    std::string startAnimName;
    Vec2 spawnPosition, ultSpawnOffset;
    // A reference that is set stands for a field not yet told to detonate or stop. ExecuteSkill
    // and OnExit both rely on this, so code that ends a field elsewhere must empty its reference
    // too.
    struct Run {
        Ref<ShockNova> currentShockNova;
        std::array<Ref<ShockNova>, ultCount> ultNovaArray;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseShockNova);
