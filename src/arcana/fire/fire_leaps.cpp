// The fire arcana that leave the ground.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/fire_pillar.h"
#include "areaeffects/fire/fire_strikes.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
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
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

// A spinning jump on the spot, which burns all around to a beat and ends in a slam.
class UseRisingDragon : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseRisingDragon";
    SKILL_LEVELS(Level, spin, slam, slamEmpowered, slamUltimate);

    UseRisingDragon(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        jumpRange = 0;
        landingDelay = 0.15f;
    }

    std::string OnEnterAnimStr() override { return isUltimate ? "JumpSpin" : parent->JumpAnimStr(); }

    // The row for this cast is kept in variant, since OnEnter, Ignite and Slam read it later. The
    // three jump fields are filled before the base call, so that the base method finds this cast's
    // numbers and not those of the last one.
    void SetThrowValues() override {
        variant = ByCast(plain, empowered, ultimate);
        jumpHeight = variant.height;
        jumpTime = variant.time;
        jumpBalance = variant.balance;
        BaseJumpState::SetThrowValues();
    }

    void OnEnter() override {
        BaseJumpState::OnEnter();
        PlayAnim(OnEnterAnimStr(), animStartTime);
        parent->ToggleEnemyFloorCollisions(false);

        // The hits are spread over jumpTime * jumpBalance: a plain cast gives 0.75 * 0.85 / 8,
        // about 0.08 between hits, and the ultimate 1.5 * 0.9 / 15 = 0.09. The floor of 0.05 comes
        // into play if the jump is made shorter or the count higher. atkCount must not be zero.
        const float atkInterval = std::max(jumpTime * jumpBalance / static_cast<float>(variant.atkCount), 0.05f);
        spinTimer.BeginTicks(variant.atkCount, atkInterval);
        // One circle serves the whole skill: the spin re-arms it to the beat, OnLanding shuts it
        // off and Slam turns it on again at another level, so it has to live until OnExit.
        attackCircle = MakeCopy<Attack>(Attack::CircleTemplate(), startPosition);
        SetAttackInfo(attackCircle);
        attackCircle->Get<CircleCollider>()->SetRadius(atkRadius);
        Ignite(7.5f * atkInterval);
    }

    void FixedUpdate() override {
        if (hasLanded || !attackCircle) return;
        if (GapRearm(spinTimer.Id(), *attackCircle->collider) != StopwatchState::Ready) return;
        // The count is read before it is raised, so the turn is reversed on the fifth beat, or on
        // the ninth of the ultimate, which is just past the middle of 8 or 15 beats.
        if (run->spawnCount++ == (isUltimate ? 8 : 4)) PlayAnim("SpinReverse", animStartTime);
        // From here on the beat is thinned out: the sound and the explosion come together and are
        // skipped while the stopwatch of 0.4 runs, though the hits go on at full pace.
        if (audioStopwatch.IsRunning()) return;
        audioStopwatch.SetIsRunning(true);
        spinAudio = Sounds::PlayAt("FlameSpinUp", parent->Position());
        FireExplosion::SpawnExplosion(startPosition);
    }

    // In the air this handles the animation alone and leaves the base Update out. After the
    // landing the branches run one per call: the first call plays the slam animation, the second
    // strikes, and from the third on the base Update takes over. Joining the first two would let
    // the blow fall in the same call that starts its animation.
    void Update() override {
        if (!hasLanded) {
            if (parentThrow->isFalling && !std::exchange(run->fallAnimPlayed, true))
                PlayAnim(isUltimate ? parent->GSlamAnimStr() : parent->FallAnimStr());
        } else if (std::exchange(run->slamFirstFrame, false)) {
            PlayAnim(parent->GSlamAnimStr(), animExecTime);
        } else if (std::exchange(run->slamQueued, false)) {
            Slam();
        } else {
            BaseJumpState::Update();
        }
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        run->slamQueued = run->slamFirstFrame = true;
        parent->airborneStat.RemoveMod(airborneStatMod);
        if (attackCircle) attackCircle->collider->SetEnabled(false);

        const Vec2 spot = parent->Position();
        for (int i = 0; i < 8; ++i)
            EmitEffect("SmokeEmitter",
                       {3, spot + Geometry::GetCirclePositionVector(8, i) * 1.5f, SmokeEmitter::SmokeSmallOverride});
        if (const auto audio = std::exchange(spinAudio, nullptr)) audio->Stop();
        Sounds::PlayAudioWithDistance("CombustionWaveEnd", spot);
        if (flameRing) flameRing->Stop();
        if (flameRingFloor) flameRingFloor->Stop();
        FlameBurst::CreateBurst(spot, "", "", 1, 0.75f * atkRadius);
        vortices.Stop();
    }

    void OnExit() override {
        BaseJumpState::OnExit();
        if (attackCircle) attackCircle->DestroyObject();
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    // One row per strength of cast. time * balance / atkCount sets the beat in OnEnter, so these
    // three have to be tuned together; burstAtkLevel is the level that the circle takes on for the
    // slam.
    struct Variant {
        float height, time, balance;
        int atkCount, burstAtkLevel, vortexHalfCount;
    };
    static constexpr Variant plain{3.5f, 0.75f, 0.85f, 8, 2, 3}, empowered{3.75f, 0.75f, 0.85f, 9, 3, 4},
        ultimate{4.5f, 1.5f, 0.9f, 15, 4, 5};
    // Other sizes are cut from this one: the vortices are played at 3.125, just inside the edge,
    // and the bursts at start and landing take 0.75 of it, about 2.44.
    static constexpr float atkRadius = 3.25f;

    void Ignite(float vortexInterval) {
        const Ref<SceneObject> sprite = parentThrow->spriteTrans;
        flameRing =
            PlayEffect("FlameRing", {.emissionRate = 300, .position = sprite->Position(), .followTransform = sprite});
        flameRingFloor = PlayEffect("FlameRingFloor", {120, startPosition});
        vortices.Play(parent->Object(), variant.vortexHalfCount, atkRadius - 0.125f, vortexInterval);
        Sounds::PlayAt("VacuumExplosion", startPosition, 1.15f);
        FlameBurst::CreateBurst(startPosition, "", "", 1, 0.75f * atkRadius);
    }

    void Slam() const {
        if (attackCircle) {
            // The level has to change before the collider goes on, or the one frame of the slam
            // would hit with the numbers of the spin.
            attackCircle->ChangeAttackInfoLevel(variant.burstAtkLevel);
            attackCircle->EnableForOneFrame(true);
        }
        const Vec2 spot = parent->Position();
        ShakeCamera(0.4f);
        EmitEffect("FlameCircleBurstEmitter", {40, spot, {.radius = isUltimate ? 2.5f : 2}});
        EmitEffect("BurnMarkLargeEmitter", {1, spot, ParticleEffectOverrides::StartLifeTimeTwo});
        Sounds::PlayAt("GroundSlam", spot);
    }

    Variant variant = plain;
    Ref<Attack> attackCircle;
    StateTimer spinTimer{*this};  // The spin's hits on the way up.
    struct Run {
        int spawnCount = 0;
        bool fallAnimPlayed = false, slamQueued = false, slamFirstFrame = false;
    };
    // No method here sets spawnCount or fallAnimPlayed back, so they count on Fresh to start over
    // with the next cast.
    Fresh<Run> run{*this};
    Ref<ParticleEffect> flameRing, flameRingFloor;
    FireVortices vortices;
    Ref<AudioSource> spinAudio;
    Stopwatch audioStopwatch{0.4f};
};

