// The water and ice arcana that leave the ground.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/ice/surfboard.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/water/water_ball.h"
#include "attacks/thrown/thrown_item.h"
#include "attacks/thrown/thrown_water.h"
#include "attacks/thrown/water_bomb.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_generic.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/jump_state.h"
#include "player/skills/skill_state.h"

namespace {

// One round strike with the skill's own category, id and ultimate status, used by the whirlpool
// for its take-off, its spin and its slam. If the pool hands out no attack, the strike is left out
// without further effect.
void CircleAttack(Vec2 position, const Player::SkillState& skill, int level, float radius) {
    if (const auto circle = PoolManager::GetPoolItem<AttackGeneric>())
        circle->CircleAttack(position, skill.parent->skillCategory, skill.skillID, level, skill.isUltimate, radius);
}

}  // namespace

// A leap in place that hangs at its height inside a spinning ball of water, which strikes all round again and again,
// and a slam on landing. The ultimate spins longer and wider, and may be steered while it spins.
class UseWhirlpool : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseWhirlpool";
    SKILL_LEVELS(Level, takeOff, spin, slam, ultimateSpin);

    UseWhirlpool(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        hasSignatureVariant = isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        jumpRange = 0;
        landingDelay = 0.15f;
    }

    std::string OnEnterAnimStr() override { return isUltimate ? "JumpSpin" : parent->JumpAnimStr(); }

    // Picks the plain, empowered or ultimate set and spreads it over the fields which the rest of
    // the state reads. At 0.08 seconds between hits the spins last about 0.8, 0.96 and 1.6
    // seconds.
    void SetThrowValues() override {
        const CastValues cast = ByCast(CastValues{Level::spin, 10, 2.5f, 0.35f, 3, 0.75f, 0.5f},
                                       CastValues{Level::spin, 12, 3, 0.45f, 3.625f, 0.75f, 0.75f},
                                       CastValues{Level::ultimateSpin, 20, 4, 0.5f, 4.75f, 1, 1.25f});
        atkLevel = cast.level;
        atkCount = cast.count;
        atkRadius = cast.radius;
        // The take-off reaches about a third further than the spin: 2.5 * 1.325 = 3.3125 for a
        // plain cast.
        initialAtkRadius = atkRadius * 1.325f;
        jumpTime = cast.time;
        jumpHeight = cast.height;
        spriteScale = Vec2::One * cast.ballScale;
        holdOffset = {0, cast.holdHeight};
        // Added for the ultimate alone, the one cast that moves while spinning. OnExit takes it
        // off under the same condition.
        if (isUltimate) parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
        // The base comes last so that it finds the time and height chosen above.
        BaseJumpState::SetThrowValues();
    }

    // In the ultimate the caster drifts while it spins, so its feet are left where the leap began and the lob moves
    // only the picture.
    void ToggleObjects(bool status) override {
        BaseJumpState::ToggleObjects(status);
        if (!isUltimate || !parent->floorContact) return;
        if (!status) {
            // A second call with false must not make another copy, as the first would then be lost
            // and never destroyed.
            if (tempFloorContact) return;
            SceneObject& feet = *parent->floorContact;
            tempFloorContact = Clone(feet, {feet.Position(), Quat::Identity, feet.Parent().Get()});
            tempFloorContact->SetName("TempFloorContact");
            // Switched on outright, so it does not matter whether the feet it was cloned from were
            // on or off at that moment.
            tempFloorContact->SetActive(true);
            tempFloorContact->SetLayer("IgnoreEnemyAllyFloorContact");
            // The throw belongs to the player and serves the other leaps too, so both settings are
            // put back when the copy is destroyed below.
            parentThrow->ignoreLineLerpPosition = true;
            parentThrow->updateFloorContact = false;
        } else if (const Ref<SceneObject> copy = std::exchange(tempFloorContact, nullptr)) {
            copy->Destroy();
            parentThrow->ignoreLineLerpPosition = false;
            parentThrow->updateFloorContact = true;
        }
    }

    void OnEnter() override {
        BaseJumpState::OnEnter();
        curPos = parent->Position();
        // OnExit turns this on again.
        parent->ToggleEnemyFloorCollisions(false);
        CircleAttack(curPos, *this, Level::takeOff, initialAtkRadius);
        PlayAnim(OnEnterAnimStr(), 0);
        Sounds::PlayAt("StandardJump", startPosition);
        Sounds::PlayAt("AquaBeamStart", startPosition, 0.9f);

        // The negative speed draws the drops inward from the rim of the ring, so that the water
        // seems to gather on the caster.
        const ParticleSystemOverride formPreset{.startSpeed = -40, .radius = initialAtkRadius, .startLifetime = 0.15f};
        waterFormEffect = EmitEffect("WaterFormEffect", {isUltimate ? 80 : 40, curPos, formPreset});
        // The stream is timed to run until the spin may begin: 0.6 * 0.35 = 0.21 seconds for a
        // plain cast. StartSpin then clears whatever is left of it.
        if (waterFormEffect)
            waterFormEffect->Play({.emissionRate = 80,
                                   .position = curPos,
                                   .overrides = formPreset,
                                   .playTime = atkStartThreshold * jumpTime});
        EmitEffect("WaterRingEffect", {100, curPos, ParticleSystemOverride{.radius = initialAtkRadius * 0.9f}});
        EmitEffect("WaterTwirlFormEffect", {1, curPos});
    }

    // Before landing this waits for the moment to start the spin. After landing it spends one
    // frame on the slam's pose, strikes on the next, and from then on leaves the recovery to the
    // base.
    void Update() override {
        curPos = parent->Position();
        if (!hasLanded) {
            // The stick is read anew each frame once the ultimate spins; before that the direction
            // of the cast stands. FixedUpdate turns the vector into movement.
            if (isUltimate && run->atkStarted) inputVector = GetInputVector(false, false, false);
            // The leap has to be on its way down and at least 60 percent complete. The flag set by
            // StartSpin keeps this from happening twice.
            if (!run->atkStarted && parentThrow->isFalling && parentThrow->PercentComplete() >= atkStartThreshold)
                StartSpin();
            return;
        }
        if (!run->slamQueued) return BaseJumpState::Update();
        // The exchange clears the flag as it reads it, so the pose is started once and the strike
        // waits for the following frame.
        if (std::exchange(run->slamFirstFrame, false)) return PlayAnim(parent->GSlamAnimStr(), animExecTime);
        run->slamQueued = false;
        Slam();
    }

    void FixedUpdate() override {
        // Nothing happens outside the spin: before it there is no ball, and after it atkDone is
        // set.
        if (!parentThrow->isFalling || !currentWaterBallProjectile || run->atkDone) return;
        if (isUltimate) {
            parent->movement->moveVector = inputVector;
            parent->movement->MoveToMoveVector();
        }
        const StopwatchState state = spinTimer.Tick();
        if (state == StopwatchState::Ready) {
            // Flips with each hit and starts the animation again on the first, third, fifth and so
            // on. Hits come every 0.08 seconds, so the pose is renewed every 0.16.
            if ((run->skipAnimRefresh = !run->skipAnimRefresh)) PlayAnim(parent->GSlamAnimStr(), 0.35f);
            CircleAttack(parent->Position(), *this, atkLevel, atkRadius);
        } else if (state == StopwatchState::Done) {
            // The end of the timer strikes no blow of its own.
            EndSpin();
        }
    }

    // The ball rides over the caster, and the descent comes down wherever the caster has drifted to.
    void LateUpdate() override {
        if (!currentWaterBallProjectile) return;
        currentWaterBallProjectile->SetPosition(parent->AttackOrigin() + holdOffset);
        // Kept level with the caster while the throw is paused. Once EndSpin has destroyed the
        // ball this method returns early, and the descent goes to the last point written here.
        parentThrow->targetPosition = parent->Position();
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        // The slam itself is left to Update, which shows its pose for a frame first.
        run->slamQueued = run->slamFirstFrame = true;
        // Taken off at touchdown, so the caster no longer counts as airborne while the slam and
        // the recovery play.
        parent->airborneStat.RemoveMod(airborneStatMod);
    }

    // The state can be left at any stage, so each step here also copes with its part being
    // finished already or never begun.
    void OnExit() override {
        BaseJumpState::OnExit();
        DestroyBall();
        // Leaving in the middle of the spin would otherwise keep the player's throw paused. After
        // a normal EndSpin the flag is down and the throw is not resumed twice.
        if (std::exchange(run->throwPaused, false)) parentThrow->ResumeThrow();
        StopFormEffect();
        StopSpinAudio();
        if (isUltimate) parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    struct CastValues {
        int level, count;
        float radius, time, height, ballScale, holdHeight;
    };

    static constexpr float atkStartThreshold = 0.6f, atkInterval = 0.08f;

    void StartSpin() {
        run->atkStarted = true;
        spinTimer.BeginTicks(atkCount, atkInterval);
        PlayAnim(parent->GSlamAnimStr(), animExecTime);
        // The caster hangs at this height until EndSpin, or OnExit if the cast is broken off,
        // resumes the throw. The flag below records that one of them still has to.
        parentThrow->PauseThrow();
        run->throwPaused = true;
        FormBall();
        // The gathering water gives way to the ball that has just been formed.
        StopFormEffect();
        const float height = jumpHeight;
        if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
            splash->EmitSingle({1, curPos + Vec2(0, height * 0.725f), {}, Geometry::GetRotationVector(Vec2::Up)});
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({30, curPos + Vec2(0, height * 0.8f), WaterDropEmitter::LargeWaterExplosionOverride});
        Sounds::PlayAudioWithDistance("AquaVortex", startPosition);
        spinAudio = Sounds::PlayAudioWithDistance("WaterLoop", curPos, nullptr, Sounds::standardMaxDistance, -1,
                                                  Random::Looks().Range(0.85f, 0.95f));
        ShakeCamera(0.3f);
    }

    // A ball of water only to be seen: it strikes nothing itself, and never flies.
    void FormBall() {
        currentWaterBallProjectile =
            MakeCopy<WaterBallProjectile>(WaterBallProjectile::Template(), parent->AttackOrigin() + holdOffset);
        currentWaterBallProjectile->EnableColliders(false);
        currentWaterBallProjectile->SetEnabled(false);
        currentWaterBallProjectile->projectileSprite->SetLocalScale(spriteScale);
        // The projectile's own script is off, so its picture is switched on by hand.
        currentWaterBallProjectile->projectileSpriteRenderer->SetEnabled(true);
        currentWaterBallProjectile->InitParticleSystem();
        // The particles fill the same radius the hits reach, so what is seen matches what is
        // struck.
        if (currentWaterBallProjectile->partSys) currentWaterBallProjectile->partSys->shape.radius = atkRadius;
        currentWaterBallProjectile->anim->Play("IdleLarge", 0);
        // Mirrored when the caster faces right, except when facing up.
        if (parent->isFacingRight && parent->facingDirection != FacingDirection::Up)
            currentWaterBallProjectile->Object().SetLocalScale(GameNumbers::Vector3NegativeX);
    }

    void EndSpin() {
        if (isUltimate) parent->FaceTarget(parent->Position() + GetInputVector(false, false, true));
        parentThrow->ResumeThrow();
        run->throwPaused = false;
        PlayAnim(parent->FallAnimStr(), 0);
        run->atkDone = true;
        // Reads the ball's position, so it has to come before DestroyBall.
        EmitEffect("WaterExplosion", {1, currentWaterBallProjectile->Position()});
        DestroyBall();
        StopSpinAudio();
    }

    void Slam() const {
        // Update refreshed curPos at its start, so this is where the caster stands now.
        CircleAttack(curPos, *this, Level::slam, atkRadius);
        ShakeCamera(0.4f);
        // The picture grows with the reach of the blow: a radius of 2.5 gives a scale of 0.625,
        // one of 4 gives 1.
        PlayAnimEffect("WaterBombExplosion", parent->AttackOrigin(), {.givenScale = atkRadius * 0.25f});
        Sounds::PlayAt("DelugeBomb", curPos);
    }

    // Both EndSpin and OnExit call this. Emptying the field first turns the second call into a
    // harmless one.
    void DestroyBall() {
        if (const Ref<WaterBallProjectile> ball = std::exchange(currentWaterBallProjectile, nullptr))
            ball->DestroyObject();
    }

    void StopFormEffect() {
        if (const Ref<ParticleEffect> form = std::exchange(waterFormEffect, nullptr)) {
            // Stopping ends the emission; clearing takes away the drops that are still in the air.
            form->Stop();
            form->ClearAll();
        }
    }

    void StopSpinAudio() {
        if (const Ref<AudioSource> loop = std::exchange(spinAudio, nullptr)) loop->Stop();
    }

    NumVarStatMod moveSpeedMod{staticID, 6, 10, VarStatModType::Override};
    int atkLevel = Level::spin, atkCount = 10;
    float atkRadius = 2.5f, initialAtkRadius = 2.5f * 1.325f;
    Vec2 spriteScale{0.75f, 0.75f}, holdOffset{0, 1};
    Vec2 curPos;
    Ref<WaterBallProjectile> currentWaterBallProjectile;
    Ref<ParticleEffect> waterFormEffect;
    Ref<AudioSource> spinAudio;
    Ref<SceneObject> tempFloorContact;
    StateTimer spinTimer{*this};  // The ball's hits on the way down.
    // The stages of one cast: atkStarted, then throwPaused until the spin ends, atkDone, and after
    // landing slamQueued with slamFirstFrame. Nothing in the class lowers atkStarted or atkDone
    // again, so each new cast counts on starting from these defaults.
    struct Run {
        bool atkStarted = false, atkDone = false, slamQueued = false, slamFirstFrame = false;
        bool skipAnimRefresh = false, throwPaused = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseWhirlpool);

// A hop onto a board of ice that then surfs on, steered ever more keenly, striking what it rides over, and ends in
// a slide. A foe too heavy to be carried off shatters the board in a burst of ice.
class UseFrostSurf : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseFrostSurf";
    SKILL_LEVELS(Level, forming, surfing, burst);

    UseFrostSurf(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        isJumpSkill = false;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1);
        jumpRange = 4;
        jumpTime = 0.3f;
        jumpHeight = 1;
        jumpBalance = 0.6f;
    }

    void OnEnter() override {
        parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
        // Both values are needed later: the hit count by the board made below, the duration by
        // StartDash after the hop.
        duration = IsEmpowered() ? 1.5f : 1.25f;
        maxHitCount = IsEmpowered() ? 15 : 12;
        BaseJumpState::OnEnter();
        // OnExit leaves this true, and Update and FixedUpdate would take the hop for the surf if
        // it were still set.
        hasLanded = false;
        // The first surfing step steers from here, so the surf sets out along the hop.
        lastInputVec = inputVector;
        // The board exists from the start of the hop and strikes at the forming level; StartDash
        // raises it to the surfing one.
        curSurfboard = Surfboard::Create(startPosition, parent->skillCategory, skillID, Level::forming, 0.1f, jumpTime,
                                         2, maxHitCount, inputVector, &parent->Object());
        curSurfboard->attack->knockbackOverwriteVector = inputVector;
        PlayAnim("SpinReverse", 0);
        Sounds::PlayAudioWithDistance("IceForm2", startPosition);
        ShakeCamera(0.3f);
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        iceSFX = Sounds::PlayAudio("IceField");
        // Ends the hop's airborne arrangement first. StartDash then sets up the surf's own, which
        // differs from it.
        ToggleObjects(true);
        StartDash();
    }

    void FixedUpdate() override {
        if (!hasLanded || !dashTimer.IsRunning()) return;
        // It answers the stick more keenly the longer it surfs.
        const float weight = 0.1f + 0.1f * Math::Clamp01(dashTimer.TimePercentage());
        // The new heading is the old one plus a small share of the stick. Heading (1, 0) with the
        // stick at (0, 1) turns about 6 degrees in a step at the weight of 0.1 and about 11 at
        // 0.2. A stick held straight back turns nothing, since 0.9 of the heading still points the
        // same way.
        const Vec2 direction = (lastInputVec + inputVector * weight).Normalized();
        // The heading is written over the stick's vector as well. A second physics step before the
        // next Update therefore adds the heading to itself and turns no further.
        inputVector = lastInputVec = parent->movement->moveVector = direction;
        if (curSurfboard) curSurfboard->atkVec = direction;
        parent->movement->MoveToMoveVector();
    }

    void Update() override {
        if (!hasLanded) return BaseJumpState::Update();
        // Fetches the stick again for the physics steps that follow.
        inputVector = GetInputVector(false, false, true);
        parent->FaceTarget(parent->Position() + parent->movement->moveVector);
        PlayAnim(parent->SlideAnimStr(), 0);
        // The timer stops either because the surf has run its time or because OnTargetHit halted
        // it; both lead into the slide.
        if (dashTimer.IsRunning()) return;
        // Hands the last heading on, set before the change of state because the slide comes after
        // it.
        parent->movement->dashVector = parent->movement->moveVector;
        fsm->ChangeState("PlayerSlide");
    }

    // Its own: the lob's landing handler, the board and the speed are all given back here.
    void OnExit() override {
        // Calls SkillState and passes over BaseJumpState, so whatever the hop set up has to be
        // undone by hand in the lines below.
        SkillState::OnExit();
        hasLanded = true;
        landingStopwatch.SetIsRunning(true);
        parent->spriteRenderer->SetSortingLayer("Actor");
        // Ends the aloft arrangement from StartDash, or from the hop if the surf never began.
        ToggleObjects(true);
        // The handler is named by the base method, but being virtual it reaches the OnLanding of
        // this class. Left on the player's throw, it could answer the landing of another leap.
        parentThrow->onLandingEventHandlers.Remove(this, &BaseJumpState::OnLanding);
        parent->movement->EndMovement();
        parent->ToggleEnemyFloorCollisions(true);
        CleanUpObjects();
        EndCastBar();
    }

