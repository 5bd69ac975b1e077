/*
 * A summoned weapon hovers by its caster, swings to a release point, flies and bursts, with
 * eleIndex choosing its look, sounds and burst. FixedUpdate holds the state machine: releaseQueued
 * ends the hover, and relCompleted hands the movement over to the base projectile. FireWeapon
 * works out the swing in advance, and FixedUpdate plays it by the share of its time that has
 * passed. ResetProjectile has two roles, since before a release it starts one instead of ending
 * the weapon.
 */
#include "attacks/projectiles/chaos/chaos_weapon.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/bursts/neutral_burst.h"
#include "areaeffects/bursts/wind_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/element_type.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* ChaosWeapon::Template() { return ::Template::Find("Projectiles/ChaosWeapon"); }

REGISTER_COMPONENT(ChaosWeapon);

namespace {
constexpr float burstScale = 2.5f;

// What the end burst's skill id gets for each element; the blade and the shard of chaos use the arcana's own.
constexpr std::string_view elementSuffix[] = {"", "Fire", "Air", "Earth", "Lightning", "Water", ""};
// Indexed by eleIndex, like the suffixes above. InitElement reads just entries 1 to 5 and
// otherwise leaves the element at its default, which is chaos too.
constexpr ElementType elementOf[] = {ElementType::Chaos,     ElementType::Fire,  ElementType::Air,  ElementType::Earth,
                                     ElementType::Lightning, ElementType::Water, ElementType::Chaos};

// Keeps a lookup inside the seven-entry tables: 9 becomes 6.
int Clamped(int index) { return std::clamp(index, 0, 6); }
}  // namespace

void ChaosWeapon::Bind(Fields& f) {
    Projectile::Bind(f);
    f("eleSprites", eleSprites)("fireEffectObj", fireEffectObj)("windEffectObj", windEffectObj);
}

void ChaosWeapon::Awake() {
    Projectile::Awake();
    // Without this component the weapon stays where it is instead of following.
    movement = Get<Movement>();
}

// Has to come before Start, where InitElement picks the sprite and effects from eleIndex.
void ChaosWeapon::SetVars(std::string_view givenCat, std::string_view givenID, SceneObject* givenTrans, float givenDur,
                          int givenEleIndex, int givenPosIndex) {
    skillCat = givenCat;
    skillID = givenID;
    followTrans = givenTrans;
    flyTime = givenDur;
    eleIndex = givenEleIndex;
    posIndex = givenPosIndex;
}

void ChaosWeapon::UpdateOffset(Vec2 direction) {
    followVec = Vec3(direction, 0);
    // Taking 3 from the index centres the seven places on the middle one: 0 to 6 become -3 to 3.
    // The result is scaled to 2 units.
    followOffset = Vec3(Geometry::GetRotatedCircleVector(16, posIndex - 3, -direction) * 2, 0);
    SetDirection(direction.x < 0);
}

void ChaosWeapon::SetDirection(bool facingLeft) {
    // The two flags are opposites in meaning, so when they differ the weapon already faces the
    // right way.
    if (isBladeRight != facingLeft) return;
    isBladeRight = !facingLeft;
    Object().SetLocalScale(facingLeft ? GameNumbers::Vector3NegativeX : Vec3::One);
}

void ChaosWeapon::InitElement() {
    const int index = Clamped(eleIndex);
    if (projectileSpriteRenderer && index < static_cast<int>(eleSprites.size()) && eleSprites[index])
        projectileSpriteRenderer->sprite = eleSprites[index];
    // The blade, the gust and the icicle turn in flight; the others point along their way.
    rotation = Spins();
    if (eleIndex >= 1 && eleIndex <= 5) currentElement = elementOf[index];
    if (eleIndex == 1 && fireEffectObj) fireEffectObj->SetActive(true);
    if (eleIndex == 2 && windEffectObj) windEffectObj->SetActive(true);
    // The aura and the snow below follow the weapon, so EndBurst has to stop them.
    if (eleIndex == 4)
        lightningEffect = PlayEffect("LightningAuraEffect", {.emissionRate = 5,
                                                             .position = Position(),
                                                             .overrides = ParticleEffectOverrides::RadiusZero,
                                                             .followTransform = Object()});
    if (eleIndex == 5)
        iceEffect = PlayEffect("SnowEmitter", {.emissionRate = 5, .position = Position(), .followTransform = Object()});
}

