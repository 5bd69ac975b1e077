// A mantle of dust and pebbles: while it lasts, every basic attack of the caster also looses shots of rock.

#include "attacks/projectiles/earth/earth_shot.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/buff_skill.h"
#include "player/skills/skill_state.h"
#include "ui/hud/overhead_prompt.h"

class FSM;

// For its length, each basic attack raises two rocks round the caster, one as the swing begins and one as it ends,
// which shoot along the aim. Empowered, a ring of sixteen rocks rises round the caster as it begins and flies off
// along the ring.
class UseEarthEnhance : public Player::UseBuffSkill {
public:
    static constexpr std::string_view staticID = "UseEarthEnhance";
    SKILL_LEVELS(Level, shot, ringShot);

    UseEarthEnhance(std::string id, FSM* fsm, Player* player) : UseBuffSkill(std::move(id), fsm, player) {
        isProjectileSkill = true;
    }

    void SetBuffStatus(bool givenStatus) override {
        UseBuffSkill::SetBuffStatus(givenStatus);
        // Handlers come off on every call, whether the buff starts or ends. A buff that is started
        // again while running would otherwise be registered twice and loose double the rocks.
        parent->skillEnterEventHandlers.Remove(this, &UseEarthEnhance::OnSkillUse);
        parent->skillExitEventHandlers.Remove(this, &UseEarthEnhance::OnSkillUse);
        if (!givenStatus) {
            if (parent->overheadPrompt) parent->overheadPrompt->HidePrompt();
            // The member is emptied before the effect is stopped, so a second call to end the buff
            // finds nothing left to stop.
            if (const Ref<ParticleEffect> effect = std::exchange(currentEffect, nullptr)) effect->Stop();
            return;
        }
        // One handler serves both events, which is how a single basic attack yields two rocks.
        parent->skillEnterEventHandlers.Add(this, &UseEarthEnhance::OnSkillUse);
        parent->skillExitEventHandlers.Add(this, &UseEarthEnhance::OnSkillUse);
        // The prompt needs a basic skill that sits in a real slot; a negative slot shows none.
        if (const auto basic = parent->GetBasicSkill(); basic && parent->overheadPrompt && basic->skillSlot >= 0)
            parent->overheadPrompt->DisplayPrompt("Skill" + std::to_string(basic->skillSlot));
        currentEffect = PlayEffect("ReflectEffect", {.emissionRate = 2,
                                                     .position = parent->Position(),
                                                     .overrides = reflectEffectOverride,
                                                     .followTransform = parent->Object()});
        EmitEffect("RockDebrisEmitter", {9, currentPosition, RockDebrisEmitter::FloorExplosionOverrideR2});
        EmitEffect("RockDebrisEmitter", {5, attackPosition, RockDebrisEmitter::MedCircleExplosionOverride});
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(100, 0.5f, -1, -1, currentPosition);
        Sounds::PlayAt("ImpactEarthAlt", attackPosition);
        if (!IsEmpowered()) return;
        for (int i = 0; i < empSpawnCount; ++i) {
            // The second vector is the first turned by a quarter, so each rock leaves along the
            // ring and not outward. The rock at (1, 0) on the circle appears two units to the
            // right of the centre and flies along (0, 1).
            const Vec2 around = Geometry::GetCirclePositionVector(empSpawnCount, i);
            CreateEarthShot(currentPosition + around * empSpawnRange, Vec2(-around.y, around.x), true);
        }
    }

private:
    static constexpr Color dustColor{0.772f, 0.702f, 0.631f, 0.6f};
    // Local simulation space makes the particles move with the emitter, which follows the caster;
    // in world space they would trail behind.
    static constexpr ParticleSystemOverride reflectEffectOverride{
        .startColor = dustColor, .sortingLayer = "Shadow", .simulationSpace = SimulationSpace::Local};
    static constexpr ParticleSystemOverride shootEffectOverride{.startColor = Color{0.772f, 0.702f, 0.631f, 0.5f},
                                                                .sortingLayer = "Shadow",
                                                                .simulationSpace = SimulationSpace::Local,
                                                                .startLifetime = 0.4f};

    // Hears of every skill the caster enters or leaves, so it must filter out those that are not
    // basic.
    void OnSkillUse(Player::SkillState* skill) {
        if (!skill || !skill->isBasic) return;
        Vec2 direction = GetInputVector(false, true, false);
        // With no direction from the input, the rock falls back on the one the attack itself was
        // made in.
        if (direction == Vec2::Zero) direction = skill->inputVector;
        CreateEarthShot(parent->Position(), direction, false);
    }

    void CreateEarthShot(Vec2 position, Vec2 direction, bool initial) {
        // Ring rocks appear exactly where they are asked to. The others pick a random point within
        // 1.5 units of the caster, and the linecast towards it keeps them from rising beyond an
        // obstacle.
        spawnPosition =
            initial ? position
                    : SpaceQueries::GetLinecastVector(position, position + CastDraws().InsideUnitCircle() * 1.5f,
                                                      ChaosCollisions::layerAll);
        currentEarthShot = Projectile::CreateProjectile<EarthShot>(parent, EarthShot::Template(), spawnPosition);
        if (!currentEarthShot) return;
        Arm(currentEarthShot->attackBox, initial ? Level::ringShot : Level::shot);
        // The aim point is measured from the given position, not from where the rock rises, so
        // scattered rocks converge on one point five units ahead. With the caster at (0, 0) aiming
        // along (1, 0), a rock at (0, 1) gets (5, -1), which normalises to about (0.98, -0.20).
        const Vec2 toTarget = position + direction * targetRange - spawnPosition;
        // A rock already on its aim point has no direction to normalise and is given zero.
        currentEarthShot->targetVector = toTarget.LengthSquared() < 1e-10f ? Vec2::Zero : toTarget.Normalized();
        currentEarthShot->attackBox->knockbackOverwriteVector = currentEarthShot->targetVector;
        currentEarthShot->spawnOffset = spawnOffset;
        currentEarthShot->moveSpeed = 32;
        if (initial) {
            // These scale the times the shot arrives with, so they rely on each new shot starting
            // from its full values.
            currentEarthShot->riseTime *= 0.5f;
            currentEarthShot->delayTime *= 0.5f;
        } else {
            EmitEffect("ReflectEffect", {1, spawnPosition, shootEffectOverride});
        }
        Sounds::PlayAt("EarthPebble", spawnPosition);
        EmitEffect("RockBurstDirectionalEffect", {2, spawnPosition - Vec2(0, 1)});
        // The crack is decoration, and the shot goes ahead without it if the pool has none.
        if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
            crack->Crack(spawnPosition, 0, 0.5f, 0.5f, FloorCrackEffectType::Small);
    }

    Ref<ParticleEffect> currentEffect;
    // Holds only the latest shot; after the ring it refers to the last of the sixteen.
    Ref<EarthShot> currentEarthShot;
    Vec2 spawnOffset{0, 1.25f}, spawnPosition;
    // The first value sets how far ahead the rocks' paths meet, not how far they fly.
    float targetRange = 5, empSpawnRange = 2;
    int empSpawnCount = 16;
};

REGISTER_ARCANA(UseEarthEnhance);