private:
    void StartDash() {
        if (curSurfboard) {
            // Added only after the hop, so a heavy foe touched while the board is forming does not
            // shatter it.
            curSurfboard->attack->entityCollisionEventHandlers.Add(this, &UseFrostSurf::OnTargetHit);
            curSurfboard->attack->ChangeAttackInfoLevel(Level::surfing);
            curSurfboard->anim->Play("Idle", 0);
        }
        // The stopwatch is made with a delay of 0 and gets its real length here, 1.25 or 1.5
        // seconds.
        dashTimer.SetDelay(duration, false, true);
        StartCastBar(dashTimer.ID(), false);
        // Aloft, so that it crosses pits, but it can be struck and it stands on the floor.
        ToggleObjects(false);
        // These two go back on after ToggleObjects has run; the other order would let it undo
        // them.
        parent->hurtBoxObj->SetActive(true);
        parent->floorContact->SetActive(true);
        parent->ToggleEnemyFloorCollisions(false);
        parent->movement->dashVector = parent->movement->moveVector = inputVector;
        parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
        snowEmitter = PlayEffect("SnowEmitter", {.emissionRate = 20, .followTransform = parent->hurtBoxTransform});
        Sounds::PlayAudioWithDistance("IceDash", startPosition);
    }

    void OnTargetHit(Entity* entity) {
        // Destructible things, foes without health and foes that can be grabbed are ridden over.
        // Just the ones that ignore grabs go on to the burst.
        if (!entity || IsDestructible(*entity) || !entity->health || !entity->health->ignoreGrab) return;
        BurstAttack(parent->Position());
        if (curSurfboard) curSurfboard->DestroySurfboard();
        // Halting the timer stops the steering at once and lets the next Update change to the
        // slide, so the state is not changed from inside a collision handler.
        dashTimer.SetIsRunning(false);
    }

    void BurstAttack(Vec2 position) const {
        IceBurst::CreateBurst(position, parent->skillCategory, skillID, Level::burst, 3);
        EmitEffect("IcicleBreakEffect", {100, position, ParticleEffectOverrides::RadiusTwo});
        Sounds::PlayAt("IceBlast", position);
    }

    void CleanUpObjects() {
        // OnEnter and StartDash both add this mod; it is taken off here, by its ID.
        parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod->ID);
        if (const Ref<ParticleEffect> snow = std::exchange(snowEmitter, nullptr)) snow->Stop();
        if (const Ref<Surfboard> board = std::exchange(curSurfboard, nullptr)) {
            // The handler goes before the board is destroyed, so that no late hit calls back into
            // a state that is being left.
            board->attack->entityCollisionEventHandlers.Remove(this, &UseFrostSurf::OnTargetHit);
            board->DestroySurfboard();
        }
        if (const Ref<AudioSource> sound = std::exchange(iceSFX, nullptr); sound && sound->IsPlaying()) sound->Stop();
    }

    NumVarStatMod moveSpeedMod{staticID, 16, 10, VarStatModType::Override};
    Stopwatch dashTimer{0};
    float duration = 1.25f;
    int maxHitCount = 12;
    Vec2 lastInputVec;
    Ref<Surfboard> curSurfboard;
    Ref<AudioSource> iceSFX;
    Ref<ParticleEffect> snowEmitter;
};

