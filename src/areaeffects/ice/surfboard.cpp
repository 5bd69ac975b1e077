/*
 * Takes a board of ice through two rounds of hits, forming and surfing, and then breaks it. Create
 * fills in the fields that Start reads to choose the first round, so they must be set before Start
 * runs. One interval timer serves both rounds, and `surfStarted` tells FixedUpdate what its end
 * means. Update only turns the board along `atkVec`.
 */
#include "areaeffects/ice/surfboard.h"

#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* Surfboard::Template() { return ::Template::Find("AreaEffects/Surfboard"); }

REGISTER_COMPONENT(Surfboard);

Ref<Surfboard> Surfboard::Create(Vec2 spawnPosition, std::string_view skillCategory, std::string_view skillID,
                                 int skillLevel, float hitDelay, float spawnDelay, int spawnHitCount, int surfHitCount,
                                 Vec2 attackVector, SceneObject* follow) {
    const auto board = Spawning::MakeCopy<Surfboard>(Template(), nullptr, spawnPosition,
                                                     Geometry::GetRotationQuaternion(attackVector));
    // The template must supply the attack, which is used untested here and in FixedUpdate; the
    // follow script is optional.
    board->attack->SetAttackInfo(skillCategory, skillID, skillLevel);
    board->spawnMaxHitCount = spawnHitCount;
    board->maxHitCount = surfHitCount;
    board->atkVec = attackVector;
    board->hitDelay = hitDelay;
    board->spawnDelay = spawnDelay;
    if (board->followScript) board->followScript->followTransform = follow;
    return board;
}

void Surfboard::Bind(Fields& f) {
    f("attack", attack)("anim", anim)("spriteRenderer", spriteRenderer)("shadowRenderer", shadowRenderer);
    f("frostEmitter0", frostEmitter0)("frostEmitter1", frostEmitter1)("followScript", followScript);
}

void Surfboard::Start() {
    if (spawnDelay <= 0) return BeginSurfing();
    spawnTimer.SetDelay(spawnDelay, false, true);
    // The forming round is counted in hits: it lasts until this timer is done, whatever
    // `spawnDelay` says. `spawnTimer` only holds back the turning in Update.
    hitStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, spawnMaxHitCount);
}

void Surfboard::BeginSurfing() {
    surfStarted = true;
    // The forming timer is stopped before its ID is overwritten, since nothing else holds that ID.
    // When Start comes straight here the ID is still -1.
    TimerService::Stop(hitStopwatchID);
    hitStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, maxHitCount);
    anim->Play("Idle", 0);
}

// Off for the step of each hit, so that whatever is under it is struck afresh when it comes back on.
void Surfboard::FixedUpdate() {
    if (destroyQueued) return;
    switch (TimerService::CheckInterval(hitStopwatchID, true)) {
        // With a forming round, Done comes twice: the first time it starts the surfing, the second
        // time it breaks the board. Without one, the first Done breaks it.
        case StopwatchState::Done: return surfStarted ? DestroySurfboard() : BeginSurfing();
        case StopwatchState::Ready:
            attack->collider->SetEnabled(false);
            EmitEffect("IcicleFloorBreakEffect", {12, Position(), IceEffectOverride});
            return;
        case StopwatchState::Running:
            attack->collider->SetEnabled(true);
            // Written again on each running step, so that a turn of `atkVec` also changes the
            // push.
            attack->knockbackOverwriteVector = atkVec;
            return;
    }
}

void Surfboard::Update() {
    // A zero vector has no direction, so the board keeps the rotation it has.
    if (destroyQueued || spawnTimer.IsRunning() || atkVec == Vec2::Zero) return;
    Object().SetRotation(Geometry::GetRotationQuaternion(atkVec));
}

void Surfboard::DestroySurfboard() {
    // The object outlives this call by a second. The flag keeps FixedUpdate from switching the
    // collider back on in that time, and the hit box, pictures and frost are shut off one by one
    // below.
    if (std::exchange(destroyQueued, true)) return;
    attack->SetEnabled(false);
    attack->collider->SetEnabled(false);
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (shadowRenderer) shadowRenderer->SetEnabled(false);
    for (const Ref<ParticleSystem>& frost : {frostEmitter0, frostEmitter1}) {
        if (frost) frost->Stop();
    }
    EmitEffect("IcicleBreakEffect", {50, Position()});
    Sounds::PlayAt("IceExplode", Position());
    DestroyObject(1);
}
