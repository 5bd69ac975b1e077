#include "core/assets/asset_lookup.h"
#include "engine/platform/platform.h"
#include "game/sound/sound_manager.h"

// The sound manager's catalogue: every id that the game can play.
namespace {

struct Entry {
    Entry(const char* id, std::optional<float> volume = {}) : id(id), volume(volume) {}

    const char* id;
    std::optional<float> volume;
};

struct Folder {
    const char* path;
    const char* mixerGroup;
    std::vector<Entry> entries;
};

std::vector<Folder> Folders() {
    constexpr const char* game = SoundManager::gameMixerGroup;
    constexpr const char* ui = SoundManager::uiMixerGroup;
    // clang-format off
    return {
        {"Allies/", game, {
            "Artisan0", "Artisan1", "Banker0", "Banker1", {"BossRush0", 0.35f}, "Collector0", "Collector1",
            "CursedMerchant0", "Doctor0", "Doctor1", "Doctor2", {"Jeweler0", 0.3f}, {"Looper0", 0.3f},
            {"Looper1", 0.3f}, {"OldWizard0", 0.4f}, {"OldWizard1", 0.4f}, {"Shuffler0", 0.3f}, "Tailor0",
            "Virtuoso0"}},
        {"Bosses/", game, {
            "EarthBossFlex0", "EarthBossHurt0", "EarthBossFlex1", "EarthBossHurt1", "EarthBossFlex2", "EarthBossHurt2",
            "EarthBossFlex3", "EarthBossHurt3", {"EarthBossGrunt", 0.1f}, {"EarthBossHmph", 0.18f},
            {"FinalBossHurt0", 0.5f}, {"FinalBossHurt1", 0.5f}, {"FinalBossHurt2", 0.5f}, {"FinalBossHurt3", 0.5f},
            {"FireBossHurt0", 0.5f}, {"FireBossHurt1", 0.5f}, {"FireBossHurt2", 0.5f}, "FireBossFlex0", "FireBossFlex1",
            "IceBossHurt0", "IceBossHurt1", "IceBossLaugh", {"IceBossLaughAlt", 0.18f}, "AirBossLaugh",
            {"AirBossHurt0", 0.35f}, {"AirBossHurt1", 0.35f}, {"LightningBossHurt0", 0.4f},
            {"LightningBossHurt1", 0.4f}, {"LightningBossHurt2", 0.4f}, {"LightningBossHurt3", 0.4f}}},
        {"Cards/", game, {
            {"CardSelect", 0.9f}, {"CardShuffle", 0.9f}, {"CardSpawn", 0.18f}}},
        {"Enemies/Attacks/", game, {
            "ArcherArrow", "ArcherAttackRelease", "ArcherAttackWindup", "FireArrowStart", "FrostArcherIceArrow",
            "FrostArcherIceArrowShower", "GhoulAttack", "KnightAttack", {"LancerAttackWindup", 0.3f},
            "MageFireballForm", "MageFireballRelease", "RogueAttack", "RogueStealth"}},
        {"Enemies/Blob/", game, {
            "BlobAttack", "BlobCharge", "BlobDead", {"BlobHurt", 0.3f}, {"BlobSpin", 0.1f}}},
        {"Enemies/Coffin/", game, {
            "CoffinJump", "CoffinLand"}},
        {"Enemies/General/", game, {
            {"EnemyCast", 0.1f}, {"EnemyCastLong", 0.1f}, {"EnemyDead", 0.5f}, "EnemyDead0", "EnemyDead1", "EnemyDead2",
            "EnemyDead3", "EnemyDead4", "EnemyDead5", "EnemyDead6", "EnemyHurt0", "EnemyHurt1", "EnemyHurt2",
            "EnemyHurt3", "EnemyHurt4"}},
        {"Enemies/MovingStatue/", game, {
            {"MovingStatueDead", 0.55f}, {"MovingStatueRoar", 0.35f}}},
        {"Enemies/Other/", game, {
            "BounceEarth", "GhoulGrowl", "Squeak0", "Squeak1", "TurretSpawn", "TurretAttack", "TurretDead",
            {"LaserOrbWindup", 0.15f}, {"LaserOrbShoot", 0.2f}, "MimicAttack", "MimicDead", "MimicHurt",
            {"RushChargeUp", 0.2f}, {"AirWindup", 0.2f}}},
        {"Environment/", game, {
            {"BalloonPop", 0.4f}, {"BookClose", 0.14f}, {"CandelabraFall", 0.4f}, "CeramicBreak", {"DoorClose", 0.3f},
            {"DoorOpen", 0.3f}, {"ExitPortal", 0.75f}, {"FloorSpike", 0.3f}, {"GrassCut", 0.9f}, "PaperFlap0",
            "PaperFlap1", "PaperFlap2", "PaperFlap3", {"PaperTear", 0.5f}, {"PlantBreak", 0.5f}, {"Portal", 0.18f},
            {"SproutBreak", 0.5f}, {"Switch", 0.35f}, "WoodBreak", {"WoodCreak", 0.3f}, {"WoodCreakShort", 0.1f}}},
        {"Footsteps/", game, {
            {"DullFootstep", 0.1f}, {"HeavyFootstep", 0.32f}, {"LightFootstep", 0.4f}, {"MediumFootstep", 0.4f},
            "MetalFootstep", {"PlayerFootstep", 0.125f}, {"PlayerFootstepAlt", 0.125f}, "RunSpeed"}},
        {"Generics/", game, {
            {"AquaSplash", 0.2f}, "BubblePop", "BubblePopAlt", "BuyCursedRelic", "BuyEmpoweredArcana",
            "ChaosFormFlutter", "ChaosFormLong", "ChaosFormShort", {"CrowdCheer", 0.1f}, {"CrowdMurmur", 0.025f},
            "DropItem", "DropSpell", {"DrumEcho", 0.6f}, "EarthExplosion", "EarthExplosionShort", "EarthLoop", "Fall",
            "FireChargeup", "FireSpinLoop", "IceBreak", "IceChime", "IceExplode", "IceForm", "IceForm2", "IceFormQuick",
            {"IceSolidify", 0.35f}, {"MetalHit", 0.4f}, {"MetalBreak", 0.35f}, "MetalClang", {"MetalDullThud", 0.8f},
            {"PopClear", 1.0f}, {"Resurrect", 0.5f}, "RockExplode", "RockForm", "RockFormShort", {"SlowEffect", 0.125f},
            "StandardChargeup", "StandardHeavySwing", "StandardJump", "StandardSlam", "StandardSpin",
            "StandardSpinSingle", "StandardThrow", "StaticCrackle", {"Stretch", 0.35f}, "StunEffect", "StunRecover",
            {"Teleport", 0.1f}, "WaterExplode", "WaterLoop", {"Woosh", 0.9f}}},
        {"Impacts/", game, {
            {"ImpactAir", 0.22f}, "ImpactChaos", "ImpactEarth", "ImpactEarthAlt", "ImpactEvade", "ImpactFire",
            "ImpactGuard", "ImpactIce", "ImpactLightning", "ImpactNegate", "ImpactPhysicalHeavy", "ImpactPhysicalLight",
            "ImpactPoison", {"ImpactReflect", 1.0f}, "ImpactShield", "ImpactWater"}},
        {"Items/", game, {
            {"Coin", 0.12f}, {"CoinDebt", 0.12f}, {"Gem", 0.12f}, "GemSpawn", {"GoldSpawn", 0.35f}, {"Heal", 0.15f},
            "HealRegen", {"HealSpawn", 0.35f}, "MagicianDove", "MagicianSparkle", {"Powerup", 0.1f},
            {"TreasureFare", 0.15f}}},
        {"Other/", game, {
            {"Broom", 0.2f}, {"BroomAlt", 0.2f}, {"ChaosLightningCrackle", 0.4f}, "Chime", "ColdWind",
            {"CrestSpinUp", 0.5f}, {"DisplayGlassShatter", 0.6f}, {"Drill", 0.4f}, {"DrillLoop", 0.15f}, "DrillShort",
            {"EarthChargeUp", 0.2f}, {"EarthCrumble", 0.22f}, {"EarthRumble", 0.22f}, "ElectricSwoop",
            {"EnemyFireballImpact", 0.2f}, {"Explosion2", 0.15f}, {"ExplosionPop", 0.15f}, {"ExplosionShort", 0.15f},
            "FallRecover", {"Fizzle", 0.15f}, {"FlameLight", 0.1f}, {"FloorVictory", 0.6f}, {"Frozen", 0.2f},
            {"GasEscape", 0.03f}, {"HeavySwing", 0.1f}, {"PartyHorn", 0.3f}, "PoisonEffect", {"PortalShine", 0.4f},
            {"PopSnap", 0.2f}, "QuickSwing", {"ReflectShieldBreak", 0.5f}, {"ReflectShieldComplete", 0.5f},
            {"ReflectShieldForm", 0.5f}, {"RockPunchImpact", 0.12f}, {"RoomLock", 0.5f}, {"RoomVictory", 1.25f},
            {"RoomVictoryUnlock", 0.5f}, {"Rumble", 0.35f}, {"Shatter", 0.15f}, {"SlashIntro", 0.3f}, {"Spin", 0.4f},
            {"StageVictory", 0.4f}, "StandardChestOpen", "StandardChestSpawn", {"SwordDraw", 0.3f}, "Thud",
            {"WhipSwing", 0.3f}, {"WindAmbience", 0.05f}, {"WindHowl", 0.12f}, {"WindHowlShort", 0.1f}}},
        {"Player/", game, {
            {"PlayerDead", 0.35f}, "PlayerOverdrive", "PlayerOverdriveActivate", "PlayerOverdriveExpire"}},
        {"Spells/", game, {
            "AirJet", "AquaBeamLoop", "AquaBeamStart", "AquaPrisonImpact", "AquaPrisonLoop", {"AquaVortex", 0.35f},
            "AquaWhoosh", {"AxeWhirl", 0.3f}, "BallLightningEnd", "BallLightningShort", {"BallLightningLoop", 0.15f},
            {"BlazingBlitzEnd", 0.375f}, "Blizzard", "BlizzardLoop", "BlizzardShort", "BoltClaymore",
            {"BoltRailBasic", 0.2f}, "BoulderShield", "ChaosBall", {"ChaosBarrier", 0.35f}, "ChaosBeamLoop",
            {"ChaosBeamStart", 0.35f}, "ChaosClose", {"ChaosDash", 0.2f}, {"ChaosFade", 0.3f}, "ChaosOpen",
            {"ChaosPillar", 0.35f}, "ChaosPop", {"ChaosShot", 0.1f}, {"ChaosStormEnd", 0.35f},
            {"ChaosStormLoop", 0.35f}, {"ChaosStormStart", 0.35f}, "ChaosSummon", {"ChaosSword", 0.5f},
            {"ChaosWarble", 0.1f}, {"ChaosWarp", 0.125f}, {"ChargedArrowShoot", 0.15f}, "Charm", "CharmShort",
            "ChessPiece", "ChurningEarth", "CombustionWave", {"CombustionWaveEnd", 0.35f}, {"DelugeBomb", 0.35f},
            "DragonStomp", {"EarthDust", 0.35f}, {"EarthPebble", 0.4f}, {"EarthPebbleShort", 0.1f}, "ElectricField",
            "FireArcEnd", "FireArcStart", "FireballCast", "FireBlast", "FireBlastODEnd", "FireBlastODLoop",
            "FireBlastODStart", {"FireWallLoop", 0.1f}, {"FireWallStart", 0.2f}, {"FlameCast", 0.35f},
            {"FlameSlam", 0.5f}, {"FlameSpinUp", 0.4f}, "FlameStrikeBasic", {"FlameTrapIdle", 0.08f}, "FrostBlast",
            {"FrostSwing", 0.3f}, "GaleBoomerang", {"GroundSlam", 0.35f}, "HomingMissile", "IceBeam",
            {"IceBlast", 0.12f}, "IceDaggerBasic", "IceDash", {"IceField", 0.3f}, {"IceSeeker", 0.08f},
            {"IceShake", 0.18f}, {"IceShakeLong", 0.18f}, {"IceShakeSingle", 0.25f}, "IceSwordSwing", "IceTrapArm", "IgnitionOrbForm",
            {"IgnitionOrbLoop", 0.15f}, "IonSpike", "LightningBurst", {"LightningPinball", 0.2f},
            {"LightningStrike", 0.18f}, "MetalSlash", "MeteorExplosion", "MeteorLoop", "MortalCoil", "RockThrowBasic",
            "RockThrowShort", {"ShatterStone", 0.35f}, {"Shimmer", 0.3f}, {"ShockDart", 0.35f}, {"Shockwave", 0.2f},
            {"SparkLoopShort", 0.06f}, "StandardDash", "SummonRock", {"SummonShark", 0.35f}, "SummonSharkExplosion",
            "SummonSnowman", {"SwordStorm", 0.0625f}, "TeleStrike", "ThrowBoulder", {"ThunderBounce", 0.15f},
            {"ThunderClap", 0.45f}, {"ThunderKnock", 0.45f}, {"TornadoEnd", 0.35f}, "TornadoLoop", "TornadoStart",
            {"VacuumExplosion", 0.6f}, {"VacuumExplosionForm", 0.6f}, {"VacuumShot", 0.3f}, {"VineSwing", 0.15f},
            "VineWaveEnd", "VineWaveLoop", "VineWhip", "WaterArcBasic", "WaterBlast", "WindArrowEnd", "WindArrowStart",
            {"WindBlastDeep", 0.2f}, {"WindBlastSharp", 0.15f}, {"WindBuildup", 0.2f}, {"WindChirp", 0.2f},
            {"WindCircle", 0.18f}, "WindSlashBasic", {"WindSnap", 0.15f}, "WindThump", {"WindVortexLoop", 0.15f},
            {"WindWindup", 0.2f}}},
        {"UI/", ui, {
            {"Correct", 0.5f}, {"Dialog", 0.5f}, {"Equip", 0.12f}, "FullHealth", "FullShield", "HealthLow",
            {"ItemActivate", 0.4f}, {"ItemDeactivate", 0.4f}, {"ItemReady", 0.4f}, {"LightBeamWindup", 0.6f},
            {"LightFillScreen", 0.6f}, {"LostArcana", 0.75f}, {"LostRelic", 0.5f}, {"MenuBuy", 0.18f}, "MenuClose",
            "MenuError", {"MenuMove", 0.15f}, "MenuOpen", {"MetalBell", 0.1f}, {"RelicChestOpen", 1.25f},
            {"RelicChestOpenFull", 1.25f}, {"UnlockNotifierIntro", 0.55f}, {"UnlockNotifierOutro", 0.6f},
            {"WoodPickUp", 1.25f}, {"CameraShutter", 1.0f}}},
    };
    // clang-format on
}

std::string ExternalFolder() { return Platform::PersistentDataPath() + "/Sounds/"; }

}  // namespace

