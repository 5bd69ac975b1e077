// The tier of every arcana, built or not. Tiers set platinum prices, and the order in which arcana can be unlocked.

#include "relics/loot/loot_manager.h"

// clang-format off
OrderedMap<int, LootManager::IDs> LootManager::skillTierDict = {
    {0, {
        "ShootFireArc", "ShootFireball", "WindSlashBasic", "Dash", "UseFrostFan", "SummonIceWave", "FlameStrikeBasic",
        "ShootArrow", "SwordThrow", "EarthSpikeBasic", "UseDragonStomp", "SummonChurningEarth", "BoltRailBasic",
        "SummonThunderWave", "UseIonSpike", "WaterArcBasic", "ThrowIceLance"}},
    {1, {
        "FireDash", "Berserk", "SummonHomingMissiles", "SummonFireWall", "UseFlameTrap", "UseFlameSeekers",
        "UseBabylonScales", "UseHeroicLeap", "UseSlicingBarrage", "UseVortexWave", "UseMindControlCloud",
        "UseWindSeekers", "StalwartDefenders", "SummonBoulderShield", "UseGraspingEarth", "UseEarthJump",
        "UseWhirlingAxe", "UseEarthSeekers", "UseElectricAura", "UseMagSphere", "TeleStrike", "UseShockLace",
        "UseShockSpear", "UseThunderSeekers", "IceDash", "UseAquaCooling", "UseCreepingTendril", "UseAquaBlitz",
        "SummonSwordStorm", "SummonIceSeekers"}},
    {2, {
        "UseFireOrbBasic", "FlameCrossBasic", "UseFlameSwirl", "UseBlazingBlitz", "UseFlameReturner",
        "UseCombustionWave", "AirSpinBasic", "AirDartBasic", "SummonTumbleFist", "SummonTornado", "UseWhirlwind",
        "UseTwister", "VineWhipBasic", "UseRockThrowBasic", "PoisonDash", "UseShatterStone", "UseEarthDrill",
        "UseEarthCascade", "ShockTouchBasic", "ThunderOrbBasic", "ChainedDash", "UseThunderDrop", "UseCurrentBurst",
        "ShootBallLightning", "AquaCrestBasic", "WaterDash", "UseWaterBlast", "FreezingLunge", "UseAquaPrison",
        "SummonBlizzard"}},
    {3, {
        "FireBounceBasic", "FlameShieldDash", "MagmaBombDash", "FireMineDash", "UseFireBlast", "UseCircleBurner",
        "UseFlameLeap", "UseFireMinion", "UseAirStreakBasic", "AirChannelDash", "SlicingFieldDash", "UseAeroRipple",
        "UseWindSlam", "ShootVacuumShot", "MultiShot", "UseWindMinion", "UseEarthAxeBasic", "EarthDash", "VineDash",
        "UseEarthEnhance", "UsePoisonBolas", "UseEarthWheel", "UseEarthAxe", "UseEarthMinion",
        "UseLightningFistBasic", "ThunderDash", "LightningDash", "UseShockNova", "UsePiercingShock",
        "UseLightningShuriken", "UseThunderAnchor", "UseLightningMinion", "IceDaggerBasic", "BubbleDash",
        "FrostWingDash", "UseIceChakram", "UseIceBoomerang", "UseWaterBall", "UseAquaBeam", "UseWaterMinion"}},
    {4, {
        "UseRisingDragon", "UseFlamePunch", "UseExplosiveCharge", "UseFlameWolf", "UseBlazingCombo", "UseFireBeam",
        "UseFlakField", "UseFlameSlash", "UseFlameBuster", "UseVacuumFlame", "UseFireBombard", "SummonMeteorStrike",
        "UseFireWard", "AirTrapDash", "UseWindDefense", "UseAeroRing", "UseVortexOrbital", "UseDragonBreath",
        "UseTornadoKick", "UseWindFalcon", "UseAirSentry", "UseWindBall", "UseSonicBoom", "UseAirWave", "UseWindWard",
        "VinePullDash", "UseEarthRebound", "UseVineJump", "UseSpikeRing", "UseHammerThrow", "UseShieldCharge",
        "UseEarthBoomerang", "UseThrowBoulder", "UseExplodingBoulder", "UseDrillFan", "UseVineWave",
        "UsePlantBarrage", "UseEarthWard", "LightningShadowDash", "UseLightningFist", "UseLightningSword",
        "UseShockWhip", "UseVoltSplinter", "UseLightningXStrike", "UseShockBoomerang", "UseShockVolley",
        "ShootBoltClaymore", "UseThunderFan", "UseShockLine", "UseShockDragon", "UseLightningWard",
        "UseIceChargeSwordBasic", "UseFrostBlock", "CircleStrike", "UseWhirlpool", "UseFrostSurf", "UseFrostSwing",
        "UseWaterSlam", "UseWaterBounce", "SummonBubbleBarrage", "SummonShark", "UseAquaDragon", "UseWaterWard"}},
};

LootManager::IDs LootManager::chaosSkillList = {
    "UseChaosScytheBasic", "UseChaosBasic", "UsePhantomRoguesBasic", "ChaosDash", "ChaosCloneDash", "PhantomMageDash",
    "UseChaosWeapons", "UseVoidShift", "UseChaosDrop", "UseChaosLunge", "UseMortalCoil", "UseChaosBall",
    "UseChaosBeam", "UseChaosSwordSummon", "UseChaosSwordStorm", "UseChaosCluster", "UsePhantomKnights",
    "UsePhantomLancers", "UsePhantomArchers", "UsePhantomSummoners", "UseDragonGrade", "UseChaosMinion",
    "UseChaosWard", "UseChaosEraser"};

LootManager::IDs LootManager::chaosStandardList = {
    "UseChaosScytheBasic", "UseChaosBasic", "UsePhantomRoguesBasic", "ChaosDash", "ChaosCloneDash", "PhantomMageDash",
    "UseChaosWeapons", "UsePhantomLancers", "UsePhantomArchers", "UsePhantomSummoners", "UseDragonGrade",
    "UseChaosWard"};
// clang-format on
