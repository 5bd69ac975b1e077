/*
 * Throws an axe that lands twice. The first landing makes a small burst and throws the axe on from
 * there along atkVector, and the second makes the full burst and lets the axe be destroyed.
 * SetVars supplies the range, direction and skill that the second throw and both bursts use, so it
 * must run before the first landing. SetFinal turns the axe into the larger closing one.
 */
#include "attacks/thrown/earth_axe.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/util/particle_settings.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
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

const ::Template* EarthAxe::Template() { return ::Template::Find("ThrownItems/EarthAxe"); }

REGISTER_COMPONENT(EarthAxe);

void EarthAxe::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("spriteVars", spriteVars);
}

void EarthAxe::Awake() {
    ThrownItem::Awake();
    spriteTrans = Find("ItemSprite");
    if (spriteTrans) itemSprite = spriteTrans->Get<SpriteRenderer>();
    dustTrailEmitter = Find<ParticleSystem>("DustTrail");
    if (dustTrailEmitter) dustTrailEmitter->Object().SetActive(false);
}

void EarthAxe::SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt, bool givenEmp,
                       float givenRange, Vec2 givenVec, Vec2 givenOffset) {
    skillCat = givenCat;
    skillID = givenID;
    skillLv = givenLv;
    skillUlt = givenUlt;
    isEmpowered = givenEmp;
    atkRange = givenRange;
    atkVector = givenVec;
    atkOffset = givenOffset;
    // Pulls each throw's target back by 0.75 along the attack direction, so a range of 6 lands
    // 5.25 ahead.
    positionOffset = givenVec * -0.75f;
    if (!isEmpowered) return;
    // An empowered axe keeps its usual sprite if the template lists no second one.
    if (itemSprite && spriteVars.size() > 1 && spriteVars[1]) itemSprite->sprite = spriteVars[1];
    atkRadius = 2.75f;
}

void EarthAxe::SetFinal() {
    isFinal = true;
    destroyTime = 1.25f;
    Object().SetLocalScale(Object().LocalScale() * 1.5f);
    // SetVars also writes atkRadius for an empowered axe, so SetFinal has to come after it for the
    // 3 to hold. The scale above multiplies, so a second call would enlarge the axe again.
    atkRadius = 3;
    if (dustTrailEmitter) dustTrailEmitter->Object().SetActive(true);
}

void EarthAxe::ThrowToTargetVector(Vec2 givenPosition) {
    ThrownItem::ThrowToTargetVector(givenPosition);
    // Needs the flight time the base call has just worked out, and rotationCount while it is still
    // positive. A flight of 0.3 seconds with 2 turns gives a sound every 0.1 seconds.
    audioStopwatch.SetDelay(calcFlightTime / (rotationCount + 1));
    targetPosition += positionOffset;
    reverseRotation = givenPosition.x > Position().x;
    if (reverseRotation) {
        spinFrom = leftRotation, spinTo = rightRotation;
        // The sign stays flipped after the throw, so rotationCount must be set afresh before the
        // next one, as OnLanding does.
        rotationCount = -rotationCount;
    } else {
        spinFrom = rightRotation, spinTo = leftRotation;
    }
    // Adds the full turns to the end angle: 2 turns add 720 degrees, and -2 take 720 away.
    spinTo.z += rotationCount * 360;
}

void EarthAxe::FixedUpdate() {
    ThrownItem::FixedUpdate();
    const float t = Math::Clamp01(PercentComplete());
    // Blends the plain numbers and not the shortest way between two angles, which would lose the
    // full turns.
    if (spriteTrans) spriteTrans->SetLocalAngle(spinFrom.z + (spinTo.z - spinFrom.z) * t);
}

void EarthAxe::HandleRotateSprite() {
    ThrownItem::HandleRotateSprite();
    // The stopwatch spaces the spin sounds, so one plays only after the delay set at the throw has
    // passed.
    if (audioStopwatch.IsRunning()) return;
    audioStopwatch.SetIsRunning(true);
    const float pitch = isEmpowered ? Random::Looks().Range(0.7f, 0.75f) : Sounds::StandardPitchRange();
    Sounds::PlayAudioWithDistance("StandardSpinSingle", Position(), nullptr, 24, -1, pitch);
}

void EarthAxe::LateUpdate() {
    // High in its arc the axe is drawn on the upper layer, and it drops back among the actors as
    // it comes down.
    if (itemSprite) itemSprite->SetSortingLayer(heightLerpValue > 2 ? "UI" : "Actor");
}

void EarthAxe::OnLanding() {
    currentPosition = Position();
    hitPit = !SpaceQueries::CheckCircle(currentPosition, 0.25f, ChaosCollisions::layerPit);
    // Set before the base landing runs. The first drop must outlive its landing, because the same
    // axe is thrown again.
    enableFloorContactOnLanding = destroyAfterLanding = !isFirstDrop;
    ThrownItem::OnLanding();
    if (!isFirstDrop) {
        Burst(currentPosition, skillLv, atkRadius);
        StrikeEffects(currentPosition, true);
        if (isFinal) {
            // Only the sprite and the trail are ended here, not the object itself.
            if (itemSprite) itemSprite->Object().SetActive(false);
            if (dustTrailEmitter) dustTrailEmitter->Stop();
        }
        return;
    }
    isFirstDrop = false;
    Burst(currentPosition, 1, 1.5f);
    StrikeEffects(currentPosition, false);
    if (isFinal) {
        // Both branches give rotationCount a positive value again, which ThrowToTargetVector
        // needs.
        baseFlightTime = 1, rotationCount = 6, throwHeight = 6;
    } else {
        baseFlightTime = 0.3f, rotationCount = 2, throwHeight = isEmpowered ? 4 : 3.5f;
    }
    // Measured from where the axe landed, not from its thrower.
    ThrowToTargetVector(atkOffset + currentPosition + atkVector * atkRange);
}

void EarthAxe::Burst(Vec2 point, int level, float radius) {
    earthBurst = EarthBurst::CreateBurst(point, "", "", 1, radius);
    if (!earthBurst) return;
    if (useReducedEffects) {
        // Many axes strike at once: fewer rocks fly.
        earthBurst->skipParticleEmit = true;
        if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
            rubble->EmitSingle({2, point, ParticleSystemOverride{.startSpeed = 4}});
    }
    burstAtk = earthBurst->attack;
    if (!burstAtk) return;
    burstAtk->SetAttackInfo(skillCat, skillID, level, skillUlt);
    // Targets are pushed along the attack and not away from the middle of the burst.
    burstAtk->knockbackOverwriteVector = atkVector;
    // The first drop is always level 1, so a final axe holds those it hits there four times as
    // long, ready for the second landing.
    if (isFinal && level == 1 && burstAtk->atkInfo) burstAtk->atkInfo->hitStunDurationModifier = 4;
}

void EarthAxe::StrikeEffects(Vec2 point, bool crack) const {
    Sounds::PlayAt("EarthExplosion", point, 0.9f);
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(100, 1, -1, -1, point);
    // Over a pit there is no floor to mark, so only the sound and dust remain. OnLanding must set
    // hitPit before it calls this.
    if (hitPit) return;
    if (crack) EmitEffect("FloorCrackEmitter", {1, point});
    EmitEffect(isEmpowered ? "FloorCraterLarge" : "FloorCrater", {1, point});
    ShakeCamera(0.25f);
}
