// The earth arcana that leap: a high leap that slams the floor, a flurry of rock punches that rebounds off its last
// victim, and a vine whip that catches a foe for a flying kick.

#include "arcana/bases/cut_short.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/earth/earth_explosion.h"
#include "areaeffects/earth/earth_lances.h"
#include "areaeffects/earth/earth_rebound.h"
#include "areaeffects/earth/vines.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class Entity;
class FSM;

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
        Sounds::PlayAt("SummonRock", at);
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
        Sounds::PlayAt("GroundSlam", position);
        ShakeCamera(0.5f);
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

// An arcana that strikes first and may then leap: a plain cast until the leap begins, and a leap from then on.
class StrikeThenLeap : public Player::BaseJumpState {
public:
    using BaseJumpState::BaseJumpState;

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    void Update() override {
        if (leap->jumpStarted) return BaseJumpState::Update();
        SkillState::Update();
    }

protected:
    // The cast's own start, in place of the leap's: the aim kept, the forehand, and no leap yet.
    void BeginStrike() {
        BaseOnEnter();
        inputVector = GetInputVector(true, true, true);
        PlayAnim(OnEnterAnimStr(), animStartTime);
        hasLanded = true;
    }

    // Springs from where the caster stands, drawn over the actors until it lands.
    void LeapTo(Vec2 landing, float delayAfterLanding) {
        leap->jumpStarted = true;
        startPosition = parent->Position();
        parent->spriteRenderer->SetSortingLayer("UI");
        SetThrowValues();
        parentThrow->ThrowToTargetVector(landing);
        Sounds::PlayAudioWithDistance("StandardJump", startPosition);
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(50, 0.25f, -1, -1, startPosition + Vec2(0, 0.5f));
        hasLanded = collidersEnabled = false;
        ToggleObjects(false);
        parentThrow->onLandingEventHandlers.Add(this, &BaseJumpState::OnLanding);
        landingStopwatch.SetDelay(delayAfterLanding);
    }

    // Leaves as a leap or as a plain cast. A blow in mid-leap skips the landing, which is what brings the picture back
    // among the actors.
    void EndStrikeOrLeap() {
        if (leap->jumpStarted) {
            BaseJumpState::OnExit();
        } else {
            SkillState::OnExit();
        }
        parent->spriteRenderer->SetSortingLayer("Actor");
    }

    // Whether the leap has begun, put back as each cast begins.
    struct Leap {
        bool jumpStarted = false;
    };
    Fresh<Leap> leap{*this};
};

// Three rock punches drive the caster forward, each throwing a fist of rock a pace ahead that sticks to the foe it
// strikes. When the last one lands, the caster springs back off its victim and every fist bursts in a blast of earth;
// a last punch that misses springs nowhere, and the fists crumble. Empowered, four punches, the last a kick.
class UseEarthRebound : public StrikeThenLeap {
public:
    static constexpr std::string_view staticID = "UseEarthRebound";
    SKILL_LEVELS(Level, punch, burst);

