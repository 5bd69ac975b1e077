/*
 * Holds four dash states that lay fire along the dash, around the caster, behind it or at its
 * start. Each runs BaseDashState::OnEnter and then checks cooldownReady, which the later steps
 * read again to know whether this dash made anything. What they make is set up on entry with the
 * skill's category and ID or an armed attack, and then lives apart from the state. A reference is
 * kept only where a later step has to reach the object, as when a hurt exit stops the wall or a
 * new shield replaces the old one. Being empowered changes the numbers or adds a burst, never the
 * order of the steps.
 */
#include "arcana/bases/cut_short.h"
#include "arcana/bases/dash_states.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/fire/magma_bomb.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/fire/fire_mine.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/element_type.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/timers/stopwatch.h"
#include "enemies/objects/shields.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// The dashes of the Fire school. Each dashes whatever its cooldown says, and leaves its fire only when the cooldown was
// ready as it began.

class FSM;

// Lays a line of flames along the dash's path; a blow that cuts the dash short puts them out. Empowered, it ends in a
// burst.
class FireDashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "FireDash";
    SKILL_LEVELS(Level, wall, burst);

    FireDashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        currentFireWall = Place<FireWall>(parent->Position());
        currentFireWall->SetColumnCount(10);
        // The wall gets no heading of its own. It is handed the caster's object as spawnTransform
        // below, so its columns trace wherever the dash goes, even if something bends or stops it.
        currentFireWall->moveVector = Vec2::Zero;
        currentFireWall->spawnRate = 0.025f;
        currentFireWall->destroyDelay = 0.4f;
        currentFireWall->SetSkillData(parent->skillCategory, skillID);
        // Walls and obstacles end the line; with the flag below off, no flames appear on the far
        // side of them.
        currentFireWall->stopLayerMask = ChaosCollisions::layerAllWallAndObst;
        currentFireWall->spawnWaveThroughStopLayermask = false;
        // Passes an address, so the wall sees the caster's current place rather than a copy taken
        // at entry. The caster's object has to outlive the wall's use of it.
        currentFireWall->spawnTransform = &parent->Object();
    }

    void OnExit() override {
        // Without a ready cooldown there is no wall from this dash and no burst is due, so only
        // the base exit runs.
        if (cooldownReady) {
            // A hurt exit and the burst exclude each other: an empowered dash that is cut short
            // puts out its wall and does not burst.
            if (EndsInHurt(*fsm)) {
                // The wall may have finished and gone before the dash ends, so the reference is
                // checked first.
                if (currentFireWall) currentFireWall->StopWave(true);
            } else if (IsEmpowered()) {
                Burst(parent->Position());
            }
            // Lets go of the wall, so a hurt exit from a later dash cannot stop one laid by this
            // dash.
            currentFireWall = nullptr;
        }
        BaseDashState::OnExit();
    }

private:
    // Called with the caster's position on exit, so the burst, the scorch mark and the sound land
    // where the dash ends, not where the wall began.
    void Burst(Vec2 spot) const {
        FlameBurst::CreateBurst(spot, parent->skillCategory, skillID, Level::burst, 2, true);
        EmitEffect("BurnMarkLargeEmitter", {1, spot, ParticleEffectOverrides::StartLifeTimeTwo});
        Sounds::PlayAudioWithDistance("BlazingBlitzEnd", spot);
    }

    Ref<FireWall> currentFireWall;
};

REGISTER_ARCANA(FireDashState);

// Wraps the caster in a ring of fire that rides along for a while, and trails flames and smoke behind the dash.
// Empowered, the ring bursts as it goes out.
class FlameShieldDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "FlameShieldDash";
    SKILL_LEVELS(Level, shield, burst);

    FlameShieldDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        // The only dash here that clears this flag, so entering the state does not by itself begin
        // the cooldown.
        startCooldownOnEnter = false;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        // Fetched before the first EmitFire, which does nothing while this is empty.
        currentFireBurst = PoolManager::GetPoolItem<FireBurst>();
        CreateShield();
        EmitFire(5);
        Sounds::PlayAudioWithDistance("FireWallStart", parent->Position());
        // Started by hand so that FixedUpdate waits out one interval after the opening puff of
        // five.
        emitStopwatch.SetIsRunning(true);
    }

    void FixedUpdate() override {
        BaseDashState::FixedUpdate();
        // The stopwatch paces the trail: once its 0.02 has run out it is restarted and one puff is
        // let go. There is at most one puff per fixed step, so a longer step thins the trail
        // instead of bunching it up.
        if (!cooldownReady || emitStopwatch.IsRunning()) return;
        emitStopwatch.SetIsRunning(true);
        EmitFire(1);
    }

    void OnExit() override {
        BaseDashState::OnExit();
        // Ends the trail only. currentFlameShield is kept on purpose, as the ring outlasts the
        // dash and the next CreateShield must be able to find it.
        currentFireBurst = nullptr;
    }

