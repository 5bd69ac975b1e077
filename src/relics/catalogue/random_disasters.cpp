/*
 * Runs a loop while the relic is held that draws a disaster at random intervals and starts the
 * routines that place its pieces around the camera. Every piece goes through Strike, which on a
 * host first sends it to the guest, then builds it with MakePiece and keeps a reference to it. On
 * the guest the remote call checks the values and ShowOnGuest hands them to the same MakePiece.
 * Spot, direction and animation speed are drawn before Strike, so both devices build from the same
 * numbers.
 */
#include "relics/catalogue/random_disasters.h"

#include <cmath>
#include "core/skills/skill_levels.h"

#include "areaeffects/earth/boulder_drop.h"
#include "areaeffects/fire/meteor_strike.h"
#include "areaeffects/ice/blizzard.h"
#include "areaeffects/lightning/thunder_blast.h"
#include "areaeffects/waves/pressure_wave.h"
#include "core/combat/attack.h"
#include "core/globals.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_controller.h"
#include "game/flow/next_level_loader.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "relics/relic_registry.h"
#include "services/start/loading_screen.h"

NET_SENDS(TransportObject, ShowDisaster, (int piece, Vec2 spot, Vec2 direction, float animSpeed));

// The levels of the skill rows that this file reads.
namespace {
SKILL_LEVELS(BoulderLevel, heave, slam);
READS_SKILL_LEVELS(RandomDisasters::boulderID, BoulderLevel);
}  // namespace

REGISTER_RELIC(RandomDisasters);

namespace {

// Shared by all the pieces that strike, so their hits are booked under the enemies' skills and not
// under the holder's.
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

float RandomSign() { return Globals::RandBool(Random::Of(Purpose::Relics)) ? 1.0f : -1.0f; }

// Far out from the middle, on a side drawn at random for each axis.
Vec2 OffScreenPoint(Vec2 center, float minX, float maxX, float minY, float maxY) {
    // Size and sign are drawn apart, so neither axis comes closer to the middle than its minimum.
    // With 8 to 10 across and 4 to 6 up, a draw of 9 and 5 with signs -1 and 1 gives (-9, 5) from
    // the middle; the point always falls in one of four corner patches.
    const float x = Random::Of(Purpose::Relics).Range(minX, maxX) * RandomSign();
    const float y = Random::Of(Purpose::Relics).Range(minY, maxY) * RandomSign();
    return center + Vec2(x, y);
}

// Unlike OffScreenPoint, this may land on the middle itself. Around (2, 1) with reaches 9 and 6, x
// lies between -7 and 11 and y between -5 and 7.
Vec2 PointAround(Vec2 center, float reachX, float reachY) {
    return center +
           Vec2(Random::Of(Purpose::Relics).Range(-reachX, reachX), Random::Of(Purpose::Relics).Range(-reachY, reachY));
}

// From `from` towards somewhere within 3 units of the middle.
Vec2 TowardsTheMiddle(Vec2 from, Vec2 center) {
    // From (9, 5) with the middle at (0, 0) and an offset of (0, 3), the way is (-9, -2) before it
    // is normalized.
    const Vec2 way = center + Random::Of(Purpose::Relics).InsideUnitCircle() * 3.0f - from;
    // A way too short to normalize gives no direction at all. The result is thus of length one or
    // zero, which the guest's check of the direction relies on.
    return way.Length() > 0.00001f ? way.Normalized() : Vec2::Zero;
}

}  // namespace

float RandomDisasters::CooldownDelay() { return Random::Of(Purpose::Relics).Range(2.5f, 4.0f); }

bool RandomDisasters::DisasterAllowed() { return !LoadingScreen::loading && NextLevelLoader::InTierScene(); }

void RandomDisasters::Activate() {
    if (!parentEntity) return;
    disasterRunning = true;
    StartRoutine(DisasterRoutine());
}

Routine RandomDisasters::DisasterRoutine() {
    const Wait whileRunning = Until([this] { return !disasterStopwatch.IsRunning(); });
    while (disasterRunning) {
        co_await whileRunning;
        // Deactivate only clears the flag, so the loop may wake from its wait after the relic was
        // put down. This second look keeps one last disaster from falling.
        if (!disasterRunning) break;
        // The next gap starts before the strike, so the loop never waits for a disaster to end: a
        // blizzard lasts 4 s after its warning, and another disaster may be drawn meanwhile. The
        // gaps also run on where no disaster is allowed, and a missed one is not made up for.
        disasterStopwatch.SetDelay(CooldownDelay());
        disasterStopwatch.SetIsRunning(true);
        // On two devices the host decides where they fall, and shows the guest.
        if (DisasterAllowed() && !BattleServerManager::IsClient()) SpawnDisaster();
        // Gives up a frame in each round, so the loop cannot spin within a single frame.
        co_await NextFrame();
    }
}

void RandomDisasters::SpawnDisaster() {
    if (!parentEntity) {
        // Without a holder the loop has nothing left to do; clearing the flag ends it at its next
        // test.
        disasterRunning = false;
        return;
    }
    // Draws from all the values of the enum, so a disaster added there joins the draw at once and
    // needs its own case in the switch below.
    SpawnDisaster(Random::Of(Purpose::Relics).Pick(EnumValues<Disaster>()));
}

