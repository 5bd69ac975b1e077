/*
 * Runs a storm on two clocks. Update drops the icicles, which are for show, while FixedUpdate
 * times the hits through one shared collider and ends the storm when the hit timer reports that it
 * is done. Both go quiet once End has set queuedForDestroy, so that nothing new falls or strikes
 * during the fade. Scale, useMovement and a circle handed over by the creator have to be in place
 * before Start, which sets up the circle from them.
 */
#include "areaeffects/ice/blizzard.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/sound/sounds.h"

const ::Template* Blizzard::Template() { return ::Template::Find("AreaEffects/Blizzard"); }

REGISTER_COMPONENT(Blizzard);

namespace {

constexpr int firstVolleySize = 10;
constexpr float cloudHeight = 4;
constexpr float fadeTime = 2;

}  // namespace

void Blizzard::Bind(Fields& f) {
    f("duration", duration)("maxHitCount", maxHitCount)("disableHitStun", disableHitStun);
    f("icicleSpawnInterval", icicleSpawnInterval)("showCastCircle", showCastCircle)("playSound", playSound);
}

void Blizzard::Awake() {
    attackBox = Find<Attack>("BlizzardAttack");
    attackCollider = Find<CircleCollider>("BlizzardAttack");
    // Shut from the start, so that nothing is struck before the hit timer's own rhythm opens it.
    attackCollider->SetEnabled(false);
    movement = Get<Movement>();
}

// Only the x scale counts, so the object should be scaled evenly. The marked circle and the spread
// of icicles both use this, which keeps them in agreement.
float Blizzard::Radius() const { return attackCollider->Radius() * Object().LocalScale().x; }

void Blizzard::Start() {
    if (showCastCircle) TakeCircle();
    // Spreads the hits over the whole duration: 2.5 seconds and 10 hits give one every 0.25
    // seconds. The test also guards the division against a count of zero.
    if (maxHitCount > 0) {
        const float hitDelay = duration / static_cast<float>(maxHitCount);
        hitCDStopwatchID = TimerService::Begin(hitDelay, true, hitDelay, maxHitCount);
    }
    if (disableHitStun && attackBox->atkInfo) attackBox->atkInfo->canHitStun = false;
    if (playSound) Sounds::PlayAudioWithDistance("Blizzard", {}, &Object());
    icicleStopwatch.SetDelay(icicleSpawnInterval);
}

void Blizzard::TakeCircle() {
    // A circle handed over by the creator is kept as it is, without resizing or recolouring; it is
    // only tied to this object below.
    if (!castingCircle) {
        castingCircle = CastingCirclePool::Spawn(
            "DrawInsideOut", Position(), {.unitSizeX = Radius(), .color = castingCircleColor, .drawTime = 0.05f});
    }
    castingCircle->SetParent(&Object());
    castingCircle->disableWithParent = true;
    castingCircle->trackParent = useMovement;
}

void Blizzard::Update() {
    if (queuedForDestroy || icicleStopwatch.IsRunning()) return;
    icicleStopwatch.SetIsRunning(true);
    // Reads the flag and clears it in one step, so only the first volley is the large one.
    const bool isFirst = std::exchange(initialSpawnInterval, false);
    // Later volleys grow with the storm and are rounded up: scale 2.4 drops 3 icicles at a time.
    const int count = isFirst ? firstVolleySize : Math::CeilToInt(Object().LocalScale().x);
    for (int i = 0; i < count; ++i) {
        const Vec2 offset = Random::Looks().InsideUnitCircle() * Radius();
        // Offset and fall height add up to the same level, as if all fell from one flat cloud: an
        // icicle landing 1 above the centre falls 3, one landing 1 below it falls 5.
        PoolManager::GetPoolItem<BlizzardIcicle>()->Emit(Position() + offset, cloudHeight - offset.y, isFirst);
    }
}

void Blizzard::FixedUpdate() {
    if (queuedForDestroy) return;
    if (useMovement) movement->MoveToMoveVector();
    const StopwatchState tick = GapRearm(hitCDStopwatchID, *attackCollider);
    if (tick == StopwatchState::Ready) Sounds::PlayAt("BlizzardLoop", Position());
    if (tick == StopwatchState::Done) End();
}

void Blizzard::End() {
    queuedForDestroy = true;
    if (const auto light = GetInChildren<Light>()) light->SetEnabled(false);
    CastingCirclePool::Release(castingCircle, Object());
    for (ParticleSystem* particles : GetAllInChildren<ParticleSystem>()) particles->Stop();
    // The object outlives its attack by the fade time, so that particles already in the air can
    // die out.
    DestroyObject(fadeTime);
}