    UseEarthRebound(std::string id, FSM* fsm, Player* player) : StrikeThenLeap(std::move(id), fsm, player) {
        isMeleeSkill = useSmartCD = true;
        startCooldownOnEnter = false;
        disableStartCooldown = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1);
        useCalcValues = false;
        jumpBalance = 0.5f;
        jumpTime = 0.3f;
        jumpHeight = 1.25f;
        jumpRange = 4;
    }

    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        BaseJumpState::SetEmpowered(givenStatus, givenMod);
        maxComboCount = IsEmpowered() ? 4 : 3;
    }

    void OnEnter() override {
        BeginStrike();
        erList.clear();
    }

    void ExecuteSkill() override {
        if (!run->atkPrimed) {
            run->atkPrimed = true;
            ++run->comboCounter;
            const bool heavy = run->comboCounter == 1 || run->comboCounter >= maxComboCount;
            if (heavy) StartCooldownTimer();
            CreateEarthRebound();
            attackStopwatch.SetDelay(heavy ? 0.1f : 0.0625f, false, true);
            if (currentEarthRebound) currentEarthRebound->lerpStopwatch = attackStopwatch;
            Surge(inputVector, heavy ? 35.0f : 28.0f);
        }
        if (CancelToDash(true)) return;
        if (attackStopwatch.IsRunning()) return;
        parent->movement->EndMovement();
        if (run->comboCounter < maxComboCount) {
            run->atkPrimed = false;
            PlayAnim(run->comboCounter + 1 >= maxComboCount ? parent->KickAnimStr() : parent->NextHandAnimStr(), 0.25f);
            return;
        }
        if (run->targetHit) InitJump();
        SkillState::ExecuteSkill();
    }

    void OnLanding() override {
        if (!run->targetHit || hasLanded || EndsInHurt(*fsm)) return;
        BaseJumpState::OnLanding();
        PlayAnim(parent->GSlamAnimStr(), animExecTime);
        EmitEffect("FloorCrater", {1, parent->Position()});
        Sounds::PlayAt("GroundSlam", parent->Position());
        Surge(-inputVector);
        for (auto it = erList.rbegin(); it != erList.rend(); ++it) {
            if (!*it) continue;
            (*it)->attack->entityCollisionEventHandlers.Remove(this, &UseEarthRebound::OnTargetHit);
            (*it)->Detonate();
        }
        erList.clear();
    }

    void OnExit() override {
        EndStrikeOrLeap();
        for (auto it = erList.rbegin(); it != erList.rend(); ++it) {
            if (!*it) continue;
            if ((*it)->attack) (*it)->attack->entityCollisionEventHandlers.Remove(this, &UseEarthRebound::OnTargetHit);
            (*it)->Crumble();
        }
        erList.clear();
    }

private:
    void CreateEarthRebound() {
        currentEarthRebound = Place<EarthRebound>(parent->AttackOrigin() + inputVector);
        if (!currentEarthRebound || !currentEarthRebound->attack) return;
        Arm(currentEarthRebound->attack, Level::punch);
        currentEarthRebound->followTrans = parent->attackOriginTrans;
        currentEarthRebound->followOffset = Vec3(inputVector, 0);
        currentEarthRebound->attack->entityCollisionEventHandlers.Remove(this, &UseEarthRebound::OnTargetHit);
        currentEarthRebound->attack->entityCollisionEventHandlers.Add(this, &UseEarthRebound::OnTargetHit);
        erList.push_back(currentEarthRebound);
    }

    void OnTargetHit(Entity*) {
        parent->movement->EndMovement();
        if (run->comboCounter >= maxComboCount) run->targetHit = true;
    }

    // A spring back along the way it came, off whoever the last punch struck.
    void InitJump() {
        const Vec2 here = parent->Position();
        LeapTo(SpaceQueries::GetLinecastVector(here, here - inputVector * jumpRange,
                                               ChaosCollisions::layerAllWallAndObst) +
                   inputVector * 0.5f,
               0.1f);
    }

    std::vector<Ref<EarthRebound>> erList;
    Ref<EarthRebound> currentEarthRebound;
    Stopwatch attackStopwatch{0.0625f};
    int maxComboCount = 3;
    struct Run {
        int comboCounter = 0;  // The punches thrown.
        bool atkPrimed = false, targetHit = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseEarthRebound);

// Lashes a vine out along the aim that catches the last foe it sweeps over, then springs at that foe in a flying kick
// that bursts the earth under it and slides on past. With nothing caught there is no leap. Empowered, a longer vine
// and a harder kick.
class UseVineJump : public StrikeThenLeap {
public:
    static constexpr std::string_view staticID = "UseVineJump";
    SKILL_LEVELS(Level, whip, pull, kick, empoweredKick);

