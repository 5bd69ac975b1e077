// The air arcana that throw the caster's own body through the air or along the ground and strike where it arrives.

#include "areaeffects/air/tornado.h"
#include "areaeffects/air/tornado_kick.h"
#include "areaeffects/air/wind_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

// A leap in place that comes down as far as six units ahead in a slam of wind. The ultimate bounces four times
// between where it began and that far point, slamming at each landing, with the camera held still, and ends in a
// fifth, ordinary leap. Empowered, two more slams follow the landing ahead of it.
class UseWindSlam : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseWindSlam";
    // An ordinary landing slams at landing and the ultimate's bounces at bounce. followUp serves
    // both the empowered extra slams and the slam that opens the ultimate.
    SKILL_LEVELS(Level, landing, followUp, bounce);
    static constexpr int ultJumpCount = 4;

    UseWindSlam(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        // With no range the first throw goes straight up; the ground is covered by the second
        // throw, which Rise() starts at the top.
        jumpRange = 0;
        jumpBalance = 0.5f;
        jumpTime = 0.5f;
        jumpHeight = 4;
        landingDelay = 0.25f;
    }

    // The set-up stands in a method of its own because NextBounce() repeats it for each new leap
    // without executing the skill again.
    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        SetOnEnterVars();
    }

    // The order of the tests is the order of the phases: rise and plunge, slam, follow-ups, next
    // bounce, and last the ordinary end of a jump. CancelToSkills() stands before the follow-ups,
    // so a cancel can cut them off.
    void Update() override {
        if (!hasLanded) return Rise();
        if (atkQueued) return Slam();
        // Holds the slam pose at cancelThreshold for as long as the landing delay runs.
        if (landingStopwatch.IsRunning() && AnimTime() >= cancelThreshold)
            PlayAnim(parent->GSlamAnimStr(), cancelThreshold);
        if (CancelToSkills()) return;
        if (!FollowUpsDone()) return;
        if (isUltimate && ultCounter < ultJumpCount) return NextBounce();
        BaseJumpState::Update();
    }

    // The slam is just queued here, and Update() carries it out. During the ultimate the method
    // leaves early, so the airborne mod and the fall collider are not reset between bounces.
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

    // True from the first take-off until NextBounce() has counted the fourth landing. The closing
    // fifth leap already gives false, and so slams at the landing level.
    bool UltimateInProgress() const { return ultInProgress; }

