/*
 * Defines four basic wind attacks as player states built on the shared melee states. The
 * constructors give the timings and flags, the base drives the hit and calls ExecuteAttack, and
 * the overrides decide what the hit creates. WindSlashBasic lets the base make its cut, while the
 * other three set skipAtkObjSpawn and create their own objects. Those three therefore also make
 * the combo and announcement calls themselves. Streaks and darts spread one hit over time and use
 * attackExecuted to tell the base whether more is to come. State that must start afresh on each
 * run sits in a Run struct.
 */
#include "arcana/bases/melee_states.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/air/air_dart.h"
#include "attacks/projectiles/air/air_spinner.h"
#include "attacks/projectiles/air/wind_slash.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/inventory.h"

// Three cuts of wind, each wider than the last. Empowered, each also looses a blade.
class WindSlashBasic : public Player::MeleeAttackState {
public:
    // The loosed blade has a skill ID of its own, so its attack info is looked up apart from that
    // of the cut. The registration below the class ties that ID to the same levels.
    static constexpr std::string_view staticID = "WindSlashBasic", projSkillID = "WindSlashProjectile";
    SKILL_LEVELS(Level, first, second, third);

    WindSlashBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isMeleeSkill = true;
        attackTemplate = Template::Find("PlayerSkills/WindSlashBasic");
        // The cut is left to finish by itself when the state ends, so cancelling into another
        // action does not wipe it out in mid-swing.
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
        // The base goes first because it creates currentAttackObject, on which the clip is then
        // played.
        MeleeAttackState::ExecuteAttack();
        // With two hits or more left the entry is the small slash, with one the medium, and with
        // none the large. The bound of 2 keeps longer combos on the small slash until their last
        // two hits.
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

    // The blade takes the level of the hit that looses it. Its speed and size grow with the cut,
    // from 24 and half size on the small slash to 26 and three quarters on the large.
    void CreateEmpoweredProjectile(float speed, float scale) const {
        const auto blade = Projectile::CreateProjectile(parent, WindSlashProjectile::Template(), parent->AttackOrigin(),
                                                        AimRotation());
        // Uses projSkillID and not the state's own ID, so the blade does not strike with the
        // numbers of the cut.
        blade->attackBox->SetAttackInfo(parent->skillCategory, projSkillID, currentLevel);
        blade->Aim(inputVector);
        blade->moveSpeed = speed;
        blade->projectileCollisionModifier = 5;
        blade->Object().SetLocalScale(Vec2::One * scale);
    }
};

REGISTER_ARCANA(WindSlashBasic);
READS_SKILL_LEVELS(WindSlashBasic::projSkillID, WindSlashBasic::Level);

// A burst of crossing wind cuts, each farther out along the aim. Holding the last hit dashes the caster through five
// pairs of them.
class UseAirStreakBasic : public Player::NegMeleeState {
public:
    static constexpr std::string_view staticID = "UseAirStreakBasic";
    static constexpr float atkAngleWeight = 0.7f;
    SKILL_LEVELS(Level, plain, held, heldEmpowered, charged, chargedEmpowered);

    UseAirStreakBasic(std::string id, FSM* fsm, Player* player) : NegMeleeState(std::move(id), fsm, player) {
        isBasic = isMovementSkill = isMeleeSkill = true;
        attackTemplate = Template::Find("PlayerSkills/AirStreakBasic");
        // The base must not make an object of its own, since CreateAirStreak makes each cut when
        // its turn comes.
        skipAtkObjSpawn = true;
        setParent = false;
        destroyAttackObjectOnExit = false;
        autoHoldStat.Initialize(true);
        animStartTime = 0.15f;
        animExecTime = 0.2f;
        baseCancelThreshold = 0.4f;
        finalCancelThreshold = 0.6f;
        baseRunThreshold = finalRunThreshold = 0.7f;
        attackMoveSpeedMod->modValue = 8;
        finalAttackMoveSpeedMod->modValue = 16;
        chargeTimeStat.Initialize(0.25f);
        chargeAtkMoveSpeed = 24;
    }

