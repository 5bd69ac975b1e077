/*
 * Builds two casters of earth: a mage with three ground spells and a summoner with a volley of
 * stones. The mage's spells each stop its movement, wind up and then hand on to "Reposition"; what
 * a spell has made is either taken back or left to finish when the spell is broken off. The
 * summoner's volley is spread over several calls of ExecuteSkill, and its summons come from the
 * shared element set. Flags that must start anew sit in Fresh members, and counted shots go
 * through CountVolley.
 */
#include "allies/minions/earth_minion.h"
#include "areaeffects/seekers/earth_seeker.h"
#include "areaeffects/waves/earth_wave.h"
#include "attacks/attack_tools.h"
#include "attacks/hazards.h"
#include "attacks/projectiles/earth/boulder.h"
#include "attacks/projectiles/earth/earth_shot.h"
#include "attacks/thrown/thrown_earth.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "enemies/archetypes/mage.h"
#include "enemies/archetypes/summoner.h"
#include "enemies/earth/earth_tools.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The seeker strikes as it touches and again as it bursts.
namespace {
SKILL_LEVELS(SeekerLevel, touch, burst);
// The row is the one of the seeker skill that AddElementSummons names for the family "Earth", so
// the two names must agree.
READS_SKILL_LEVELS("EarthSummonerSeeker", SeekerLevel);
}  // namespace

// Tears boulders out of the floor, hurls them from on high, and sends a wave of spikes along the ground.
class EarthMage : public Mage {
    // Each of its spells hands on to "Reposition".
    class EarthSpell : public Enemy::SkillState {
    public:
        using SkillState::SkillState;

        void ExitTransition() override { fsm->ChangeState("Reposition"); }
    };

    class EarthMageShootRockState : public EarthSpell {
    public:
        using EarthSpell::EarthSpell;