void RandomDisasters::SpawnDisaster(Disaster kind) {
    if (!parentEntity) return;
    // Read once and passed by value to each routine, so the delayed ones still fall around where
    // the camera stood at the draw, even if it has moved since.
    parentPosition = CameraController::V2Position();
    switch (kind) {
        case Disaster::Blizzard: StartRoutine(BlizzardRoutine(parentPosition)); break;
        case Disaster::Boulders:
            // Two boulders, sometimes three. Their warnings appear at 0, 0.25 and 0.75 s, and each
            // boulder follows its own warning by 1 s, so at 1, 1.25 and 1.75 s.
            StartRoutine(BoulderRoutine(parentPosition, 0));
            StartRoutine(BoulderRoutine(parentPosition, 0.25f));
            if (Globals::RandBool(Random::Of(Purpose::Relics))) StartRoutine(BoulderRoutine(parentPosition, 0.75f));
            break;
        case Disaster::Meteors:
            StartRoutine(MeteorRoutine(parentPosition, 0));
            if (Globals::RandBool(Random::Of(Purpose::Relics))) StartRoutine(MeteorRoutine(parentPosition, 0.75f));
            break;
        case Disaster::PressureWaves:
            StartRoutine(PressureWaveRoutine(parentPosition, 0));
            if (Globals::RandBool(Random::Of(Purpose::Relics))) StartRoutine(PressureWaveRoutine(parentPosition, 1));
            break;
        case Disaster::ThunderBlast: SpawnThunderBlast(parentPosition); break;
    }
}

Routine RandomDisasters::BlizzardRoutine(Vec2 center) {
    // The warning and the blizzard must share this spot, so it is drawn once, before the wait.
    const Vec2 spot = OffScreenPoint(center, 8, 10, 4, 6);
    Strike(Piece::BlizzardWarning, spot);
    co_await Seconds(0.75f);
    Strike(Piece::Blizzard, spot, TowardsTheMiddle(spot, center));
}

Routine RandomDisasters::BoulderRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = PointAround(center, 9, 6);
    Strike(Piece::BoulderWarning, spot);
    co_await Seconds(1);
    Strike(Piece::Boulder, spot);
}

Routine RandomDisasters::MeteorRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = PointAround(center, 10, 6);
    // The speed is drawn here and not in MakePiece, so that the guest's meteor runs at the host's
    // pace. The remote call clamps to the same range of 1 to 2, so the two have to change
    // together.
    Strike(Piece::Meteor, spot, {}, Random::Of(Purpose::Relics).Range(1.0f, 2.0f));
}

Routine RandomDisasters::PressureWaveRoutine(Vec2 center, float delay) {
    if (delay > 0) co_await Seconds(delay);
    const Vec2 spot = OffScreenPoint(center, 12, 14, 8, 10);
    Strike(Piece::PressureWave, spot, TowardsTheMiddle(spot, center));
}

// Needs no routine, since this one piece brings its own warning circle and delay.
void RandomDisasters::SpawnThunderBlast(Vec2 center) { Strike(Piece::ThunderBlast, PointAround(center, 9, 6)); }