void ChaosWeapon::Start() {
    // Comes before the base start, so that the sprite and the rotation flag are already set when
    // that runs.
    InitElement();
    Projectile::Start();
    // The fly time is the buff's; the hit box and the walls wait for the release.
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(false);
    if (wallCollider) wallCollider->SetEnabled(false);
}

void ChaosWeapon::Update() {
    Projectile::Update();
    // Waits for the spawn animation to end, then idles from a random point at a random speed, so
    // that the weapons round one caster don't move in step.
    if (spawnAnimPlayed || !anim || !AnimPlayed(anim)) return;
    spawnAnimPlayed = true;
    anim->Play("Idle", Random::Looks().Range(0.0f, 1.0f));
    AdjustAnimSpeed(anim, "Idle", Random::Looks().Range(0.75f, 1.625f));
}

void ChaosWeapon::FixedUpdate() {
    // The base step is held back until the swing is over, as hover and swing place the weapon
    // themselves.
    if (relCompleted) return Projectile::FixedUpdate();
    if (!releaseQueued) {
        if (followTrans && movement)
            movement->MoveToTarget(followTrans->Position() + followOffset.XY(), 0, 0, false, false);
        return;
    }
    const float t = std::clamp(TimerService::GetTimePercentage(relStopwatchID), 0.0f, 1.0f);
    relLerpValue = t;
    // Starts from the present position on every step, not from a fixed point, so the weapon closes
    // in faster than evenly: at t = 0.5 it covers half of what is left. At t = 1 it stands exactly
    // on relPos.
    SetPosition(Lerp(Position(), relPos, t));
    if (anim) anim->Play("Attack", 0);
    if (Spins()) {
        // rotationVector holds the turn of the whole swing here: 2 rotations a second over 0.5 s
        // make 360 degrees, of which t = 0.25 shows 90.
        if (projectileSprite) projectileSprite->SetLocalRotation(Quat::Euler(rotationVector * t));
    } else {
        // The turn is finished at t = 0.8, since 1.25 * 0.8 = 1, and the weapon points steadily
        // for the last fifth.
        Object().SetLocalRotation(Quat::Euler(Lerp(startRotationVec, endRotationVec, std::min(1.25f * t, 1.0f))));
    }
    if (t < 1) return;
    relCompleted = true;
    moveVector = relVec;
    if (attackBox) {
        // The attack info is set before the collider is switched on, so the first touch already
        // carries the skill's numbers.
        attackBox->SetAttackInfo(skillCat, skillID, 1, false);
        if (attackBox->collider) attackBox->collider->SetEnabled(true);
    }
    if (wallCollider) wallCollider->SetEnabled(true);
    disableOnHit = true;
    // Replaces the buff's duration with a short flight of its own.
    flyTime = 0.35f;
    RefreshFlightTime(false);
    PlayShootEffects();
    // From here on the vector is a rate in degrees per second, no longer the swing's total.
    if (Spins()) rotationVector = {0, 0, rotationsPerSecond * 360};
}

void ChaosWeapon::FireWeapon(Vec2 releasePosition, Vec2 aim) {
    releaseQueued = true;
    relTime = draws.Of(skillCat, skillID).Range(0.45f, 0.55f);
    relStopwatchID = TimerService::Begin(relTime);
    // The swing ends 0.8 past the release point, on the line from the weapon through it: from (0,
    // 0) with a release at (2, 0) it ends at (2.8, 0).
    relPos = releasePosition + (releasePosition - Position()).Normalized() * 0.8f;
    // Aims at a point 6 ahead of the release point, so weapons coming from different sides
    // converge there. With that swing and an aim of (0, 1), the way is (2, 6) - (2.8, 0) = (-0.8,
    // 6), made unit length.
    relVec = (releasePosition + aim * 6 - relPos).Normalized();
    startRotationVec = Object().LocalRotation().EulerAngles();
    endRotationVec = Geometry::GetRotationVector(relVec);
    // Adds a full turn in the direction the weapon already has to go: 30 to 90 degrees becomes 30
    // to 450, and 90 to 30 becomes 90 to -330, 420 degrees either way.
    endRotationVec.z += endRotationVec.z > startRotationVec.z ? 360.0f : -360.0f;
    RefreshFlightTime(false);
    SetDirection(relVec.x < 0);
    // The pointing weapons use the start and end rotations above; the spinning ones need the total
    // set below.
    if (!Spins()) {
        Sounds::PlayAt("StandardSpinSingle", Position(), 0.9f);
        return;
    }
    rotationVector = {0, 0, rotationsPerSecond * 360 * relTime};
    Sounds::PlayAudioWithDistance("StandardSpin", Position());
}

