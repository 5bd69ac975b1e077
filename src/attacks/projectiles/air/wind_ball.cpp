/*
 * Runs a chargeable ball through filling, flight and a pulsing tornado. While it is held, Update
 * derives its progress from currentCharge each frame; on release it fixes speed and clash damage
 * once and hands over to Projectile::Update. A strike, or the first ResetProjectile after release,
 * leads to OnTargetHit, which starts the ticks that FixedUpdate turns into pulses. When the ticks
 * are done, another ResetProjectile ends the ball for real. currentCharge serves first as the
 * charge gathered and then as the count of pulses left.
 */
#include "attacks/projectiles/air/wind_ball.h"

#include <numbers>

#include "areaeffects/bursts/wind_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/projectiles/charge_clash.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* WindBall::Template() { return ::Template::Find("Projectiles/WindBall"); }

REGISTER_COMPONENT(WindBall);

namespace {

constexpr float effectPlayTime = 3;

}  // namespace

void WindBall::Bind(Fields& f) {
    Projectile::Bind(f);
    f("hitDelay", hitDelay)("windPartSys0", windPartSys0)("windPartSys1", windPartSys1);
}

void WindBall::Awake() {
    Projectile::Awake();
    attackCollider = attackBox->Get<CircleCollider>();
    circCols = Object().GetAllInChildren<CircleCollider>();
    // Off until SetReleaseVars, so the ball strikes nothing while it is being filled.
    EnableColliders(false);
}

void WindBall::Start() {
    Projectile::Start();
    // Removing first means a repeated Start still leaves one subscription.
    attackBox->attackCollisionEventHandlers.Remove(this, &WindBall::OnTargetHit);
    attackBox->attackCollisionEventHandlers.Add(this, &WindBall::OnTargetHit);
}

void WindBall::OnDestroy() {
    Projectile::OnDestroy();
    if (attackBox) attackBox->attackCollisionEventHandlers.Remove(this, &WindBall::OnTargetHit);
    loopAudio.Stop();
}

void WindBall::EnableColliders(bool status) const {
    for (const auto& collider : circCols)
        if (collider) collider->SetEnabled(status);
}

void WindBall::SetReleaseVars() {
    EnableColliders(true);
    calculatedDamage = baseDamage * currentCharge;
}

// Its wind thickens as it fills.
void WindBall::HandleChargeProgress(float givenValue) const {
    if (windPartSys0) windPartSys0->rate = std::floor(2 + 78 * Math::Clamp01(givenValue));
}

void WindBall::Update() {
    if (IsSpent()) return;
    if (!releaseVarsSet) {
        chargeProgress = LerpValue();
        // Remembered here because Pulse later counts currentCharge down. The exact comparison
        // holds when the two counts are equal, as 10 / 10 gives exactly 1.
        fullyCharged = chargeProgress == 1;
        HandleChargeProgress(chargeProgress);
        if (!released) return;
        // Scaled in place, so it must happen only once, which releaseVarsSet ensures: 5 charges of
        // 10 halve the speed.
        moveSpeed *= chargeProgress;
        releaseVarsSet = true;
        SetReleaseVars();
    }
    if (!targetHit) Projectile::Update();
}