    UseVineJump(std::string id, FSM* fsm, Player* player) : StrikeThenLeap(std::move(id), fsm, player) {
        isMeleeSkill = useSmartCD = true;
        startCooldownOnEnter = false;
        disableStartCooldown = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1);
        jumpBalance = 0.75f;
        jumpTime = 0.25f;
        jumpHeight = 1;
    }

    void OnEnter() override {
        BeginStrike();
        ShakeCamera(0.25f);
    }

    void ExecuteSkill() override {
        if (!run->atkCompleted) {
            if (!std::exchange(run->atkStarted, true)) {
                CreateVineJump();
                failTimer.Begin(1);
                StartCooldownTimer();
            } else if (failTimer.Done()) {
                // The whip gave no answer.
                run->atkCompleted = true;
            }
            return;
        }
        if (CancelToDash(true)) return;
        if (run->targetPosition == Vec2::Zero) {
            // No leap: the landed step leaves by the thresholds.
            leap->jumpStarted = hasLanded = true;
        } else {
            Leap();
        }
        SkillState::ExecuteSkill();
    }

    void OnLanding() override {
        if (!leap->jumpStarted || hasLanded || EndsInHurt(*fsm)) return;
        BaseJumpState::OnLanding();
        PlayAnim(parent->SlideAnimStr(), 0);
        Surge(inputVector);
        RemoveKick();
    }

    void OnExit() override {
        EndStrikeOrLeap();
        parent->ToggleEnemyFloorCollisions(true);
        CleanUp();
    }

    // The leap grows longer and higher with the distance, up to about six units.
    static constexpr float LeapShare(float squaredDistance) { return std::min(squaredDistance * 0.0275f, 1.0f); }

private:
    void CreateVineJump() {
        currentVineJumpWhip = Place<VineJumpWhip>(parent->AttackOrigin(), AimRotation());
        if (!currentVineJumpWhip) return;
        if (IsEmpowered())
            currentVineJumpWhip->Object().SetLocalScale(currentVineJumpWhip->Object().LocalScale3() * 1.25f);
        if (currentVineJumpWhip->attack) Arm(currentVineJumpWhip->attack, Level::whip);
        currentVineJumpWhip->attackEndEventHandler.Add(this, &UseVineJump::OnAttackEnd);
    }

    void OnAttackEnd(Vec2 position) {
        run->targetPosition = position;
        run->atkCompleted = true;
        if (currentVineJumpWhip) currentVineJumpWhip->attackEndEventHandler.Remove(this, &UseVineJump::OnAttackEnd);
    }

    void Leap() {
        PlayAnim(parent->KickAnimStr(), 0.1f);
        const float squaredDistance = (parent->Position() - run->targetPosition).LengthSquared();
        jumpLerpVal = squaredDistance * 0.0275f;
        const float share = LeapShare(squaredDistance);
        jumpTime = 0.15f * share + 0.1f;
        jumpHeight = 0.375f * share + 0.375f;
        LeapTo(run->targetPosition, 0.08f);

        currentAtk = MakeCopy<Attack>(Attack::CircleTemplate(), parent->AttackOrigin(), {}, parent->attackOriginTrans);
        if (currentAtk) {
            // A bare hit box that rides on the attack origin, with no body of its own.
            Arm(currentAtk, IsEmpowered() ? Level::empoweredKick : Level::kick);
            currentAtk->attackCollisionEventHandlers.Add(this, &UseVineJump::OnKickHit);
        }
        Sounds::PlayAudioWithDistance("StandardJump", startPosition);
    }

    void OnKickHit(Collider& other) {
        PlayAnim(parent->KickAnimStr(), 0.4f);
        run->targetPosition = other.Position();
        EarthBurst::CreateBurst(run->targetPosition + inputVector, "", "", 1, 2);
        Sounds::PlayAt("ShatterStone", run->targetPosition);
    }

    void RemoveKick() {
        if (!currentAtk) return;
        currentAtk->attackCollisionEventHandlers.Remove(this, &UseVineJump::OnKickHit);
        currentAtk->Object().Destroy();
        currentAtk = nullptr;
    }

    void CleanUp() {
        if (currentVineJumpWhip) {
            currentVineJumpWhip->attackEndEventHandler.Remove(this, &UseVineJump::OnAttackEnd);
            currentVineJumpWhip->EndAttack();
            currentVineJumpWhip = nullptr;
        }
        RemoveKick();
    }

    Ref<VineJumpWhip> currentVineJumpWhip;
    Ref<Attack> currentAtk;
    StateTimer failTimer{*this};  // How long the whip may take to answer.
    float jumpLerpVal = 0;
    struct Run {
        bool atkStarted = false, atkCompleted = false;
        Vec2 targetPosition;  // Zero when the whip caught nothing.
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseVineJump);