REGISTER_ARCANA(UseRisingDragon);

// A leap between two lines of fire that ends in a blast and, empowered, a pillar.
class UseFlameLeap : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseFlameLeap";
    SKILL_LEVELS(Level, lines, landing, pillar);

    UseFlameLeap(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        jumpRange = 6;
        jumpBalance = 0.625f;
        jumpTime = 0.4f;
        jumpHeight = 2.25f;
        landingDelay = 0.25f;
    }

    void OnEnter() override {
        BaseJumpState::OnEnter();
        PlayAnim(parent->JumpAnimStr(), animStartTime);
        FireExplosion::SpawnExplosion(startPosition, 1, 1, 30, 20);
        Sounds::PlayAudioWithDistance("FireBlast", startPosition);
        ShakeCamera(0.2f);
        // The walls start 0.35 to either side of the aim, so for an aim of (1, 0) the leap runs
        // between a line at y + 0.35 and one at y - 0.35. The base OnEnter comes first because
        // startPosition and inputVector have to be set by now.
        for (const float side : {0.35f, -0.35f}) CreateFireWall(startPosition + inputVector.Perpendicular() * side);
        frEffect = MakeCopy<FireRapidEffect>(FireRapidEffect::Template(), {}, {}, &parent->spriteRenderer->Object());
    }

    void Update() override {
        // OnLanding queues the blast, and the next Update sets it off once and skips the base for
        // that call. In the air, unlike in UseRisingDragon, the base Update runs as well.
        if (std::exchange(run->attackQueued, false)) return Slam();
        if (!hasLanded && parentThrow->isFalling && !std::exchange(run->fallAnimPlayed, true))
            PlayAnim(parent->FallAnimStr(), animStartTime);
        BaseJumpState::Update();
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        run->attackQueued = true;
        parent->airborneStat.RemoveMod(airborneStatMod);
        parent->TogglePreventFallCollider(true);
        if (const auto effect = std::exchange(frEffect, nullptr)) effect->Reset();
    }

