/*
 * Stretches a hit box, sparks and a hum between two moving objects. LateUpdate moves the chain to
 * followTrans and then has SetAttack refit everything to targetTrans; FixedUpdate ends it through
 * Reset when lifeStopwatch runs out, and the chain's user may call Reset earlier. Once
 * destroyQueued is set, neither update does anything more.
 */
#include "areaeffects/lightning/lightning_chain.h"

#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* LightningChain::Template() { return ::Template::Find("AreaEffects/LightningChain"); }

REGISTER_COMPONENT(LightningChain);

void LightningChain::Bind(Fields& f) {
    f("emitter", emitter)("attack", attack)("attackCollider", attackCollider)("attackWidth", attackWidth);
}

void LightningChain::Start() {
    lifeStopwatch.SetIsRunning(true);
    if (attackCollider) attackCollider->SetEnabled(true);
}

void LightningChain::FixedUpdate() {
    if (!destroyQueued && !lifeStopwatch.IsRunning()) Reset();
}

void LightningChain::LateUpdate() {
    if (destroyQueued) return;
    if (followTrans) SetPosition(followTrans->Position());
    // The position has to be set first, because SetAttack measures the line from it.
    if (targetTrans) SetAttack();
    if (audioStopwatch.IsRunning()) return;
    audioStopwatch.SetIsRunning(true);
    // Its hum, started again each eighth of a second.
    if (loopAudio && loopAudio->IsPlaying() && loopAudio->Clip() && loopAudio->Clip()->Name() == "BallLightningLoop") {
        loopAudio->Play();
    } else {
        loopAudio = Sounds::PlayAt("BallLightningLoop", Position());
    }
}

void LightningChain::SetAttack() {
    const Vec2 line = targetTrans->Position() - Position();
    attackDist = line.Length();
    // Ends that coincide give a zero vector instead of a division by zero, and the last rotation
    // stays.
    attackVector = attackDist < 0.00001f ? Vec2{} : line / attackDist;
    if (attackDist >= 0.00001f) Object().SetRotation(Geometry::GetRotationQuaternion(attackVector));
    if (attack) attack->knockbackOverwriteVector = attackVector;
    halfDist = attackDist * 0.5f;
    if (attackCollider) {
        attackCollider->SetSize({attackWidth, attackDist});
        attackCollider->SetOffset({0, halfDist});
    }
    if (!emitter) return;
    emitter->Object().SetLocalPosition({localPos.x, halfDist});
    emitter->rate = attackDist * 50;
    // The gap at each end is taken off the half length: 6 units give 3 - 0.75 = 2.25. A line
    // shorter than 1.5 would go negative, hence the floor of 0.
    emitter->shape.radius = std::max(halfDist - startOffset, 0.0f);
}

void LightningChain::EmitLineBurst(int count) {
    Sounds::PlayAt("Shockwave", Position());
    const Vec2 from = Position(), to = targetTrans ? targetTrans->Position() : from;
    // Steps of an eighth from 1/8 to 7/8 leave out both ends; with no target, all seven bursts
    // land on the chain's own position.
    for (int i = 1; i <= 7; ++i)
        EmitEffect("LightningHitEffect", {count, Lerp(from, to, 0.125f * static_cast<float>(i))});
}

void LightningChain::Reset() {
    if (std::exchange(destroyQueued, true)) return;
    if (emitter) emitter->Stop();
    if (attackCollider) attackCollider->SetEnabled(false);
    EmitLineBurst(4);
    Object().Destroy(1);
}
