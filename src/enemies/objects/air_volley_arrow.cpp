/*
 * Takes an arrow through a chain of steps that each run once, marked by flags that are set and not
 * cleared again. `Update` waits for the shot clip, then the time out of sight, then the landing
 * clip, and calls `Hover`, `Dive` and `Land` in turn. From there `FixedUpdate` takes over, counts
 * the strikes on a repeating timer and ends in `DieDown`. `Hover` settles `targetPosition`, which
 * the trail, the bursts and the fist then share.
 */
#include "enemies/objects/air_volley_arrow.h"

#include "areaeffects/air/tumble_fist.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* AirVolleyArrow::Template() { return ::Template::Find("EnemySkills/AirVolleyArrow"); }

REGISTER_COMPONENT(AirVolleyArrow);

namespace {

constexpr float dustRadius = 0.05f;

}  // namespace

void AirVolleyArrow::Bind(Fields& f) {
    f("attack", attack)("anim", anim)("windPartSys", windPartSys)("dustEffect", dustEffect);
    f("targetOffsetRange", targetOffsetRange)("landDelay", landDelay)("useCastingCircle", useCastingCircle);
    f("atkRadius", atkRadius)("hitDelay", hitDelay)("maxHitCount", maxHitCount)("isLarge", isLarge);
}

void AirVolleyArrow::Start() {
    Shoot();
    // `Hover` reads `atkRadius` again for the casting circle, so a change between the two would
    // make the circle and the hit box differ.
    attack->Get<CircleCollider>()->SetRadius(atkRadius);
    PlayAtPitch("WindArrowEnd", Position(), 1.1f);
}

void AirVolleyArrow::Shoot() { anim->Play("Shoot", 0); }

void AirVolleyArrow::Update() {
    if (!landStarted) {
        if (AnimPlayed(anim)) Hover();
    } else if (!landAnimStarted) {
        if (!landTimer.IsRunning()) Dive();
    } else if (!landCompleted && AnimPlayed(anim)) {
        Land();
    }
}

bool AirVolleyArrow::SetLandingPosition() {
    constexpr int maxTries = 5;
    constexpr float tipRadius = 0.125f;
    // The target's place is read when the arrow goes out of sight, so a target that moves during
    // `landDelay` can leave the spot.
    if (targetTransform) targetPosition = targetTransform->Position();
    Rng& draws = offsetDraws ? *offsetDraws : Random::Of(Purpose::Combat);
    // With a `targetOffsetRange` of 2 each try takes a new direction at distance 2 from the aim.
    // With a range of 0 each try tests the same spot, so a pit under the aim fails all five.
    for (int attempt = 0; attempt < maxTries; ++attempt) {
        // An arrow that lands on its aim draws nothing.
        const Vec2 spot =
            targetOffsetRange > 0 ? targetPosition + draws.Direction() * targetOffsetRange : targetPosition;
        if (!SpaceQueries::CheckCircle(spot, tipRadius, ChaosCollisions::layerPit)) continue;
        // Written only on success: the tries before it all measure from the unchanged aim.
        targetPosition = spot;
        return true;
    }
    return false;
}

void AirVolleyArrow::Hover() {
    landStarted = true;
    anim->Play("Hidden");
    // With nowhere to land the arrow is removed here, without a casting circle or a strike.
    if (!SetLandingPosition()) return ResetVolley();
    landTimer.SetDelay(landDelay, false, true);
    // The object itself moves to the spot, which is why `DieDown` can use `Position()` for its
    // effects.
    SetPosition(targetPosition);
    if (!useCastingCircle) return;
    castingCircle = CastingCirclePool::Spawn(
        "Draw", targetPosition,
        {.parentObj = Object(), .unitSizeX = atkRadius, .color = CastingCircle::enemyColor, .drawTime = 0.05f});
}

void AirVolleyArrow::Dive() {
    landAnimStarted = true;
    anim->Play("Land", 0);
    EmitTrail("WindTrail", targetPosition + Vec2(0, 6), targetPosition + Vec2(0, 2.5f), {.startLifetime = 0.33f});
}

void AirVolleyArrow::Land() {
    landCompleted = true;
    anim->Play("Hidden");
    hitCDStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, maxHitCount);
    CastingCirclePool::Release(castingCircle, Object());
    windPartSys->Play();
    dustEffect->Play();
    EmitEffect("SpinningAirBurst", {1, targetPosition + Vec2(0, 0.25f)});
    EmitEffect("SpinningAirBurst", {1, targetPosition + Vec2(0, 0.5f), {}, GameNumbers::Vector3AngleDown});
    EmitEffect("SpinningAirBurst", {1, targetPosition + Vec2(0, 0.75f)});
    EmitEffect("SpinningCircleBurst", {1, targetPosition});
    EmitDustCircle(40, dustRadius, targetPosition);
    ShakeCamera(0.2f);
    if (isLarge) LeaveTumbleFist();
    Sounds::PlayAudioWithDistance("WindArrowEnd", targetPosition);
}

// The fist carries the arrow's own hit record, since no skill row of its own would know the arrow's owner.
void AirVolleyArrow::LeaveTumbleFist() const {
    // The fist is made under the arrow's parent, not under the arrow, so that it does not hang on
    // an object that `DieDown` removes.
    const auto fist = Spawning::MakeCopy<TumbleFist>(TumbleFist::Template(), Object().Parent().Get(), targetPosition);
    if (attack && attack->atkInfo) fist->attack->SetAttackInfo(*attack->atkInfo);
}

void AirVolleyArrow::FixedUpdate() {
    // `finished` keeps `DieDown` from running twice should another step come before the object is
    // gone.
    if (!landCompleted || finished) return;
    const StopwatchState tick = GapRearm(hitCDStopwatchID, *attack->collider);
    if (tick == StopwatchState::Done) return DieDown();
    // One interval left means that the strike now due is the last, so the level is raised just for
    // it.
    if (tick == StopwatchState::Ready && TimerService::GetRemainingIntervals(hitCDStopwatchID) == 1) {
        ShakeCamera(0.25f);
        attack->ChangeAttackInfoLevel(2);
    }
}

void AirVolleyArrow::DieDown() {
    finished = true;
    // The particle systems must be let go before `ResetVolley` destroys the arrow that holds them.
    LeaveToFade(windPartSys);
    LeaveToFade(dustEffect);
    EmitDustCircle(12, dustRadius, Position());
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
    // The turn is for looks alone and is drawn from `Random::Looks`, apart from the draws that
    // choose the landing spot.
    const Vec3 turn = Random::Looks().Value() < 0.5f ? Vec3::Zero : GameNumbers::Vector3AngleDown;
    EmitEffect("WindTwirlSmallEffect",
               {1, Position() + Vec2(0, 0.25f), ParticleEffectOverrides::StartColorAlpha0p25, turn});
    ResetVolley();
}
