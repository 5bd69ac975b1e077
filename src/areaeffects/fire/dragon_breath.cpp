/*
 * Runs a pull and then a blast through one attack, whose record and push are switched between the
 * two. Start opens the vacuum and begins its ticks; FixedUpdate polls them and, when they are
 * done, closes the vacuum and starts the wait that Update watches before it calls Blast. Both
 * phases send their hits to OnTargetHit, which asks KnockbackStrength for a push that
 * `reverseKBMod` turns into a pull. Reset ends it from either phase, and `destroyQueued` then
 * keeps the other methods from starting anything more.
 */
#include "areaeffects/fire/dragon_breath.h"

#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* DragonBreath::Template() { return ::Template::Find("AreaEffects/DragonBreath"); }

REGISTER_COMPONENT(DragonBreath);

namespace {

// The swirl of wind that stands where the breath draws its air from.
const Template* WindPillarTemplate() { return Template::Find("AreaEffects/WindPillar"); }

}  // namespace

void DragonBreath::Bind(Fields& f) {
    f("anim", anim)("spriteRenderer", spriteRenderer)("vacPartSys", vacPartSys)("blastPartSys", blastPartSys);
    f("attack", attack)("hideDragon", hideDragon)("hitCount", hitCount)("hitDelay", hitDelay)("blastDelay", blastDelay);
}

void DragonBreath::Start() {
    lifeStopwatch.SetIsRunning(true);
    startPosition = Position();
    SetVacuumStatus(true);
    // Taken after the vacuum has chosen level 1. It is a copy, so OnTargetHit can write its push
    // without touching the attack's own record, and it stays this first record during the blast
    // too.
    onHitInfo = *attack->atkInfo;
    TurnSprite();
    hitStopwatchID = BeginTicks(hitCount, hitDelay);
    blastStopwatch.SetDelay(blastDelay);
    hideDragon ? anim->Play("Hidden") : PlayDirectional(anim, "WindUp", facingDirection);
    EmitEffect("WindBurstEffect", {3, Position()});
    currentAudio = Sounds::PlayAudioWithDistance("TornadoLoop", Position(), &Object());
}

void DragonBreath::SetVacuumStatus(bool status) {
    if (destroyQueued) return;
    // Removed on both paths: switching on then can't subscribe twice, and switching off leaves
    // nothing subscribed until Blast.
    attack->entityCollisionEventHandlers.Remove(this, &DragonBreath::OnTargetHit);
    if (!status) {
        attack->collider->SetEnabled(false);
        vacPartSys->Stop();
        return;
    }
    vacPartSys->Play();
    reverseKBMod = true;
    attack->ChangeAttackInfoLevel(1);
    attack->entityCollisionEventHandlers.Add(this, &DragonBreath::OnTargetHit);

    const Vec2 aim = attackVector.XY();
    if (const auto pillar = Spawning::MakeCopy<Animator>(WindPillarTemplate(), Object().Parent(), Position() + aim,
                                                         Geometry::GetRotationQuaternion(aim)))
        pillar->Play("SwirlReverse", 0.3f);
    EmitTrail("WindTrail", Position() + aim * 6, Position() + aim * 2);
}

void DragonBreath::FixedUpdate() {
    if (destroyQueued) return;
    // The life stopwatch limits the whole effect, vacuum and blast together, and leads to the same
    // Reset a creator may call sooner.
    if (!lifeStopwatch.IsRunning()) return Reset();
    // Once the blast is queued the ticks must leave the collider alone, because Blast switches it
    // on itself.
    if (blastQueued) return;
    if (PulseRearm(hitStopwatchID, *attack->collider) != StopwatchState::Done) return;
    blastQueued = true;
    blastStopwatch.SetIsRunning(true);
    SetVacuumStatus(false);
}

void DragonBreath::Update() {
    // `blastQueued` keeps a stopwatch that has not been started from passing for one that has run
    // out, and `blastCompleted` lets the blast happen once.
    if (blastQueued && !blastCompleted && !blastStopwatch.IsRunning()) {
        blastCompleted = true;
        Blast();
    }
}

// Takes hold of the blast's hits again, which the end of the vacuum let go, so that the blast throws foes by their
// distance as well.
void DragonBreath::Blast() {
    // A Reset during the wait cancels the blast for good, as `blastCompleted` is already set by
    // now.
    if (destroyQueued) return;
    if (currentAudio) currentAudio->Stop();
    PlayAtPitch("FireBlast", Position(), 1.1f, 1.2f);
    const Vec2 aim = attackVector.XY();
    const Vec3 angles{0, 0, Object().LocalAngle()};
    for (const float reach : {1.0f, 1.5f})
        EmitEffect("AirWaveShockwave",
                   {1, Position() + aim * reach, ParticleEffectOverrides::StartLifeTime0p5, angles});
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
        dust->EmitCircle(140, 0.75f, -1, -1, Position() + Vec2::Down);
    if (!hideDragon) PlayDirectional(anim, "Release", facingDirection);
    blastPartSys->Play();
    // The direction and the record change before the collider comes on at the end, so no hit of
    // the blast still pulls.
    reverseKBMod = false;
    attack->ChangeAttackInfoLevel(2);
    attack->entityCollisionEventHandlers.Remove(this, &DragonBreath::OnTargetHit);
    attack->entityCollisionEventHandlers.Add(this, &DragonBreath::OnTargetHit);
    attack->collider->SetEnabled(true);
}

void DragonBreath::Reset() {
    // Both the creator and the life stopwatch can end it; whichever comes second finds the flag
    // set and does nothing.
    if (std::exchange(destroyQueued, true)) return;
    attack->collider->SetEnabled(false);
    attack->entityCollisionEventHandlers.Remove(this, &DragonBreath::OnTargetHit);
    vacPartSys->Stop();
    blastPartSys->Stop();
    if (currentAudio) currentAudio->Stop();
    EmitEffect("WindBallEffect", {3, Position(), ParticleEffectOverrides::StartColorAlpha0p25});
    EmitEffect("WindBurstEffect", {5, Position(), ParticleEffectOverrides::StartColorAlpha0p25});
    DestroyObject(0.25f);
}

void DragonBreath::TurnSprite() {
    SceneObject& sprite = spriteRenderer->Object();
    // The sprite makes up only the difference between the aim and the object's own angle: an aim
    // at 90 on an object turned by 30 leaves 60. This runs once, from Start, so `attackVector`
    // must be set before then.
    sprite.SetLocalAngle(Geometry::GetRotationAngle(attackVector.XY()) - Object().LocalAngle());
    if (attackVector.x < 0) sprite.SetLocalScale(Vec3(-1, 1, 1));
}

// The pull grows without limit, -11 at a distance of 2 and -22 at 4. The throw falls from 80 at
// the origin to about 55 at 2, and stays at 5 from about 6 onward.
float DragonBreath::KnockbackStrength(float distance) const {
    if (reverseKBMod) return -5.5f * distance;
    return 80 - 75 * std::min(distance * 0.167f, 1.0f);
}

void DragonBreath::OnTargetHit(Entity* entity) {
    if (!entity || !entity->hurtBoxTransform) return;
    const Vec2 otherPosition = entity->HurtBoxPosition();
    // Measured from where the breath began, not from where the object is now, so the centre of the
    // push stays put if the object is moved.
    const float distToOther = Distance(startPosition, otherPosition);
    onHitInfo.knockbackVector =
        attack->GetKnockbackVector(otherPosition, startPosition, KnockbackStrength(distToOther), false);
    entity->ApplyKnockback(onHitInfo);
}