        // The wind-up does not begin here: Update starts it once the boulder is there, 0.15
        // seconds later.
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Backhand", 0);
            spawnLocation = parent->Position() + targetVector;
            throwLocation = spawnLocation + Vec2(0, 1);
            summonTimer.Begin(0.15f);
        }
        void Update() override {
            // Until the boulder has been raised the base Update is held back, so no wind-up can
            // run without it. The frame that raises it returns as well.
            if (!run->isSummoned) {
                if (summonTimer.Running()) return;
                run->isSummoned = true;
                SummonBoulder(spawnLocation);
                BeginWindup();
                ShakeCamera(0.75f);
                return;
            }
            // Ends the spell if the boulder is lost in the wind-up, or was not made at all.
            // ThrowBoulder clears the reference too, so a thrown boulder also leads out here.
            if (!currentBoulder) return ExitTransition();
            SkillState::Update();
        }
        // It rises a unit as the wind-up runs.
        void FixedUpdate() override {
            // Needs a boulder that is up and not yet thrown; after the throw its own flight moves
            // it.
            if (progress->windupComplete || !currentBoulder || !run->isSummoned) return;
            const Vec2 spot = Lerp(spawnLocation, throwLocation, Math::Clamp01(windupTimer.Share()));
            // A boulder with a body is moved through physics, one without is simply placed.
            // Halfway through the wind-up it is half a unit up.
            currentBoulder->rigidbody2D ? currentBoulder->rigidbody2D->MoveTo(spot) : currentBoulder->SetPosition(spot);
        }
        // A lost boulder counts as a finished wind-up, because WindupUpdate uses it without a
        // test.
        bool WindupCheck() const override { return progress->windupComplete || !currentBoulder; }
        void WindupUpdate() override {
            // Renewed in every update, so that its flight time does not run out while it is still
            // held.
            currentBoulder->RefreshFlightTime();
            parent->anim->Play("Backhand", 0);
            // The spin grows tenfold with the wind-up: 360 at the start, 1980 halfway and 3600 at
            // the end.
            currentBoulder->rotationVector.z = 360 * (1 + 9 * Math::Clamp01(windupTimer.Share()));
        }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            ThrowBoulder();
            parent->anim->Play("Backhand", 1);
            if (currentBoulder) DashAirBurst::Spawn(currentBoulder->Position(), targetVector);
            ShakeCamera(0.25f);
            PlayAtPitch("RockPunchImpact", parent->Position(), 0.5f, 0.6f);
            // Counted at the throw, so a run broken off in the wind-up counts nothing.
            CountVolley();
        }
        void OnExit() override {
            EarthSpell::OnExit();
            // A boulder that was still held goes with the spell. One already thrown is on its own,
            // and its reference was cleared at the throw.
            if (!progress->windupComplete && currentBoulder) TakeBackHazard(currentBoulder->Object(), parent);
            currentBoulder = nullptr;
        }

    private:
        void SummonBoulder(Vec2 point) {
            currentBoulder = MakeOwnShot(Boulder::Template(), point, targetVector).As<Boulder>();
            // Update sees the missing boulder in its next frame and leaves the spell.
            if (!currentBoulder) return;
            currentBoulder->attackBox->damageOverride = -1;
            currentBoulder->projectileCollisionModifier = 1;
            // It must not strike anyone while it rises; ThrowBoulder turns the collider on again.
            if (currentBoulder->attackBox->collider) currentBoulder->attackBox->collider->SetEnabled(false);
            currentBoulder->disableOnHit = currentBoulder->rotation = currentBoulder->playAudio = true;
            // Keeps it from flying off by itself while FixedUpdate lifts it.
            currentBoulder->moveVector = {};
            Sounds::PlayAudioWithDistance("EarthCrumble", point);
            EmitEffect("FloorCrackEmitter", {1, point});
            if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) rubble->EmitSingle({10, point});
            EmitDustCircle(20, 0.5f, point);
            ShakeCamera(0.5f);
        }
        void ThrowBoulder() {
            if (!currentBoulder) return;
            if (currentBoulder->attackBox->collider) currentBoulder->attackBox->collider->SetEnabled(true);
            // Half a second at a speed of 20 gives a range of about 10 units.
            currentBoulder->flyTime = 0.5f;
            currentBoulder->moveSpeed = 20;
            currentBoulder->goThroughWalls = false;
            currentBoulder->Aim(targetVector);
            // Comes after the new flyTime, so that the flight is counted from the throw with that
            // length.
            currentBoulder->RefreshFlightTime();
            currentBoulder = nullptr;
        }

        Ref<Boulder> currentBoulder;
        Vec2 spawnLocation, throwLocation;
        StateTimer summonTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool isSummoned = false;
        };
        Fresh<Run> run{*this};
    };

    class EarthMageThrowBoulderState : public EarthSpell {
    public:
        using EarthSpell::EarthSpell;

        void SetVars() override { useTargetHurtBox = false; }
        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Raise", 0);
            // Fixed at entry: the boulder and its mark both use this point, so a target that walks
            // on can get out from under it.
            targetPosition = TargetPointOr(*parent, targetVector);
            // Must be set before the three steps below, which all take their timing from it.
            windupTime = 1.5f * StdWindupTime();
            BeginWindup();
            CreateBoulder();
            // The mark stays even if the mage goes, as this state does not take the boulder back
            // either.
            CastingCirclePool::Spawn("Spin", targetPosition,
                                     {.disableWithParent = false,
                                      .useCastTime = true,
                                      .castTime = windupTime,
                                      .unitSizeX = 2,
                                      .unitSizeY = 2,
                                      .color = CastingCircle::enemyColor});
        }
        // Raised, held high, then brought down.
        void WindupUpdate() override {
            // Up to a quarter the pose from OnEnter stands. A share of 0.5 gives the held pose and
            // 0.8 the drop, so the larger bound has to be tested first.
            const float share = windupTimer.Share();
            if (share > 0.75f)
                parent->anim->Play("Drop", 0);
            else if (share > 0.25f)
                parent->anim->Play("Raise", 1);
        }
        // Just finishes the gesture; the boulder was made at entry and runs on its own times.
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            DeactivatePowerUpEffect();
            parent->anim->Play("Drop", 0.5f);
        }

    private:
        void CreateBoulder() {
            // A copy raises its boulder at moments of its own: the spot comes from the state's draws.
            const Vec2 spot = Entity::GetAvailableNearbyLocation(parent->Position(), &parent->Draws());
            const auto boulder = MakeOwnHazard<ThrownBoulder>(ThrownBoulder::Template(), spot);
            Arm(boulder->attackBox);
            boulder->targetPosition = targetPosition;
            boulder->riseHeight = 3;
            // The rise takes as long as the wind-up, so the boulder is at its height when the mage
            // brings its arms down.
            boulder->riseTime = windupTime;
            EmitDustCircle(20, 0.5f, spot);
            CountVolley();
        }

        Vec2 targetPosition;
    };

    class EarthMageEarthWaveState : public EarthSpell {
    public:
        using EarthSpell::EarthSpell;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->movement->EndMovement();
            parent->anim->Play("Forehand", 0);
            windupTime = 1.25f * StdWindupTime();
            BeginWindup();
            // The wave is made at once but holds back for waveStartDelay, which equals the
            // wind-up, so the spikes start as the swing is made.
            CreateWave();
        }
        void WindupUpdate() override { parent->anim->Play("Forehand", 0); }
        void ExecuteSkill() override {
            SkillState::ExecuteSkill();
            parent->anim->Play("Forehand", 0.5f);
            ShakeCamera(0.75f);
            EmitDustCircle(20, 0.5f, parent->Position());
        }
        void OnExit() override {
            EarthSpell::OnExit();
            // Broken off in the wind-up, the wave is stopped with it. After that it runs on
            // without the mage, and just the reference is dropped.
            if (!progress->windupComplete && currentEarthWave) currentEarthWave->StopWave(true);
            currentEarthWave = nullptr;
        }

    private:
        void CreateWave() {
            currentEarthWave = MakeOwnHazard<EarthWave>(EarthWave::Template(), parent->Position());
            // Points to the roster's own list, so the wave can home in on allies who join later.
            currentEarthWave->targetGroup = &Roster::allies;
            currentEarthWave->homing = true;
            currentEarthWave->homingRange = parent->alertRadius + 2;
            currentEarthWave->SetSkillData(parent->skillCategory, skillID);
            currentEarthWave->spacing = 1;
            currentEarthWave->spawnRate = 0.25f * windupTime;
            // Twenty waves at a spacing of 1 let it reach about 20 units.
            currentEarthWave->maxWaveCount = 20;
            currentEarthWave->wavePoolSize = 5;
            currentEarthWave->moveVector = targetVector;
            currentEarthWave->waveStartDelay = windupTime;
            CountVolley();
        }

        Ref<EarthWave> currentEarthWave;
    };

    void InitFSM() override {
        // The name tells the caster states which skill is the plain attack, so it must match the
        // one added on the next line.
        AddCasterStates("EarthMageShootRock").attackCD = 3.25f;
        AddSkill<EarthMageShootRockState>("EarthMageShootRock");
        // The two stronger spells reach beyond the plain attack, but not closer than 3 units. With
        // an attackRadius of 8 this one reaches 9 units and the wave 10.
        AddSkill<EarthMageThrowBoulderState>(
            "EarthMageThrowBoulder",
            {.difficulty = 1, .priority = 5, .minRadius = 3, .maxRadius = 1.125f * attackRadius, .cooldown = 6});
        AddSkill<EarthMageEarthWaveState>(
            "EarthMageEarthWave",
            {.difficulty = 2, .priority = 6, .minRadius = 3, .maxRadius = 1.25f * attackRadius, .cooldown = 7});
    }
};

