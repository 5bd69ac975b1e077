/*
 * Drives a wind enemy that attacks with opposite pairs of arrows. Directions are kept as
 * whole-number places on a ring of 36, which Spoke turns into vectors for both the arrows and the
 * spin effects. The attack state fires a few warning pairs along one spoke, then sweeps round by
 * one spoke a pair. It counts its pairs and enters them in a ledger, so that on leaving, a copy
 * that follows a host can fire the pairs it lacks or take back the surplus.
 */
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "enemies/archetypes/zone_enemy.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "level/pathfinding/pathfinder.h"

// A knot of whirling wind that drifts from spot to spot humming, and looses arrows of wind in pairs, each pair
// opposite, turning ten degrees a shot like the spokes of a wheel.
class WindZoneEnemy : public ZoneEnemy {
public:
    void Awake() override {
        // Set ahead of the base Awake, so that the flag already holds while that runs.
        disablePreventFallCollider = true;
        ZoneEnemy::Awake();
        // The code that uses these parts checks each for null, so a body that lacks one goes
        // without that effect.
        windPartSys = Find<ParticleSystem>("WindPartSys");
        attackEffectTrans = Find("AttackEffect");
        attackEffect0 = Find<ParticleSystem>("AttackEffect/SpinEffectTop");
        attackEffect1 = Find<ParticleSystem>("AttackEffect/SpinEffectBot");
    }
    void Start() override {
        ZoneEnemy::Start();
        traversableNodeMap = &Pathfinder::connectedNodeMap;
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    }

    // The ring's spoke at that place of 36, clockwise from up.
    static Vec2 Spoke(int index) {
        // Index 0 gives (0, 1), straight up, and 9 gives (1, 0), to the right. Sine and cosine
        // repeat, so an index past 35 needs no wrapping: 40 is the same spoke as 4.
        const float angle = static_cast<float>(index) * 10 * Math::DegToRad;
        return {std::sin(angle), std::cos(angle)};
    }

    Ref<ParticleSystem> windPartSys, attackEffect0, attackEffect1;
    Ref<SceneObject> attackEffectTrans;

private:
    // Turns the spin effects along a spoke, however the body is mirrored.
    void TurnEffects(Vec2 spoke) const {
        float angle = Geometry::GetRotationAngle(spoke);
        if (Object().LocalScale().x < 1) angle = -angle;
        if (windPartSys) windPartSys->Object().SetAngle(angle);
        if (attackEffectTrans) attackEffectTrans->SetAngle(angle);
    }
    void StopEffects() const {
        for (const Ref<ParticleSystem>& effect : {windPartSys, attackEffect0, attackEffect1})
            if (effect) effect->Stop();
    }

    class WindZoneRepositionState : public State<WindZoneEnemy, ZoneRepositionState> {
    public:
        using State::State;
        void Update() override {
            // The hum is kept going by starting it anew whenever it has stopped. windAudio is
            // empty at the start of a run, so the first update plays it at once.
            if (run->windAudio && run->windAudio->IsPlaying()) return;
            run->windAudio = Sounds::PlayAudioWithDistance("WindAmbience", parent->Position(), nullptr, 10);
        }

    private:
        // What each run of it begins without.
        struct Run {
            Ref<AudioSource> windAudio;
        };
        Fresh<Run> run{*this};
    };

    class WindZoneAttackState : public State<WindZoneEnemy, ZoneAttackState> {
    public:
        WindZoneAttackState(std::string stateName, FSM* parentFSM, WindZoneEnemy* owner)
            : State(std::move(stateName), parentFSM, owner) {
            freezeAnimOnWindup = false;
            const float d = parent->DifficultyValue();
            // Difficulty adds up to eight pairs: 0 or less gives 16, 0.5 gives 20, and 1 or more
            // gives 24. It is read once, when the state is built, so a later change in difficulty
            // does not alter the count.
            shotCount = static_cast<int>(d < 0 ? 16 : 16 + 8 * Math::Clamp01(d));
        }

        void OnEnter() override {
            ZoneAttackState::OnEnter();
            made.Restart(fsm->FollowsHost());
            // Starting places lie eight spokes apart, beginning at 4. A draw of 2 gives 20, so the
            // first pair flies at 200 degrees and, opposite it, at 20.
            currentIndex = 8 * parent->Draws().Range(0, 4) + 4;
            targetVector = Spoke(currentIndex);
            parent->TurnEffects(targetVector);
            for (const Ref<ParticleSystem>& effect :
                 {parent->windPartSys, parent->attackEffect0, parent->attackEffect1})
                if (effect) effect->Play();
            Sounds::PlayAudioWithDistance("BlobCharge", parent->Position());
            Sounds::PlayAudioWithDistance("TornadoStart", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                          1.1f);
        }
        // Works through two rounds of ticks on one timer. The first Done ends the warning round
        // and starts the main one, and the second finds warningShotsDone already set and finishes
        // the attack.
        void ExecuteAttack() override {
            if (!std::exchange(run->warningShotStarted, true)) {
                shotTimer.BeginTicks(warningShotCount, shotInterval);
                if (parent->windPartSys) parent->windPartSys->Stop();
                if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
                    dust->EmitCircle(80, 0.75f, 0.25f, -1, parent->Position());
            }
            const StopwatchState tick = shotTimer.Tick();
            if (tick == StopwatchState::Ready) {
                ShootPair();
                // The index stands still during the warnings and afterwards moves on only once a
                // pair has been shot. Starting at 12, the three warnings and the first main pair
                // all fly at 120 degrees, and the last of 16 main pairs flies at 270.
                if (run->warningShotsDone) ++currentIndex;
            }
            if (tick != StopwatchState::Done) return;
            if (!std::exchange(run->warningShotsDone, true)) {
                shotTimer.BeginTicks(shotCount, shotInterval);
                return;
            }
            PlayDirectional(parent->anim, "Idle");
            if (parent->attackEffect0) parent->attackEffect0->Stop();
            if (parent->attackEffect1) parent->attackEffect1->Stop();
            ZoneAttackState::ExecuteAttack();
        }
        void OnExit() override {
            // A positive count means pairs still to shoot: 2 owed fires two more at once. A
            // negative one means too many were shot: -1 has the ledger take one back.
            for (int owed = parent->VolleysOwed(run->pairsShot); owed > 0; --owed) {
                ShootPair();
                if (run->warningShotsDone) ++currentIndex;
            }
            if (parent->VolleysOwed(run->pairsShot) < 0) made.TakeBack(-parent->VolleysOwed(run->pairsShot), parent);
            // Only a state that follows no host records its total, and it does so after the loop
            // so that pairs fired there are included.
            if (!fsm->FollowsHost()) parent->volleysOnLeaving = run->pairsShot;
            parent->StopEffects();
        }

