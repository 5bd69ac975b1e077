/*
 * Drives a stone wheel through spin-up, rolling, grinding and breaking. Start plays the spawn clip
 * for the direction and then arms the wheel; targetVector must be set by then. FixedUpdate owns
 * the phases and the speed, while Update lays the rift trail and keeps the sound going. EntityHit
 * switches FixedUpdate from rolling to a counted series of strikes, after which the lifetime no
 * longer matters. Both ways end in Disable, and destroyQueued stops the two update methods from
 * doing more.
 */
#include "areaeffects/earth/earth_wheel.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* EarthWheel::Template() { return ::Template::Find("AreaEffects/EarthWheel"); }

REGISTER_COMPONENT(EarthWheel);

void EarthWheel::Bind(Fields& f) {
    f("largeVersion", largeVersion)("maxHitCount", maxHitCount)("hitDelay", hitDelay);
    f("minMoveSpeed", minMoveSpeed)("maxMoveSpeed", maxMoveSpeed)("maxAnimSpeed", maxAnimSpeed);
}

void EarthWheel::Awake() {
    spriteRenderer = GetInChildren<SpriteRenderer>();
    anim = Get<Animator>();
    attack = GetInChildren<Attack>(Inactive::Include);
    if (attack) atkCollider = attack->Get<BoxCollider>();
    if (const Ref<SceneObject> feet = Object().Find("FloorContact")) preventFallCollider = feet->Get<BoxCollider>();
    movement = Get<Movement>();
}

void EarthWheel::Start() {
    PlayAnim();
    Activate();
}

void EarthWheel::PlayAnim() {
    const std::string baseName = largeVersion ? "" : "Small";
    // Degrees away from straight up, from 0 to 180, the same for left and right. A zero vector
    // counts as up instead of being normalized, and the clamp keeps rounding from pushing acos out
    // of its range.
    const float d = targetVector.LengthSquared() < 1e-10f
                        ? 0
                        : std::acos(Math::Clamp(targetVector.Normalized().y, -1.0f, 1.0f)) * Math::RadToDeg;
    const bool right = targetVector.x >= 0;
    std::string suffix = "SpawnUp";
    floorCrackOffset = {0, 1};
    float spriteAngle = 0;
    // Up to 30 degrees the defaults above stand, and so they do beyond 150: a wheel going straight
    // down uses the SpawnUp clip as well.
    if (d <= 30) {
    } else if (d <= 60) {
        suffix = "SpawnUpRight", floorCrackOffset = {1, 1};
    } else if (d <= 120) {
        suffix = "SpawnRight", floorCrackOffset = {1, 0};
    } else if (d <= 150) {
        // Down-right has no clip of its own here: the up-right one is turned by a quarter. For d =
        // 135 on the left side the angle is 90, because the sprite is mirrored too.
        suffix = "SpawnUpRight", floorCrackOffset = {1, -1}, spriteAngle = right ? -90 : 90;
    }
    if (spriteRenderer) {
        spriteRenderer->Object().SetLocalAngle(spriteAngle);
        if (!right) spriteRenderer->Object().SetLocalScale({-1, 1});
    }
    if (!right) floorCrackOffset.x = -floorCrackOffset.x;
    animStr = baseName + suffix;
    if (anim) anim->Play(animStr, 0);
    currentPosition = Position();
    // Normalizing first gives diagonals the same reach as straight directions: (1, 1) becomes
    // about (0.71, 0.71), then about (0.64, 0.64) for a large wheel.
    floorCrackOffset = floorCrackOffset.LengthSquared() < 1e-10f ? Vec2::Zero : floorCrackOffset.Normalized();
    floorCrackOffset *= largeVersion ? 0.9f : 0.5f;
    // One crack at the centre and one on either side of it along the wheel's path.
    for (const Vec2 spot : {currentPosition, currentPosition + floorCrackOffset, currentPosition - floorCrackOffset})
        EmitEffect("FloorCrackEmitter", {1, spot});
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({4, currentPosition, RockDebrisEmitter::CircleExplosionOverride});
}

void EarthWheel::Activate() {
    lifeTimer.SetIsRunning(true);
    speedUpTimer.SetIsRunning(true);
    spinTimer.SetIsRunning(true);
    trailTimer.SetIsRunning(true);
    currentSpeed = 0;
    if (movement) movement->moveVector = targetVector;
    const float angle = Geometry::GetRotationAngle(targetVector);
    for (const Ref<BoxCollider>& box : {atkCollider, preventFallCollider}) {
        if (!box) continue;
        // This multiplies the present scale, so Activate must run just once: a second call would
        // shrink a small wheel's boxes from 0.75 to 0.5625.
        if (!largeVersion) box->Object().SetLocalScale(box->Object().LocalScale() * 0.75f);
        box->Object().SetAngle(angle);
    }
    if (attack) {
        attack->entityCollisionEventHandlers.Add(this, &EarthWheel::EntityHit);
        // The attack is switched on after its handler is added and its box turned, so no strike
        // from it can come before EntityHit listens.
        attack->Object().SetActive(true);
    }
    Sounds::PlayAudioWithDistance("EarthCrumble", Position(), nullptr, Sounds::standardMaxDistance, -1, 1.1f);
}