// Looses volleys of stones that burst out of the ground round it, and calls up a rock minion, a seeker and a shrub.
class EarthSummoner : public Summoner {
    class EarthSummonerAttackState : public Enemy::SkillState {
    public:
        using SkillState::SkillState;

        void OnEnter() override {
            SkillState::OnEnter();
            parent->anim->Play("Charging", 0);
            BeginWindup();
        }
        // Needs to be called again until the volley is over: the base version, which completes the
        // skill, is held back until the timer is done. The first call starts the timer and the
        // "Cast" animation, and the flag keeps later calls from starting them again.
        void ExecuteSkill() override {
            if (!std::exchange(run->atkStarted, true)) {
                atkTimer.BeginTicks(atkCount, atkInterval);
                PlayDirectional(parent->anim, "Cast");
            }
            // Read once a call and kept, as both tests below must judge the same tick.
            const StopwatchState tick = atkTimer.Tick();
            if (tick == StopwatchState::Ready) {
                CreateEarthShot(parent->Position(), targetVector);
                ShakeCamera(0.15f);
            }
            if (tick == StopwatchState::Done) SkillState::ExecuteSkill();
        }
        // Shots still owed when the state ends are made up at once, before the base closes the
        // run. After three of the five, at most two more can follow. They use the present position
        // and the direction of this run.
        void OnExit() override {
            while (VolleysOwed() > 0 && volleys < atkCount) CreateEarthShot(parent->Position(), targetVector);
            SkillState::OnExit();
        }

