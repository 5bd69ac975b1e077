/*
 * Builds an enemy whose state machine holds an ordinary attack, a pit dash and three skills, each
 * skill added with its range and cooldown. The skill states work in small steps: timers say when
 * the next step is due, and flags in a Fresh block keep a step from being taken twice in one run.
 * The dash differs in that one use is two runs of its state, out and back, so it carries its
 * starting point and its direction over in plain fields. All three skills make their hazards
 * through MakeOwnHazard and count them with CountVolley.
 */
#include "areaeffects/earth/earth_explosion.h"
#include "areaeffects/waves/earth_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_earth.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "enemies/archetypes/rogue.h"
#include "enemies/earth/earth_tools.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/attack_states.h"
#include "enemies/states/travel_states.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

struct SkillRules;

// Burrows under its target and bursts up beneath it, throws fans of caltrops, and dashes out and back trailing spikes.
class EarthRogue : public Rogue {
    class EarthRogueBurrowAttackState : public Enemy::StealthState {
    public:
        EarthRogueBurrowAttackState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
            : StealthState(std::move(stateName), parentFSM, owner, rules) {
            requireLineOfSight = false;
            castingAnimName = "Stealth";
            disableParentSprite = disableHurtBox = disableFloorCollider = disableShadowSprite = true;
            parentSprite = owner->spriteRenderer;
            parentShadowSprite = owner->shadowSprite;
        }

        // Both waits are cut from the standard wind-up. If StdWindupTime() gives 0.4, the fade
        // gets 0.2 and the warning 0.6, with 0.125 of travel between them. stealthEnterTime is set
        // ahead of the base OnEnter so that the base finds this run's value.
        void OnEnter() override {
            stealthEnterTime = 0.5f * StdWindupTime();
            StealthState::OnEnter();
            parent->movement->EndMovement();
            explosionDelay = 1.5f * StdWindupTime();
            exitTime = StdExitTime();
        }
        // Sinks, runs underground to the target, warns, and erupts.
        void Update() override {
            Phase& now = *phase;
            if (!now.burrowEffectPlayed) {
                if (fadeTimer.Running()) return;
                return Sink();
            }
            // Tested before the blast is made, because CreateExplosion uses the rogue's own
            // position and must wait until the journey is over.
            if (moveTimer.Running()) {
                parent->SetPosition(Lerp(startLocation, targetLocation, Math::Clamp01(moveTimer.Share())));
                return;
            }
            if (!now.explosionCreated) return CreateExplosion();
            if (!now.exploded) {
                // This timer was started with the same explosionDelay that the blast got as its
                // warm-up, so the rogue reappears as the warm-up ends. The two must change
                // together.
                if (explosionTimer.Running()) return;
                now.exploded = true;
                EmitEffect("FloorCraterMed", {1, parent->Position()});
                parent->anim->Play("PointUp", 0);
                EndStealth();
                exitTimer.Begin(exitTime);
                return;
            }
            if (exitTimer.Done()) parent->HandleExitTransitions();
        }
        bool StealthCheck(bool = true) const override {
            const std::string& current = fsm->CurrentStateName();
            return current.find("Hurt") == std::string::npos && current.find("Dead") == std::string::npos;
        }
        // After a full run stealth has already ended at the eruption. The call here covers a run
        // broken off underground, which would otherwise leave the rogue hidden.
        void OnExit() override {
            StealthState::OnExit();
            EndStealth();
        }

    private:
        void Sink() {
            phase->burrowEffectPlayed = true;
            if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
                crack->Crack(parent->Position(), 0.5f, 0.75f, 0.5f);
            if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
                rubble->EmitSingle({10, parent->Position()});
            BeginStealth();
            startLocation = parent->Position();
            targetLocation = TargetPointOr(*parent, targetVector);
            // With no target the point stays one targetVector away from the rogue. With one, the
            // result of a linecast along the same line replaces it, so that an obstacle between
            // them counts.
            if (parent->UpdateTargetInfo(maxActivationRadius))
                targetLocation =
                    SpaceQueries::GetLinecastVector(startLocation, targetLocation, ChaosCollisions::layerAll);
            EmitTrail("FloorRift", startLocation, targetLocation);
            moveTimer.Begin(moveTime);
            Sounds::PlayAudioWithDistance("EarthCrumble", parent->Position());
            DeactivatePowerUpEffect();
        }
        void CreateExplosion() {
            phase->explosionCreated = true;
            const auto blast = MakeOwnHazard<EarthExplosion>(EarthExplosion::Template(), parent->Position());
            Arm(blast->attackBox);
            blast->useWarmUpEmitter = true;
            blast->attackRadius = 2.5f;
            blast->warmUpTime = explosionDelay;
            explosionTimer.Begin(explosionDelay);
            CountVolley();
        }