        int maxIndex = 36;
        int warningShotCount = 3;
        int shotCount = 16;
        float shotInterval = 0.1f;

    private:
        void ShootPair() {
            targetVector = Spoke(currentIndex);
            Shoot(targetVector);
            Shoot(-targetVector);
            parent->TurnEffects(targetVector);
            Sounds::PlayAudioWithDistance("WindArrowStart", parent->Position(), nullptr, Sounds::standardMaxDistance,
                                          -1, 1.1f);
            // Closing the volley after both arrows makes the pair the ledger's unit. That matches
            // pairsShot, which counts pairs and not arrows, so the number handed to TakeBack means
            // the same in both.
            made.EndVolley();
            ++run->pairsShot;
        }
        void Shoot(Vec2 direction) {
            const SceneObject* origin = parent->atkTrans ? parent->atkTrans.Get() : &parent->Object();
            currentGustArrow =
                MakeShot(parent, Template::Find("Projectiles/GustArrow"), origin->Position() + direction * 0.5f,
                         Geometry::GetRotationQuaternion(direction), nullptr, &made);
            // The pair still counts in ShootPair if an arrow could not be made.
            if (!currentGustArrow) return;
            currentGustArrow->parentObject = parent->Object();
            currentGustArrow->attackBox->SetAttackInfo(parent->skillCategory, "WindZoneAttack", 1);
            // Each arrow pushes along its own flight, so the two of a pair push in opposite ways.
            currentGustArrow->attackBox->knockbackOverwriteVector = direction;
            // A short, fast flight: 0.25 at speed 20 carries the arrow about 5 units.
            currentGustArrow->flyTime = 0.25f;
            currentGustArrow->moveSpeed = 20;
            currentGustArrow->Aim(direction);
            // Armed only once its attack, knockback and aim are set, so that it cannot strike
            // without them.
            currentGustArrow->SetArmed(true);
            currentGustArrow->RefreshFlightTime();
        }

        Ref<Projectile> currentGustArrow;
        int currentIndex = 0;
        Vec2 targetVector;
        StateTimer shotTimer{*this};
        HazardLedger made;  // On a copy, to take back.
        // What each run of it begins without.
        struct Run {
            int pairsShot = 0;
            bool warningShotsDone = false;
            bool warningShotStarted = false;
        };
        Fresh<Run> run{*this};
    };

    class WindZoneHurtState : public ZoneHurtState {
    public:
        using ZoneHurtState::ZoneHurtState;

        // The base version is not called, so these sounds replace its own, whereas PlayDeadAudio
        // adds to the base sound.
        void PlayHurtAudio() override {
            PlayAtPitch("Squeak0", parent->Position(), 0.5f, 0.6f);
            Sounds::PlayAt("WindCircle", parent->Position());
        }
    };

    class WindZoneDeadState : public ZoneDeadState {
    public:
        using ZoneDeadState::ZoneDeadState;

        void OnEnter() override {
            ZoneDeadState::OnEnter();
            const Vec2 at = parent->Position();
            // These draws only tilt effects. The draw that decides where an attack starts comes
            // from parent->Draws() instead.
            Rng& looks = Random::Looks();
            EmitDustCircle(150, 0.25f, at);
            EmitEffect(
                "WindTwirlSmallEffect",
                {.particleCount = 1, .position = at, .localEulerAngles = Vec3(0, 0, looks.Range(-10.0f, 10.0f))});
            EmitEffect("WindBurstEffect", {3, at + Vec2(0, 0.25f)});
            EmitEffect("SpinningAirBurst", {1, at});
            EmitEffect("SpinningAirBurst", {.particleCount = 1,
                                            .position = at + Vec2(0, 1),
                                            .localEulerAngles = Vec3(0, 0, looks.Range(-10.0f, 10.0f))});
            // Turned about 180 degrees, give or take 10, so this burst is upside down against the
            // one before it.
            EmitEffect("SpinningAirBurst", {.particleCount = 1,
                                            .position = at + Vec2(0, 0.5f),
                                            .localEulerAngles = Vec3(0, 0, looks.Range(-190.0f, -170.0f))});
        }
        void PlayDeadAudio() override {
            ZoneDeadState::PlayDeadAudio();
            Sounds::PlayAt("VacuumShot", parent->Position());
        }
    };

    void InitFSM() override {
        ZoneEnemy::InitFSM();
        AddState<WindZoneRepositionState>("Reposition");
        AddState<WindZoneAttackState>("Attack");
        AddState<WindZoneHurtState>("Hurt");
        AddState<WindZoneDeadState>("Dead");
    }
};

REGISTER_ENEMY(WindZoneEnemy);