    std::string OnHoldAnimStr() override { return parent->PBAoEAnimStr(); }

    // Called again until it reports the hit as executed. The first call sets everything up and
    // starts streakTimer; the cuts themselves are made in FixedUpdate. Later calls only pass on
    // whether the streak is complete.
    void ExecuteAttack() override {
        if (!run->atkStarted) {
            HandleComboCount(comboCounter);
            HandleSelfTransition(comboCounter);
            AnnounceSkillExecuteEvent();
            // The held form, which also covers the charged one. A plain hit skips this and keeps
            // the movement it had.
            if (!useBaseMAS) {
                EndCastBar();
                if (charge->isCharged) {
                    // A charged dash takes its direction from the aim at the moment of release,
                    // and both vectors are set so that the steps in FixedUpdate follow it.
                    movementVector = parent->movement->moveVector = inputVector;
                    Sounds::PlayAudioWithDistance("WindBlastDeep", parent->Position());
                } else {
                    parent->movement->MoveToMoveVector();
                }
            }
            Sounds::PlayAt("WindBlastSharp", parent->Position(), 1.1f);
            // Has to come before the timer begins, because it sets maxAtkCount: 3 cuts as a rule,
            // 5 when charged.
            InitStreakVars();
            streakTimer.BeginTicks(maxAtkCount, 0.03f);
            run->atkStarted = true;
            ShakeCamera(0.1f);
            // Looked up once per hit, so all cuts of one streak agree on whether they negate
            // projectiles.
            useNegate = parent->inventory && parent->inventory->ContainsItem("MeleeBasicNegatesProjectiles");
        }
        blow->attackExecuted = run->atkCompleted;
    }

    void FixedUpdate() override {
        NegMeleeState::FixedUpdate();
        if (!run->atkStarted || run->atkCompleted) return;
        switch (streakTimer.Tick()) {
            case StopwatchState::Ready:
                // Counted up before the cut is made, so the first cut already stands one step of
                // the spread out.
                ++run->atkCounter;
                CreateAirStreak(leftSpawn, leftQuat);
                // A plain hit cuts on one side only, three cuts in all. A held hit cuts on both
                // sides at once: three pairs, or five when charged.
                if (!useBaseMAS) CreateAirStreak(rightSpawn, rightQuat);
                // The push is renewed with each pair, which carries a charged caster along for as
                // long as the streak lasts.
                if (charge->isCharged) parent->movement->MoveToMoveVector(chargeAtkMoveSpeed);
                break;
            case StopwatchState::Done:
                // Lets the next call to ExecuteAttack mark the hit as executed. The charged form
                // closes with the whole-body animation and a second pair of sounds.
                run->atkCompleted = true;
                if (charge->isCharged) {
                    PlayAnim(OnHoldAnimStr(), cancelThreshold);
                    Sounds::PlayAt("WindBlastSharp", parent->Position(), 1.1f);
                    Sounds::PlayAudioWithDistance("WindBlastDeep", parent->Position());
                }
                break;
            case StopwatchState::Running: break;
        }
    }