private:
    void SetOnEnterVars() {
        inputVector = GetInputVector();
        // The counter is 0 only at the first take-off, so both end points are fixed once and the
        // later bounces keep to them. The cast along the path shortens it at walls and obstacles.
        if (isUltimate && ultCounter == 0) {
            jumpTime = landingDelay = 0.1f;
            ultStartPos = parent->Position();
            ultEndPos = SpaceQueries::GetSafeLinecastVector(ultStartPos, inputVector, slamRange,
                                                            ChaosCollisions::layerAllWallAndObst);
            ultInProgress = true;
            SetCameraLock(true);
            CreateWindSlam(parent->AttackOrigin(), Level::followUp);
        } else if (!ultInProgress) {
            // Needed because an ultimate cut short leaves both times at 0.1. The bounces in
            // between take neither branch and keep the short times.
            jumpTime = 0.5f;
            landingDelay = 0.25f;
        }
        SetThrowValues();
        startPosition = parent->Position();
        parent->spriteRenderer->SetSortingLayer("UI");
        parentThrow->ThrowToTargetVector(SpaceQueries::GetSafeLinecastVector(startPosition, inputVector, jumpRange,
                                                                             ChaosCollisions::layerAllWallAndObst));
        landingStopwatch.SetDelay(landingDelay);
        hasLanded = collidersEnabled = false;
        Sounds::PlayAudioWithDistance("StandardJump", startPosition);
        EmitDustCircle(50, 0.25f, startPosition);
        // Removed before it is added, so repeated bounces do not register the handler twice. The
        // method is named through the base, but it is virtual, so the landing still reaches this
        // class's OnLanding().
        parentThrow->onLandingEventHandlers.Remove(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        parentThrow->onLandingEventHandlers.Add(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        ToggleObjects(false);
        PlayAnim(parent->JumpAnimStr(), 1);
        Sounds::PlayAt("StandardJump", startPosition);
        atkQueued = fallAnimPlayed = false;
        firstFrame = true;
        TornadoKick::RaiseWindPillar(startPosition, 0.7f, 0.33f);
        calcPitch = 0.75f;
    }

    // A whistle that climbs as the caster rises, and the plunge towards the landing point.
    void Rise() {
        // The plunge has begun and nothing is left to do until the landing.
        if (fallAnimPlayed) return;
        if (!parentThrow->isFalling) {
            if (audioStopwatch.IsRunning()) return;
            audioStopwatch.SetIsRunning(true);
            Sounds::PlayAudioWithDistance("WindCircle", parent->Position(), nullptr, Sounds::standardMaxDistance, 0.5f,
                                          calcPitch, true);
            // The whistles climb from 0.75 to 0.8, 0.85 and so on, one each time the 0.055
            // stopwatch runs out. SetOnEnterVars() puts the pitch back for the next leap.
            calcPitch += 0.05f;
            return;
        }
        fallAnimPlayed = true;
        PlayAnim(parent->FallAnimStr(), 1);
        // The thrower is set up afresh before the second throw, which takes the place of the
        // upward one and brings the caster down quickly.
        parentThrow->baseFlightTime = 0.1f;
        parentThrow->throwHeight = jumpHeight;
        parentThrow->isFallingThreshold = 0;
        Vec2 target;
        if (ultInProgress) {
            // The counter runs 0, 1, 2, 3 over the bounces, so they land at the end, the start,
            // the end and the start again.
            target = ultCounter % 2 == 1 ? ultStartPos : ultEndPos;
            // Turned round once the target is known: the slam on landing and FaceTarget() in
            // NextBounce() use the reversed direction, until SetOnEnterVars() reads the input
            // anew.
            inputVector = -inputVector;
        } else {
            target = SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, slamRange,
                                                         ChaosCollisions::layerAllWallAndObst);
        }
        parentThrow->ThrowToTargetVector(target);
        // The trail starts at the height of the sprite in the air; without a sprite transform it
        // starts from the caster's position.
        const Vec2 from = parentThrow->spriteTrans ? parentThrow->spriteTrans->Position() : parent->Position();
        EmitTrail("WindTrail", from + Vec2::Up, target + Vec2::Up, {.delayTime = 0.1f});
        EmitTrail("WindTrail", from + Vec2::Up, target + Vec2::Up, {.delayTime = 0.2f});
        DashAirBurst::Spawn(from + Vec2::Up, (from - target).Normalized());
    }

    void Slam() {
        // The first call after a landing only shows the pose. atkQueued stays set, so the blow
        // falls on the next Update().
        if (std::exchange(firstFrame, false)) return PlayAnim(parent->GSlamAnimStr(), animExecTime);
        atkQueued = false;
        empCompleted = true;
        if (IsEmpowered()) {
            calcDelay = 0.1f;
            empCounter = 0;
            // True during a bounce, which skips the follow-ups. An empowered ultimate therefore
            // gets them once, after its closing leap.
            empCompleted = ultInProgress;
            followUpTimer.Begin(calcDelay);
        }
        ShakeCamera(1);
        CreateWindSlam(parent->AttackOrigin(), ultInProgress ? Level::bounce : Level::landing);
        Sounds::PlayAudioWithDistance("ThrowBoulder", startPosition);
    }

    // The empowered slams that run on ahead of the landing, one after the other.
    bool FollowUpsDone() {
        if (empCompleted) return true;
        if (followUpTimer.Running()) return false;
        // The first extra slam comes after 0.1 s, 1.5 units ahead, and the second 0.075 s later, 3
        // units ahead. The timer then runs a last time, for about 0.056 s, before the method
        // reports that it is done.
        if (empCounter < 2) {
            ++empCounter;
            CreateWindSlam(parent->AttackOrigin() + inputVector * 1.5f * static_cast<float>(empCounter),
                           Level::followUp);
            calcDelay *= 0.75f;
            followUpTimer.Begin(calcDelay);
            return false;
        }
        empCompleted = true;
        return true;
    }

    void NextBounce() {
        ++ultCounter;
        // After the fourth landing the counter is 4 and this turns false, so the camera is freed
        // and the slower times come back before the last leap is set up.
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
        // Repeated calls do nothing. Without that, a second lock would overwrite camStartPos with
        // a position read after the transform had left its parent.
        if (!lock || status == cameraLocked) return;
        cameraLocked = status;
        if (status) {
            // Read while the transform still hangs on the caster, since the offset from the caster
            // is what the unlock has to restore.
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
        // Mirrored for a leftward direction only; straight up or down, with x at 0, keeps the
        // normal scale.
        if (inputVector.x < 0) slam->Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
    }

    static constexpr float slamRange = 6;

    Stopwatch audioStopwatch{0.055f};
    Vec2 ultStartPos, ultEndPos;
    Vec3 camStartPos{0, 1, 0};
    float calcDelay = 0.1f, calcPitch = 0.75f;
    StateTimer followUpTimer{*this};  // The empowered slams that follow the landing.
    int empCounter = 0, ultCounter = 0;
    // empCompleted starts true, so a slam that is not empowered never waits for follow-ups.
    bool atkQueued = false, firstFrame = false, fallAnimPlayed = false, empCompleted = true;
    bool ultInProgress = false, cameraLocked = false;
};

REGISTER_ARCANA(UseWindSlam);

// A wind-up over a tornado at the caster's foot, then a dash kick that cuts through shots and pins the first foe it
// meets inside that tornado, which pulls in the others round it; the caster slides on out of it. Empowered, the tornado
// strikes ten times instead of seven.
class UseTornadoKick : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseTornadoKick";
    SKILL_LEVELS(Level, tornado, kick);

    UseTornadoKick(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.2f, 0.2f, 0.5f, 0.8f, 0.9f, 1);
    }

    // Worked out from the caster's place at each call, which is how FixedUpdate() keeps the hit
    // circle 1.75 units ahead.
    Vec2 AttackPosition() const { return parent->AttackOrigin() + attackVector; }

    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        inputVector = GetInputVector();
        attackVector = inputVector * 1.75f;
        Movement& movement = *parent->movement;
        movement.EndMovement();
        movement.dashSpeedStat.AddMod(dashSpeedMod);
        movement.dashDurationStat.AddMod(dashDurationMod);
        // The dash is loaded here, but FixedUpdate() leaves it alone until WindUp() has set
        // kickStarted.
        movement.dashTimer = dashDurationMod->modValue;
        movement.dashVector = inputVector;
        // Off from the wind-up onwards, so that pits and foes do not hold up the dash. OnExit()
        // turns both on again however the state ends.
        parent->TogglePreventFallCollider(false);
        parent->ToggleEnemyFloorCollisions(false);
        animStr = parent->KickAnimStr();
        kickStopwatch.SetIsRunning(true);
    }

    void Update() override {
        // This test must come first: finishedDashing is true before the kick starts, and the next
        // line would send the caster into the slide at once.
        if (!run->kickStarted) return WindUp();
        // After a hit postStopwatch holds the state for a further 0.1 s; a dash that ran its
        // course without one goes on to the slide directly.
        if (run->finishedDashing && !postStopwatch.IsRunning()) return fsm->ChangeState("PlayerSlide");
        // Loops the stretch of the animation from 0.45 to 0.6 while the kick is under way.
        if (AnimTime() >= 0.6f) PlayAnim(animStr, 0.45f);
    }

    void FixedUpdate() override {
        if (!run->kickStarted || run->finishedDashing || !currentAtk) return;
        run->finishedDashing = parent->movement->DashToTarget();
        // The hit circle is an object of its own, so it has to be moved along with the caster at
        // each step.
        if (currentAtk->collider) currentAtk->collider->Object().SetPosition(AttackPosition());
        // The push grows from the attack's own value to 20 over the dash. If it starts at 10,
        // halfway through it is 15; the clamp holds it at 20 afterwards.
        currentAtk->knockbackMultiplierOverride =
            dashForceStart + (20 - dashForceStart) * Math::Clamp01(dashStopwatch.TimePercentage());
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->TogglePreventFallCollider(true);
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->dashSpeedStat.RemoveMod(dashSpeedMod);
        parent->movement->dashDurationStat.RemoveMod(dashDurationMod);
        CleanUpObjects();
        // A tornado that has pinned a foe is left to finish its strikes; one that caught nobody is
        // stopped with the state.
        if (!run->targetHit && currentTornadoKickBase) currentTornadoKickBase->StopTornado();
        currentTornadoKickBase = nullptr;
    }

