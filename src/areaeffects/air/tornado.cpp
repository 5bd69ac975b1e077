/*
 * Runs a tornado that strikes at intervals and then dissipates. Start picks the attack level and
 * begins the ticks; FixedUpdate opens the hit box on a ready tick, shuts it and sustains the wind
 * sound in between, and calls Dissipate when the ticks are done. hitCompleted then idles it, but
 * the object is not destroyed here, and RefreshTornado can set it striking again with a new count.
 */
#include "areaeffects/air/tornado.h"
#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* Tornado::Template() { return ::Template::Find("AreaEffects/Tornado"); }

REGISTER_COMPONENT(Tornado);

namespace {

constexpr int dustCount = 150;
constexpr float dustRadius = 1.5f;
const Vec2 dustOffset{0, -1};  // Its dust rises from its foot.

}  // namespace

void Tornado::Bind(Fields& f) {
    f("maxHitCount", maxHitCount)("specialLastHit", specialLastHit)("hitDelay", hitDelay)("useCamShake", useCamShake);
}

void Tornado::Awake() {
    rigidbody2D = Get<Body>();
    anim = GetInChildren<Animator>();
    attackBox = GetInChildren<Attack>();
    // Shut until the first ready tick, so that touching the tornado earlier is not a hit.
    SetHitBoxEnabled(false);
}

void Tornado::Start() {
    // Levels come in pairs: 1 rising to 2 for an ordinary skill, 3 rising to 4 for an ultimate. A
    // null atkInfo counts as ordinary.
    isUltimate = attackBox->atkInfo && attackBox->atkInfo->isUltimate;
    attackBox->ChangeAttackInfoLevel(isUltimate ? 3 : 1);
    Sounds::PlayAudioWithDistance("TornadoStart", Position());
    hitStopwatchID = BeginTicks(maxHitCount, hitDelay);
    if (useCamShake) ShakeCamera(startShake);
    if (maxHitCount <= 2) anim->Play("Spin");
}

void Tornado::RefreshTornado(int count) {
    hitCompleted = false;
    hitStopwatchID = BeginTicks(count, hitDelay);
}

void Tornado::StopTornado() { TimerService::Stop(hitStopwatchID); }

void Tornado::FixedUpdate() {
    if (hitCompleted) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Ready: return Strike();
        case StopwatchState::Running: SetHitBoxEnabled(false); return tornadoAudio.Sustain(Position());
        case StopwatchState::Done: return Dissipate();
    }
}

void Tornado::Strike() {
    // No intervals remain on the last strike: with maxHitCount 5, strikes one to four use the
    // starting level and the fifth the raised one. The level changes before the hit box opens, or
    // the strike could land at the old one.
    if (specialLastHit && TimerService::GetRemainingIntervals(hitStopwatchID) == 0) {
        if (useCamShake) ShakeCamera(lastHitShake);
        attackBox->ChangeAttackInfoLevel(isUltimate ? 4 : 2);
    }
    SetHitBoxEnabled(true);
}

void Tornado::Dissipate() {
    SetHitBoxEnabled(false);
    tornadoAudio.Stop();
    anim->Play("Dissipate");
    hitCompleted = true;
    EmitDustCircle(dustCount, dustRadius, Position() + dustOffset);
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
}

void Tornado::SetHitBoxEnabled(bool enabled) const {
    if (const auto collider = attackBox->Get<Collider>()) collider->SetEnabled(enabled);
}