    private:
        static constexpr int atkCount = 5;
        static constexpr float atkInterval = 0.1f;

        // Each from its own spot round the summoner, all along one line.
        void CreateEarthShot(Vec2 origin, Vec2 aim) {
            const Vec2 scatter = Vec2::FromAngle(parent->Draws().Range(0.0f, 360.0f)) * 0.75f;
            // The spot lies 0.75 units off in a random direction, or nearer if something stands
            // between, so that no stone comes up behind a wall.
            const Vec2 spot = SpaceQueries::GetLinecastVector(origin, origin + scatter, ChaosCollisions::layerAll);
            const auto shot = MakeOwnShot(EarthShot::Template(), spot, Vec2::Up).As<EarthShot>();
            if (shot) {
                shot->Object().SetRotation({});
                shot->targetVector = aim;
                // It starts at rest, and its aim waits in targetVector while it rises and hangs in
                // the air. All the stones of a volley get the same aim, which keeps their paths
                // parallel.
                shot->moveVector = {};
                shot->moveSpeed = 24;
                shot->spawnOffset = {0, 1};
                shot->riseTime = 0.25f;
                shot->delayTime = 0.4f;
            }
            Sounds::PlayAt("EarthPebble", spot);
            EmitEffect("RockBurstDirectionalEffect", {2, spot - Vec2(0, 1)});
            if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
                crack->Crack(spot, 0, 0.5f, 0.5f, FloorCrackEffectType::Small);
            // Stands outside the test for a made shot: the loop in OnExit relies on the count
            // going up each time, and would not end if a failed shot were left out.
            CountVolley();
        }

        StateTimer atkTimer{*this};
        // What each run of it begins without.
        struct Run {
            bool atkStarted = false;
        };
        Fresh<Run> run{*this};
    };

    void InitFSM() override {
        AddSummonerStates("EarthSummonerAttack");
        AddSkill<EarthSummonerAttackState>("EarthSummonerAttack");
        // Adds "EarthSummonerMinion", "EarthSummonerSeeker" and "EarthSummonerZoner", the last of
        // which calls up an "EarthZoneEnemy".
        AddElementSummons("Earth", EarthMinion::Template(), EarthSeeker::Template());
    }
};

REGISTER_ENEMY(EarthMage);
REGISTER_ENEMY(EarthSummoner);