private:
    void WindUp() {
        PlayAnim(animStr, animStartTime);
        // WindUp() runs at each Update() until the kick starts, so the exchange makes sure that
        // just one tornado is created.
        if (!std::exchange(run->tornadoCreated, true)) CreateTornado();
        if (kickStopwatch.IsRunning()) return;
        run->kickStarted = true;
        // This is what sets the dash going, as FixedUpdate() does nothing while the flag is true.
        run->finishedDashing = false;
        dashStopwatch.SetIsRunning(true);
        currentPosition = parent->AttackOrigin();
        DashAirBurst::Spawn(currentPosition + inputVector, inputVector);
        EmitEffect("AirWaveShockwave",
                   {1, currentPosition + inputVector * 0.5f, {}, Vec3(0, 0, Geometry::GetRotationAngle(inputVector))});
        EmitTrail("WindTrail", currentPosition, currentPosition + inputVector * 5);
        CreateDashAttack();
        PlayAnim(animStr, animExecTime);
        Sounds::PlayAt("StandardDash", currentPosition);
    }

    void CreateTornado() {
        currentTornadoKickBase = Place<TornadoKickBase>(parent->AttackOrigin());
        currentTornadoKickBase->attack->SetAttackInfo(parent->skillCategory, skillID, Level::tornado);
        currentTornadoKickBase->hitCount = IsEmpowered() ? 10 : 7;
    }

    void CreateDashAttack() {
        const Ref<SceneObject> kick = MakeCopy(Attack::CircleTemplate(), AttackPosition());
        currentAtk = kick->Get<Attack>();
        Arm(currentAtk, Level::kick);
        currentAtk->entityCollisionEventHandlers.Add(this, &UseTornadoKick::OnTargetHit);
        kick->Add<NegateProjectiles>()->skillCategory = parent->skillCategory;
        currentAtkCol = kick->Get<CircleCollider>();
        if (currentAtkCol) currentAtkCol->SetRadius(1);
        // The lower end of the knockback ramp in FixedUpdate(), or 0 if the attack carries no
        // info.
        dashForceStart = currentAtk->atkInfo ? currentAtk->atkInfo->knockbackMultiplier : 0;
        if (currentTornadoKickBase) currentTornadoKickBase->followTrans = kick;
    }

    // The first foe that the kick meets is pinned in the tornado, and the caster is thrown on past it.
    void OnTargetHit(Entity* entity) {
        // Pots and the like do not use up the one pin, nor does an entity without a hurt box, so
        // the kick can still catch a foe behind them.
        if (run->targetHit || !entity || IsDestructible(*entity) || !entity->hurtBoxTransform) return;
        run->targetHit = run->finishedDashing = true;
        postStopwatch.SetIsRunning(true);
        parent->movement->EndMovement();
        Surge(inputVector, 20);
        // Grown from 1 and moved onto the foe, the circle stays for another 0.05 s and can touch
        // others close by. They are not pinned, since targetHit is already set.
        if (currentAtkCol) currentAtkCol->SetRadius(1.75f);
        if (currentAtk) {
            currentAtk->Object().SetPosition(entity->HurtBoxPosition());
            currentAtk->Object().Destroy(0.05f);
        }
        if (currentTornadoKickBase) currentTornadoKickBase->SetHitTarget(entity);
    }

    void CleanUpObjects() {
        // The handler is taken off before the object is destroyed, so no late hit can call back
        // into a state that has ended.
        if (const Ref<Attack> kick = std::exchange(currentAtk, nullptr)) {
            kick->entityCollisionEventHandlers.Remove(this, &UseTornadoKick::OnTargetHit);
            kick->Object().Destroy();
        }
        currentAtkCol = nullptr;
    }

    NumVarStatMod dashSpeedMod{staticID, 0.25f, 10, VarStatModType::Multiplicative};
    NumVarStatMod dashDurationMod{staticID, 0.125f, 10, VarStatModType::OverrideWithMods};
    // Wind-up, dash and pause after a hit differ in length: a kick that meets nobody takes about
    // 0.15 s and then 0.125 s before the slide.
    Stopwatch dashStopwatch{0.125f}, kickStopwatch{0.15f}, postStopwatch{0.1f};
    Ref<TornadoKickBase> currentTornadoKickBase;
    Ref<Attack> currentAtk;
    Ref<CircleCollider> currentAtkCol;
    Vec2 attackVector, currentPosition;
    std::string animStr;
    float dashForceStart = 0;
    struct Run {
        bool finishedDashing = true, kickStarted = false, tornadoCreated = false, targetHit = false;
    };
    // No method here sets the flags back, so the state relies on Fresh for a new Run at each use.
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseTornadoKick);