        // The journey takes the same time whatever its length: 7 units in 0.125 makes 56 units a
        // second, 2 units only 16.
        static constexpr float moveTime = 0.125f;

        struct Phase {
            bool burrowEffectPlayed = false, explosionCreated = false, exploded = false;
        };
        Fresh<Phase> phase{*this};
        StateTimer moveTimer{*this}, explosionTimer{*this};
        Vec2 startLocation, targetLocation;
        float explosionDelay = 0;
    };

    class EarthRogueEarthCaltropState : public Enemy::SkillState {
    public:
        using SkillState::SkillState;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Charging", 0);
            BeginWindup(0.5f * StdWindupTime());
            UpdateTargetVars();
        }
        // Runs again and again after the wind-up until the base ExecuteSkill is reached. The first
        // call builds the list and starts the timer, and the calls after it go on throwing.
        void ExecuteSkill() override {
            PlayDirectional(parent->anim, "Attack", 1);
            if (!std::exchange(run->targetListCreated, true)) {
                if (parent->UpdateTargetInfo()) UpdateTargetVars();
                CreateCaltropLine(targetPosition, caltropCount, overshootRange);
                CreateCaltropLine(targetPosition, caltropCount - 1, overshootRange + 0.5f);
                // Rows of 4 and 3 points give 7 ticks of 0.02, about 0.14 in all. The count comes
                // from the list, so both rows must be in it first.
                throwTimer.BeginTicks(static_cast<int>(run->targetLocList.size()), throwInterval);
                Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
            }
            const StopwatchState tick = throwTimer.Tick();
            if (tick == StopwatchState::Ready && run->throwCount < static_cast<int>(run->targetLocList.size()))
                CreateCaltrop(run->targetLocList[run->throwCount++]);
            if (tick != StopwatchState::Done) return;
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            CountVolley();
        }

    private:
        static constexpr int caltropCount = 4;
        static constexpr float overshootRange = 2, spreadRange = 0.75f, duration = 2.5f, throwInterval = 0.02f;

        void UpdateTargetVars() {
            // targetVector still holds the previous aim here and serves as the fallback. With the
            // target gone, the sum below gives that same direction back.
            targetPosition = TargetPointOr(*parent, targetVector);
            const Vec2 toTarget = targetPosition - parent->Position();
            targetDistance = toTarget.Length();
            // The guard avoids dividing by zero when the target stands on the rogue; the aim is
            // then zero. For an offset of (3, 4) the distance is 5, targetVector (0.6, 0.8) and
            // targetPerpend (-0.6, 0.45).
            targetVector = targetDistance > 0.00001f ? toTarget / targetDistance : Vec2();
            targetPerpend = Vec2(-targetVector.y, targetVector.x) * spreadRange;
        }
        // Points on a circle round the rogue, beyond the target, fanned across the line to it.
        void CreateCaltropLine(Vec2 centre, int count, float overshoot) {
            const Vec2 rogue = parent->Position();
            for (int i = 0; i < count; ++i) {
                // The steps across are -2, -1, 0, 1 for four points and -1.5, -0.5, 0.5 for three,
                // each times spreadRange, so the second row falls midway between the points of the
                // first.
                const Vec2 across = centre + targetPerpend * (static_cast<float>(i) - static_cast<float>(count) / 2);
                // Normalizing turns the row into an arc. With the rogue at the origin, the target
                // 5 units straight up and i = 1 of 4, across is (0.75, 5) and the point lands near
                // (1.04, 6.92), 7 units out.
                run->targetLocList.push_back(rogue + (across - rogue).Normalized() * (targetDistance + overshoot));
            }
        }
        void CreateCaltrop(Vec2 point) {
            const auto caltrop = MakeOwnHazard<ThrownCaltrop>(ThrownCaltrop::Template(), parent->Position());
            Arm(caltrop->attack);
            caltrop->targetPosition = point;
            if (caltrop->spriteTrans) caltrop->spriteTrans->SetPosition(parent->HurtBoxPosition());
            caltrop->spriteStartPosition = parent->hurtBoxTransform->LocalPosition();
            caltrop->lifeTime = duration;
            caltrop->layerMask = ChaosCollisions::layerAll;
            caltrop->useLineCastPosition = true;
        }

