/*
 * Runs a bolt along a straight segment that strikes at set intervals. Init aims the hit box and
 * begins a stopwatch; FixedUpdate polls it, switching the collider, drawing a trail at each tick
 * and retiring the object at the end. FixedUpdate does nothing until Init has set `started`. Start
 * calls Init for an ordinary stream, while a pooled one waits for its owner to do so.
 */
#include "areaeffects/lightning/lightning_stream.h"

#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* LightningStream::Template() { return ::Template::Find("AreaEffects/LightningStream"); }

REGISTER_COMPONENT(LightningStream);

// Only fills the fields; aiming and timing wait for Start. The caller can therefore still set
// `targetTrans`, `streamType` or `hitInterval` on the result before the first frame. Null when no
// instance could be made.
Ref<LightningStream> LightningStream::Create(Vec2 start, Vec2 end, std::string_view skillCategory,
                                             std::string_view skillID, int skillLevel, SceneObject* parent,
                                             int hitCount) {
    const Ref<LightningStream> stream = Instantiate<LightningStream>(Template(), {.position = start, .parent = parent});
    if (!stream) return nullptr;
    stream->targetLocation = end;
    if (stream->attack) stream->attack->SetAttackInfo(skillCategory, skillID, skillLevel, false);
    stream->hitCount = hitCount;
    return stream;
}

void LightningStream::Bind(Fields& f) {
    f("attack", attack)("attackCollider", attackCollider)("attackWidth", attackWidth)("hitCount", hitCount)(
        "hitInterval", hitInterval);
    f("flipStartEndPos", flipStartEndPos)("playAudio", playAudio)("emitParticles", emitParticles);
    f("useEndEmitter", useEndEmitter)("isPoolItem", isPoolItem);
}

void LightningStream::Start() {
    if (!isPoolItem) Init();
}

void LightningStream::Init() {
    if (targetTrans) targetLocation = targetTrans->Position();
    SetAttackBoxVars(targetLocation);
    hitStopwatchID = TimerService::Begin(0, true, hitInterval, hitCount + 1);
    started = true;
    Object().SetActive(true);
}

// Lays the box from here to `end`: it is as long as the segment and shifted by half that length
// along its own y axis, so it starts at this object instead of being centred on it. From (0, 0) to
// (3, 4) the distance is 5, the direction (0.6, 0.8), the size 0.75 by 5 at the default width and
// the offset 2.5.
void LightningStream::SetAttackBoxVars(Vec2 end) {
    attackVector = end - Position();
    attackDistance = attackVector.Length();
    // Guards the division when both ends coincide: the direction becomes zero and the old rotation
    // is kept.
    attackVector = attackDistance < 0.00001f ? Vec2{} : attackVector / attackDistance;
    if (attackDistance >= 0.00001f) Object().SetRotation(Geometry::GetRotationQuaternion(attackVector));
    if (attack) attack->knockbackOverwriteVector = attackVector;
    if (attackCollider) {
        attackCollider->SetSize({attackWidth, attackDistance});
        attackCollider->SetOffset({0, attackDistance / 2});
    }
}

Ref<SectionedTrailEmitter> LightningStream::GetEmitter(LightningStreamType type) {
    switch (type) {
        case LightningStreamType::SectionedTrail:
            return PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningSectionedTrail");
        case LightningStreamType::CompactSectionedTrail:
            return PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningCompactTrail");
        default: return PoolManager::GetPoolItem<SectionedTrailEmitter>("LightningLine");
    }
}

// Init reads `hitCount` again, so a pooled stream stopped this way needs its count set anew before
// reuse.
void LightningStream::StopAttack() {
    hitCount = 0;
    TimerService::Stop(hitStopwatchID);
}

void LightningStream::FixedUpdate() {
    if (!started) return;
    switch (TimerService::CheckInterval(hitStopwatchID)) {
        case StopwatchState::Running:
            if (attackCollider) attackCollider->SetEnabled(true);
            // A bolt across a crowd's shots, which strikes only what its record names.
            if (attack) KeepArmedAreaHitBoxToItsTargets(*attack, Object());
            break;
        case StopwatchState::Ready: {
            // The collider is off for the step of a tick and on again at the next running step,
            // which parts one strike from the next.
            if (attackCollider) attackCollider->SetEnabled(false);
            if (targetTrans) {
                targetLocation = targetTrans->Position();
                SetAttackBoxVars(targetLocation);
            }
            if (emitParticles) {
                if (const auto trail = GetEmitter(streamType)) {
                    const SectionOptions options{.snapToFit = true, .useEndEmitter = useEndEmitter};
                    flipStartEndPos ? trail->Emit(Position(), targetLocation, options)
                                    : trail->Emit(targetLocation, Position(), options);
                }
            }
            if (playAudio) Sounds::PlayAt("BoltRailBasic", Position());
            break;
        }
        case StopwatchState::Done:
            // A pooled stream outlives this point; with the flag cleared it stays idle until the
            // next Init.
            started = false;
            if (attackCollider) attackCollider->SetEnabled(false);
            if (isPoolItem) {
                Object().SetActive(false);
            } else {
                Object().Destroy();
            }
            break;
    }
}

void LightningStream::LateUpdate() {
    if (followTrans) Object().SetPosition(followTrans->Position());
}