// A short dash that seizes the first foe it touches, a high leap that carries it along, and a slam on landing that
// drops it on the spot for a hard blow, a tornado rising at either end. A foe too heavy or shielded is struck but
// left behind; a pot or a barrel is passed by. Empowered, a wider grasp and a last tornado that strikes harder.
class UseHeroicLeap : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseHeroicLeap";
    // An empowered last tornado starts at the grasp's level and strikes at the fourth.
    SKILL_LEVELS(Level, tornado, lastTornado, grasp, empoweredLastTornado, slam);

    UseHeroicLeap(std::string id, FSM* fsm, Player* player)
        : SkillState(std::move(id), fsm, player), parentThrow(player->throwScript) {
        isMovementSkill = isMeleeSkill = isJumpSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.7f, 1, 1);
    }

    void OnEnter() override {
        BaseOnEnter();
        SkillState::ExecuteSkill();
        Movement& movement = *parent->movement;
        movement.EndMovement();
        inputVector = GetInputVector();
        preDashPos = parent->AttackOrigin();
        movement.dashDurationStat.AddMod(dashDurMod);
        // Read after the mod has been added, so the timer gets the overridden duration and not the
        // caster's usual one.
        movement.dashTimer = movement.dashDurationStat.CurrentValue();
        movement.dashVector = inputVector;
        PlayAnim(parent->SlideAnimStr(), animStartTime);
        PlayAtPitch("VacuumShot", parent->Position(), 0.85f);
        DashAirBurst::Spawn(parent->AttackOrigin(), inputVector);
        parent->TogglePreventFallCollider(false);
        parent->ToggleEnemyFloorCollisions(false);
        CreateDashAttack();
    }

    void FixedUpdate() override {
        if (!run->finishedDashing && parent->movement->DashToTarget({}, false, false, true)) {
            run->finishedDashing = true;
            EmitTrail("WindTrail", preDashPos - inputVector, parent->AttackOrigin());
        }
        // Kept one unit ahead of the caster. SetHitTarget() makes the object inactive but does not
        // destroy it, so it still follows along.
        if (currentAtkObj) currentAtkObj->SetPosition(parent->AttackOrigin() + inputVector);
        // The foe follows the sprite, not the ground position, and so rises with the caster. A foe
        // that ignores knockback is not moved here.
        if (!run->hasLanded && run->targetGrabbed && run->targetEntity && !run->targetEntity->health->IgnoreKnockback())
            MoveTargetEntity(SpritePosition() + inputVector * 0.75f);
    }

    // Each phase returns until its flag is set: dash, jump, plunge, final blow, exit. The dash
    // ends by itself or when SetHitTarget() seizes or strikes a foe.
    void Update() override {
        if (!run->finishedDashing) return;
        if (!run->hasJumped) return InitJump();
        if (!run->hasLanded) {
            if (!parentThrow->isFalling) return;
            PlayAnim(run->targetGrabbed ? parent->GSlamAnimStr() : parent->FallAnimStr(),
                     run->targetGrabbed ? animStartTime : 1);
            // The pose is set again at each Update() of the fall, but the quick throw downwards
            // must start only once, or it would begin anew each time.
            if (std::exchange(run->fallJumpStarted, true)) return;
            parentThrow->baseFlightTime = 0.125f;
            parentThrow->isFallingThreshold = 0;
            parentThrow->ThrowToTargetVector(parent->Position() + inputVector * 0.25f);
            return;
        }
        // Reached on the first Update() after landing, with or without a carried foe, because the
        // last tornado rises in both cases. The next Update() leaves the state.
        if (!std::exchange(run->targetReleased, true)) {
            FinalHitEnemy();
            PlayAnim(parent->GSlamAnimStr(), 0.5f);
            return;
        }
        ExitToSkillOrRunOrIdle();
    }

    // Cut short in the air, it lands where it is, and so does what it carries.
    void OnExit() override {
        if (run->hasJumped && !run->hasLanded) {
            OnLanding();
            if (run->targetHit && !run->targetReleased && run->targetEntity)
                run->targetEntity->SetPosition(parent->Position());
        }
        SkillState::OnExit();
        // Also needed when the state ends before the jump, since OnEnter() has already switched
        // the fall collider off.
        ToggleObjects(true);
        parent->ToggleEnemyFloorCollisions(true);
        parent->movement->dashDurationStat.RemoveMod(dashDurMod);
        if (const Ref<Attack> grasp = std::exchange(currentAtk, nullptr))
            grasp->entityCollisionEventHandlers.Remove(this, &UseHeroicLeap::SetHitTarget);
        if (const Ref<SceneObject> grasp = std::exchange(currentAtkObj, nullptr)) grasp->Destroy();
        parentThrow->onLandingEventHandlers.Remove(this, &UseHeroicLeap::OnLanding);
    }

