/*
 * Turns a dash into an attack in four ways: thrown bombs, drills, a wave of spikes and pulling
 * vines. Each state lets BaseDashState::OnEnter run first, gives up when cooldownReady is false,
 * and only then creates its objects and sets them up, with inputVector as the heading and
 * IsEmpowered() choosing the stronger form. From then on the spawned objects carry on by
 * themselves; only EarthDashState comes back to its own, in OnExit, to decide whether the wave
 * must stop with the dash.
 */
#include "arcana/bases/dash_states.h"
#include "areaeffects/earth/vines.h"
#include "areaeffects/waves/earth_wave.h"
#include "attacks/projectiles/earth/earth_drill.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/effect_kinds.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

// A declaration is enough, as the constructors only pass the pointer on to the base class.
class FSM;

// Tosses a bomb of poison back where the dash began, which opens into a pool of gas at once. Empowered, a second bomb
// lands well ahead.
class PoisonDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "PoisonDash";
    SKILL_LEVELS(Level, pool);

    PoisonDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        // Stored before the throws, because ThrowBomb starts each bomb from this member and not
        // from the caster's live position.
        currentPosition = parent->Position();
        ThrowBomb(currentPosition);
        // Both bombs start one step ahead of the caster. For a dash along (1, 0) from the origin
        // they start at (1, 0); the first is aimed back at (0, 0), this one on to (6, 0).
        if (IsEmpowered()) ThrowBomb(currentPosition + inputVector * 6);
        Sounds::PlayAudioWithDistance("StandardThrow", currentPosition);
        EmitEffect("FallingLeafBurstEmitter", {7, parent->AttackOrigin()});
    }

private:
    void ThrowBomb(Vec2 target) const {
        const auto bomb = Place<PoisonBomb>(currentPosition + inputVector);
        Arm(bomb->attackBox, Level::pool);
        bomb->targetPosition = target;
        // With no random offset and no delay, the gas opens on the exact target as soon as the
        // bomb arrives.
        bomb->randomOffset = 0;
        bomb->explosionDelay = 0;
        bomb->useCastingCircle = false;
        bomb->useLineCastPosition = true;
        bomb->baseFlightTime = 0.4f;
        bomb->throwHeight = 2.75f;
        bomb->poisonDuration = 1;
        bomb->attackRadius = 2.5f;
        bomb->poisonType = PoisonType::Green;
    }

    Vec2 currentPosition;
};

REGISTER_ARCANA(PoisonDash);

// Drives a fan of rock drills ahead along the dash, which grind what they meet. Empowered, five drills that end in
// bursts of earth.
class VineDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "VineDash";
    SKILL_LEVELS(Level, drill, burst);

    VineDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        isProjectileSkill = true;
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        // The offset is half the count, rounded down, which centres the indices on zero: three
        // drills use -1 to 1, five use -2 to 2. Changing one number without the other would shift
        // the fan to one side of the dash.
        const int spawnCount = IsEmpowered() ? 5 : 3, spawnOffset = IsEmpowered() ? 2 : 1;
        const Vec2 spawnPos = parent->AttackOrigin() + inputVector * 0.5f;
        // One pooled effect serves the whole volley, so it is fetched before the loop. If the pool
        // returns none, the drills still spawn, just without their burst.
        currentRockBurstDirectionalEffect = PoolManager::GetPoolItem<RockBurstDirectionalEffect>();
        for (int i = 0; i < spawnCount; ++i)
            SpawnDrill(spawnPos + Geometry::GetRotatedCircleVector(8, i - spawnOffset, inputVector));
    }

private:
    void SpawnDrill(Vec2 spot) const {
        const auto drill = Projectile::CreateProjectile<EarthDrillProjectile>(parent, EarthDrillProjectile::Template(),
                                                                              spot, AimRotation());
        Arm(drill->attackBox, Level::drill);
        // All drills share one heading, so the fan lies in their starting spots alone and they
        // travel side by side instead of spreading apart. Knockback takes the same vector and
        // pushes along the dash.
        drill->attackBox->knockbackOverwriteVector = drill->moveVector = inputVector;
        drill->lifeTime = 1;
        drill->flyTime = 0.6f;
        drill->projectileCollisionModifier = 7;
        drill->atkCount = 7;
        drill->speedTime = 0.2f;
        drill->isEmpowered = IsEmpowered();
        if (drill->wallCollider) drill->wallCollider->SetOffset(Vec2::Zero);
        if (currentRockBurstDirectionalEffect)
            currentRockBurstDirectionalEffect->Emit({2, spot, {}, Geometry::GetRotationVector(-inputVector)});
    }

    Ref<RockBurstDirectionalEffect> currentRockBurstDirectionalEffect;
};

REGISTER_ARCANA(VineDash);

