/*
 * Sets up one post of a lightning chain, which waits on a stopwatch and then fires at
 * `targetLocation`. The target and `createAttack` must be set before Start, because SetUpIonBand
 * judges them there. While the stopwatch runs Update does nothing; once it stops, the post fires,
 * leaves the chain's list, bursts and books its own removal. The stopwatch is a shared handle, so
 * posts that hold the same one go off together.
 */
#include "areaeffects/lightning/chained_dash_orb.h"

#include "areaeffects/lightning/lightning_stream.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/attack_tools.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"

const ::Template* ChainedDashOrb::Template() { return ::Template::Find("AreaEffects/ChainedDashOrb"); }

REGISTER_COMPONENT(ChainedDashOrb);

void ChainedDashOrb::Bind(Fields& f) {
    f("anim", anim)("spriteRenderer", spriteRenderer)("originPartSys", originPartSys)("ionPartSys", ionPartSys);
    f.Method("PlayLandEffect", this, &ChainedDashOrb::PlayLandEffect);
}

void ChainedDashOrb::SetAttackVars(Vec2 target, std::string_view category, std::string_view id) {
    targetLocation = target;
    skillCategory = category;
    skillID = id;
}

void ChainedDashOrb::Start() {
    // A post that was given no stopwatch makes its own of half a second, and so still goes off.
    if (!chainStopwatch) {
        chainStopwatch = Shared<Stopwatch>::Make(0.5f);
        chainStopwatch->SetIsRunning(true);
    }
    SetUpIonBand();
    const Vec2 sprite = spriteRenderer ? spriteRenderer->Position() : Position();
    EmitEffect("LightningHitEffect", {3, sprite});
    if (createAttack && anim) anim->Play("Idle", 0);
    PlayAtPitch("StaticCrackle", Position(), 0.9f, 1.1f);
}

// A band of ions runs from a post to the one before it while the chain waits.
void ChainedDashOrb::SetUpIonBand() {
    if (!createAttack) {
        if (originPartSys) originPartSys->Play();
        if (ionPartSys) ionPartSys->Stop();
        return;
    }
    const Vec2 ionVector = targetLocation - Position();
    const float ionDistance = ionVector.Length();
    // A target too near or too far calls off the attack itself, not just the band, so Update will
    // not call Fire. The lower limit also keeps a vector of no length from being normalized below.
    if (ionDistance <= 0.1f || ionDistance > maxDistance) {
        createAttack = false;
        if (ionPartSys) ionPartSys->Stop();
        return;
    }
    if (!ionPartSys) return;
    ionPartSys->Object().SetPosition(Position() + ionVector * 0.5f);
    ionPartSys->Object().SetRotation(
        Geometry::GetRotationQuaternion(Geometry::GetPerpendicular(ionVector.Normalized(), true)));
    // The band is centred halfway, with half the distance as its radius. A target 4 units off puts
    // the centre 2 units out, with a radius of 2 and a rate of 12.
    ionPartSys->rate = ionDistance * 3;
    ionPartSys->shape.radius = ionDistance * 0.5f;
}

void ChainedDashOrb::Update() {
    if (atkComplete || (chainStopwatch && chainStopwatch->IsRunning())) return;
    atkComplete = true;
    // Comes before Fire and the removal time, which both use the count. A parent without an entry
    // leaves the post's own `hitCount` in force.
    if (const auto found = playerIDDict.find(parentID); found != playerIDDict.end()) hitCount = found->second;
    for (ParticleSystem* particles : {originPartSys.Get(), ionPartSys.Get()}) {
        if (particles) particles->Stop();
    }
    if (createAttack) Fire();
    // The post leaves the list at once, though its object lingers until the delayed removal.
    if (parentChainList) std::erase(*parentChainList, Ref<SceneObject>(&Object()));
    LightningBurst::CreateBurst(Position(), "", "", 1, 0.5f);
    ShakeCamera(0.5f);
    // One interval more than there are hits: 3 hits at 0.2 seconds keep the post for 0.8.
    DestroyObject(hitInterval * static_cast<float>(hitCount + 1));
}

void ChainedDashOrb::Fire() {
    if (anim) anim->Play("Stop", 0);
    currentLightningStream = LightningStream::Create(Position(), targetLocation, skillCategory, skillID, 1,
                                                     Object().Parent().Get(), hitCount);
    // Without a stream there is no interval to set, and Update still goes on to the burst and the
    // removal.
    if (!currentLightningStream) return;
    currentLightningStream->hitInterval = hitInterval;
}

void ChainedDashOrb::PlayLandEffect() {
    ShakeCamera(0.2f);
    // The sparks come from the picture, which may stand apart from the object's own position, and
    // from that position if there is no picture.
    EmitEffect("LightningHitEffect", {6, spriteRenderer ? spriteRenderer->Position() : Position()});
}