void ChaosWeapon::PlayShootEffects() {
    const Vec2 at = Position();
    const Vec3 along = Geometry::GetRotationVector(relVec);
    // Looks and sounds only. The index isn't clamped here, so the default takes the chaos shard
    // and whatever lies outside 0 to 5.
    switch (eleIndex) {
        case 0:
            EmitEffect("MetalSparkEmitter", {6, at});
            Sounds::PlayAudioWithDistance("StandardHeavySwing", at);
            break;
        case 1:
            EmitMuzzleBurst(3, at, relVec);
            Sounds::PlayAudioWithDistance("FireballCast", at);
            break;
        case 2:
            EmitEffect("SpinningCircleBurst", {1, at, ParticleEffectOverrides::StartLifeTime0p5, along});
            Sounds::PlayAt("WindBlastSharp", at, 1.1f);
            break;
        case 3:
            EmitEffect("RockBurstDirectionalEffect", {4, at, {}, along});
            Sounds::PlayAudioWithDistance("ThrowBoulder", at);
            break;
        case 4:
            EmitEffect("LightningHitEffect", {4, at});
            Sounds::PlayAt("TeleStrike", at, 1.25f);
            break;
        case 5:
            EmitEffect("IcicleBreakEffect", {6, at});
            Sounds::PlayAt("FrostSwing", at);
            break;
        default:
            EmitEffect("ChaosLightningBurst", {2, at});
            Sounds::PlayAt("ChaosBeamStart", at);
            break;
    }
}

void ChaosWeapon::ResetProjectile() {
    // The base reset is skipped on this path, so the weapon lives on through swing and flight, and
    // the next reset ends it.
    if (!releaseQueued) {
        // Its buff ran out while it hovered: it lets itself go, outward from the caster.
        FireWeapon(Position(), (followVec.XY() - followOffset.XY() * 0.25f).Normalized());
        return;
    }
    // Lets the end burst happen once, however often a reset arrives.
    const bool first = !std::exchange(resetDone, true);
    Projectile::ResetProjectile();
    if (first) EndBurst();
}

void ChaosWeapon::EndBurst() {
    const Vec2 at = Position();
    // The flame looks up the skill id with "Fire" added, while the blade and the chaos shard use
    // the id unchanged.
    const std::string id = skillID + std::string(elementSuffix[Clamped(eleIndex)]);
    Ref<ElementalBurst> burst;
    switch (eleIndex) {
        case 0:
            // The blade's burst uses level 3 of its skill and the chaos shard's level 2; the
            // others use level 1.
            burst = NeutralBurst::CreateBurst(at, skillCat, id, 3, burstScale);
            Sounds::PlayAt("MetalBreak", at);
            break;
        case 1:
            burst = FlameBurst::CreateBurst(at, skillCat, id, 1, burstScale, true);
            Sounds::PlayAt("FireArcEnd", at);
            if (fireEffectObj) fireEffectObj->SetActive(false);
            break;
        case 2:
            burst = WindBurst::CreateBurst(at, skillCat, id, 1, burstScale);
            Sounds::PlayAt("WindBlastDeep", at, 1.1f);
            if (windEffectObj) windEffectObj->SetActive(false);
            break;
        case 3:
            burst = EarthBurst::CreateBurst(at, skillCat, id, 1, burstScale);
            Sounds::PlayAt("ChessPiece", at);
            break;
        case 4:
            burst = LightningBurst::CreateBurst(at, skillCat, id, 1, burstScale);
            Sounds::PlayAt("LightningBurst", at);
            if (lightningEffect) {
                // Let go before stopping, so the aura no longer depends on the weapon's object
                // while it fades.
                lightningEffect->followTransform = nullptr;
                lightningEffect->Stop();
            }
            break;
        case 5:
            burst = IceBurst::CreateBurst(at, skillCat, id, 1, burstScale);
            Sounds::PlayAt("IceExplode", at);
            break;
        default:
            burst = ChaoticBurst::CreateBurst(at, skillCat, id, 2, burstScale);
            Sounds::PlayAt("ChaosShot", at);
            break;
    }
    if (iceEffect) iceEffect->Stop();
    // The burst pushes along the weapon's flight, not outward from its centre.
    if (burst && burst->attack) burst->attack->knockbackOverwriteVector = relVec;
}