void SoundManager::LoadSoundClipDict() {
    for (const Folder& folder : Folders()) {
        currentResourcePath = Format("Assets/Sounds/{}", folder.path);
        for (const Entry& entry : folder.entries) {
            AddClipToDict(entry.id, entry.volume.value_or(standardVolume), folder.mixerGroup);
        }
    }
}

void SoundManager::AddClipToDict(const std::string& newName, float newVolume, const char* newMixerGroup) {
    const std::string path = currentResourcePath + newName + ".wav";
    const AudioClip* clip = DororEruzer::GetSFX(path);
    if (!clip) Log::Error("Missing sound file: {} - {}", newName, path);
    soundClipDict[newName] = {newName, path, newMixerGroup, Math::Clamp(newVolume, 0.0f, 1.0f), clip};
}

const SoundClip* SoundManager::FindClip(std::string_view audioID) {
    if (!instance) return nullptr;
    const auto entry = instance->soundClipDict.find(audioID);
    return entry == instance->soundClipDict.end() ? nullptr : &entry->second;
}

void SoundManager::LoadExternal(const std::string& givenName) {
    const std::string file = ExternalFolder() + givenName + ".wav";
    if (const AudioClip* clip = AudioClip::LoadFile(file)) {
        soundClipDict[givenName] = {givenName, file, gameMixerGroup, standardVolume, clip};
    }
}

void SoundManager::LoadFromExternalFolder() { StartRoutine(LoadAllExternalSoundFiles()); }

Routine SoundManager::LoadAllExternalSoundFiles() {
    Log::Warning("STARTING: Current sound directory: file://{}", ExternalFolder());
    for (const std::string& name : externalSFXList) {
        LoadExternal(name);
        co_await NextFrame();
    }
    Log::Warning("FINISHED loading sound files");
}