    void OnExit() override {
        NegMeleeState::OnExit();
        // Done on each exit, charged or not, so a dash that is broken off cannot leave these
        // collisions switched off.
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    // Two paths that cross ahead of the caster; each cut faces across the other's.
    void InitStreakVars() {
        // The side of the first path depends on the swing and on the way the caster faces, so a
        // plain hit, which uses only the left path, changes sides between forehand and backhand.
        const bool positiveArc = parent->forehandAnimPlayed != parent->isFacingRight;
        const Vec2 perpendVec = Geometry::GetPerpendicular(inputVector, true) * (positiveArc ? 1 : -1) * atkAngleWeight;
        // With an aim of (1, 0) and a perpendicular of (0, 1) the two paths run along about (0.82,
        // 0.57) and (0.82, -0.57), each some 35 degrees off the aim.
        leftSpawn = (inputVector.Normalized() + perpendVec).Normalized();
        rightSpawn = (inputVector.Normalized() - perpendVec).Normalized();
        leftQuat = Geometry::GetRotationQuaternion(rightSpawn);
        rightQuat = Geometry::GetRotationQuaternion(leftSpawn);
        maxAtkCount = 3;
        baseOffsetValue = 0.5f;
        atkSpreadValue = 0.25f;
        spawnScale = Vec2::One;
        // The values above belong to the plain hit and are set anew each time, since a held hit
        // before this one may have changed them.
        int calcLevel = Level::plain;
        if (!useBaseMAS) {
            const bool empowered = IsEmpowered();
            baseOffsetValue = empowered ? 0.75f : 1;
            atkSpreadValue = empowered ? 0.35f : 0.25f;
            spawnScale = empowered ? Vec2(2, 1.25f) : Vec2::One;
            calcLevel = empowered ? Level::heldEmpowered : Level::held;
            if (charge->isCharged) {
                parent->ToggleEnemyFloorCollisions(false);
                maxAtkCount = 5;
                // Relies on the order in SKILL_LEVELS: two steps on from held is charged, and two
                // on from heldEmpowered is chargedEmpowered. A level put in between would break
                // this.
                calcLevel += 2;
            }
        }
        SetSkillLevel(calcLevel);
    }

    void CreateAirStreak(Vec2 spawnVec, Quat rotation) {
        // The distance grows along the path and along the aim together. On a plain hit, with a
        // base of 0.5 and a spread of 0.25, the three cuts lie 0.75, 1 and 1.25 out along the path
        // and a further 0.25, 0.5 and 0.75 along the aim. The attack origin is read for each cut,
        // so a dash takes the later ones with it.
        const float a = atkSpreadValue * static_cast<float>(run->atkCounter);
        const Vec2 position = parent->AttackOrigin() + spawnVec * (baseOffsetValue + a) + inputVector * a;
        // The cut is placed under the caster's parent, not under the caster, so it stays where it
        // was made while the caster moves on.
        currentAttackObject =
            MakeCopy<MeleeAttackObject>(attackTemplate, position, rotation, parent->Object().Parent().Get());
        SetAttackInfo(currentAttackObject->attack);
        // The cuts are turned across the paths, but they knock their targets back along the aim.
        currentAttackObject->attack->knockbackOverwriteVector = inputVector;
        currentAttackObject->attackVec = inputVector;
        currentAttackObject->Object().SetLocalScale(spawnScale);
        // Needs both the item and a cut that has the negating part.
        if (useNegate && currentAttackObject->negateScript) currentAttackObject->negateScript->SetEnabled(true);
    }

    StateTimer streakTimer{*this};
    int maxAtkCount = 3;
    bool useNegate = false;
    struct Run {
        int atkCounter = 0;  // The streaks after the first.
        bool atkStarted = false, atkCompleted = false;
    };
    Fresh<Run> run{*this};
    float baseOffsetValue = 0.5f, atkSpreadValue = 0.25f;
    Vec2 leftSpawn, rightSpawn, spawnScale = Vec2::One;
    Quat leftQuat, rightQuat;
};

REGISTER_ARCANA(UseAirStreakBasic);

// Darts of wind, one more on each hit than its number, loosed one after another in a row across the aim.
class AirDartBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "AirDartBasic";
    SKILL_LEVELS(Level, first, second, third);

    AirDartBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        attackTemplate = AirDart::Template();
        skipAtkObjSpawn = true;
        alwaysStartBackhand = true;
        autoHoldStat.Initialize(true);
        animStartTime = 0.1f;
        animExecTime = 0.2f;
        baseCancelThreshold = 0.35f;
        finalCancelThreshold = 0.4f;
        baseRunThreshold = 0.5f;
        finalRunThreshold = 0.6f;
        baseExitThreshold = 0.7f;
        finalExitThreshold = 0.8f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 0.125f;
    }

    // Starting the count at -1 adds one dart, and the shorter gap makes up for it. On the third
    // hit four plain darts spread over 3 * 0.08 = 0.24 seconds and five empowered ones over 4 *
    // 0.0625 = 0.25.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        MeleeAttackState::SetEmpowered(givenStatus, givenMod);
        animTimeIncrement = IsEmpowered() ? 0.0625f : 0.08f;
        dartStartCount = IsEmpowered() ? -1 : 0;
    }

    void OnEnter() override {
        MeleeAttackState::OnEnter();
        parent->ToggleEnemyFloorCollisions(false);
        // ExecuteAttack pushes animExecTime back for each further dart. Without this reset the
        // next hit would start as late as the last one ended.
        animExecTime = 0.2f;
    }

    // Looses one dart per call. The base calls again at the new animExecTime as long as
    // attackExecuted is cleared here, and the setup runs on the first call only.
    void ExecuteAttack() override {
        if (!std::exchange(run->dartInitialized, true)) {
            dartCounter = dartStartCount;
            HandleComboCount(comboCounter);
            HandleSelfTransition(comboCounter);
            AnnounceSkillExecuteEvent();
            const Vec2 perpendVec =
                Geometry::GetPerpendicular(inputVector, parent->isFacingRight == parent->forehandAnimPlayed);
            // The step runs halfway between the aim and its perpendicular. With an aim of (1, 0)
            // and a perpendicular of (0, 1) it is about (0.21, 0.21), so each dart starts as far
            // ahead of the last as it does to the side.
            dartStep = (perpendVec + inputVector).Normalized() * 0.3f;
            // Moves the start back by half the row so that the plain row is centred. On the second
            // hit the three darts stand one step behind the middle, on it and one step past it.
            // The point is fixed on the first call, so the row holds together while the caster
            // moves.
            spawnPosition =
                parent->AttackOrigin() + inputVector * 0.5f - dartStep * 0.5f * static_cast<float>(comboCounter);
            Sounds::PlayAudioWithDistance("AirJet", spawnPosition);
        }
        CreateAirDart(spawnPosition + dartStep * static_cast<float>(dartCounter));
        // On the first hit the count runs 0, 1 for two darts, or -1, 0, 1 for three when
        // empowered. The last dart skips this block, so the hit counts as executed.
        if (dartCounter < comboCounter) {
            ++dartCounter;
            blow->attackExecuted = false;
            // The next dart comes that much later, and the hit ends that much later.
            for (float* time : {&animExecTime, &cancelThreshold, &runThreshold, &exitThreshold})
                *time += animTimeIncrement;
        }
    }

    void OnExit() override {
        MeleeAttackState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        // A caster who is struck loses the latest dart. The test matches any state whose name
        // contains Hurt; other exits leave the dart flying.
        if (currentAirDart && fsm->NextStateName().find("Hurt") != std::string::npos) currentAirDart->ResetProjectile();
    }

