/*
 * Makes and runs short circular strikes. A factory copies the template, gives the hit record to
 * the attack and sets the radius; Start then sizes the collider, starts the strike timer and books
 * the destruction, and FixedUpdate switches the hit box off once that timer has run out. The kinds
 * build on these steps, calling the base first, to find their emitters and throw particles. Speeds
 * and counts are worked out from scaleValue in Start, so a later change to it has no effect on
 * them.
 */
#include "areaeffects/bursts/elemental_burst.h"

#include "attacks/hazards.h"
#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/skills/skill_levels.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"

const ::Template* FlameBurst::Template() { return ::Template::Find("AreaEffects/FlameBurst"); }
const ::Template* EarthBurst::Template() { return ::Template::Find("AreaEffects/EarthBurst"); }
const ::Template* IceBurst::Template() { return ::Template::Find("AreaEffects/IceBurst"); }
const ::Template* ChaoticBurst::Template() { return ::Template::Find("AreaEffects/ChaoticBurst"); }

// The plain bursts strike at the level of whatever sets them off.
namespace {
SKILL_LEVELS(BurstLevel, level1, level2, level3, level4, level5);
READS_SKILL_LEVELS(FlameBurst::standardSkillID, BurstLevel);
READS_SKILL_LEVELS(FlameBurst::burnSkillID, BurstLevel);
READS_SKILL_LEVELS(EarthBurst::standardSkillID, BurstLevel);
READS_SKILL_LEVELS(EarthBurst::floorSkillID, BurstLevel);
READS_SKILL_LEVELS(IceBurst::standardSkillID, BurstLevel);
READS_SKILL_LEVELS(IceBurst::floorSkillID, BurstLevel);
}  // namespace

// -- ElementalBurst

REGISTER_COMPONENT(ElementalBurst);

Ref<ElementalBurst> ElementalBurst::CreateBurst(const Template* source, Vec2 position, std::string_view skillCategory,
                                                std::string_view skillID, int level, float scale, bool isUltimate) {
    // The null picks the overload that takes a record, which makes the burst without setting
    // attack info. An empty skillID then leaves it that way.
    const Ref<ElementalBurst> burst = CreateBurst(source, position, nullptr, scale);
    if (!skillID.empty()) burst->attack->SetAttackInfo(skillCategory, skillID, level, isUltimate);
    return burst;
}

Ref<ElementalBurst> ElementalBurst::CreateBurst(const Template* source, Vec2 position, const AttackInfo* record,
                                                float scale) {
    const auto burst = MakeHazard<ElementalBurst>(source, nullptr, position);
    // Relies on Awake having found the attack by the time MakeHazard returns, and on Start, which
    // reads scaleValue, not having run yet.
    if (record) burst->attack->SetAttackInfo(*record);
    burst->scaleValue = scale;
    return burst;
}

void ElementalBurst::Bind(Fields& f) { f("scaleValue", scaleValue)("destroyDelay", destroyDelay); }

void ElementalBurst::Awake() {
    attack = Find<Attack>("Attack");
    atkCollider = Find<CircleCollider>("Attack");
}

void ElementalBurst::Start() {
    atkStopwatch.SetIsRunning(true);
    atkCollider->SetRadius(scaleValue);
    // The result is kept and passed back in on the next call, so the helper is told what it
    // decided last time.
    hitBoxIsSight = KeepAreaHitBoxToItsTargets(*attack, Object(), hitBoxIsSight);
    // A kind whose particles do not show its reach draws a rim.
    if (const auto rim = Find<ParticleSystem>("Shock")) rim->Emit(1, {.size = 2 * scaleValue});
    // By default the hit box goes off after 0.125 seconds and the object stays for 1, which leaves
    // the particles time to play out.
    DestroyObject(destroyDelay);
}

// Its hit box seeks only what its record names: the shots that end in a crowd leave bursts, most of them only sights,
// among the shots still flying.
void ElementalBurst::FixedUpdate() {
    if (atkCompleted) return;
    hitBoxIsSight = KeepAreaHitBoxToItsTargets(*attack, Object(), hitBoxIsSight);
    if (atkStopwatch.IsRunning()) return;
    atkCompleted = true;
    attack->Object().SetActive(false);
}

// -- FlameBurst

REGISTER_COMPONENT(FlameBurst);

Ref<FlameBurst> FlameBurst::CreateBurst(Vec2 position, std::string_view skillCategory, std::string_view skillID,
                                        int level, float scale, bool useEffects) {
    const Ref<FlameBurst> burst = BurstOf::CreateBurst(position, skillCategory, skillID, level, scale);
    // Set after the copy is made but before Start reads it, as with scaleValue.
    burst->playEffect = useEffects;
    return burst;
}

Ref<FlameBurst> FlameBurst::CreateBurst(Vec2 position, const AttackInfo* record, float scale, bool useEffects) {
    const Ref<FlameBurst> burst = BurstOf::CreateBurst(position, record, scale);
    burst->playEffect = useEffects;
    return burst;
}

void FlameBurst::Start() {
    ElementalBurst::Start();
    // A radius of 2 turns the last two arguments into 30 and 50.
    if (playEffect) FireExplosion::SpawnExplosion(Position(), scaleValue, 1, Scaled(15), Scaled(25));
}

// -- EarthBurst

REGISTER_COMPONENT(EarthBurst);

void EarthBurst::Awake() {
    ElementalBurst::Awake();
    partSys = Find<ParticleSystem>("RockEmitter");
    subPartSys = Find<ParticleSystem>("RockEmitter/SmallRockEmitter");
}

void EarthBurst::Start() {
    ElementalBurst::Start();
    // The base has already started the strike, so skipping leaves out only the rocks.
    if (skipParticleEmit) return;
    // With a radius of 2, the main emitter throws 20 rocks at speed 18 and its child 12 at speed
    // 14.
    partSys->speed = scaleValue * 9;
    partSys->Emit(Scaled(10));
    subPartSys->speed = scaleValue * 7;
    subPartSys->Emit(Scaled(6));
}

// -- IceBurst

REGISTER_COMPONENT(IceBurst);

void IceBurst::Awake() {
    ElementalBurst::Awake();
    partSys = Find<ParticleSystem>("IceEmitter");
}

void IceBurst::Start() {
    ElementalBurst::Start();
    // The fastest shards come to rest at the rim.
    partSys->drag = scaleValue * 10;
    // The upper speed is built from the drag, so the drag must be set first. With a radius of 2
    // the drag is 20 and the top speed 40, and 40 / 20 gives back the radius. The lower speed
    // scales the value already on the emitter, so running this twice would scale it twice.
    partSys->speed = {partSys->speed.min * scaleValue, partSys->drag * scaleValue};
    partSys->Emit(Scaled(28));
}

// -- ChaoticBurst

REGISTER_COMPONENT(ChaoticBurst);

void ChaoticBurst::Bind(Fields& f) {
    ElementalBurst::Bind(f);
    // Neither emitter is looked up by name, and Start uses floorPartSys without a check, so it has
    // to be filled in before then.
    f("chaosPartSys", chaosPartSys)("floorPartSys", floorPartSys);
}

void ChaoticBurst::Start() {
    ElementalBurst::Start();
    floorPartSys->speed = scaleValue * 9;
    floorPartSys->Emit(Scaled(20));
}
