/*
 * Runs two rock objects that end by making an earth burst or by falling to rubble. ShatterStone
 * lifts its body in FixedUpdate, then waits for Shatter or for its lifetime to run out; both go
 * through BreakStone. ShieldCharge keeps a slab at a fixed offset from followTrans until
 * ExplodeShield or its timeout leads to Reset. The caster must fill in atkVector and the skill
 * names before Start, because Start already places the attack and makes a burst from them. The
 * broken and resetQueued flags let each object end just once.
 */
#include "areaeffects/earth/earth_stones.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShatterStone::Template() { return ::Template::Find("AreaEffects/ShatterStone"); }
const ::Template* ShieldCharge::Template() { return ::Template::Find("PlayerSkills/ShieldCharge"); }

REGISTER_COMPONENT(ShatterStone);
REGISTER_COMPONENT(ShieldCharge);

namespace {
void DustRing(int count, float scale, float speed, Vec2 at) {
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(count, scale, speed, -1, at);
}
}  // namespace

// -- The shatter stone

void ShatterStone::Bind(Fields& f) { f("burstLevel", burstLevel)("burstScale", burstScale)("riseDelay", riseDelay); }

void ShatterStone::Awake() {
    rigidbody2D = Get<Body>();
    attack = GetInChildren<Attack>(Inactive::Include);
}

void ShatterStone::Start() {
    lifeStopwatch.SetIsRunning(true);
    originPosition = Position();
    risePosition = originPosition + Vec2(0, 1);
    DustRing(50, 0.5f, 5, originPosition);
    // The stopwatch is built with a delay of 0 because Bind can change riseDelay; the real value
    // goes in here.
    riseStopwatch.SetDelay(riseDelay, false, true);
}

void ShatterStone::Update() {
    if (!lifeStopwatch.IsRunning()) BreakStone();
}

void ShatterStone::FixedUpdate() {
    if (riseComplete || !rigidbody2D) return;
    // Moving before the check below gives the step that finds the stopwatch ended one last move,
    // and the clamp keeps it from passing risePosition. Halfway through the delay the stone is 0.5
    // above its origin.
    rigidbody2D->MoveTo(Lerp(originPosition, risePosition, Math::Clamp01(riseStopwatch.TimePercentage())));
    if (riseStopwatch.IsRunning()) return;
    riseComplete = true;
    // The stone's own attack strikes only during the rise. Its record is still used later by
    // Shatter.
    if (attack) attack->Object().SetActive(false);
}

void ShatterStone::Shatter() {
    if (broken) return;
    shatterPosition = Position();
    if (attack) {
        // The level has to change before atkInfo is read below, since the burst is built from that
        // record.
        attack->ChangeAttackInfoLevel(burstLevel);
        if (const auto burst = EarthBurst::CreateBurst(shatterPosition, attack->atkInfo.get(), burstScale)) {
            burst->attack->knockbackOverwriteVector = attack->knockbackOverwriteVector;
            if (attack->atkInfo)
                burst->attack->Object().Add<NegateProjectiles>()->skillCategory = attack->atkInfo->skillCategory;
        }
    }
    // This dust ring spreads from the spot on the floor where the stone came up, while the burst
    // sits at the stone's present position, one unit higher after a full rise.
    DustRing(100, 1, -1, originPosition);
    Sounds::PlayAt("ShatterStone", shatterPosition);
    ShakeCamera(1);
    // BreakStone comes last because it sets broken, adds the rubble and destroys the object.
    BreakStone();
}

void ShatterStone::BreakStone() {
    // Update and Shatter can both lead here; the exchange lets the first call alone drop rubble.
    if (std::exchange(broken, true)) return;
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({3, Position(), RockDebrisEmitter::SmallCircleExplosionOverride});
    DestroyObject();
}

// -- The shield charge

void ShieldCharge::Awake() {
    if (const Ref<SceneObject> sprite = Object().Find("Sprite")) spriteRenderer = sprite->Get<SpriteRenderer>();
    if (const Ref<SceneObject> hit = Object().Find("Attack")) {
        attack = hit->Get<Attack>();
        attackCol = hit->Get<CircleCollider>();
    }
}

