/*
 * Runs the anchor's flight, its streams and its end. FixedUpdate drives it all: it destroys the
 * anchor once lifeStopwatch stops, gives the step to the base during the flight, and after the
 * landing polls the burst timer, which leads to FireStream at each interval and to FinalBurst
 * after the last. OnLanding starts that timer, except over a pit, where overPit also keeps
 * FixedUpdate from polling it. The owner and the skill are read anew for each stream.
 */
#include "attacks/thrown/thunder_anchor.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* ThunderAnchor::Template() { return ::Template::Find("ThrownItems/ThunderAnchor"); }

REGISTER_COMPONENT(ThunderAnchor);

void ThunderAnchor::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("lifeTime", lifeTime)("streamTrans", streamTrans)("burstCount", burstCount)("burstDelay", burstDelay);
    f("hitInterval", hitInterval);
}

void ThunderAnchor::SetParentInfo(const Ref<SceneObject>& givenTrans, const Ref<Health>& givenHealth) {
    parentTrans = givenTrans;
    parentHealth = givenHealth;
}

void ThunderAnchor::SetSkillInfo(std::string_view givenCategory, std::string_view givenID) {
    skillCat = givenCategory;
    skillID = givenID;
}

void ThunderAnchor::SetBurstInfo(int givenCount, float givenDelay, bool givenStart) {
    burstCount = givenCount;
    burstDelay = givenDelay;
    startDelayed = givenStart;
}

// It spins the way it flies.
void ThunderAnchor::ThrowToTargetVector(Vec2 givenPosition) {
    targetPosition = givenPosition;
    InitThrow();
    targetPosition += positionOffset;
    // Set after InitThrow, so that this spin is the one in force. With a rotationCount of 1, a
    // target to the right gives -360; one to the left, or with the same x, gives 360.
    const float turns = givenPosition.x > Position().x ? -rotationCount : rotationCount;
    startRotation = {};
    endRotation = {0, 0, turns * 360};
}

void ThunderAnchor::Start() {
    ThrownItem::Start();
    // Has to be running by the first FixedUpdate, which would otherwise destroy the anchor.
    lifeStopwatch.SetDelay(lifeTime, false, true);
    if (isEmpowered) burstCount = 7;
}

void ThunderAnchor::LateUpdate() {
    if (throwInitiated && !throwComplete && spriteRenderer)
        spriteRenderer->SetSortingLayer(heightLerpValue > 2 ? "UI" : "Actor");
}

void ThunderAnchor::FixedUpdate() {
    if (!lifeStopwatch.IsRunning()) {
        Object().Destroy();
        return;
    }
    if (!throwComplete) {
        ThrownItem::FixedUpdate();
        // Turned after the base step, so this rotation is the one that stands.
        if (spriteTrans)
            spriteTrans->SetLocalRotation(Quat::Euler(Lerp(startRotation, endRotation, PercentComplete())));
        return;
    }
    if (overPit) return;
    switch (TimerService::CheckInterval(burstStopwatchID)) {
        case StopwatchState::Ready: FireStream(); break;
        case StopwatchState::Running: break;
        case StopwatchState::Done:
            // This class does not clear currentLightningStream, so the wait relies on the Ref
            // reading as empty once the stream is gone.
            if (!currentLightningStream) FinalBurst();
            break;
    }
}

void ThunderAnchor::OnLanding() {
    currentPosition = Position();
    // A false answer from CheckCircle is taken to mean a pit. destroyAfterLanding is settled
    // before the base landing runs.
    overPit = !SpaceQueries::CheckCircle(currentPosition, 0.25f, ChaosCollisions::layerPit);
    destroyAfterLanding = overPit;
    ElementalBurst::CreateBurst(LightningBurst::Template(), currentPosition, "", "", 1, 1, false);
    Instantiate<LightningStrike>(LightningStrike::Template(), {.position = currentPosition});
    ThrownItem::OnLanding();
    // With the defaults, five streams are due at 0, 0.75, 1.5, 2.25 and 3 after the landing, or
    // each 0.75 later with startDelayed.
    if (!overPit) burstStopwatchID = TimerService::Begin(startDelayed ? burstDelay : 0, true, burstDelay, burstCount);
}

void ThunderAnchor::FireStream() {
    currentPosition = Position();
    if (!parentTrans || !parentHealth || parentHealth->CurrentHealthValue() < 1) {
        // A lost owner stops the timer, while a tether that is too long or blocked only skips this
        // one stream.
        TimerService::Stop(burstStopwatchID);
        return;
    }
    const Vec2 end = parentTrans->Position();
    // An offset of (10, 7) is about 12.2 long and may fire; (9, 9) is about 12.7 and does not.
    if ((end - currentPosition).Length() > maxDistance) return;
    if (!Entity::HasLineOfSight(currentPosition, end, maxDistance, ChaosCollisions::layerUpperWallAndObst)) return;
    const Vec2 start = streamTrans ? streamTrans->Position() : currentPosition;
    currentLightningStream = Instantiate<LightningStream>(LightningStream::Template(),
                                                          {.position = start, .parent = Object().Parent().Get()});
    if (!currentLightningStream) return;
    currentLightningStream->targetTrans = parentTrans;
    if (currentLightningStream->attack) currentLightningStream->attack->SetAttackInfo(skillCat, skillID, 1, false);
    currentLightningStream->hitInterval = hitInterval;
}

void ThunderAnchor::FinalBurst() {
    ElementalBurst::CreateBurst(LightningBurst::Template(), Position() + Vec2::Up, "", "", 1, 1, false);
    // If another step runs before the object is gone, it takes the destroy branch and does not
    // burst again.
    lifeStopwatch.SetIsRunning(false);
    Object().Destroy();
}