private:
    void CreateAirDart(Vec2 position) {
        // The skill's attackTemplate is the dart itself, set in the constructor, which is why the
        // projectile can be created as an AirDart.
        currentAirDart = Projectile::CreateProjectile<AirDart>(parent, attackTemplate, position);
        currentAirDart->attackBox->SetAttackInfo(parent->skillCategory, skillID, currentLevel);
        currentAirDart->attackBox->knockbackOverwriteVector = inputVector;
        currentAirDart->moveVector = inputVector;
    }

    Ref<AirDart> currentAirDart;
    Vec2 spawnPosition, dartStep;
    float animTimeIncrement = 0.08f;
    int dartStartCount = 0, dartCounter = 0;
    struct Run {
        bool dartInitialized = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(AirDartBasic);

// Two blades of wind that whirl round the caster, and a last one that bursts all round. Empowered, each of the first
// two hits sends a pair, opposite each other.
class AirSpinBasic : public Player::MeleeAttackState {
public:
    static constexpr std::string_view staticID = "AirSpinBasic";
    static constexpr float orbitRange = 1.75f;
    SKILL_LEVELS(Level, orbit, burst);

    AirSpinBasic(std::string id, FSM* fsm, Player* player) : MeleeAttackState(std::move(id), fsm, player) {
        isBasic = isProjectileSkill = true;
        attackTemplate = AirSpinner::Template();
        skipAtkObjSpawn = true;
        alwaysStartForehand = true;
        animStartTime = 0.1f;
        animExecTime = 0.25f;
        baseCancelThreshold = 0.45f;
        finalCancelThreshold = 0.5f;
        baseRunThreshold = 0.65f;
        finalRunThreshold = 0.7f;
        attackMoveSpeedMod->modValue = finalAttackMoveSpeedMod->modValue = 8;
    }

    void OnEnter() override {
        MeleeAttackState::OnEnter();
        // Off for the length of the hit; OnExit switches it on again whichever state follows.
        parent->ToggleEnemyFloorCollisions(false);
    }

    void OnExit() override {
        MeleeAttackState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
        // Being struck calls the spinner back, while a normal exit lets it whirl on after the
        // state has ended.
        if (currentAirSpinner && fsm->NextStateName().find("Hurt") != std::string::npos)
            currentAirSpinner->ResetProjectile();
    }

    // The last hit spins the whole body.
    void PlayAnimation(int hit) override {
        if (hit != maxComboCount) return MeleeAttackState::PlayAnimation(hit);
        calcScaleVector = scaleVector;
        PlayAnim(parent->PBAoEAnimStr(), 0);
    }

    // Replaces the base's version without calling it, so the combo count, the transition and the
    // announcement have to be made here, before anything is created.
    void ExecuteAttack() override {
        HandleComboCount(comboCounter);
        HandleSelfTransition(comboCounter);
        AnnounceSkillExecuteEvent();
        if (IsFinal()) {
            // A zero direction puts the burst on the attack origin itself, where the orbiting
            // blades start 1.75 units out.
            CreateAirSpinner(Vec2::Zero, true);
            if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
                dust->EmitCircle(50, 1.25f, -1, -1, parent->Position());
            ShakeCamera(0.25f);
            return;
        }
        CreateAirSpinner(inputVector, false);
        // The opposite direction places the second blade across the caster from the first, 3.5
        // units away from it.
        if (IsEmpowered()) CreateAirSpinner(-inputVector, false);
    }

    bool IsFinal() const {
        // With three hits the burst comes on the third. When repeatFinalHit is set it comes on the
        // second as well, since 2 + 1 equals the maximum.
        return comboCounter == maxComboCount || (repeatFinalHit && comboCounter + 1 == maxComboCount);
    }

private:
    void CreateAirSpinner(Vec2 direction, bool final) {
        currentAirSpinner = Projectile::CreateProjectile<AirSpinner>(parent, attackTemplate,
                                                                     parent->AttackOrigin() + direction * orbitRange);
        // The level follows the kind of blade and not the number of the hit: both orbiting hits
        // share one level and the burst has the other.
        currentAirSpinner->attackBox->SetAttackInfo(parent->skillCategory, skillID,
                                                    final ? Level::burst : Level::orbit);
        currentAirSpinner->attackBox->knockbackOverwriteVector = inputVector;
        currentAirSpinner->initVector = direction;
        // The blade is given the caster's attack origin as its centre, so the orbit is tied to the
        // caster and not to the spot where the blade was made.
        currentAirSpinner->parentTrans = parent->attackOriginTrans;
        currentAirSpinner->orbitRange = orbitRange;
        currentAirSpinner->isFinal = final;
    }

    Ref<AirSpinner> currentAirSpinner;
};

REGISTER_ARCANA(AirSpinBasic);
