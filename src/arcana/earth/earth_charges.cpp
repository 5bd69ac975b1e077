// The earth arcana that carry the caster while they strike: a charge behind a spinning rock drill, a charge behind a
// shield of rock that bursts at its end, and a stone hammer spun round and hurled.

#include "arcana/bases/cut_short.h"
#include "arcana/bases/projectile_states.h"
#include "areaeffects/earth/earth_drill.h"
#include "areaeffects/earth/earth_stones.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/earth/earth_drill.h"
#include "attacks/projectiles/earth/earth_hammer.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Runs three attacks in which the caster is driven along with a rock drill, a rock shield or a
// spinning hammer. Each state makes its rock object, and its ExecuteSkill is entered again and
// again, with flags and stopwatches choosing the stage. The base ExecuteSkill is called only when
// the last stage is over or, for the hammer, when the spin is cut short. The shield and hammer
// also advance in FixedUpdate, so those steps keep time with the physics. OnExit clears up after a
// finished or interrupted cast: it releases the held object and, for the two charges, restores
// floor collisions.
class BoolVarStatMod;
class FSM;

// Charges behind a rock drill that grinds whoever it catches for a few beats. Empowered, a second charge follows
// along the new aim. The ultimate looses four flying drills first and then charges behind a great one.
class UseEarthDrill : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseEarthDrill";
    SKILL_LEVELS(Level, drill, heavyDrill, flyingDrill);

    UseEarthDrill(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    void OnEnter() override {
        SkillState::OnEnter();
        // The ultimate only prepares its volley here; ExecuteVolley calls OnEnterVars later, when
        // the great drill is due. With wasEmpowered false, no second charge follows it.
        if (isUltimate) {
            ultDelay = 0.5f;
            wasEmpowered = false;
            veloMultiplier = 70;
            drillVector = inputVector;
            PlayAnim(parent->BackhandAnimStr(), animExecTime);
        } else {
            veloMultiplier = 60;
            wasEmpowered = IsEmpowered();
            OnEnterVars(wasEmpowered, true);
        }
        ShakeCamera(0.25f);
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // Sets the pace of the grinding for both charges of an empowered cast: 4 beats at 0.0625
        // for the first drill, then 6 at the same pace. A plain cast has 6 beats at 0.1.
        atkInterval = IsEmpowered() ? 0.0625f : 0.1f;
    }

    void ExecuteSkill() override {
        // Holds back everything below until the volley and its pause are over.
        if (isUltimate && !run->ultCompleted) return ExecuteVolley();
        // Runs once for each charge; OnEnterVars clears the flag to let a second one start.
        if (!dashInitialized) {
            dashInitialized = true;
            parent->ToggleEnemyFloorCollisions(false);
            // The factor 8 cancels a dash duration of 0.125, where the speed is exactly
            // veloMultiplier. A longer duration raises it in proportion: 0.25 doubles it.
            parent->rigidbody2D->SetVelocity(drillVector * veloMultiplier *
                                             parent->movement->dashDurationStat.CurrentValue() * 8);
            if (currentEarthDrill) currentEarthDrill->Activate();
            dashStopwatch.SetIsRunning(true);
        }
        if (!dashCompleted) {
            dashPercentage = dashStopwatch.TimePercentage();
            // Starts the clip again from the strike pose whenever it passes 0.45, so the pose
            // holds however long the grinding goes on.
            if (AnimTime() > 0.45f) PlayAnim(parent->LastHandAnimStr(), animExecTime);
            // Knockback follows the caster's present speed, less up to a quarter as the dash runs
            // out: at speed 60 it is 60 at the start, 52.5 halfway and 45 at the end. The clamp
            // keeps it from falling further while a caught foe prolongs the charge.
            if (currentEarthDrill && currentEarthDrill->attack->atkInfo)
                currentEarthDrill->attack->atkInfo->knockbackMultiplier =
                    (1 - 0.25f * Math::Clamp01(dashPercentage)) * parent->rigidbody2D->Velocity().Length();
            // Only the second half of the dash can be broken off into a dash. The return matters,
            // since the state may already have been left and OnExit has the cleanup.
            if (dashPercentage > 0.5f && CancelToDash(true)) return;
            // Once a foe is caught, the drill's beats decide the end and the dash time no longer
            // counts; if the drill is gone, the charge ends at once. Without a catch it lasts
            // until the stopwatch is full.
            const bool over =
                targetHit ? !(currentEarthDrill && currentEarthDrill->hitIntervalRunning) : dashPercentage >= 1;
            if (!over) return;
            dashCompleted = true;
            parent->movement->EndMovement();
            exitStopwatch.SetIsRunning(true);
        }
        if (exitStopwatch.IsRunning()) return;
        ResetCurrentDrill();
        // The exchange spends the second charge: the first pass finds true and starts over with a
        // plain drill, the next finds false and finishes the skill.
        if (std::exchange(wasEmpowered, false)) return OnEnterVars(false, false);
        SkillState::ExecuteSkill();
    }

    void OnExit() override {
        // Needed on every way out, since a dash cancel or an interruption leaves the drill in
        // place, the caster moving and the collisions off.
        ResetCurrentDrill();
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorCollisions(true);
        SkillState::OnExit();
    }

private:
    void OnEnterVars(bool empowered, bool first) {
        if (first) {
            animStartTime = 0.1f;
            drillVector = inputVector;
        } else {
            animStartTime = 0.2f;
            inputVector = GetInputVector(true, true, false);
            // With no direction given, the second charge keeps the line of the first; a zero
            // vector would leave it without speed.
            if (inputVector != Vec2::Zero) drillVector = inputVector;
        }
        PlayAnim(empowered ? parent->BackhandAnimStr() : parent->ForehandAnimStr(), animStartTime);
        // Rewinds the stages of the charge but leaves ultCompleted alone. Clearing that too would
        // send the ultimate back into its volley in place of the charge.
        run->ultStarted = dashInitialized = dashCompleted = targetHit = false;
        CreateEarthDrill(empowered);
    }

    void CreateEarthDrill(bool empowered) {
        // Releases an earlier drill first, so its collision handler cannot go on reporting to this
        // state.
        ResetCurrentDrill();
        const Vec2 origin = parent->AttackOrigin();
        currentEarthDrill = Place<EarthDrill>(origin + drillVector, Geometry::GetRotationQuaternion(drillVector));
        if (!currentEarthDrill) return;
        Arm(currentEarthDrill->attack, empowered ? Level::heavyDrill : Level::drill, isUltimate);
        currentEarthDrill->attack->knockbackOverwriteVector = drillVector;
        currentEarthDrill->attack->entityCollisionEventHandlers.Add(this, &UseEarthDrill::OnTargetHit);
        currentEarthDrill->hitCount = empowered ? 4 : 6;
        currentEarthDrill->hitInterval = atkInterval;
        currentEarthDrill->followTransform = parent->attackOriginTrans;
        currentEarthDrill->followOffset = Vec3(drillVector * 0.75f);
        // Overrides the values just set: 14 beats in place of 6, and an offset of 2.25 in place of
        // 0.75 to hold the drill further ahead.
        if (isUltimate) {
            currentEarthDrill->isMega = true;
            currentEarthDrill->hitCount = 14;
            currentEarthDrill->followOffset = Vec3(drillVector * 2.25f);
        }
    }

    // Four drills, 0.125 s apart, each spinning up a little sooner than the one before; then a short pause.
    void ExecuteVolley() {
        // The timer is started only on the first call; starting it on each call would keep setting
        // the volley back.
        if (!std::exchange(run->ultStarted, true)) volleyTimer.BeginTicks(4, 0.125f);
        if (!run->ultDelayed) {
            const StopwatchState state = volleyTimer.Tick();
            if (state == StopwatchState::Ready) {
                PlayAnim(parent->NextHandAnimStr(), animExecTime);
                // The delay is handed over before it is lowered, so the four drills get 0.5, 0.4,
                // 0.3 and 0.2. The floor of 0.1 would matter only to a longer volley.
                CreateEarthProjDrill(ultDelay);
                ultDelay = std::max(ultDelay - 0.1f, 0.1f);
            } else if (state == StopwatchState::Done) {
                // The same timer now measures the pause, and the flag keeps later calls from
                // reading it as more drills to throw.
                run->ultDelayed = true;
                volleyTimer.Begin(0.125f);
            }
            return;
        }
        if (volleyTimer.Running()) return;
        // Set before the charge is prepared, so that the next ExecuteSkill passes the volley and
        // launches the great drill.
        run->ultCompleted = true;
        OnEnterVars(false, true);
    }

    void CreateEarthProjDrill(float delay) {
        const Vec2 origin = parent->AttackOrigin();
        // The starting point is scattered by up to one unit round a spot ahead of the caster,
        // while the direction stays the same, so the drills fly side by side and not in one file.
        const Vec2 spot = origin + drillVector + CastDraws().InsideUnitCircle();
        currentDrill = Projectile::CreateProjectile<EarthDrillProjectile>(
            parent, EarthDrillProjectile::Template(), spot, Geometry::GetRotationQuaternion(drillVector));
        if (!currentDrill) return;
        Arm(currentDrill->attackBox, Level::flyingDrill, true);
        currentDrill->attackBox->knockbackOverwriteVector = currentDrill->moveVector = drillVector;
        currentDrill->speedTime = delay;
        currentDrill->moveSpeed = 28;
        currentDrill->flyTime = currentDrill->lifeTime = 1.5f;
        DashAirBurst::Spawn(currentDrill->Position() + drillVector, drillVector);
        EmitEffect("RockBurstDirectionalEffect",
                   {3, origin + drillVector * 0.25f, {}, Geometry::GetRotationVector(drillVector)});
    }

    void OnTargetHit(Entity* entity) {
        // Breakable scenery does not count as a catch, so the charge runs on through it.
        if (!entity || IsDestructible(*entity)) return;
        // Comes before the targetHit check, so each reported contact with such an entity cuts the
        // speed to an eighth again: 80 becomes 10, then 1.25.
        if (entity->health && entity->health->ignoreGrab)
            parent->rigidbody2D->SetVelocity(parent->rigidbody2D->Velocity() * 0.125f);
        // Only the first catch starts the beats; later contacts must not start them over.
        if (std::exchange(targetHit, true)) return;
        if (currentEarthDrill) currentEarthDrill->StartInterval();
    }

    void ResetCurrentDrill() {
        // The field is emptied before anything else happens, so a repeated call finds nothing to
        // do. The handler is removed before the reset, while the drill is still held.
        const Ref<EarthDrill> drill = std::exchange(currentEarthDrill, nullptr);
        if (!drill) return;
        drill->attack->entityCollisionEventHandlers.Remove(this, &UseEarthDrill::OnTargetHit);
        drill->Reset();
    }

    Stopwatch dashStopwatch{0.25f}, exitStopwatch{0.1f};
    Ref<EarthDrill> currentEarthDrill;
    Ref<EarthDrillProjectile> currentDrill;
    Vec2 drillVector;
    float veloMultiplier = 60, atkInterval = 0.1f, dashPercentage = 0, ultDelay = 0.5f;
    StateTimer volleyTimer{*this};  // The ultimate's four drills, then its pause.
    bool wasEmpowered = false, dashInitialized = false, dashCompleted = false, targetHit = false;
    // Stages of the ultimate, in order: drills under way, pause begun, volley over. ExecuteVolley
    // sets them, and ExecuteSkill goes by the last.
    struct Run {
        bool ultStarted = false, ultDelayed = false, ultCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseEarthDrill);

// A slab of rock forms before the caster, who charges behind it and bursts it in a blast of earth at the charge's end.
// While it is carried the caster's shield is raised. Empowered, a faster charge, more shield and a harder blast.
class UseShieldCharge : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseShieldCharge";
    SKILL_LEVELS(Level, form, slab, blast, heavyBlast);

    UseShieldCharge(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = true;
        SetAnimTimes(0.25f, 0.2f, 0.5f, 0.6f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->BackhandAnimStr(); }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        // Takes effect at the next OnEnter, which adds it to the shield. Speed and blast level are
        // read later, at the launch and at the burst.
        shieldIncrease = IsEmpowered() ? 75 : 50;
        dashVelocity = IsEmpowered() ? 90 : 75;
        explodeAtkLevel = IsEmpowered() ? Level::heavyBlast : Level::blast;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
        parent->movement->EndMovement();
        parent->movement->moveVector = inputVector;
        // Must be read before the raise on the next line, since this number is what the shield is
        // put back to. With 20 to begin with, a plain cast raises it to 70.
        shieldOriginalValue = parent->health->CurrentShieldValue();
        parent->health->SetCurrentShieldValue(shieldOriginalValue + shieldIncrease);
        CreateShield();
        formStopwatch.SetIsRunning(true);
    }

    void ExecuteSkill() override {
        if (formStopwatch.IsRunning()) return;
        // The charge can be broken off into a dash from the end of the forming until the blast is
        // prepared; after that the cast is committed.
        if (!run->explodeStarted && CancelToDash(true)) return;
        if (!run->dashStarted) {
            run->dashStarted = true;
            dashStopwatch.SetIsRunning(true);
            parent->rigidbody2D->SetVelocity(inputVector * dashVelocity);
            // The slab strikes only while the caster charges: it is switched on here and off again
            // before the blast.
            if (currentShieldCharge) currentShieldCharge->SetAttackStatus(true);
            Sounds::PlayAudioWithDistance("EarthCrumble", parent->Position(), nullptr, 24, -1, 1.1f);
        }
        // FixedUpdate sets dashCompleted, so this only holds the sliding pose until a physics step
        // has ended the charge.
        if (!run->dashCompleted) return PlayAnim(parent->SlideAnimStr(), 0.25f);
        if (!run->explodeStarted) {
            run->explodeStarted = true;
            // A short wait between stop and blast, a little longer after a hit: 0.15 against 0.1.
            explodeStopwatch.SetDelay(run->targetHit ? 0.15f : 0.1f, false, true);
            if (currentShieldCharge) currentShieldCharge->SetAttackStatus(false);
            return;
        }
        if (explodeStopwatch.IsRunning()) return;
        // Bursts the slab and empties the field, so that the reset in OnExit finds nothing left to
        // remove.
        ResetShield(true);
        PlayExplodeAnim(0.25f);
        // Put back to the stored number, not lowered by the increase: a shield of 20, raised to 70
        // and worn down to 30, ends at 20 and not below zero.
        parent->health->SetCurrentShieldValue(shieldOriginalValue);
        run->shieldOriValSet = true;
        SkillState::ExecuteSkill();
    }

    void FixedUpdate() override {
        SkillState::FixedUpdate();
        // Waits for the launch, acts once, and lets the 0.1 stopwatch run out. If the speed held,
        // that would be 7.5 units at 75 and 9 at 90.
        if (!run->dashStarted || run->dashCompleted || dashStopwatch.IsRunning()) return;
        run->dashCompleted = true;
        parent->movement->EndMovement();
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        ResetShield(false);
        // Covers casts that ended before the blast. It is skipped when the value is already back,
        // and also when EndsInHurt is true, in which case the shield stays as it stands.
        if (!run->shieldOriValSet && !EndsInHurt(*fsm)) parent->health->SetCurrentShieldValue(shieldOriginalValue);
    }

private:
    void CreateShield() {
        ResetShield(false);
        currentShieldCharge = Place<ShieldCharge>(parent->AttackOrigin() + inputVector);
        if (!currentShieldCharge) return;
        currentShieldCharge->followTrans = parent->attackOriginTrans;
        currentShieldCharge->atkVector = inputVector;
        currentShieldCharge->SetAttackVars(parent->skillCategory, skillID);
        if (currentShieldCharge->attack) {
            currentShieldCharge->attack->knockbackOverwriteVector = inputVector;
            currentShieldCharge->attack->entityCollisionEventHandlers.Add(this, &UseShieldCharge::OnTargetHit);
        }
    }

    void OnTargetHit(Entity* entity) {
        // Only the first target that is not breakable scenery counts. The caster stops against it
        // with a small push forward, but the dash stage still runs out its time before the blast.
        if (run->targetHit || !entity || IsDestructible(*entity)) return;
        run->targetHit = true;
        parent->movement->EndMovement();
        Surge(parent->movement->moveVector, 1);
    }

    void ResetShield(bool explode) {
        const Ref<ShieldCharge> shield = std::exchange(currentShieldCharge, nullptr);
        if (!shield) return;
        // Unhooked before the blast or the reset, so the slab's attack can no longer call back
        // into this state.
        if (shield->attack) shield->attack->entityCollisionEventHandlers.Remove(this, &UseShieldCharge::OnTargetHit);
        if (explode) {
            shield->ExplodeShield(explodeAtkLevel);
        } else {
            shield->Reset(true);
        }
    }

    void PlayExplodeAnim(float time) {
        const bool vertical =
            parent->facingDirection == FacingDirection::Up || parent->facingDirection == FacingDirection::Down;
        PlayAnim(vertical ? parent->BackhandAnimStr() : parent->PBAoEAnimStr(), time);
    }

    Ref<ShieldCharge> currentShieldCharge;
    Stopwatch formStopwatch{0.15f}, dashStopwatch{0.1f}, explodeStopwatch{0.125f};
    float dashVelocity = 75;
    int shieldIncrease = 50, shieldOriginalValue = 0, explodeAtkLevel = Level::blast;
    struct Run {
        bool dashStarted = false, dashCompleted = false, shieldOriValSet = false, explodeStarted = false;
        bool targetHit = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseShieldCharge);

// Spins a great stone hammer round, steering while it turns and striking with every turn, then hurls it along the aim
// and recoils: in flight it strikes three times, and it bursts in a blast of earth where it ends. Empowered, a larger
// hammer and more turns; the ultimate turns longest and bursts hardest.
class UseHammerThrow : public Player::ProjectileAttackState {
public:
    static constexpr std::string_view staticID = "UseHammerThrow";
    SKILL_LEVELS(Level, swing, heavySwing, thrown, burst, ultimateBurst);

    // Indexed by plain, empowered and ultimate. Turns divided by turns per second give the length
    // of the spin: 0.625, 0.7 and about 0.92 seconds.
    static constexpr std::array<float, 3> rotationCountArr{2.5f, 3.5f, 5.5f}, rotationPerSecArr{4, 5, 6};

    UseHammerThrow(std::string id, FSM* fsm, Player* player) : ProjectileAttackState(std::move(id), fsm, player) {
        // With disableStartCooldown set, the state starts the cooldown itself, at the end of
        // ExecuteSkill or, failing that, in OnExit.
        hasSignatureVariant = isMovementSkill = isMeleeSkill = isProjectileSkill = disableStartCooldown = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.5f, 0.6f, 1);
    }

    std::string OnEnterAnimStr() override {
        return parent->facingDirection == FacingDirection::Right ? parent->ForehandAnimStr()
                                                                 : parent->BackhandAnimStr();
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        ProjectileAttackState::SetEmpowered(givenStatus, givenMod);
        hammerScale = IsEmpowered() ? 1.25f : 1;
    }

    void OnEnter() override {
        ProjectileAttackState::OnEnter();
        Surge(inputVector);
        // The ultimate comes first in the choice, so an empowered ultimate still takes the third
        // entry.
        const int index = isUltimate ? 2 : IsEmpowered() ? 1 : 0;
        calcRotationCount = rotationCountArr[index];
        calcRotationPerSec = rotationPerSecArr[index];
        spinStopwatch.SetDelay(calcRotationCount / calcRotationPerSec);
    }

    void ExecuteSkill() override {
        if (!std::exchange(run->spinStarted, true)) {
            spinStopwatch.SetIsRunning(true);
            // Faces right whatever the aim, so that the spin clip plays the same way round each
            // time; FixedUpdate turns the caster to the throw afterwards.
            parent->FaceTarget(parent->Position() + Vec2::Right);
            PlayAnim("SpinReverse", animExecTime);
            if (!currentEarthHammer) CreateHammer();
            cancelStopwatch.SetIsRunning(true);
        }
        // Finishes when the spin is done, when no hammer could be made, or when the player dashes
        // out after the first 0.5. The order matters: CancelToDash is tried only while a hammer is
        // still turning.
        if (run->spinCompleted || !currentEarthHammer || (!cancelStopwatch.IsRunning() && CancelToDash(true))) {
            ProjectileAttackState::ExecuteSkill();
            StartCooldownTimer();
        }
    }

    void FixedUpdate() override {
        ProjectileAttackState::FixedUpdate();
        if (!run->spinStarted || run->spinCompleted || !currentEarthHammer) return;
        spinLerpVal = spinStopwatch.TimePercentage();
        // The clamp stops the hammer exactly at its end angle, even if the step comes after the
        // time has run out.
        const float z = startRotationZ + (endRotationZ - startRotationZ) * Math::Clamp01(spinLerpVal);
        currentEarthHammer->Object().SetAngle(z);
        currentEarthHammer->SetPosition(parent->AttackOrigin());
        // Each full turn strikes afresh by switching the attack off and on. From angle 0, 2.5
        // turns end at 900 and pass 0, 360 and 720, so they strike three times. A loop and not a
        // single check, in case one step covers more than a turn.
        while (currentRotationVal < z) {
            currentRotationVal += 360;
            currentEarthHammer->ToggleAttack(false);
            currentEarthHammer->ToggleAttack(true);
            // The first strike is silent, as it comes with the start of the spin and not after a
            // turn.
            if (!std::exchange(run->initialSwing, false))
                Sounds::PlayAudioWithDistance("StandardHeavySwing", parent->Position(), nullptr, 24, -1, 1, true);
        }
        if (spinLerpVal < 1) {
            // Steering stops once the throw is chosen; the last part-turn keeps drifting the same
            // way while the hammer comes round to a fixed angle.
            if (!run->targetCompleted) {
                inputVector = GetInputVector(true, true, true);
                parent->movement->moveVector = inputVector;
            }
            Surge(parent->movement->moveVector, 3);
            if (spinLerpVal > 0.2f && !currentEarthHammer->trailEnabled) currentEarthHammer->ToggleTrail(true);
            return;
        }
        if (!run->targetCompleted) {
            // One last part-turn, at the same pace, to point the hammer along the throw.
            run->targetCompleted = true;
            // Both angles are brought into one turn, and the end is moved ahead if it lies behind,
            // so the hammer keeps its direction. From 180 to a throw at 90 the end becomes 450:
            // 270 degrees, or 0.1875 seconds at 4 turns a second.
            throwVector = inputVector;
            startRotationZ = Geometry::TrueMod(currentEarthHammer->Object().Angle(), 360);
            endRotationZ = Geometry::TrueMod(Geometry::GetRotationAngle(throwVector), 360);
            if (endRotationZ < startRotationZ) endRotationZ += 360;
            // The end lies less than a full turn ahead, so this mark is not reached and the
            // part-turn adds no strike.
            currentRotationVal = startRotationZ + 360;
            spinStopwatch.SetDelay((endRotationZ - startRotationZ) / (calcRotationPerSec * 360), false, true);
            return;
        }
        currentEarthHammer->ToggleTrail(false);
        // Lets ExecuteSkill finish, and tells OnExit that the hammer is no longer its to remove.
        run->spinCompleted = true;
        parent->FaceTarget(parent->Position() + throwVector);
        PlayAnim(parent->BackhandAnimStr(), animExecTime);
        Surge(-throwVector, 20);
        ThrowHammer();
    }

    void OnExit() override {
        ProjectileAttackState::OnExit();
        // A hammer still turning goes away with the state; one that has been thrown flies on.
        if (!run->spinCompleted && currentEarthHammer) currentEarthHammer->ResetProjectile();
        currentEarthHammer = nullptr;
        // Covers a cast broken off before ExecuteSkill could start the cooldown.
        if (!cast->skillExecuted) StartCooldownTimer();
    }

private:
    void CreateHammer() {
        // The level is set before the hammer is made. An empowered cast has the same swing level
        // as a plain one and differs in size, turns and pace.
        SetSkillLevel(isUltimate ? Level::heavySwing : Level::swing);
        currentEarthHammer = CreateProjectile(EarthHammer::Template(), parent->AttackOrigin(),
                                              Geometry::GetRotationQuaternion(-inputVector))
                                 .As<EarthHammer>();
        if (!currentEarthHammer) return;
        throwVector = inputVector;
        currentEarthHammer->Object().SetLocalScale(Vec2::One * hammerScale);
        // The angle is read back from the finished hammer, which starts opposite the aim. The
        // strike mark begins at the same angle, so the first strike comes as soon as the hammer
        // moves.
        startRotationZ = currentEarthHammer->Object().Angle();
        endRotationZ = startRotationZ + calcRotationCount * 360;
        currentRotationVal = startRotationZ;
    }

    void ThrowHammer() {
        // The flight has a level of its own, and the burst at its end gets another through
        // InitThrow.
        SetSkillLevel(Level::thrown);
        if (!currentEarthHammer) return;
        currentEarthHammer->Object().SetAngle(Geometry::GetRotationAngle(throwVector));
        // Turned off only now, at the release, so the rule about walls changes between the spin
        // and the flight.
        currentEarthHammer->goThroughWalls = false;
        currentEarthHammer->InitThrow(isUltimate ? Level::ultimateBurst : Level::burst);
        FireProjectile(currentEarthHammer, throwVector, true, 0, 0, {}, true);
        // Given up once fired, so nothing in this state can move or reset the hammer in flight.
        currentEarthHammer = nullptr;
    }

    Ref<EarthHammer> currentEarthHammer;
    Stopwatch spinStopwatch{1}, cancelStopwatch{0.5f};
    Vec2 throwVector;
    float spinLerpVal = 0, startRotationZ = 0, endRotationZ = 0, currentRotationVal = 0;
    float calcRotationCount = 2.5f, calcRotationPerSec = 4, hammerScale = 1;
    // The spin passes through spinStarted, targetCompleted when the throw is fixed, and
    // spinCompleted at the release. initialSwing starts true and is spent by the first strike.
    struct Run {
        bool spinStarted = false, spinCompleted = false, targetCompleted = false, initialSwing = true;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseHammerThrow);
