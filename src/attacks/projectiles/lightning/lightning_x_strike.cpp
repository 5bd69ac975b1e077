/*
 * Moves one strike of a pair by swapping its direction each time flipStopwatch runs out.
 * FixedUpdate watches the partner and calls Flip, where bursts, passage through walls and a queued
 * reset are handled on turns onto altVec. InitStrike has to come first: without a partner, the
 * first FixedUpdate ends the strike.
 */
#include "attacks/projectiles/lightning/lightning_x_strike.h"

#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

struct AttackInfo;

const ::Template* LightningXStrike::Template() { return ::Template::Find("AreaEffects/LightningXStrikeObject"); }

REGISTER_COMPONENT(LightningXStrike);

void LightningXStrike::InitStrike(LightningXStrike* partner, Vec2 main, Vec2 alternate, float time, Vec2 knockback,
                                  bool burst, int level, float scale) {
    otherXStrike = partner;
    mainVec = main;
    altVec = alternate;
    kbVector = knockback;
    useBurst = burst;
    burstLevel = level;
    burstScale = scale;
    flipStopwatch.SetDelay(time);
    // With time 0.25 and 4 bounces the flight lasts 4 * 1.95 * 0.25 = 1.95 s. Turns onto altVec
    // fall at about 0.25, 0.75, 1.25 and 1.75 s, so the flight ends after the fourth.
    flyTime = static_cast<float>(maxBounceCount) * 1.95f * time;
}

void LightningXStrike::Start() {
    Projectile::Start();
    PlayParticleEffect(false);
    flipStopwatch.SetIsRunning(true);
}

void LightningXStrike::FixedUpdate() {
    if (IsSpent()) return;
    Projectile::FixedUpdate();
    if (!otherXStrike || otherXStrike->IsSpent()) {
        // Set first, or ResetProjectile would merely queue the reset again.
        resetExec = true;
        return ResetProjectile();
    }
    if (!flipStopwatch.IsRunning()) Flip();
}

void LightningXStrike::Flip() {
    flipStopwatch.SetIsRunning(true);
    useMainVec = !useMainVec;
    moveVector = useMainVec ? mainVec : altVec;
    isPointedAtMoveVector = false;
    Sounds::PlayAudioWithDistance("ThunderKnock", Position());
    // Turns back onto mainVec stop here: they neither count as a bounce nor carry out a queued
    // reset.
    if (useMainVec) return PlayParticleEffect(false);
    ++bounceCounter;
    useBurst ? CreateBurst() : PlayParticleEffect(false);
    goThroughWalls = bounceCounter > 1;
    // Checked after the burst, so the last turn still bursts.
    if (resetQueued) {
        resetExec = true;
        ResetProjectile();
    }
}

void LightningXStrike::CreateBurst() {
    if (!otherXStrike) return;
    currentPosition = (Position() + otherXStrike->Position()) * 0.5f;
    // Held in a local because the burst is given only a raw pointer to it.
    const Shared<AttackInfo> record = attackBox->GetAtkInfoAtLevel(burstLevel);
    // Strikes at (0, 0) and (4, 2) burst at (2, 1), shifted by kbVector.
    if (const auto burst = LightningBurst::CreateBurst(currentPosition + kbVector, record.get(), burstScale);
        burst && burst->attack) {
        burst->attack->knockbackOverwriteVector = kbVector;
    }
    PlayParticleEffect(false);
}

void LightningXStrike::ResetProjectile() {
    if (IsSpent()) return;
    resetQueued = true;
    // Not yet allowed to end: the flight time is renewed so that the strike lives until Flip
    // carries out the request.
    if (!resetExec) return RefreshFlightTime();
    Projectile::ResetProjectile();
    PlayParticleEffect(true);
}

void LightningXStrike::PlayParticleEffect(bool isReset) const {
    EmitEffect("LightningHitEffect", {isReset ? 5 : 3, Position()});
}