private:
    // The wall is given all its settings here, as the state keeps no reference to it: seven
    // columns along the aim, with walls and obstacles as the layers that stop it.
    void CreateFireWall(Vec2 position) const {
        const auto wall = Place<FireWall>(position);
        wall->SetSkillData(parent->skillCategory, skillID, 1, isUltimate);
        wall->SetColumnCount(7);
        wall->moveVector = inputVector;
        wall->spawnAtOrigin = wall->lowParticleMode = true;
        wall->ignoreSoundTimeRestriction = false;
        wall->destroyDelay = 0;
        wall->stopLayerMask = ChaosCollisions::layerAllWallAndObst;
    }

    void Slam() const {
        const Vec2 spot = parent->Position();
        PlayAnim(parent->GSlamAnimStr(), animExecTime);
        const auto blast = Place<FlameLeap>(spot);
        Arm(blast->attack, Level::landing, isUltimate);
        blast->atkVector = inputVector;
        if (IsEmpowered()) CreateFlamePillar(spot);
        Sounds::PlayAt("GroundSlam", spot);
        ShakeCamera();
    }

    void CreateFlamePillar(Vec2 position) const {
        const auto pillar = Place<FirePillar>(position);
        Arm(pillar->attack, Level::pillar);
        pillar->useCastingCircle = false;
        pillar->attackRadius = 2.75f;
        // The pillar is set to come 0.03125 after it is placed and to last 0.25, close enough to
        // the blast to belong to the same blow.
        pillar->delay = 0.03125f;
        pillar->duration = 0.25f;
    }

    Ref<FireRapidEffect> frEffect;
    struct Run {
        bool fallAnimPlayed = false, attackQueued = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlameLeap);

// A rush of three blows, and a backflip away. An enemy too heavy to be carried along stops the rush.
class UseFlamePunch : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseFlamePunch";
    SKILL_LEVELS(Level, firstTwo, last, lastEmpowered);

    UseFlamePunch(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        isMeleeSkill = useSmartCD = true;
        // ExecuteSkill starts the cooldown with the blows, so a rush that is cut off before the
        // first blow has not started it here.
        startCooldownOnEnter = false;
        SetAnimTimes(0.25f, 0.2f, 0.35f, 0.55f, 0.75f, 1);
        jumpBalance = 0.7f;
        jumpTime = 0.3f;
        jumpHeight = 1.5f;
    }

    std::string OnEnterAnimStr() override { return parent->KickAnimStr(); }

    void OnEnter() override {
        // BaseJumpState::OnEnter is left out, since the jump waits for the third blow and InitJump
        // sets it up then. The range is put back to 2.5 here because OnTargetHit may have raised
        // it in the last cast.
        BaseOnEnter();
        jumpRange = 2.5f;
        Movement& movement = *parent->movement;
        movement.moveVector = movement.dashVector = inputVector = GetInputVector();
        movement.dashSpeedStat.AddMod(dashSpdMod);
        movement.dashDurationStat.AddMod(dashDurMod);
        movement.dashTimer = dashDurMod->modValue;
        parent->ToggleEnemyFloorCollisions(false);
        PlayAnim(OnEnterAnimStr(), animStartTime);
    }

    void FixedUpdate() override {
        if (!run->movementStopped) run->movementStopped = parent->movement->DashToTarget();
    }

    void Update() override {
        if (!run->jumpStarted) {
            if (AnimTime() >= animExecTime) ExecuteSkill();
            return;
        }
        if (parentThrow->PercentComplete() > 0.4f && !std::exchange(run->spinAnimPlayed, true)) PlayAnim("SpinReverse");
        BaseJumpState::Update();
    }

    // Update calls this on each frame past animExecTime until the jump starts, and the timer lets
    // one call through per 0.15. So the blows fall at about 0, 0.15 and 0.3 after the first; two
    // of them use firstTwo, and the third takes last or lastEmpowered, runs the base ExecuteSkill
    // and starts the jump.
    void ExecuteSkill() override {
        if (hitTimer.Running()) return;
        StartCooldownTimer();
        hitTimer.Begin(hitDelay);
        const bool isLast = ++run->hitCounter == maxHitCount;
        if (run->hitCounter > 1) PlayAnim(isLast ? parent->KickAnimStr() : parent->ForehandAnimStr(), 0.25f);
        CreateFlamePunch(!isLast ? Level::firstTwo : IsEmpowered() ? Level::lastEmpowered : Level::last);
        ShakeCamera(0.25f);
        if (!isLast) return;
        SkillState::ExecuteSkill();
        InitJump();
    }

    void OnLanding() override {
        if (hasLanded || !run->jumpStarted) return;
        BaseJumpState::OnLanding();
        // When the player is on the way to being hurt or dead, the slam animation and the push
        // backwards would get in the way of that state, so they are left out.
        if (Contains(fsm->NextStateName(), "Hurt") || Contains(fsm->NextStateName(), "Dead")) return;
        PlayAnim(parent->GSlamAnimStr(), 0.4f);
        Surge(-inputVector, 6);
    }

    void OnExit() override {
        if (!run->movementStopped) parent->movement->EndMovement();
        BaseJumpState::OnExit();
        parent->movement->dashSpeedStat.RemoveMod(dashSpdMod);
        parent->movement->dashDurationStat.RemoveMod(dashDurMod);
        parent->ToggleEnemyFloorCollisions(true);
        DropPunch();
    }