// Where it strikes, or where its flight ends, it stops and turns into a tornado.
void WindBall::OnTargetHit(Collider& /*other*/) {
    // A pulse can strike again through the same handler, so the flag is set at once and later
    // calls leave the running tornado alone.
    if (std::exchange(targetHit, true)) return;
    moveSpeed = 0;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitCircle(150, 2, -1, -1, Position() + Vec2{0, -1});
    const Vec2 effectRandomSeed = Vec2::FromAngle(Random::Looks().Range(0.0f, 360.0f));
    const Vec2 effectPosition = Position();
    // The ring widens with the charge but stays between 1 and 2.5: 2 charges of 10 would give 0.5
    // and are raised to 1, while 5 of 10 give 1.25.
    const float effectDistance = std::clamp(LerpValue() * 2.5f, 1.0f, 2.5f);
    for (int i = 0; i < windEffectCount; ++i) {
        const bool centre = i == 0;
        const Vec2 at = centre ? Position() : effectPosition + effectRandomSeed.Rotated(60.0f * i) * effectDistance;
        windBallEffects[static_cast<size_t>(i)] =
            PlayEffect("WindBallEffect",
                       {.emissionRate = centre ? 25.0f : 10.0f,
                        .position = at,
                        .overrides = centre ? ParticleSystemOverride{} : ParticleEffectOverrides::StartColorAlpha0p25,
                        .playTime = effectPlayTime});
    }
    windTwirlEffect =
        PlayEffect("WindTwirlEffect", {.emissionRate = 3, .position = Position(), .playTime = effectPlayTime});
    // The ticks and the radius below are both taken from currentCharge before the first pulse
    // lowers it. Half a charge gives a radius of 3, which the later pulses keep.
    hitStopwatchID = BeginTicks(currentCharge, hitDelay, hitDelay * 0.5f);
    SetAttackAndEmitVars(LerpValue());
    for (const auto& part : {windPartSys0, windPartSys1})
        if (part) part->Stop();
    attackBox->ChangeAttackInfoLevel(2);
    ignoreProjectileCollisions = true;
    PlayAtPitch("WindArrowEnd", Position(), 0.8f);
}

// The tornado's reach grows with the charge it was loosed at.
void WindBall::SetAttackAndEmitVars(float givenValue) const {
    if (attackCollider) attackCollider->SetRadius(2 + 2 * Math::Clamp01(givenValue));
}

void WindBall::FixedUpdate() {
    Projectile::FixedUpdate();
    if (!targetHit || destroyQueued) return;
    switch (TimerService::CheckInterval(hitStopwatchID, true)) {
        case StopwatchState::Done: return ResetProjectile();
        case StopwatchState::Running:
            // The collider is on only from a pulse to the next running step, so the pulses land as
            // separate strikes rather than one long contact.
            if (attackCollider) attackCollider->SetEnabled(false);
            loopAudio.Sustain(Object());
            return;
        case StopwatchState::Ready: return Pulse();
    }
}

// Each charge strikes once more; a full ball's vortex grows pulse by pulse, and its last ends in a burst.
void WindBall::Pulse() {
    --currentCharge;
    if (attackCollider) attackCollider->SetEnabled(true);
    if (!fullyCharged) return;
    // Integer division makes the vortex grow on every second pulse: with maxCharge 10 the counts
    // are 0, 1, 1, 2, 2 and so on up to 5.
    EmitEffect("AirVortex", {(maxCharge - currentCharge) / 2, Position(), AirVortexOverride0});
    if (currentCharge > 0) return;
    Sounds::PlayAudioWithDistance("TornadoEnd", Position());
    if (const auto& info = attackBox->atkInfo)
        WindBurst::CreateBurst(Position(), info->skillCategory, info->skillID, 3,
                               attackCollider ? attackCollider->Radius() : 2);
}

void WindBall::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    SettleChargedClash(*this, *attackBox->collider, other, otherProjectile, doCalculations, currentCharge, baseDamage);
}

void WindBall::StopEffects() {
    for (const auto& part : {windPartSys0, windPartSys1})
        if (part) part->Stop();
    for (auto& effect : windBallEffects)
        if (const auto played = std::exchange(effect, nullptr)) played->Stop();
    if (const auto twirl = std::exchange(windTwirlEffect, nullptr)) twirl->Stop();
}

void WindBall::ResetProjectile() {
    // A loosed ball that has hit nothing becomes a tornado instead of ending; one never loosed
    // goes straight to its end.
    if (released && !targetHit) return OnTargetHit(*attackBox->collider);
    if (std::exchange(destroyQueued, true)) return;
    StopEffects();
    Hide();
    if (attackCollider) attackCollider->SetEnabled(false);
    moveSpeed = 0;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    // Destruction is delayed, so physics steps can still come in between; destroyQueued keeps them
    // from pulsing and a repeated reset from running this again.
    Object().Destroy(1);
    loopAudio.Stop();
    Sounds::PlayAudioWithDistance("WindArrowStart", Position());
}
