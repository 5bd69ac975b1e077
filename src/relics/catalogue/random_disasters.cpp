#include "relics/catalogue/random_disasters.h"

#include "areaeffects/earth/boulder_drop.h"
#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/ice/blizzard.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/waves/pressure_wave.h"
#include "core/combat/attack.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "relics/relic.h"
#include "services/start/loading_screen.h"

REGISTER_RELIC(RandomDisasters);

namespace {

constexpr std::string_view skillCategory = Enemy::globalEnemySkillCategory;

// A red warning circle on the floor that closes by itself after `castTime`.
Ref<CastingCircle> DrawWarning(Vec2 spot, float castTime, float unitSize, float drawTime) {
    return CastingCirclePool::Spawn("Draw", spot,
                                    {.disableWithParent = false,
                                     .trackParent = true,
                                     .useCastTime = true,
                                     .castTime = castTime,
                                     .unitSizeX = unitSize,
                                     .color = CastingCircle::enemyColor,
                                     .drawTime = drawTime});
}

float RandomSign() { return Globals::RandBool() ? 1.0f : -1.0f; }

// Far out from the middle, on a side drawn at random for each axis.
Vec2 OffScreenPoint(Vec2 center, float minX, float maxX, float minY, float maxY) {
    const float x = Random::Range(minX, maxX) * RandomSign();
    const float y = Random::Range(minY, maxY) * RandomSign();
    return center + Vec2(x, y);
}

Vec2 PointAround(Vec2 center, float reachX, float reachY) {
    return center + Vec2(Random::Range(-reachX, reachX), Random::Range(-reachY, reachY));
}

// From `from` towards somewhere within 3 units of the middle.
Vec2 TowardsTheMiddle(Vec2 from, Vec2 center) {
    const Vec2 way = center + Random::InsideUnitCircle() * 3.0f - from;
    return way.Length() > 0.00001f ? way.Normalized() : Vec2::Zero;
}

}  // namespace

float RandomDisasters::CooldownDelay() { return Random::Range(2.5f, 4.0f); }

bool RandomDisasters::DiasterAllowed() { return !LoadingScreen::loading && NextLevelLoader::InTierScene(); }

void RandomDisasters::Activate() {
    if (!parentEntity) return;
    disasterRunning = true;
    StartRoutine(DisasterRoutine());
}

Routine RandomDisasters::DisasterRoutine() {
    const Wait whileRunning = Until([this] { return !disasterStopwatch.IsRunning(); });
    while (disasterRunning) {
        co_await whileRunning;
        if (!disasterRunning) break;
        disasterStopwatch.SetDelay(CooldownDelay());
        disasterStopwatch.SetIsRunning(true);
        if (DiasterAllowed()) SpawnDisaster();
        co_await NextFrame();
    }
}

void RandomDisasters::SpawnDisaster() {
    if (!parentEntity) {
        disasterRunning = false;
        return;
    }
    SpawnDisaster(Random::Pick(EnumValues<Disaster>()));
}

void RandomDisasters::SpawnDisaster(Disaster kind) {
    if (!parentEntity) return;
    parentPosition = CameraController::V2Position();
    switch (kind) {
        case Disaster::Blizzard: StartRoutine(BlizzardRoutine(parentPosition)); break;
        case Disaster::Boulders:
            StartRoutine(BoulderRoutine(parentPosition, 0));
            StartRoutine(BoulderRoutine(parentPosition, 0.25f));
            if (Globals::RandBool()) StartRoutine(BoulderRoutine(parentPosition, 0.75f));
            break;
        case Disaster::Meteors:
            StartRoutine(MeteorRoutine(parentPosition, 0));
            if (Globals::RandBool()) StartRoutine(MeteorRoutine(parentPosition, 0.75f));
            break;
        case Disaster::PressureWaves:
            StartRoutine(PressureWaveRoutine(parentPosition, 0));
            if (Globals::RandBool()) StartRoutine(PressureWaveRoutine(parentPosition, 1));
            break;
        case Disaster::ThunderBlast: SpawnThunderBlast(parentPosition); break;
    }
}

Routine RandomDisasters::BlizzardRoutine(Vec2 center) {
    const Vec2 spot = OffScreenPoint(center, 8, 10, 4, 6);
    currentCircle = DrawWarning(spot, 4.75f, 0, 0.75f);
    co_await Seconds(0.75f);

    currentBL = Globals::ChaosInst<Blizzard>(Blizzard::Template(), nullptr, spot);
    currentBL->attackBox->SetAttackInfo(skillCategory, blizzardID, 1, false);
    currentBL->duration = 4;
    currentBL->maxHitCount = 16;
    currentBL->useMovement = true;
    currentBL->movement->moveSpeedStat.AddMod(blizMoveMod);
    currentBL->movement->moveVector = TowardsTheMiddle(spot, center);
    currentBL->castingCircle = currentCircle;
}

Routine RandomDisasters::BoulderRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = PointAround(center, 9, 6);
    currentCircle = DrawWarning(spot, 1.75f, 2.25f, 1);
    if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
        crack->Crack(spot, 0.5f, 1, 0, FloorCrackEffectType::Small);
    co_await Seconds(1);
    currentBD = Globals::ChaosInst<BoulderDrop>(BoulderDrop::Template(), nullptr, spot);
    currentBD->attack->SetAttackInfo(skillCategory, boulderID, 1, false);
}

Routine RandomDisasters::MeteorRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = PointAround(center, 10, 6);
    currentMS = PoolManager::GetPoolItem<MeteorStrike>()->Initialize(spot, true, true);
    currentMS->attack->SetAttackInfo(skillCategory, meteorID, 1, false);
    currentMS->anim->SetSpeed(Random::Range(1.0f, 2.0f));
    currentMS->shakeIntensity = 0.1f;
}

Routine RandomDisasters::PressureWaveRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = OffScreenPoint(center, 12, 14, 8, 10);
    currentPW = Globals::ChaosInst<PressureWave>(PressureWave::Template(), nullptr, spot);
    currentPW->SetSkillData(skillCategory, pressureID, -1, false, false);
    currentPW->maxWaveCount = 40;
    currentPW->maxSpeed = 1;
    currentPW->useMaxHitCount = false;
    currentPW->moveVector = TowardsTheMiddle(spot, center);
}

void RandomDisasters::SpawnThunderBlast(Vec2 center) {
    const Vec2 spot = PointAround(center, 9, 6);
    currentCircle = DrawWarning(spot, 0.8f, 4.25f, 0.8f);
    currentTB = Globals::ChaosInst<ThunderBlast>(ThunderBlast::Template(), nullptr, spot);
    currentTB->SetSkillData(skillCategory, thunderID, 1, false);
    currentTB->delayTime = 0.8f;
}