private:
    void CreateDashAttack() {
        currentAtkObj = MakeCopy(Attack::CircleTemplate(), parent->AttackOrigin(), {}, parent->attackOriginTrans.Get());
        currentAtk = currentAtkObj->Get<Attack>();
        Arm(currentAtk, Level::grasp);
        currentAtk->entityCollisionEventHandlers.Remove(this, &UseHeroicLeap::SetHitTarget);
        currentAtk->entityCollisionEventHandlers.Add(this, &UseHeroicLeap::SetHitTarget);
        if (IsEmpowered()) currentAtkObj->SetLocalScale(currentAtkObj->LocalScale() * 1.5f);
    }

    // The first foe touched before the leap; only one that can be carried is seized.
    void SetHitTarget(Entity* entity) {
        // A foe met once the jump has begun, or after another was hit, is ignored, so at most one
        // is seized in a leap.
        if (run->hasJumped || run->targetHit || !entity || IsDestructible(*entity)) return;
        run->targetEntity = entity;
        entity->ignorePrevHitStunDuration = true;
        run->targetHit = run->finishedDashing = true;
        parent->movement->EndMovement();
        const Health* health = entity->health.Get();
        // A foe with any shield left, say 5 points, fails the last test: it takes the hit of the
        // grasp and stays behind.
        run->targetGrabbed = health && !health->ignoreGrab && health->CurrentShieldValue() <= 0;
        if (run->targetGrabbed && currentAtk->atkInfo) currentAtk->atkInfo->showDamageEffect = true;
        // Forgotten so that no later step moves or toggles it; targetHit stays set, so no other
        // foe can take its place.
        if (!run->targetGrabbed) run->targetEntity = nullptr;
        // Switched off and not destroyed, because FinalHitEnemy() still draws the slam's attack
        // info from this attack.
        if (currentAtkObj) currentAtkObj->SetActive(false);
    }

    void InitJump() {
        run->hasJumped = true;
        ShakeCamera(0.25f);
        PlayAnim(parent->JumpAnimStr(), animStartTime);
        Sounds::PlayAudioWithDistance("ThrowBoulder", parent->Position());
        parentThrow->useCalculatedValues = false;
        parentThrow->throwHeight = 5;
        parentThrow->isFallingThreshold = 0.8f;
        parentThrow->moveSpeed = 1;
        parentThrow->baseFlightTime = 0.625f;
        parentThrow->useLineCastPosition = true;
        parentThrow->ThrowToTargetVector(parent->Position() + inputVector * 0.5f);
        parentThrow->onLandingEventHandlers.Remove(this, &UseHeroicLeap::OnLanding);
        parentThrow->onLandingEventHandlers.Add(this, &UseHeroicLeap::OnLanding);
        // Comes after the grasp is settled, so that a carried foe is lifted together with the
        // caster.
        ToggleObjects(false);
        // The carried foe is exempt from the tornado that rises beneath it.
        CreateTornado(run->targetGrabbed && run->targetEntity ? run->targetEntity->hurtBoxTransform.Get() : nullptr,
                      false);
    }

    void OnLanding() {
        // Both the thrower and OnExit() can call this, and the exchange lets the landing count
        // once.
        if (std::exchange(run->hasLanded, true)) return;
        parentThrow->useLineCastPosition = false;
        ToggleObjects(true);
        ShakeCamera(0.5f);
    }

    // The carried foe is dropped where the caster lands and struck hard there, if it is still near.
    void FinalHitEnemy() {
        PlayAnim(parent->GSlamAnimStr(), animExecTime);
        SceneObject* ignored = nullptr;
        if (run->targetGrabbed && run->targetEntity && currentAtk) {
            run->targetEntity->SetPosition(parent->Position());
            const Shared<AttackInfo> slam = currentAtk->ChangeAttackInfoLevel(Level::slam);
            run->targetEntity->ignorePrevHitStunDuration = true;
            // The distance is measured after the foe has been set down, so one that is still 4
            // units or more away takes no damage. The blow is dealt directly and does not wait for
            // a collision.
            if (slam && run->targetEntity->health && Distance(run->targetEntity->Position(), parent->Position()) < 4)
                run->targetEntity->health->TakeDamage(*slam, parent);
            // Already struck by the slam, the foe is left out of the last tornado.
            ignored = run->targetEntity->hurtBoxTransform.Get();
        }
        CreateTornado(ignored, true);
    }

    void MoveTargetEntity(Vec2 position) const {
        if (run->targetEntity->rigidbody2D) run->targetEntity->rigidbody2D->MoveTo(position);
    }

    void CreateTornado(SceneObject* ignored, bool final) const {
        const auto tornado = Place<Tornado>(parent->AttackOrigin());
        tornado->attackBox->SetAttackInfo(parent->skillCategory, skillID, Level::tornado, final && IsEmpowered());
        tornado->attackBox->knockbackOverwriteVector = inputVector;
        tornado->specialLastHit = final;
        tornado->hitDelay = 0.125f;
        // The first tornado may strike up to five times, the last one once, as its special last
        // hit.
        tornado->maxHitCount = final ? 1 : 5;
        if (ignored) tornado->attackBox->IgnoredTargets().push_back(ignored->InstanceId());
        if (!final) TornadoKick::RaiseWindPillar(parent->AttackOrigin(), 1.5f);
    }

    // False lifts the caster, and what it carries, off the ground; true sets them down.
    void ToggleObjects(bool status) {
        // The flag is inverted: setting down (true) takes the airborne mod off, lifting (false)
        // puts it on.
        parent->airborneStat.Modify(airborneStatMod, !status);
        parent->TogglePreventFallCollider(status);
        parent->spriteRenderer->SetSortingLayer(status ? "Actor" : "UI");
        parent->hurtBoxObj->SetActive(status);
        parent->floorContact->SetActive(status);
        if (!run->targetGrabbed || !run->targetEntity) return;
        Entity& target = *run->targetEntity;
        target.airborneStat.Modify(airborneStatMod, !status);
        target.TogglePreventFallCollider(status);
        if (target.spriteRenderer) target.spriteRenderer->SetSortingLayer(status ? "Actor" : "UI");
        if (target.shadowSprite) target.shadowSprite->SetEnabled(status);
        // When the hurt box is the foe's own object, switching it off would switch off the whole
        // foe, so that case is left out.
        if (target.hurtBoxTransform && target.hurtBoxTransform != &target.Object())
            target.hurtBoxTransform->SetActive(status);
        if (target.floorContact) target.floorContact->SetActive(status);
    }

    Vec2 SpritePosition() const {
        return parentThrow->spriteTrans ? parentThrow->spriteTrans->Position() : parent->Position();
    }

    Ref<ThrownItem> parentThrow;
    NumVarStatMod dashDurMod{staticID, 0.125f, 10, VarStatModType::OverrideWithMods};
    // The same mod goes on the caster and on the carried foe, so ToggleObjects() must take it off
    // both.
    BoolVarStatMod airborneStatMod{staticID, true, 3};
    Ref<SceneObject> currentAtkObj;
    Ref<Attack> currentAtk;
    Vec2 preDashPos;
    struct Run {
        // Set only while a foe is being carried: SetHitTarget() clears it again for one that was
        // struck but could not be seized.
        Ref<Entity> targetEntity;  // The foe it carries, if it grabbed one.
        bool finishedDashing = false, targetHit = false, targetGrabbed = false, targetReleased = false;
        bool hasJumped = false, hasLanded = false, fallJumpStarted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseHeroicLeap);
