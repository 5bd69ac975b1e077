/*
 * Runs a timed spin in which the physics step moves the caster and counts the hits, while the
 * frame update reads the stick and leaves the state. OnEnter sets the numbers for the kind of
 * cast, builds the striking circle and starts the timer, except in an ultimate, where FixedUpdate
 * starts it after a short opening. FixedUpdate raises intervalThresholdHit and movementDone in
 * run, and Update acts on them. The effects, circle, vortex and loop sound are held in fields so
 * that OnExit can take them down whether the spin ran out or was cut short.
 */
#include "areaeffects/air/pulling_vortex.h"
#include "areaeffects/air/tornado.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_generic.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// Turns the caster into a whirlwind that the stick steers, a great circle round it striking again and again, and
// drops it into a slide when the spin is over; in the last quarter of the hits another arcana may cut it short. The
// ultimate opens with a blast, wraps the caster in a great vortex with a tornado inside and spins twice as long.
class UseWhirlwind : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseWhirlwind";
    SKILL_LEVELS(Level, spin, empoweredSpin, blast);
    static constexpr float intervalThreshold = 0.25f;

    UseWhirlwind(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMovementSkill = isMeleeSkill = hasSignatureVariant = applyStopElementStatus = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.5f, 0.8f, 1);
    }

    static const ParticleSystemOverride& VortexOverride() {
        static const ParticleSystemOverride preset{
            .startColor = Color::FromBytes(255, 255, 255, 191), .sortingLayer = "Trail", .startLifetime = 0.66f};
        return preset;
    }
    static const ParticleSystemOverride& VortexOverrideBG() {
        static const ParticleSystemOverride preset{
            .startColor = Color::FromBytes(255, 255, 255, 64), .sortingLayer = "Trail", .startLifetime = 0.75f};
        return preset;
    }
    // Simulated in world space, so particles already emitted stay where they were and trail behind
    // the moving caster.
    static const ParticleSystemOverride& VortexOverrideBGWorld() {
        static const ParticleSystemOverride preset{.startColor = Color::FromBytes(255, 255, 255, 38),
                                                   .sortingLayer = "Trail",
                                                   .simulationSpace = SimulationSpace::World,
                                                   .startLifetime = 0.75f};
        return preset;
    }

    void OnEnter() override {
        // This has to come first: the hit delay, the timer and the speed mod added below all use
        // the values it sets.
        InitSkillSettings();
        BaseOnEnter();
        // Update and FixedUpdate are overridden here without calling the base versions, so the
        // base execution is called by hand on entry.
        SkillState::ExecuteSkill();
        // A plain cast gives 1.0 / 8 = 0.125 seconds between hits, an empowered one 1.25 / 10 =
        // 0.125 and an ultimate 2.0 / 20 = 0.1. The count is at least 8, so the division is sound.
        hitDelay = duration / static_cast<float>(maxHitCount);
        if (!isUltimate) spinTimer.BeginTicks(maxHitCount, hitDelay, hitDelay);
        inputVector = GetInputVector(true, false, true);
        parent->movement->dashVector = inputVector;
        PlaySpinAnim();
        if (isUltimate) {
            OpenUltimate();
        } else {
            const Ref<SceneObject> origin = parent->attackOriginTrans;
            vortexEffect0 = PlayEffect("AirVortex", {.emissionRate = 24,
                                                     .position = parent->AttackOrigin(),
                                                     .overrides = VortexOverrideBG(),
                                                     .followTransform = origin});
            twirlEffect0 = PlayEffect("WindTwirlEffect", {.emissionRate = 2,
                                                          .overrides = ParticleEffectOverrides::StartLifeTime0p25,
                                                          .followTransform = origin,
                                                          .localEulerAngles = Vec3(0, 0, 25)});
        }
        parent->ToggleEnemyFloorCollisions(false);
        parent->movement->moveVector = inputVector;
        // CleanUpObjects removes this same mod on exit; left in place, it would go on overriding
        // the caster's speed after the spin.
        parent->movement->moveSpeedStat.AddMod(moveSpeedMod);
        currentAtkObj = MakeCopy(Attack::CircleTemplate(), parent->Position(), {}, parent->attackOriginTrans.Get());
        currentAtk = currentAtkObj->Get<Attack>();
        currentAtk->SetAttackInfo(parent->skillCategory, skillID, IsEmpowered() ? Level::empoweredSpin : Level::spin,
                                  isUltimate);
        // Set once from the heading at entry; steering afterwards changes the movement but not
        // this vector.
        currentAtk->knockbackOverwriteVector = inputVector;
        if (const auto circle = currentAtkObj->Get<CircleCollider>()) circle->SetRadius(3);
        StartRoutine(PlayDelayedAirVortex());
        ShakeCamera(0.3f);
        SetAudioStatus(true);
    }

    void Update() override {
        inputVector = GetInputVector(true, false, true);
        parent->FaceTarget(parent->Position() + inputVector, 4);
        // Tested before the end of the spin, so a waiting arcana wins over the slide. On success
        // the state has been left, and nothing more may be done here.
        if (run->intervalThresholdHit && CancelToSkills(true)) return;
        if (!run->movementDone) return;
        // Refreshed just before the change of state, so that it holds the stick's latest direction
        // and not the one from entry.
        parent->movement->dashVector = inputVector;
        fsm->ChangeState("PlayerSlide");
    }

    void FixedUpdate() override {
        // During an ultimate's opening this returns early, so the caster is not driven and no hit
        // is counted. Once ultStopwatch has run out, the spin begins exactly once, with the delay
        // that OnEnter worked out.
        if (isUltimate && !ultStarted) {
            if (ultStopwatch.IsRunning()) return;
            ultStarted = true;
            PlaySpinAnim();
            spinTimer.BeginTicks(maxHitCount, hitDelay, hitDelay);
        }
        if (run->movementDone || !currentAtkObj) return;
        currentAtkObj->SetPosition(parent->AttackOrigin());
        parent->movement->moveVector = inputVector;
        parent->movement->MoveToMoveVector();
        switch (spinTimer.Tick()) {
            case StopwatchState::Done:
                // Only a flag is raised here, and Update makes the change of state. Until then the
                // test above keeps later physics steps from moving the caster or ticking the
                // finished timer.
                run->movementDone = true;
                SetAudioStatus(false);
                return;
            case StopwatchState::Ready: {
                const int remaining = TimerService::GetRemainingIntervals(spinTimer.Id());
                // With 8 hits, 3 remaining gives 0.375 and the flag stays down, while 2 remaining
                // gives 0.25 and raises it; with 20 hits it rises at 5 remaining. Without the
                // casts to float, 7 / 8 would be 0 and open the way out far too soon.
                run->intervalThresholdHit =
                    intervalThreshold >= static_cast<float>(remaining) / static_cast<float>(maxHitCount);
                // The collider goes off on the beat and comes back on the next step that finds the
                // timer running, so foes who stay inside the circle are met afresh for each hit.
                if (currentAtk->collider) currentAtk->collider->SetEnabled(false);
                EmitDustCircle(80, 0.25f, parent->Position());
                return;
            }
            case StopwatchState::Running:
                if (currentAtk->collider) currentAtk->collider->SetEnabled(true);
                return;
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        run->onExitCalled = true;
        spinTimer.Stop();
        parent->ToggleEnemyFloorCollisions(true);
        CleanUpObjects();
        SetAudioStatus(false);
    }

private:
    void InitSkillSettings() {
        duration = ByCast(1.0f, 1.25f, 2.0f);
        maxHitCount = ByCast(8, 10, 20);
        moveSpeedMod->modValue = ByCast(12.0f, 15.0f, 15.0f);
    }

    // The side is chosen from the heading at the moment of the call, and a heading straight up or
    // down counts as the plain spin. Steering across later does not switch it.
    void PlaySpinAnim() const { PlayAnim(inputVector.x < 0 ? "SpinReverse" : "Spin", 0); }

    // A blast all round, and the great vortex with its tornado that goes with the caster.
    void OpenUltimate() {
        if (const auto blast = PoolManager::GetPoolItem<AttackGeneric>())
            blast->CircleAttack(parent->Position(), parent->skillCategory, skillID, Level::blast, true, 6);
        // This flag lives outside run and keeps its value between casts. Left true by an earlier
        // ultimate, it would make FixedUpdate skip the opening and never begin the timer.
        ultStarted = false;
        ultStopwatch.SetIsRunning(true);
        PlayAnim(parent->PBAoEAnimStr(), 0.25f);
        curVortex = MakeCopy<AirBossVortex>(AirBossVortex::Template(), parent->Position());
        // The copy is kept for its looks: its pull and its attack are turned off, and its
        // particles are set off by hand below.
        curVortex->useGravityEffector = curVortex->useParticleEffects = false;
        if (curVortex->attack) curVortex->attack->Object().SetActive(false);
        if (curVortex->followTrans) curVortex->followTrans->followTransform = &parent->Object();
        // Each entry pairs an emitter with the radius of its shape and the number of particles to
        // emit. The radius is set before the burst, so dust throws 140 particles over 6.25.
        const std::pair<ParticleSystem*, std::pair<float, int>> bursts[] = {
            {curVortex->dustEmitter.Get(), {6.25f, 140}},
            {curVortex->debrisEmitter.Get(), {5.25f, 80}},
            {curVortex->lightStreakEmitter.Get(), {5.25f, 12}}};
        for (const auto& [emitter, shape] : bursts) {
            if (!emitter) continue;
            emitter->shape.radius = shape.first;
            emitter->Emit(shape.second);
        }
        curTornado = MakeCopy<Tornado>(Tornado::Template(), parent->Position(), {}, &curVortex->Object());
        curTornado->maxHitCount = 20;
        curTornado->Object().SetLocalPosition(Vec3(0, 0.25f, 0));  // Only seen: the circle does the striking.
    }

    Routine PlayDelayedAirVortex() {
        co_await Seconds(0.15f);
        // OnExit may have run during the wait. Effects started after its clean-up would have
        // nothing left to stop them.
        if (run->onExitCalled) co_return;
        const Ref<SceneObject> origin = parent->attackOriginTrans;
        // An ultimate emits at half the rate of the other casts, here 3 against 6, as the great
        // vortex is already drawn round the caster.
        vortexEffect1 = PlayEffect("AirVortex", {.emissionRate = isUltimate ? 3.0f : 6.0f,
                                                 .position = parent->AttackOrigin(),
                                                 .overrides = VortexOverride(),
                                                 .followTransform = origin});
        vortexEffect2 = PlayEffect("AirVortex", {.emissionRate = isUltimate ? 10.0f : 20.0f,
                                                 .position = parent->AttackOrigin(),
                                                 .overrides = VortexOverrideBGWorld(),
                                                 .followTransform = origin});
        twirlEffect1 = PlayEffect("WindTwirlEffect", {.emissionRate = isUltimate ? 1.0f : 2.0f,
                                                      .overrides = ParticleEffectOverrides::StartLifeTime0p25,
                                                      .followTransform = origin,
                                                      .localEulerAngles = Vec3(0, 0, -25)});
    }

    void SetAudioStatus(bool on) {
        if (on) {
            spinAudio = Sounds::PlayAudioWithDistance("TornadoLoop", {}, &parent->Object(), Sounds::standardMaxDistance,
                                                      -1, 1.2f);
            PlayAtPitch("TornadoStart", parent->Position(), 1.2f);
            return;
        }
        // Taking the loop out of the field makes a second call harmless: the end of the spin and
        // OnExit both switch the sound off, but the closing sound plays once.
        const Ref<AudioSource> loop = std::exchange(spinAudio, nullptr);
        if (!loop || !loop->IsPlaying()) return;
        loop->Stop();
        Sounds::PlayAudioWithDistance("TornadoEnd", parent->Position());
    }

    void CleanUpObjects() {
        // The list holds the addresses of the fields, so the exchange empties the members
        // themselves. Those never started, such as the first two in an ultimate, are null and are
        // passed over.
        for (Ref<ParticleEffect>* effect :
             {&vortexEffect0, &vortexEffect1, &vortexEffect2, &twirlEffect0, &twirlEffect1}) {
            if (const Ref<ParticleEffect> playing = std::exchange(*effect, nullptr)) playing->Stop();
        }
        parent->movement->moveSpeedStat.RemoveMod(moveSpeedMod);
        if (const Ref<SceneObject> circle = std::exchange(currentAtkObj, nullptr)) circle->Destroy();
        currentAtk = nullptr;
        if (const Ref<AirBossVortex> vortex = std::exchange(curVortex, nullptr)) vortex->DestroyObject();
        // The tornado was made under the vortex's object and goes with it, so only the reference
        // is cleared.
        curTornado = nullptr;
    }

    NumVarStatMod moveSpeedMod{staticID, 12, 10, VarStatModType::Override};
    float duration = 1, hitDelay = 1;
    int maxHitCount = 8;
    StateTimer spinTimer{*this};  // The spin's hits.
    // Has meaning only in an ultimate: false during the opening, true once spinTimer has begun.
    bool ultStarted = false;
    struct Run {
        bool intervalThresholdHit = false, movementDone = false;
        bool onExitCalled = false;  // What stops the late vortex of a cast already over.
    };
    Fresh<Run> run{*this};
    Ref<SceneObject> currentAtkObj;
    Ref<Attack> currentAtk;
    Ref<ParticleEffect> vortexEffect0, vortexEffect1, vortexEffect2, twirlEffect0, twirlEffect1;
    Ref<AudioSource> spinAudio;
    Ref<AirBossVortex> curVortex;
    Ref<Tornado> curTornado;
    Stopwatch ultStopwatch{0.15f};
};

REGISTER_ARCANA(UseWhirlwind);
