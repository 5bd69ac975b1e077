// The air arcana that throw the caster's own body through the air or along the ground and strike where it arrives.

#include "arcana/arcana.h"
#include "areaeffects/air/tornado.h"
#include "areaeffects/air/tornado_kick.h"
#include "areaeffects/air/wind_strikes.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/thrown/thrown_item.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "player/skills/jump_state.h"

namespace {

void EmitWindTrail(Vec2 from, Vec2 to, float delay = 0) {
    if (const auto trail = PoolManager::GetPoolItem<SectionedTrailEmitter>("WindTrail"))
        trail->Emit(from, to, {.delayTime = delay});
}

void BurstAir(Vec2 at, Vec2 toward) {
    if (const auto burst = PoolManager::GetPoolItem<DashAirBurst>()) burst->Burst(at, toward);
}

}  // namespace

// A leap in place that comes down as far as six units ahead in a slam of wind. The ultimate bounces four times
// between where it began and that far point, slamming at each landing, with the camera held still, and ends in a
// fifth, ordinary leap. Empowered, two more slams follow the landing ahead of it.
class UseWindSlam : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseWindSlam";
    SKILL_LEVELS(Level, landing, followUp, bounce);
    static constexpr int ultJumpCount = 4;

    UseWindSlam(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        jumpRange = 0;
        jumpBalance = 0.5f;
        jumpTime = 0.5f;
        jumpHeight = 4;
        landingDelay = 0.25f;
    }

    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        SetOnEnterVars();
    }

    void Update() override {
        if (!hasLanded) return Rise();
        if (atkQueued) return Slam();
        if (landingStopwatch.IsRunning() && AnimTime() >= cancelThreshold)
            PlayAnim(parent->GSlamAnimStr(), cancelThreshold);
        if (CancelToSkills()) return;
        if (!FollowUpsDone()) return;
        if (isUltimate && ultCounter < ultJumpCount) return NextBounce();
        BaseJumpState::Update();
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        atkQueued = true;
        if (ultInProgress) return;
        parent->airborneStat.RemoveMod(airborneStatMod);
        parent->TogglePreventFallCollider(true);
    }

    // Whatever cut the ultimate short, the next cast starts from its first bounce and slams at its own level.
    void OnExit() override {
        if (isUltimate || ultInProgress) SetCameraLock(false);
        BaseJumpState::OnExit();
        ultCounter = 0;
        ultInProgress = false;
        empCompleted = true;
    }

    bool UltimateInProgress() const { return ultInProgress; }