REGISTER_ARCANA(UseFrostSurf);

// A high leap in place that lobs a vortex bomb ahead, then a dive onto it and a water bomb where it lands; empowered,
// four more bombs land round the spot.
class UseWaterSlam : public Player::BaseJumpState {
public:
    static constexpr std::string_view staticID = "UseWaterSlam";
    SKILL_LEVELS(Level, vortex, landing, ring);

    UseWaterSlam(std::string id, FSM* fsm, Player* player) : BaseJumpState(std::move(id), fsm, player) {
        isMeleeSkill = applyStopElementStatus = true;
        SetAnimTimes(0, 0.2f, 0.3f, 0.6f, 0.8f, 1);
        jumpRange = 0;
        jumpBalance = 0.5f;
        // The leap lasts far longer than the 0.3 seconds the vortex bomb flies, so the vortex has
        // time to form before the caster comes down.
        jumpTime = 0.875f;
        jumpHeight = 4.25f;
        landingDelay = 0.35f;
    }

    void OnEnter() override {
        constexpr float reach = 6;
        BaseJumpState::OnEnter();
        PlayAnim(parent->KickAnimStr(), 1);
        startPosition = parent->Position();
        Sounds::PlayAt("StandardJump", startPosition);
        // One point serves the vortex, the dive and the ring of bombs. It lies up to 6 units along
        // the aim and is tested against walls and obstacles.
        targetPosition = SpaceQueries::GetSafeLinecastVector(startPosition, inputVector, reach,
                                                             ChaosCollisions::layerAllWallAndObst);
        ThrowVortexBomb(targetPosition);
        ShakeCamera(0.2f);
    }