private:
    void CreateShield() {
        const Vec2 origin = parent->AttackOrigin();
        // The pool may hand back nothing, in which case only the flash is missed and the shield is
        // still made.
        if (const auto flash = PoolManager::GetPoolItem<SmallFireballExplosion>())
            flash->EmitSingle({1, origin}, ElementType::Fire);
        EmitEffect("BurnMarkMedEmitter", {1, parent->Position()});
        // Stops a ring that is still burning before the new one takes its place, so two never ride
        // on the caster together. One already queued for destruction is left to finish.
        if (currentFlameShield && !currentFlameShield->destroyQueued) currentFlameShield->Stop();
        currentFlameShield = Place<FlameShield>(origin);
        Arm(currentFlameShield->attack, Level::shield);
        currentFlameShield->parentEntity = parent;
        currentFlameShield->duration = 2.5f;
        currentFlameShield->followTrans = parent->attackOriginTrans;
        // The burst is set up only when empowered; a plain ring is given no numbers for one.
        if (IsEmpowered()) currentFlameShield->SetBurstVars(parent->skillCategory, skillID, Level::burst, 3.25f);
    }

    void EmitFire(int count) const {
        if (!currentFireBurst) return;
        // Turned by the reversed aim, so the flames stream out behind the caster.
        currentFireBurst->EmitDouble({count, parent->AttackOrigin(), {}, Geometry::GetRotationVector(-inputVector)});
        EmitEffect("SmokeEmitter", {3, parent->Position()});
    }

    Ref<FlameShield> currentFlameShield;
    Ref<FireBurst> currentFireBurst;
    Stopwatch emitStopwatch{0.02f};
};

REGISTER_ARCANA(FlameShieldDash);

// Throws a fan of embers out behind the dash, which swing round and fly after it. Empowered, five instead of three.
class FireMineDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "FireMineDash";
    SKILL_LEVELS(Level, mine);

    FireMineDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        // Set on every entry, so the wide fan of an empowered dash does not carry over into the
        // next plain one.
        spawnCount = IsEmpowered() ? 2 : 1;
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        const Vec2 spawnPos = parent->AttackOrigin();
        FireExplosion::SpawnExplosion(spawnPos, 1);
        if (const auto burst = PoolManager::GetPoolItem<FireBurst>())
            burst->EmitSingle({5, spawnPos, {}, Geometry::GetRotationVector(-inputVector)});
        PlayAtPitch("VacuumExplosion", spawnPos, 1);
        PlayAtPitch("FireArcStart", spawnPos, 0.9f);
        // Running from -spawnCount to spawnCount keeps the fan even about its middle: -1..1 makes
        // three embers, -2..2 makes five.
        for (int k = -spawnCount; k <= spawnCount; ++k) {
            // A twelfth of a circle is 30 degrees, and k = 0 points straight behind the dash.
            // Three embers leave at -30, 0 and 30 degrees, five at -60 to 60.
            const Vec2 spawnVec = Geometry::GetRotatedCircleVector(12, k, -inputVector);
            const auto mine = Projectile::CreateProjectile<FireMine>(parent, FireMine::Template(), spawnPos + spawnVec,
                                                                     Geometry::GetRotationQuaternion(spawnVec));
            Arm(mine->attackBox, Level::mine);
            // Kept after Arm, so the damage is worked out from the level just given to the attack
            // box.
            mine->UpdateCalculatedDamage(true);
            // Each ember sets off along its own spoke, while its target vector is the aim of the
            // dash. For the middle one the two are exactly opposite, so it has to turn right
            // round.
            mine->moveVector = spawnVec;
            mine->targetVector = inputVector;
        }
    }

private:
    int spawnCount = 1;  // The fan spans -spawnCount..spawnCount mines of 30 degrees.
};

REGISTER_ARCANA(FireMineDash);

// Leaves a lump of magma where the dash began, which rolls after the nearest foe and bursts. Empowered, it primes
// sooner, waits longer and bursts wider.
class MagmaBombDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "MagmaBombDash";

    MagmaBombDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        // No reference is kept, as nothing in this state deals with the bomb again. It learns
        // here, once, whether the dash was empowered.
        Place<MagmaBomb>(parent->Position())->Initialize(parent->skillCategory, skillID, IsEmpowered());
    }
};

REGISTER_ARCANA(MagmaBombDash);