void ShieldCharge::Start() {
    lifeStopwatch.SetIsRunning(true);
    if (attack) {
        attack->Object().SetAngle(Geometry::GetRotationAngle(-atkVector));
        // The attack sits behind the slab, 1.5 times atkVector back toward the caster's side, and
        // is turned to face that way.
        attack->Object().SetLocalPosition(-1.5f * atkVector);
    }
    followOffset = Vec3(atkVector, 0);
    if (spriteRenderer) {
        // The angle below comes from y alone, so left and right share the same faces and x < 0 is
        // shown by mirroring.
        if (atkVector.x < 0) spriteRenderer->Object().SetLocalScale({-1, 1});
        // Five faces, from straight up round to straight down.
        const float a = std::acos(Math::Clamp(atkVector.Normalized().y, -1.0f, 1.0f)) * Math::RadToDeg;
        // Turns the angle from straight up into a face number. Up: a = 0 gives g = 6 and face 4.
        // Sideways: a = 90 gives 105 * 0.033 = 3.465, so g = 3 and face 2. Down: a = 180 gives g =
        // 0 and face 0.
        const int g = static_cast<int>((195 - a) * 0.033f);
        const int k = g <= 0 ? 0 : g <= 2 ? 1 : g == 3 ? 2 : g <= 5 ? 3 : 4;
        if (const Sprite* face = Sprite::Find("PlayerSkills/ShieldChargeSlab/" + std::to_string(k)))
            spriteRenderer->sprite = face;
    }
    currentPosition = Position();
    CreateBurst(currentPosition, 1, 1.5f);
    Sounds::PlayAudioWithDistance("BoulderShield", currentPosition);
    EmitEffect("RockFormEffect", {10, currentPosition, RockFormEffect::SmallSettings});
}

void ShieldCharge::LateUpdate() {
    if (resetQueued) return;
    if (!lifeStopwatch.IsRunning()) return Reset(true);
    // With no followTrans the slab stays where it is until its lifetime ends.
    if (followTrans) SetPosition(followTrans->Position() + followOffset.XY());
}

void ShieldCharge::SetAttackVars(std::string_view category, std::string_view id) {
    // The names are kept as strings because CreateBurst needs them again later, after the caller's
    // views may have expired.
    skillCat = category;
    skillID = id;
    if (attack) attack->SetAttackInfo(skillCat, skillID, 2);
}

void ShieldCharge::SetAttackStatus(bool on) {
    if (attackCol) attackCol->SetEnabled(on);
}

void ShieldCharge::ExplodeShield(int level) {
    if (resetQueued) return;
    // The slab's collider goes off before the burst appears, so that the slab stops striking as
    // the burst takes over. That is why Reset is then called with false and leaves the attack
    // object active.
    SetAttackStatus(false);
    currentPosition = Position();
    CreateBurst(currentPosition, level, 2);
    Sounds::PlayAudioWithDistance("EarthExplosionShort", currentPosition, nullptr, 24, -1, 0.9f);
    Sounds::PlayAt("EarthPebble", currentPosition);
    ShakeCamera(0.25f);
    Reset(false);
}

void ShieldCharge::Reset(bool disableAttack) {
    if (std::exchange(resetQueued, true)) return;
    currentPosition = Position();
    EmitEffect("RockBurstDirectionalEffect", {4, currentPosition, {}, Geometry::GetRotationVector(atkVector)});
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({6, currentPosition, RockDebrisEmitter::SmallCircleFastExplosionOverride});
    if (spriteRenderer) spriteRenderer->Object().SetActive(false);
    if (disableAttack && attack) attack->Object().SetActive(false);
    // The sprite is already hidden; the object itself lasts another 0.125.
    DestroyObject(0.125f);
}

void ShieldCharge::CreateBurst(Vec2 position, int level, float scale) const {
    if (const auto burst = EarthBurst::CreateBurst(position, skillCat, skillID, level, scale))
        burst->attack->knockbackOverwriteVector = atkVector;
}
