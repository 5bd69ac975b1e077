/*
 * Drops a javelin from a set height and bursts it once or twice. InitJavelin plans the fall and,
 * given a delay, holds it until Update lets it go. OnLanding makes the first burst and picks one
 * of three endings, which FixedUpdate carries out. A stopped lifeStopwatch is the shared signal
 * for removal: FixedUpdate sees it on a later step and destroys the object after destroyTime,
 * which must be settled by then.
 */
#include "attacks/thrown/thunder_javelin.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/geometry.h"
#include "core/space_queries.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ThunderJavelin::Template() { return ::Template::Find("ThrownItems/ThunderJavelin"); }

REGISTER_COMPONENT(ThunderJavelin);

void ThunderJavelin::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("lightningEmitter", lightningEmitter)("lightningAuraEmitter", lightningAuraEmitter);
    f("useSecondaryBurst", useSecondaryBurst)("playAudio", playAudio)("landRadius", landRadius);
    f("burstRadius", burstRadius)("delayTime", delayTime);
}

void ThunderJavelin::InitJavelin(std::string_view givenCat, std::string_view givenID, int givenLev, bool givenUlt,
                                 float givenStart, float givenEnd, Vec2 givenTarget) {
    skillCat = givenCat;
    skillID = givenID;
    skillLev = givenLev;
    isUltimate = givenUlt;
    throwHeight = givenStart;
    // The heights go in before the throw that uses them.
    ForceNewHeights(givenStart, givenEnd);
    ThrowToTargetVector(givenTarget);
    if (delayTime > 0) {
        delayStopwatchID = TimerService::Begin(delayTime);
        // Paused only after the throw has been set up, since before that there is no flight to
        // hold.
        PauseThrow();
        delayStarted = true;
        if (anim) anim->Play("Form");
    }
}

void ThunderJavelin::Start() {
    ThrownItem::Start();
    lifeStopwatch.SetIsRunning(true);
    if (playAudio) Sounds::PlayAt("TeleStrike", Position(), 1.2f);
}

// The head leans a little towards where it falls.
void ThunderJavelin::InitThrow() {
    ThrownItem::InitThrow();
    if (!spriteTrans || !spriteRenderer) return;
    currentPosition = Position() + spriteTrans->LocalPosition();
    // A target 2 to the right gives a dx of 0.5, a lean of about 27 degrees from straight down.
    // From 4 on, dx stays at 1, which is 45 degrees.
    const float dx = Math::Clamp((targetPosition.x - currentPosition.x) * 0.25f, -1.0f, 1.0f);
    const Vec2 lean{dx, -1};
    calcRotationVector = lean.Length() < 0.00001f ? Vec2{} : lean.Normalized();
    spriteTrans->SetLocalRotation(Geometry::GetRotationQuaternion(calcRotationVector));
    spriteRenderer->SetEnabled(true);
    spriteRenderer->SetSortingLayer("UI");
}

void ThunderJavelin::Update() {
    if (delayStarted && !destroyQueued && TimerService::Check(delayStopwatchID)) {
        ResumeThrow();
        delayStarted = false;
    }
}

void ThunderJavelin::LateUpdate() {
    // Above a height of 2 it is drawn in the UI layer, at 2 or below in the Actor layer.
    if (throwInitiated && !throwComplete && spriteRenderer)
        spriteRenderer->SetSortingLayer(heightLerpValue > 2 ? "UI" : "Actor");
}

void ThunderJavelin::OnLanding() {
    ThrownItem::OnLanding();
    currentPosition = Position();
    ElementalBurst::CreateBurst(LightningBurst::Template(), currentPosition, skillCat, skillID, skillLev, landRadius,
                                isUltimate);
    EmitEffect("BurnMarkXSmallEmitter", {1, currentPosition});
    Sounds::PlayAt("IonSpike", currentPosition);
    // A false answer is taken to mean a pit. FixedUpdate checks lifeStopwatch before the second
    // burst, so stopping it here means that burst does not come.
    if (!SpaceQueries::CheckCircle(currentPosition, 0.25f, ChaosCollisions::layerPit)) {
        lifeStopwatch.SetIsRunning(false);
        destroyTime = 0;
    } else if (useSecondaryBurst) {
        destroyTime = 0;
        // lifeStopwatch is left running, because stopping it here would destroy the javelin before
        // its second burst.
        burstStopwatch.SetIsRunning(true);
        if (spriteRenderer) spriteRenderer->SetSortingLayer("Actor");
        // The field plays for as long as the wait, 0.5, and has a radius of 2.25 with the default
        // burstRadius.
        PlayEffect("LightningField", {.emissionRate = 20,
                                      .position = currentPosition,
                                      .overrides = {.radius = burstRadius - 0.25f},
                                      .playTime = burstStopwatch.Delay(),
                                      .followTransform = Object()});
        if (lightningAuraEmitter) lightningAuraEmitter->SetActive(true);
        if (lightningEmitter) {
            lightningEmitter->SetActive(true);
            // The inverse cancels the sprite's lean, for an emitter that turns with the sprite.
            if (spriteTrans) lightningEmitter->SetLocalRotation(spriteTrans->LocalRotation().Inverse());
        }
        ShakeCamera(0.25f);
    } else {
        lifeStopwatch.SetIsRunning(false);
        if (anim) anim->Play("Fade");
        // Leaves a moment for the fade clip to show.
        destroyTime = 0.25f;
    }
}

void ThunderJavelin::FixedUpdate() {
    if (destroyQueued) return;
    if (!lifeStopwatch.IsRunning()) {
        // Destroy is asked for once, even when destroyTime keeps the object around for more steps.
        destroyQueued = true;
        Object().Destroy(destroyTime);
        return;
    }
    if (!throwComplete) return ThrownItem::FixedUpdate();
    if (useSecondaryBurst && !burstStopwatch.IsRunning()) {
        // Cleared so that the second burst comes once. destroyTime is already 0 from the landing.
        useSecondaryBurst = false;
        Instantiate<LightningStrike>(LightningStrike::Template(), {.position = currentPosition});
        ElementalBurst::CreateBurst(LightningBurst::Template(), currentPosition, skillCat, skillID, skillLev + 1,
                                    burstRadius, isUltimate);
        lifeStopwatch.SetIsRunning(false);
    }
}
