/*
 * Grows a ray, cuts it at walls and times its hits. Start begins the hit timer and takes a first
 * measure; each FixedUpdate then measures again before GapRearm works the collider by that timer.
 * A Ready tick calls PlayOnReadyEffect and Done calls StopBeam, both of which derived rays
 * override.
 */
#include "areaeffects/beams/beam.h"

#include "attacks/attack_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Beam);

void Beam::Bind(Fields& f) {
    f("beamThickness", beamThickness)("maxRange", maxRange)("travelSpeed", travelSpeed);
    f("hitCount", hitCount)("hitInterval", hitInterval);
    f("setKnockbackOverwrite", setKnockbackOverwrite)("destroyDelay", destroyDelay);
}

void Beam::Awake() {
    anim = Get<Animator>();
    beamSprite = Find<SpriteRenderer>("BeamSprite");
    beamStartObj = Find("BeamStart");
    beamTipTrans = Find("BeamTip");
    attack = Find<Attack>("Attack");
    attackCollider = Find<BoxCollider>("Attack");
}

void Beam::Start() {
    // By default 20 hits at 0.125 seconds make a ray of about 2.5 seconds.
    if (hitStopwatchID == noTimer) hitStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, hitCount);
    UpdateRangeVars();
    beamStartObj->SetLocalScale(Vec3(WidthScale(), 1));
    beamTipTrans->SetLocalScale(Vec3(WidthScale(), 1));
    // Set last, so an override of UpdateRangeVars can tell the first measure, taken in Start, from
    // the later ones.
    beamActive = true;
}

void Beam::FixedUpdate() {
    if (!beamActive) return;
    UpdateRangeVars();
    const StopwatchState tick = GapRearm(hitStopwatchID, *attackCollider);
    if (tick == StopwatchState::Ready) PlayOnReadyEffect();
    if (tick == StopwatchState::Done) StopBeam();
}

// What a wall cuts off has to grow again once the beam has swept past it.
void Beam::UpdateRangeVars() {
    // The ray is at least 1 long from the first step. At speed 48 and a step of 0.02 seconds it
    // then gains 0.96 a step until maxRange.
    if (currentMaxRange < maxRange)
        currentMaxRange = std::min(std::max(currentMaxRange + Time::StepLength() * travelSpeed, 1.0f), maxRange);
    currentPosition = Position();
    targetPosition = SpaceQueries::GetLinecastVector(currentPosition, Object().ToWorld({0, currentMaxRange}),
                                                     ChaosCollisions::layerUpperWallAndObst);
    currentMaxRange = currentRange = Distance(currentPosition, targetPosition);

    beamTipTrans->SetPosition(targetPosition);
    beamSprite->Object().SetLocalScale(Vec3(WidthScale().x, currentRange * Sprite::defaultPixelsPerUnit, 1));
    attackCollider->SetSize({beamThickness, currentRange});
    // The box is centred on its offset, so a range of 10 needs an offset of 5 to cover 0 to 10.
    attackCollider->SetOffset({0, currentRange * 0.5f});
    if (setKnockbackOverwrite) attack->knockbackOverwriteVector = (targetPosition - currentPosition).Normalized();
}

void Beam::StopBeam() {
    beamActive = false;
    attackCollider->SetEnabled(false);
    DestroyObject(destroyDelay);
}