        Vec2 targetPosition, targetPerpend;
        float targetDistance = 0;
        StateTimer throwTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool targetListCreated = false;
            std::vector<Vec2> targetLocList;  // Where the caltrops land, in the order thrown.
            int throwCount = 0;
        };
        Fresh<Run> run{*this};
    };

    class EarthRogueEarthDashState : public Enemy::DashState {
    public:
        EarthRogueEarthDashState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
            : DashState(std::move(stateName), parentFSM, owner, rules) {
            // Switched off in the base because Update plays the effects itself, at the moment the
            // wind-up ends.
            playDashEffects = false;
            usePowerUpEffect = true;
            useTargetHurtBox = trackTarget = false;
            castingAnimName = "Crouch";
            dashRange = maxActivationRadius + 1;
        }

        void OnEnter() override {
            if (primaryDash) {
                windupTime = 0.5f * StdWindupTime();
                startPosition = parent->Position();
                EmitDustCircle(40, 0.25f, parent->Position());
                Sounds::PlayAudioWithDistance("Rumble", parent->Position());
            } else {
                destinationPosition = startPosition;
                windupTime = 0;
            }
            DashState::OnEnter();
            BeginWindup(windupTime);
            // Counted from entry, so the way out has to include its wind-up. With 0.2 of wind-up
            // and 0.6 of exit time it gets 0.8, the way back 0.6.
            exitTimer.Begin((primaryDash ? windupTime : 0) + StdExitTime());
            parent->movement->EndMovement();
            if (!primaryDash) {
                parent->FaceTarget(startPosition);
                PlayCastingAnim();
            }
        }
        void Update() override {
            // The base Update is held off until the wind-up is over. The update that ends it plays
            // only the effects and the clip.
            if (progress->windupComplete) return DashState::Update();
            if (!windupTimer.Done()) return;
            progress->windupComplete = true;
            PlayDashEffects();
            PlayDirectional(parent->anim, "Dash");
        }
        // It crouches where it is until the wind-up is over.
        void FixedUpdate() override {
            if (progress->windupComplete) DashState::FixedUpdate();
        }
        // Called once in each run, so going out and back makes two waves and counts two volleys.
        // The wave copies its direction from dashVector, which must be set by then.
        void PlayDashEffects() override {
            currentEarthWave = MakeOwnHazard<EarthWave>(EarthWave::Template(), parent->Position());
            currentEarthWave->SetSkillData(parent->skillCategory, skillID);
            currentEarthWave->moveVector = dashVector;
            currentEarthWave->spawnTransform = parent->Object();
            currentEarthWave->waveStartDelay = 0;
            currentEarthWave->homing = currentEarthWave->loseDamageOnCollisions = currentEarthWave->stopWaveOnHit =
                false;
            currentEarthWave->SetColumnCount(7);
            currentEarthWave->spawnRate = 0.025f;
            currentEarthWave->destroyDelay = 0.5f;
            currentEarthWave->disableCastingCircle = true;
            CountVolley();
        }
        // Out, then back the way it came.
        void ExitTransition() override {
            // Left during the wind-up, the rogue has not dashed yet, so there is no way back to
            // run.
            if (!progress->windupComplete) {
                primaryDash = true;
                return SkillState::ExitTransition();
            }
            // After the way out the flag goes from true to false and the state enters itself
            // again. After the way back it goes from false to true, and the skill ends ready for
            // its next use.
            primaryDash = !primaryDash;
            if (!primaryDash) return fsm->ChangeState(name, true);
            SkillState::ExitTransition();
        }
        void OnExit() override {
            DashState::OnExit();
            if (currentEarthWave) currentEarthWave->StopWave(true);
            currentEarthWave = nullptr;
            // A return pass cut short leaves the next dash to begin with its wind-up, from where it then stands.
            if (fsm->NextStateName() != name) primaryDash = true;
        }

    private:
        Ref<EarthWave> currentEarthWave;
        // This and primaryDash must outlive a run, since the way back reads what the way out
        // stored. In a Fresh block they would be lost.
        Vec2 startPosition;
        bool primaryDash = true;
    };

public:
    void Awake() override {
        Rogue::Awake();
        if (const auto shadow = Find<SpriteRenderer>("ShadowSprite")) shadowSprite = shadow;
    }

private:
    void InitFSM() override {
        AddStandardStates();
        AddState<SurroundState>("Surround");
        attackSkillID = "EarthRogueAttack";
        AddState<AttackStateRotational>("Attack");
        AddPitDash(0);
        lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
        // A target 2 units away is too near for the caltrops and one 6 units away too far for the
        // dash, while the burrow covers both.
        AddSkill<EarthRogueBurrowAttackState>("EarthRogueBurrowAttack", {.priority = 6, .maxRadius = 7, .cooldown = 7});
        AddSkill<EarthRogueEarthCaltropState>(
            "EarthRogueEarthCaltrop", {.difficulty = 1, .priority = 7, .minRadius = 3, .maxRadius = 8, .cooldown = 8});
        AddSkill<EarthRogueEarthDashState>("EarthRogueEarthDash",
                                           {.difficulty = 2, .priority = 5, .maxRadius = 5, .cooldown = 7});
    }
};

REGISTER_ENEMY(EarthRogue);