    void Update() override {
        if (!hasLanded) {
            // The exchange is reached only once the throw is falling, so the dive starts on the
            // first such frame. The flag is then up and keeps the dive, itself a fall, from
            // starting another.
            if (parentThrow->isFalling && !std::exchange(run->fallAnimPlayed, true)) Dive();
            return;
        }
        if (run->attackQueued) {
            // The first frame after landing starts the pose and the next one strikes, as in the
            // whirlpool.
            if (std::exchange(run->attackFirstFrame, false)) return PlayAnim(parent->GSlamAnimStr(), animExecTime);
            run->attackQueued = false;
            return Slam();
        }
        // Holds the slam's pose at the cancel threshold for as long as the landing delay runs,
        // instead of letting the animation play on to its end.
        if (landingStopwatch.IsRunning() && AnimTime() >= cancelThreshold)
            PlayAnim(parent->GSlamAnimStr(), cancelThreshold);
        BaseJumpState::Update();
    }

    void OnLanding() override {
        BaseJumpState::OnLanding();
        run->attackQueued = true;
        // On the ground again before the bombs go off.
        parent->airborneStat.RemoveMod(airborneStatMod);
        parent->TogglePreventFallCollider(true);
    }

private:
    // From the top of the leap straight down onto the vortex.
    void Dive() const {
        PlayAnim(parent->FallAnimStr(), 1);
        parentThrow->isFallingThreshold = 0;
        // The dive reuses the player's own throw with a much shorter flight, 0.125 seconds. The
        // values are set before the call below, which starts the new flight.
        parentThrow->baseFlightTime = 0.125f;
        parentThrow->throwHeight = 4.25f;
        parentThrow->ThrowToTargetVector(targetPosition);
    }

