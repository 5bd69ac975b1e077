/*
 * Fills the object pools that the game shares from one constant table of templates, counts and
 * class names. Load walks the table in order, while FillOnDemand, which PoolManager holds as a
 * hook, fills the rows that match a name. Both go through Fill, which turns a row into a pool or,
 * for a count of 0, into a single object. Nothing here records which rows are done, so a row may
 * pass through Fill more than once.
 */
#include "fx/effect_pools.h"

#include "core/pools/pool_manager.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"

namespace {

// Lets a row say what its last value means. Entry is initialised by position, so a row that sets
// it must also spell out the class before it, as BurnMarkMedEmitter does with "ParticleEffect"
// though that is the default.
constexpr bool withPrevious = true;

// Classes go by name, so that this list depends on none of the areas whose objects it pools.
constexpr EffectPools::Entry catalogue[] = {
    {"Effects/DustEmitter", 20, "DustEmitter"},
    {"Effects/PowerUpEffect", 10, "PowerUpEffect"},
    {"UI/OverheadPrompt", 4, "OverheadPrompt"},
    {"Environment/SpawnPortal", 20, "SpawnPortal"},
    {"Effects/ReflectEffect", 5},
    {"Effects/StunEffect", 20, "StunEffect"},
    {"Effects/SparkleEffect", 5},
    {"Effects/SparkleAura", 5},
    {"Effects/HeartEffect", 2},
    {"Effects/ConfettiEffect", 3, "ConfettiEffect"},
    {"Effects/LightBeam", 20, "AnimEffect"},
    {"Effects/OverheadNumberPool", 0, "OverheadNumberPool"},
    {"Effects/CastingCirclePool", 0, "CastingCirclePool"},
    {"Effects/HitSparkEmitter", 10, "HitSparkEmitter"},
    {"Effects/MetalSparkEmitter", 2},
    {"Effects/MusicNoteEmitter", 5},
    {"Effects/MusicNoteBurstEmitter", 4},
    {"Effects/PaperDebrisEmitter", 2},
    {"Effects/TeleportEffect", 5, "AnimEffect"},
    {"Items/Arcana", 15, "Arcana"},
    {"Effects/MetalDebrisEmitter", 2},
    {"Effects/ArmorDissipateEffect", 2},
    {"Effects/GenericSparkEmitter", 2},
    {"AttackGeneric", 60, "AttackGeneric"},
    {"Effects/RegenEffect", 4},
    {"Effects/GlassCircleBreakEffect", 2},
    {"Effects/GlassBreakEffect", 2},
    {"Effects/GlassBreakEffectLarge", 2},
    {"Effects/WoodBreakEffect", 4, "WoodBreakEffect"},
    {"Effects/AirWalkEmitter", 4, "AirWalkEmitter"},
    {"Effects/FloorCrackEffect", 18, "FloorCrackEffect"},
    {"Effects/Earth/FloorCrackEmitter", 4, "FloorCrackEmitter"},
    {"Effects/UI/EmoteEmitter", 1, "EmoteEmitter"},
    {"Effects/UI/CityNpcNames", 1, "CityNpcNames", withPrevious},
    {"AreaEffects/VinePull", 20, "VinePull"},
    {"Effects/Earth/ThornEmitter", 2},
    {"Effects/IceFloorBurst", 10},
    {"Effects/SnowEmitter", 10},
    {"Effects/Ice/IcicleBreakEffect", 4},
    {"Effects/Ice/IcicleFloorBreakEffect", 4},
    {"Skills_External/OptionalWaterWard/IcicleFloorBreakEffect_Ext", 4, "ParticleEffect", withPrevious},
    {"Effects/SnowDebrisEmitter", 4},
    {"Effects/WaterExplosion", 5},
    {"Effects/BubblePopEffect", 5},
    {"Effects/WaterHitEffect", 10, "WaterHitEffect"},
    {"Effects/WaterDropEmitter", 10, "WaterDropEmitter"},
    {"Effects/Water/WaterRingEffect", 2},
    {"Effects/WaterDropTrailEmitter", 5, "TrailEmitter"},
    {"Effects/IcicleFormEffect", 10, "IcicleFormEffect"},
    {"Effects/Ice/BlizzardIcicle", 60, "BlizzardIcicle"},
    {"Effects/Ice/FrozenOverlay", 30, "FrozenOverlay"},
    {"Effects/Water/WaterFormEffect", 4},
    {"Effects/Water/WaterBombExplosion", 6, "AnimEffect"},
    {"Effects/Water/WaterTwirlFormEffect", 4},
    {"Effects/Water/WaterHitSmallEffect", 4},
    {"Effects/SmokeEmitter", 10},
    {"Effects/SmokeSmallEmitter", 4},
    {"Effects/FireBurst", 10, "FireBurst"},
    {"Effects/SmallFireballExplosion", 5, "SmallFireballExplosion"},
    {"Effects/BurnMarkLargeEmitter", 4},
    {"Effects/BurnMarkMedEmitter", 4, "ParticleEffect", withPrevious},
    {"Effects/BurnMarkSmallEmitter", 4, "ParticleEffect", withPrevious},
    {"Effects/BurnMarkXSmallEmitter", 4, "ParticleEffect", withPrevious},
    {"AreaEffects/FlameRing", 6, "ParticleEffect", withPrevious},
    {"AreaEffects/FlameRingFloor", 4, "ParticleEffect", withPrevious},
    {"AreaEffects/MeteorStrike", 24, "MeteorStrike", withPrevious},
    {"Effects/Fire/FlameCircleBurstEmitter", 4, "FlameCircleBurst"},
    {"Effects/Fire/FloorFlameBurstEffect", 1},
    {"Effects/FireExplosion", 20, "FireExplosion"},
    {"Effects/Fire/FireExplosionEffect", 10, "FireExplosionEffect"},
    {"Effects/Fire/FireVortexEffect", 20, "VortexParticleEffect"},
    {"Effects/Fire/FlameGeiser", 6},  // as stored
    {"Effects/TallGrassEmitter", 5},
    {"Effects/EarthJumpPlatformEmitter", 3},
    {"Effects/RockFormEffect", 10},
    {"Effects/RockDebrisEmitter", 10, "RockDebrisEmitter"},
    {"Effects/RockMedDebrisEmitter", 10, "RockMedDebrisEmitter"},
    {"Effects/FallingLeafEmitter", 5, "LeafEmitter"},
    {"Effects/FallingLeafBurstEmitter", 5, "LeafEmitter"},
    {"Effects/Earth/RockBurstDirectionalEffect", 10, "RockBurstDirectionalEffect"},
    {"Skills_External/OptionalEarthWard/RockBurstDirectionalEffect_Ext", 10, "RockBurstDirectionalEffect_Ext",
     withPrevious},
    {"Effects/Earth/FloorRift", 30, "SectionedTrailEmitter"},
    {"Effects/Earth/VineArc", 24},
    {"Effects/Earth/EarthWaveEffect", 10},
    {"Effects/Earth/FloorCrater", 10},
    {"Effects/Earth/FloorCraterMed", 6},
    {"Skills_External/OptionalEarthWard/FloorCraterMed_Ext", 6, "ParticleEffect", withPrevious},
    {"Effects/Earth/FloorCraterLarge", 6},
    {"Effects/Earth/FloorCraterSmall", 3},
    {"Effects/Earth/PoisonCircle", 16, "PoisonCircle"},
    {"Effects/Lightning/LightningAuraEffect", 20},
    {"Effects/Lightning/LightningHitEffect", 4},
    {"Effects/Lightning/LightningHitEffectLarge", 4},
    {"Effects/Lightning/LightningChargeEffect", 4},
    {"Effects/Lightning/LightningSectionedTrail", 10, "SectionedTrailEmitter"},
    {"Effects/Lightning/LightningCompactTrail", 10, "SectionedTrailEmitter"},
    {"Effects/Lightning/LightningBlastEffect", 4, "LightningBlastEffect"},
    {"Effects/Lightning/LightningLine", 4, "SectionedTrailEmitter"},
    {"Effects/Lightning/LightningTip", 4},
    {"Effects/Lightning/LightningField", 10},
    {"Effects/Lightning/LightningStart", 4},
    {"Effects/DashAirBurst", 20, "DashAirBurst"},
    {"Effects/Air/WindTrail", 10, "SectionedTrailEmitter"},
    {"Effects/Air/WindWallHitEffect", 6},
    {"Effects/Air/WindBallEffect", 12},
    {"Effects/Air/WindBallSmallEffect", 4},
    {"Effects/Air/WindBurstEffect", 8},
    {"Effects/Air/WindDrillEffect", 10},
    {"Effects/Air/WindCuttingBallEffect", 8},
    {"Effects/Air/WindTwirlEffect", 16},
    {"Skills_External/Test/WindTwirlEffect_Test", 16, "ParticleEffect", withPrevious},
    {"Effects/Air/WindTwirlSmallEffect", 8},
    {"Effects/Air/WindSwirlMed", 40},
    {"Skills_External/Test/WindSwirlMed_Test", 40, "ParticleEffect", withPrevious},
    {"Effects/Air/AirSpinnerBurst", 8},
    {"Effects/Air/SpinningAirBurst", 12},
    {"Effects/Air/AirWaveShockwave", 10},
    {"Effects/Air/AirVortex", 8},
    {"Effects/Air/WindRailEffect", 10, "LocalSyncParticleEffect"},
    {"Effects/Air/SpinningCircleBurst", 5},
    {"Effects/Air/MiniTornadoEffect", 8},
    {"Effects/Air/DustSuctionEffect", 5, "DustSuctionEffect"},
    {"Effects/ChaosLaserImpactEffect", 8},
    {"Effects/ChaosLaserShootEffect", 8},
    {"Effects/ChaosChargeEffect", 20},
    {"Effects/ChaosBlobChargeEffect", 20},
    {"Effects/ChaosLightningTrail", 15, "SectionedTrailEmitter"},
    {"Effects/ChaosLightningBurst", 5},
    {"Effects/ChaosWireTrail", 15, "SectionedTrailEmitter"},
    {"Effects/CursedAura", 7, "CursedAura"},
    {"Effects/CursedAuraBurstEffect", 2},
    {"Effects/BlobEffect", 4},
    {"Effects/ChaosPortal", 20, "AnimEffect"},
    {"Effects/MiniBossAura", 4, "MiniBossAura"},
    {"AreaEffects/ChaosSwordStraight", 3},
    {"AreaEffects/ChaosSwordRight", 3},
    {"AreaEffects/ChaosSwordLeft", 3},
    {"Effects/ChaosGeiser", 4},  // as stored
    {"Effects/UI/StunRecoverEmote", 4, "ParticleEffect", withPrevious},
    {"Effects/UI/AlertEmote", 4, "ParticleEffect", withPrevious},
};

// Tells a template that is known to be absent from one that is missing unexpectedly. For
// "Effects/DustEmitter" the list is asked about "Templates/Effects/DustEmitter.template", and only
// when the template was not found.
bool IsStillToCome(const EffectPools::Entry& entry) {
    return !Template::Find(entry.templateId) && IsListedAsNotBuilt(Format("Templates/{}.template", entry.templateId));
}

// A row that cannot be filled for either of the first two reasons is reported and left, so the
// caller's loop goes on to the rows after it.
void Fill(const EffectPools::Entry& entry) {
    // This comes before the class lookup, since the class of an unbuilt effect may be absent too
    // and would then be logged as an error.
    if (IsStillToCome(entry)) return NotBuiltYet(entry.Name());
    // The class is looked up by its text at run time, so a misspelt one still compiles and shows
    // only as the error below, with no pool made.
    const ComponentType* type = ComponentType::Find(entry.component);
    if (!type) return Log::Error("The pool {} is of an unknown class, {}", entry.Name(), entry.component);
    if (entry.itemCount > 0) {
        PoolManager::CreatePool(*type, entry.templateId, entry.itemCount);
    } else if (!Scenes::Find(entry.Name())) {
        // The search by name keeps a second call, say from Load after a fill on demand, from
        // making another object. It relies on the object bearing the last part of its template's
        // path, such as "OverheadNumberPool".
        Instantiate(entry.templateId);
    }
}

// Takes a pool's name, that name with "Pool" added, or a class name, so "SnowEmitter" and
// "SnowEmitterPool" find the same row. A text that matches no row does nothing and logs nothing.
void FillOnDemand(std::string_view poolOrClass) {
    for (const EffectPools::Entry& entry : catalogue) {
        const bool named = poolOrClass == entry.Name() || poolOrClass == Format("{}Pool", entry.Name());
        // The loop goes on after a match because a class can serve several rows: "AnimEffect"
        // fills LightBeam, TeleportEffect, WaterBombExplosion and ChaosPortal.
        if (named || poolOrClass == entry.component) Fill(entry);
    }
}

// The assignment is what matters here: it runs as part of static initialisation, which sets the
// hook without a call from elsewhere. The variable itself is never read.
[[maybe_unused]] const auto registered = (PoolManager::fillMissingPool = FillOnDemand);

}  // namespace

// The span looks into the constant table, so it stays valid as long as the program runs.
std::span<const EffectPools::Entry> EffectPools::Catalogue() { return catalogue; }

// With spreadOverFrames false the wait is never reached, and the coroutine fills the whole table
// in one run. Rows already filled on demand are visited again.
Routine EffectPools::Load(bool spreadOverFrames) {
    for (size_t i = 0; i < std::size(catalogue); ++i) {
        Fill(catalogue[i]);
        // The next row decides whether this step goes on. BurnMarkLargeEmitter is followed by six
        // rows marked withPrevious, down to MeteorStrike, so those seven are filled before the
        // next wait. The bounds test comes first so that the last row does not read past the
        // table. Moving a row can change which rows share a frame.
        const bool stepGoesOn = i + 1 < std::size(catalogue) && catalogue[i + 1].withPrevious;
        if (spreadOverFrames && !stepGoesOn) co_await NextFrame();
    }
}