private:
    void SetOnEnterVars() {
        inputVector = GetInputVector();
        if (isUltimate && ultCounter == 0) {
            jumpTime = landingDelay = 0.1f;
            ultStartPos = parent->Position();
            ultEndPos = Globals::GetSafeLinecastVector(ultStartPos, inputVector, slamRange,
                                                       ChaosCollisions::layerAllWallAndObst);
            ultInProgress = true;
            SetCameraLock(true);
            CreateWindSlam(parent->AttackOrigin(), Level::followUp);
        } else if (!ultInProgress) {
            jumpTime = 0.5f;
            landingDelay = 0.25f;
        }
        SetThrowValues();
        startPosition = parent->Position();
        parent->spriteRenderer->SetSortingLayer("UI");
        parentThrow->ThrowToTargetVector(Globals::GetSafeLinecastVector(startPosition, inputVector, jumpRange,
                                                                        ChaosCollisions::layerAllWallAndObst));
        landingStopwatch.SetDelay(landingDelay);
        hasLanded = collidersEnabled = false;
        SoundManager::PlayAudioWithDistance("StandardJump", startPosition);
        EmitDustCircle(50, 0.25f, startPosition);
        parentThrow->onLandingEventHandlers.Remove(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        parentThrow->onLandingEventHandlers.Add(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        ToggleObjects(false);
        PlayAnim(parent->JumpAnimStr(), 1);
        SoundManager::PlayWithDistAndSPR("StandardJump", startPosition);
        atkQueued = fallAnimPlayed = false;
        firstFrame = true;
        TornadoKick::RaiseWindPillar(startPosition, 0.7f, 0.33f);
        calcPitch = 0.75f;
    }

    // A whistle that climbs as the caster rises, and the plunge towards the landing point.
    void Rise() {
        if (fallAnimPlayed) return;
        if (!parentThrow->isFalling) {
            if (audioStopwatch.IsRunning()) return;
            audioStopwatch.SetIsRunning(true);
            SoundManager::PlayAudioWithDistance("WindCircle", parent->Position(), nullptr,
                                                SoundManager::standardMaxDistance, 0.5f, calcPitch, true);
            calcPitch += 0.05f;
            return;
        }
        fallAnimPlayed = true;
        PlayAnim(parent->FallAnimStr(), 1);
        parentThrow->baseFlightTime = 0.1f;
        parentThrow->throwHeight = jumpHeight;
        parentThrow->isFallingThreshold = 0;
        Vec2 target;
        if (ultInProgress) {
            target = ultCounter % 2 == 1 ? ultStartPos : ultEndPos;
            inputVector = -inputVector;
        } else {
            target = Globals::GetSafeLinecastVector(parent->Position(), inputVector, slamRange,
                                                    ChaosCollisions::layerAllWallAndObst);
        }
        parentThrow->ThrowToTargetVector(target);
        const Vec2 from = parentThrow->spriteTrans ? parentThrow->spriteTrans->Position() : parent->Position();
        EmitWindTrail(from + Vec2::Up, target + Vec2::Up, 0.1f);
        EmitWindTrail(from + Vec2::Up, target + Vec2::Up, 0.2f);
        BurstAir(from + Vec2::Up, (from - target).Normalized());
    }

    void Slam() {
        if (std::exchange(firstFrame, false)) return PlayAnim(parent->GSlamAnimStr(), animExecTime);
        atkQueued = false;
        empCompleted = true;
        if (IsEmpowered()) {
            calcDelay = 0.1f;
            empCounter = 0;
            empCompleted = ultInProgress;
            empStopwatchID = VodezUzavaduzu::Begin(calcDelay);
        }
        CameraController::ShakeCamera(1);
        CreateWindSlam(parent->AttackOrigin(), ultInProgress ? Level::bounce : Level::landing);
        SoundManager::PlayAudioWithDistance("ThrowBoulder", startPosition);
    }

    // The empowered slams that run on ahead of the landing, one after the other.
    bool FollowUpsDone() {
        if (empCompleted) return true;
        if (!VodezUzavaduzu::Check(empStopwatchID)) return false;
        if (empCounter < 2) {
            ++empCounter;
            CreateWindSlam(parent->AttackOrigin() + inputVector * 1.5f * static_cast<float>(empCounter),
                           Level::followUp);
            calcDelay *= 0.75f;
            empStopwatchID = VodezUzavaduzu::Begin(calcDelay);
            return false;
        }
        empCompleted = true;
        return true;
    }

    void NextBounce() {
        ++ultCounter;
        ultInProgress = ultCounter < ultJumpCount;
        if (!ultInProgress) {
            SetCameraLock(false);
            jumpTime = 0.5f;
            landingDelay = 0.25f;
        }
        parent->FaceTarget(parent->Position() + inputVector);
        SetOnEnterVars();
    }

    // While it bounces the camera stays where the ultimate began.
    void SetCameraLock(bool status) {
        const Ref<SceneObject>& lock = parent->cameraLockTransform;
        if (!lock || status == cameraLocked) return;
        cameraLocked = status;
        if (status) {
            camStartPos = lock->LocalPosition3();
            lock->SetParent(nullptr);
        } else {
            lock->SetParent(&parent->Object());
            lock->SetLocalPosition(camStartPos);
        }
    }

    void CreateWindSlam(Vec2 position, int level) const {
        const auto slam = Place<WindSlam>(position, AimRotation());
        Arm(slam->attack, level, isUltimate);
        if (inputVector.x < 0) slam->Object().SetLocalScale(Globals::ScaleVecFlipX);
    }

    static constexpr float slamRange = 6;

    RivuzEraviVirezozuv audioStopwatch{0.055f};
    Vec2 ultStartPos, ultEndPos;
    Vec3 camStartPos{0, 1, 0};
    float calcDelay = 0.1f, calcPitch = 0.75f;
    int empStopwatchID = noTimer, empCounter = 0, ultCounter = 0;
    bool atkQueued = false, firstFrame = false, fallAnimPlayed = false, empCompleted = true;
    bool ultInProgress = false, cameraLocked = false;
};

REGISTER_ARCANA(UseWindSlam);