private:
    static constexpr int maxHitCount = 3;
    static constexpr float hitDelay = 0.15f;

    void CreateFlamePunch(int level) {
        DropPunch();
        const float baseScale = IsEmpowered() ? 1.75f : 1, finalScale = IsEmpowered() ? 3 : 2.25f;
        const Vec2 spot = parent->AttackOrigin() + inputVector;
        currentFlamePunch = Place<FlamePunch>(spot, AimRotation());
        // The final mark and the size both hang on the number being above 1, so firstTwo has to
        // stay the lowest level. The size goes from 1 to 2.25, or from 1.75 to 3 when empowered.
        currentFlamePunch->isFinalHit = level > 1;
        currentFlamePunch->SetScale(level > 1 ? finalScale : baseScale);
        Arm(currentFlamePunch->attack, level);
        currentFlamePunch->attack->entityCollisionEventHandlers.Add(this, &UseFlamePunch::OnTargetHit);
        Sounds::PlayAt("BlazingBlitzEnd", spot);
        Sounds::PlayAt("FireballCast", spot, 0.9f);
    }

    void DropPunch() {
        if (!currentFlamePunch) return;
        // The punch is destroyed with a delay of 0.25, so the handler goes first; otherwise a late
        // hit could still call into this state.
        currentFlamePunch->attack->entityCollisionEventHandlers.Remove(this, &UseFlamePunch::OnTargetHit);
        std::exchange(currentFlamePunch, nullptr)->DestroyObject(0.25f);
    }

    void OnTargetHit(Entity* entity) {
        if (run->movementStopped || !entity || !entity->health->enemyEntity || !entity->health->ignoreGrab) return;
        run->movementStopped = true;
        parent->movement->EndMovement();
        Surge(inputVector, 8);
        // InitJump reads the range right after the third blow is made, so a heavy enemy met before
        // then makes the backflip longer, with 4 in place of 2.5.
        jumpRange = 4;
    }

    void InitJump() {
        run->jumpStarted = true;
        hasLanded = collidersEnabled = false;
        startPosition = parent->Position();
        parent->spriteRenderer->SetSortingLayer("UI");
        SetThrowValues();
        // The line ends at a wall behind the player, and half a unit is given back so that the
        // landing is clear of it. On free ground a range of 2.5 takes the flip 2 back; with a wall
        // 1 behind, it goes 0.5.
        const Vec2 behind = SpaceQueries::GetLinecastVector(startPosition, startPosition - inputVector * jumpRange,
                                                            ChaosCollisions::layerAllWallAndObst);
        parentThrow->ThrowToTargetVector(behind + inputVector * 0.5f);
        Sounds::PlayAudioWithDistance("StandardJump", startPosition);
        EmitDustCircle(50, 0.25f, startPosition + GameNumbers::Vector2UpHalf);
        ToggleObjects(false);
        // OnLanding is virtual, so the call through the base pointer still reaches the override in
        // this class.
        parentThrow->onLandingEventHandlers.Add(static_cast<BaseJumpState*>(this), &BaseJumpState::OnLanding);
        landingStopwatch.SetDelay(0.1f);
    }

    NumVarStatMod dashSpdMod{staticID, 16, 10, VarStatModType::OverrideWithMods};
    NumVarStatMod dashDurMod{staticID, 0.4f, 10, VarStatModType::OverrideWithMods};
    Ref<FlamePunch> currentFlamePunch;
    StateTimer hitTimer{*this};
    struct Run {
        int hitCounter = 0;
        bool movementStopped = false, jumpStarted = false, spinAnimPlayed = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseFlamePunch);