void EarthWheel::FixedUpdate() {
    if (destroyQueued) return;
    if (!spinCompleted) {
        spinLerpValue = spinTimer.TimePercentage();
        // The clip speeds up with the spin: halfway through, with maxAnimSpeed at 1.25, it plays
        // at 0.625. The wheel does not move until the spin is complete.
        if (anim) anim->SetSpeed(Math::Clamp01(spinLerpValue) * maxAnimSpeed);
        spinCompleted = spinLerpValue >= 1;
        if (!spinCompleted) return;
    }
    // Uses the speed worked out in the previous step. On the first moving step that is still 0,
    // hence the small floor.
    if (movement) movement->MoveToMoveVector(std::max(currentSpeed, 0.001f));
    if (entityHit) {
        const StopwatchState state = TimerService::CheckInterval(hitCDStopwatchID);
        if (state == StopwatchState::Done) return Disable();
        // The box is off for the step of each beat and on in between, so every beat can strike the
        // same creature anew. With the defaults, 14 strikes at 0.1 apart take about 1.4.
        if (atkCollider) atkCollider->SetEnabled(state != StopwatchState::Ready);
        return;
    }
    if (!speedUpCompleted) {
        const float t = speedUpTimer.TimePercentage();
        // Smooth ease from 0 to 1, gentle at both ends. At t = 0.5 it gives 0.5, so the default
        // speed is 2.25 + 37.75 * 0.5 = 21.125. The timer started together with the spin, so t is
        // already about 0.2 when rolling begins.
        const float eased = Math::Clamp01(t * t * (3 - 2 * t));
        currentSpeed = minMoveSpeed + (maxMoveSpeed - minMoveSpeed) * eased;
        speedUpCompleted = t >= 1;
        if (t > 0.13f && usingSlowTrailInterval) SetTrailInterval(trailIntervalFast);
    }
    if (!lifeTimer.IsRunning()) Disable();
}

void EarthWheel::Update() {
    if (destroyQueued) return;
    const Vec2 p = Position();
    if (!trailTimer.IsRunning()) {
        // At full speed the first rift stores prevPos, with zero meaning not stored yet. If a
        // later rift finds the wheel still within 1 of that point, it is being held up, and the
        // rifts are spaced out so they don't pile up on one spot.
        if (speedUpCompleted && !entityHit && !usingSlowTrailInterval) {
            if (prevPos == Vec2::Zero) {
                prevPos = p;
            } else if ((p - prevPos).Length() < 1) {
                SetTrailInterval(trailIntervalSlow);
            }
        }
        trailTimer.SetIsRunning(true);
        EmitTrail("FloorRift", p + targetVector, p - targetVector);
    }
    wheelAudio = Sounds::PlayIfNotPlaying("Drill", wheelAudio.Get(), &Object(), false, -1, 0.1f);
}

void EarthWheel::SetTrailInterval(float interval) {
    // The exact float comparison works because callers pass the two constants themselves.
    usingSlowTrailInterval = interval == trailIntervalSlow;
    trailTimer.SetDelay(interval);
}

void EarthWheel::EntityHit(Entity* entity) {
    // Destructible things don't stop the wheel, and after the first creature further hits are
    // ignored here.
    if (entityHit || !entity || IsDestructible(*entity)) return;
    entityHit = true;
    SetTrailInterval(trailIntervalSlow);
    spinTimer.SetIsRunning(false);
    // The attack is already active during spin-up, so a hit can come before the spin ends. Without
    // this, FixedUpdate would stay in its spin branch and not reach the strikes.
    spinCompleted = true;
    if (movement) movement->EndMovement();
    currentSpeed = minMoveSpeed;
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &EarthWheel::EntityHit);
    if (atkCollider) atkCollider->SetSize({atkCollider->Size().x, 3});
    hitCDStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, maxHitCount);
}

void EarthWheel::Disable() {
    // Set first, as FixedUpdate and Update test it before doing anything.
    destroyQueued = true;
    if (attack) attack->Object().SetActive(false);
    currentPosition = Position();
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(30, 0.2f, 5, -1, currentPosition);
    for (const Vec2 spot : {currentPosition - targetVector * 0.5f, currentPosition + targetVector * 0.5f}) {
        if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
            rubble->EmitSingle({4, spot, RockDebrisEmitter::SmallCircleExplosionOverride});
    }
    if (const auto rubble = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        rubble->EmitSingle({4, currentPosition, RockDebrisEmitter::SmallCircleExplosionOverride});
    if (wheelAudio) wheelAudio->Stop();
    Sounds::PlayAt("RockFormShort", currentPosition);
    DestroyObject();
}

void EarthWheel::OnDestroy() {
    // Needed as well when the wheel is destroyed without passing through Disable: the timer lives
    // in TimerService under its id, not in this object.
    TimerService::Stop(hitCDStopwatchID);
    if (wheelAudio) wheelAudio->Stop();
}