void RandomDisasters::Strike(Piece piece, Vec2 spot, Vec2 direction, float animSpeed) {
    if (const Ref<TransportObject> self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::ShowDisaster(self, static_cast<int>(piece), spot, direction, animSpeed);
    // The circle goes in by reference: a warning writes it and the blizzard reads it 0.75 s later.
    // The loop's gap of at least 2.5 s keeps the next disaster's warning from replacing it in
    // between.
    const Ref<SceneObject> made = MakePiece(piece, spot, direction, animSpeed, blizzardMoveMod, currentCircle);
    switch (piece) {
        case Piece::Blizzard: currentBlizzard = made->Get<Blizzard>(); break;
        case Piece::Boulder: currentBoulderDrop = made->Get<BoulderDrop>(); break;
        case Piece::Meteor: currentMeteorStrike = made->Get<MeteorStrike>(); break;
        case Piece::PressureWave: currentPressureWave = made->Get<PressureWave>(); break;
        case Piece::ThunderBlast: currentThunderBlast = made->Get<ThunderBlast>(); break;
        // A warning has already left its circle in currentCircle through the reference, so there
        // is nothing more to keep.
        case Piece::BlizzardWarning:
        case Piece::BoulderWarning: break;
    }
}

// Static, because a guest calls it without a relic at hand. What differs between the devices, the
// blizzard's speed and the circle to write or read, therefore comes in as arguments.
Ref<SceneObject> RandomDisasters::MakePiece(Piece piece, Vec2 spot, Vec2 direction, float animSpeed,
                                            const NumVarStatMod& blizzardSpeed, Ref<CastingCircle>& circle) {
    switch (piece) {
        // 4.75 s is the 0.75 s before the blizzard appears plus the 4 s that it lasts, so a change
        // to either of those has to be made here too.
        case Piece::BlizzardWarning: circle = DrawWarning(spot, 4.75f, 0, 0.75f); return circle->Object();
        case Piece::Blizzard: {
            const auto blizzard = Spawning::MakeCopy<Blizzard>(Blizzard::Template(), nullptr, spot);
            blizzard->attackBox->SetAttackInfo(skillCategory, blizzardID, 1, false);
            blizzard->duration = 4;
            blizzard->maxHitCount = 16;
            blizzard->useMovement = true;
            // Overrides the speed instead of adding to it, so the blizzard moves at 6 whatever its
            // template says.
            blizzard->movement->moveSpeedStat.AddMod(blizzardSpeed);
            blizzard->movement->moveVector = direction;
            blizzard->castingCircle = circle;
            return blizzard->Object();
        }
        case Piece::BoulderWarning:
            // The boulder is struck 1 s into these 1.75 s, so the circle stays for another 0.75 s
            // while it comes down.
            circle = DrawWarning(spot, 1.75f, 2.25f, 1);
            if (const auto crack = PoolManager::GetPoolItem<FloorCrackEffect>())
                crack->Crack(spot, 0.5f, 1, 0, FloorCrackEffectType::Small);
            return circle->Object();
        case Piece::Boulder: {
            const auto boulder = Spawning::MakeCopy<BoulderDrop>(BoulderDrop::Template(), nullptr, spot);
            boulder->attack->SetAttackInfo(skillCategory, boulderID, 1, false);
            return boulder->Object();
        }
        case Piece::Meteor: {
            // Comes from a pool and is not a fresh copy, so its hit, speed and shake are set at
            // each use.
            const Ref<MeteorStrike> meteor = PoolManager::GetPoolItem<MeteorStrike>()->Initialize(spot, true, true);
            meteor->attack->SetAttackInfo(skillCategory, meteorID, 1, false);
            meteor->anim->SetSpeed(animSpeed);
            meteor->shakeIntensity = 0.1f;
            return meteor->Object();
        }
        case Piece::PressureWave: {
            const auto wave = Spawning::MakeCopy<PressureWave>(PressureWave::Template(), nullptr, spot);
            wave->SetSkillData(skillCategory, pressureID, -1, false, false);
            wave->maxWaveCount = 40;
            wave->maxSpeed = 1;
            wave->useMaxHitCount = false;
            wave->moveVector = direction;
            return wave->Object();
        }
        case Piece::ThunderBlast: {
            // The circle's cast time equals the delayTime below, so it closes as the blast goes
            // off; keep the two the same.
            circle = DrawWarning(spot, 0.8f, 4.25f, 0.8f);
            const auto blast = Spawning::MakeCopy<ThunderBlast>(ThunderBlast::Template(), nullptr, spot);
            blast->SetSkillData(skillCategory, thunderID, 1, false);
            blast->delayTime = 0.8f;
            return blast->Object();
        }
    }
    // Reached only by a value outside the enum. Strike uses the result without a test, so each new
    // piece needs a case above.
    return nullptr;
}

// -- Two devices

namespace {

// The guest's warning for the blizzard to come, which the blizzard carries along.
Ref<CastingCircle> guestCircle;

// Stands in for the relic's own blizzardMoveMod and must carry the same 6, or the guest's blizzard
// would drift away from the host's. Being static, it outlives every blizzard that uses it.
const NumVarStatMod& GuestBlizzardSpeed() {
    static const NumVarStatMod mod{RandomDisasters::staticID, 6, varStatDefaultPriority, VarStatModType::Override};
    return mod;
}

}  // namespace

void RandomDisasters::ShowOnGuest(Piece piece, Vec2 spot, Vec2 direction, float animSpeed) {
    // The guest goes by its own loading state: a piece that arrives while it is still loading is
    // dropped, not kept for later.
    if (DisasterAllowed()) MakePiece(piece, spot, direction, animSpeed, GuestBlizzardSpeed(), guestCircle);
}

// The host decides where disasters fall; a guest only shows them.
NET_REMOTE_CALL(TransportObject, ShowDisaster, (int piece, Vec2 spot, Vec2 direction, float animSpeed)) {
    if (!BattleServerManager::IsClient()) return;
    const auto values = EnumValues<RandomDisasters::Piece>();
    // Tested before the cast to an index, where -1 would turn into a huge number. With seven
    // pieces, 0 to 6 pass and 7 throws.
    if (piece < 0 || piece >= std::ssize(values)) throw WireError("there is no such piece of a disaster");
    // The host sends directions of length one or zero, and the 0.01 above one leaves room for
    // rounding. The speed has to be finite before it reaches the clamp below.
    if (direction.LengthSquared() > 1.01f || !std::isfinite(spot.x) || !std::isfinite(spot.y) ||
        !std::isfinite(animSpeed))
        throw WireError("a disaster's place or way is out of bounds");
    RandomDisasters::ShowOnGuest(values[static_cast<size_t>(piece)], spot, direction,
                                 Math::Clamp(animSpeed, 1.0f, 2.0f));
}