// Tears a line of spikes out of the floor along the dash, each bursting up where the caster has just passed. Empowered,
// the line runs on to its full length after the dash has ended.
class EarthDashState : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "EarthDash";
    SKILL_LEVELS(Level, spikes);

    EarthDashState(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        // The wave starts where the caster stands on entering and heads the same way, so the
        // spikes rise along the dashed path. The reference is kept for OnExit.
        currentEarthWave = Place<EarthWave>(parent->Position());
        currentEarthWave->Object().SetLocalScale(Vec2::One * 1.25f);
        currentEarthWave->SetSkillData(parent->skillCategory, skillID);
        currentEarthWave->moveVector = inputVector;
        currentEarthWave->waveStartDelay = 0;
        // The chain clears all three flags: the wave keeps to its straight line, and a hit neither
        // weakens nor ends it.
        currentEarthWave->homing = currentEarthWave->loseDamageOnCollisions = currentEarthWave->stopWaveOnHit = false;
        currentEarthWave->SetColumnCount(12);
        currentEarthWave->spawnRate = 0.025f;
        currentEarthWave->destroyDelay = 0.0625f;
        currentEarthWave->spawnAtOrigin = true;
        currentEarthWave->disableCastingCircle = true;
        currentEarthWave->playSoundOnce = true;
        Sounds::PlayAudioWithDistance("RockExplode", parent->Position(), nullptr, 24, -1, 1.1f);
    }

    void OnExit() override {
        // Mirrors the check in OnEnter, since a wave was placed only if the cooldown was ready.
        if (cooldownReady) {
            // A plain wave is cut off here, so its length depends on how long the dash lasted. An
            // empowered one is merely let go and finishes its columns unaided.
            if (currentEarthWave && !IsEmpowered()) currentEarthWave->StopWave(true);
            currentEarthWave = nullptr;
        }
        BaseDashState::OnExit();
    }

private:
    Ref<EarthWave> currentEarthWave;
};

REGISTER_ARCANA(EarthDashState);

// Dashes in a spray of vines: one shoots to each of up to eight foes within reach and yanks it back along the way the
// dash came, striking it as it reaches and as it pulls. With fewer than five foes, the rest lash out at random behind.
// Empowered, each vine strikes twice more, harder each time.
class VinePullDash : public Player::BaseDashState {
public:
    static constexpr std::string_view staticID = "VinePullDash";
    SKILL_LEVELS(Level, reach, pull, empoweredPull, empoweredYank);

    VinePullDash(std::string id, FSM* fsm, Player* player) : BaseDashState(std::move(id), fsm, player) {
        InitChargeSkillSettings(1, 0);
    }

    void OnEnter() override {
        BaseDashState::OnEnter();
        if (!cooldownReady) return;
        ApplyStopElement();
        // The search is made once, from where the dash begins, so foes that come within reach
        // later in the dash get no vine.
        targetList =
            Entity::GetAllTargetsInRange(Roster::enemies, parent->Position(), reachRange,
                                         {.requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst});
        Sounds::PlayAt("VineSwing", parent->Position());
        for (size_t index = 0; index < maxVines; ++index) {
            // Both are members, so without this reset a vine meant to strike at random would
            // inherit the target of the one before it.
            targetTrans = nullptr;
            currentPosition = Vec2::Zero;
            if (index < targetList.size()) {
                if (const Ref<Entity> enemy = Entity::GetEntityFromObject(targetList[index].Get()))
                    targetTrans = enemy->hurtBoxTransform;
            }
            if (!targetTrans) {
                // Random vines only fill up to the minimum. Two foes give two aimed vines and
                // three random ones, and index 5 ends the loop; seven foes give seven vines and no
                // random ones; ten foes still give eight.
                if (index >= minVines) break;
                currentPosition = VinePull::GetRandVineTargetPos(parent->AttackOrigin(), inputVector);
            }
            CreateVine(parent->attackOriginTrans.Get(), targetTrans.Get(), currentPosition);
        }
        targetList.clear();
    }

    static constexpr float reachRange = 4.25f;
    static constexpr size_t minVines = 5, maxVines = 8;

private:
    void CreateVine(SceneObject* follow, SceneObject* enemy, Vec2 point) const {
        // An empty pool costs only this vine, and the loop in OnEnter goes on to the next.
        const Ref<VinePull> vine = PoolManager::GetPoolItem<VinePull>("VinePull");
        if (!vine) return;
        // Only looks: the side and the spread of each vine's root.
        const Vec2 side =
            Random::Looks().Value() > 0.5f ? Vec2(-inputVector.y, inputVector.x) : Vec2(inputVector.y, -inputVector.x);
        // The root sits half a unit behind and slightly to one side. For a dash along (1, 0) the
        // side is (0, 1) or (0, -1), so the offset passed on lies between (-0.5, 0.125) and (-0.5,
        // 0.2), or mirrored below.
        const float offset = Random::Looks().Range(0.125f, 0.2f);
        vine->Initialize(follow, enemy, point, side * offset - inputVector * 0.5f, inputVector, parent->skillCategory,
                         skillID, currentLevel, IsEmpowered());
    }

    // Working values for the loop in OnEnter; nothing reads them between dashes.
    ObjectList targetList;
    Ref<SceneObject> targetTrans;
    Vec2 currentPosition;
};

REGISTER_ARCANA(VinePullDash);