    void Slam() const {
        DropWaterBomb();
        if (IsEmpowered()) {
            // Four bombs a quarter turn apart, the first ahead along the aim, 2.5 units from the
            // point the dive was aimed at. With an aim of (1, 0) they land ahead, behind and to
            // both sides.
            for (int k = 0; k < 4; ++k)
                ThrowWaterBomb(targetPosition + Geometry::GetRotatedCircleVector(4, k, inputVector) * 2.5f);
        }
        ShakeCamera(1);
    }

    void ThrowVortexBomb(Vec2 position) const {
        const auto bomb = MakeCopy<AquaVortexBomb>(AquaVortexBomb::Template(), parent->Position());
        bomb->SetSkillData(parent->skillCategory, skillID, Level::vortex);
        // This bomb is sent off by ThrowToTargetVector below, so it must not set itself going.
        bomb->initiateOnStart = false;
        bomb->baseFlightTime = 0.3f;
        bomb->throwHeight = 2;
        bomb->ThrowToTargetVector(position);
    }

    void DropWaterBomb() const {
        const auto bomb = MakeCopy<WaterBomb>(WaterBomb::Template(), parent->Position());
        bomb->attack->SetAttackInfo(parent->skillCategory, skillID, Level::landing, false);
        // No throw follows: the bomb starts by itself with a flight time of 0, and so goes off
        // where the caster has landed.
        bomb->initiateOnStart = true;
        bomb->baseFlightTime = 0;
    }

    void ThrowWaterBomb(Vec2 position) const {
        const auto bomb = MakeCopy<WaterBomb>(WaterBomb::Template(), parent->Position());
        bomb->attack->SetAttackInfo(parent->skillCategory, skillID, Level::ring, false);
        bomb->initiateOnStart = false;
        // Over half a second in the air, so the ring lands after the blast in the middle.
        bomb->baseFlightTime = 0.625f;
        bomb->throwHeight = 4;
        bomb->useCastCircle = false;
        bomb->Object().SetLocalScale(bomb->Object().LocalScale() * 0.75f);
        // The blast has a scale of its own, lowered by the same factor as the bomb.
        bomb->blastScale = 0.75f;
        bomb->ThrowToTargetVector(position);
    }

    Vec2 targetPosition;
    struct Run {
        // attackFirstFrame starts out true and nothing in the class raises it again, nor lowers
        // fallAnimPlayed. Each cast therefore depends on beginning with these defaults.
        bool fallAnimPlayed = false, attackQueued = false, attackFirstFrame = true;
    };
    Fresh<Run> run{*this};
};

REGISTER_ARCANA(UseWaterSlam);
