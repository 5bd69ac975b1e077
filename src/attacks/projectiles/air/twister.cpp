#include "attacks/projectiles/air/twister.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/flip_book.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/trails.h"
#include "game/sound/sounds.h"

const ::Template* Twister::Template() { return ::Template::Find("Projectiles/Twister"); }
const ::Template* MultiShotArrow::Template() { return ::Template::Find("Projectiles/MultiShotArrow"); }

REGISTER_COMPONENT(Twister);
REGISTER_COMPONENT(MultiShotArrow);

namespace {

constexpr float empoweredRadius = 2.25f;
constexpr float latchSlowTime = 0.25f;

// A puff of dust as a twister sets off and as it slows, drawn ahead for its size: each is one particle of frames that
// circles the twister as the puff's own particles would have, three rows of each size, within a million pixels.
constexpr int puffCount = 15, puffRows = 3;
constexpr size_t puffPixels = 1'000'000;
// The curls that ring a twister as it goes, born in pairs, each pair drawn ahead for its size and played as one
// particle that circles the twister as they would have, 32 pairs of each size, within a million pixels (some 0.36
// million). Born together, a pair stays together wherever the twister goes; born a frame or two apart, as a stream
// bears them, they would each circle from a place of their own.
constexpr int ringCurls = 2, ringRows = 32;
constexpr size_t ringPixels = 1'000'000;

// Bursts of one system drawn ahead, a book for each size that it is given.
struct BurstKind {
    FloatRange size;
    std::unique_ptr<FlipBook> book;  // Null where the bursts cannot be drawn ahead.
};
struct BurstKinds {
    std::vector<BurstKind> kinds;
    uint64_t seed;
    int count, rows;
    size_t pixels;

    // The frames of a burst as `system` throws it, drawn at the first burst of its size; null where they cannot be.
    const FlipBook* FramesOf(ParticleSystem& system) {
        const Vec3 scale = system.Object().WorldScale();
        if (scale.x != 1.0f || scale.y != 1.0f) return nullptr;
        for (const BurstKind& kind : kinds) {
            if (kind.size == system.size) return kind.book.get();
        }
        BurstKind& kind = kinds.emplace_back(
            BurstKind{system.size, FlipBook::MakeOfBurst(system, count, rows, seed + kinds.size(), pixels)});
        if (kind.book) kind.book->ExpectDrawing();
        return kind.book.get();
    }
};
BurstKinds& PuffKinds() {
    static auto& kinds = *new BurstKinds{{}, 0x7157e2u, puffCount, puffRows, puffPixels};
    return kinds;
}
BurstKinds& RingKinds() {
    static auto& kinds = *new BurstKinds{{}, 0x2c0e1au, ringCurls, ringRows, ringPixels};
    return kinds;
}
// As the engine starts again, so that the next game draws its own.
void ForgetBurstKinds() {
    PuffKinds().kinds.clear();
    RingKinds().kinds.clear();
}

}  // namespace

ENGINE_HOOK(Phase::Reset, 0, ForgetBurstKinds);

// -- Twister

void Twister::Bind(Fields& f) {
    Projectile::Bind(f);
    f("startPartSys", startPartSys)("frontPartSys", frontPartSys)("backPartSys", backPartSys)("atkInterval",
                                                                                              atkInterval);
}

void Twister::Awake() {
    Projectile::Awake();
    SetHitColliderEnabled(false);
    // A crowd's twisters each throw a curl every few frames and a whirl every few more, at rates that nothing changes:
    // their streams rest between their births.
    for (const Ref<ParticleSystem>& stream : {frontPartSys, backPartSys})
        if (stream) stream->restsBetweenBirths = true;
}

void Twister::Start() {
    atkStopwatch.SetDelay(atkInterval);
    if (isEmpowered) {
        baseMoveSpeed = 0.75f * moveSpeed;
        finalMoveSpeed = 0;
        moveStopwatch.SetDelay(empStopTime, true, true);
        if (const auto circle = attackBox->Get<CircleCollider>()) circle->SetRadius(empoweredRadius);
        if (startPartSys) startPartSys->size = 6;
        if (frontPartSys) frontPartSys->size = 5;
        if (backPartSys) backPartSys->size = 5;
    } else {
        baseMoveSpeed = moveSpeed;
        finalMoveSpeed = moveSpeed * finalSpeedMultiplier;
        moveStopwatch.SetIsRunning(true);
    }
    RingWithFrames();
    Puff();
    Projectile::Start();
    Sounds::PlayAt("WindArrowEnd", Position());
    SetAudioStatus(true);
    if (useSetAtkCount) {
        attackBox->entityCollisionEventHandlers.Remove(this, &Twister::OnTargetHit);
        attackBox->entityCollisionEventHandlers.Add(this, &Twister::OnTargetHit);
    }
}

void Twister::FixedUpdate() {
    // A crowd's twisters lie cold: the line of its loop is asked for with its first.
    __builtin_prefetch(&twistAudio);
    if (resetQueued) return;
    // The pulse first, so that the projectile's step, before the physics step, tells the hit box again what it seeks
    // if its side has changed: it keeps what it was told across its pulses, and is so paired only with what it strikes.
    if (!atkStopwatch.IsRunning()) {
        atkFlipped = !atkFlipped;
        if (atkFlipped) atkStopwatch.SetIsRunning(true);
    }
    Collider* collider = hitBox.Get();
    if (!collider && attackBox) hitBox = collider = attackBox->collider.Get();
    if (collider && collider->Enabled() == atkFlipped) collider->Pulse(!atkFlipped);
    // The curls' system is read only as a pair is thrown: a crowd's lie cold.
    if (ringing && (ringOwed += ringRate * Time::Delta()) >= static_cast<float>(ringCurls)) Ring();
    Projectile::FixedUpdate();
    SetAudioStatus(true);
    if (moveSlowed) return;
    const float t = moveStopwatch.TimePercentage();
    moveSpeed = baseMoveSpeed + Math::Clamp01(t) * (finalMoveSpeed - baseMoveSpeed);
    if (t >= 1) {
        moveSlowed = true;
        Puff();
    }
}

void Twister::Puff() {
    ParticleSystem* const puffs = startPartSys.Get();
    if (!puffs) return;
    if (!std::exchange(puffsReady, true)) {
        if (const FlipBook* frames = PuffKinds().FramesOf(*puffs)) puffs->PlayBurstsAs(*frames);
    }
    puffs->Emit(puffCount);
}

void Twister::RingWithFrames() {
    ParticleSystem* const curls = frontPartSys.Get();
    if (!curls || ringsReady || !curls->IsEmitting()) return;
    ringsReady = true;
    // Drawn ahead from a system that neither plays nor holds a particle: it plays again where they cannot be.
    curls->Stop(ParticleSystem::Children::Skip);
    const FlipBook* const frames = curls->ParticleCount() == 0 ? RingKinds().FramesOf(*curls) : nullptr;
    if (!frames) return curls->Play(ParticleSystem::Children::Skip);
    ringRate = curls->rate * std::max(curls->simulationSpeed, 0.0f);
    curls->PlayBurstsAs(*frames);
    ringing = true;
    // Half a pair owed, so that the pairs come, on the whole, when their curls would have.
    ringOwed = 0.5f * static_cast<float>(ringCurls - 1);
}

void Twister::Ring() {
    ParticleSystem& curls = *frontPartSys;
    for (; ringOwed >= static_cast<float>(ringCurls); ringOwed -= static_cast<float>(ringCurls)) curls.Emit(ringCurls);
}

void Twister::OnTargetHit(Entity* entity) {
    if (!entity || IsDestructible(*entity) || resetQueued) return;
    if (hitCount == 0) {
        baseMoveSpeed = moveSpeed;
        finalMoveSpeed = 0;
        moveSlowed = false;
        moveStopwatch.SetDelay(latchSlowTime, true, true);
        const Vec2 toVictim = entity->HurtBoxPosition() - Position();
        if (toVictim.LengthSquared() > 0) moveVector = toVictim.Normalized();
        flyTime = atkInterval * static_cast<float>(atkCount) * 1.25f;
        RefreshFlightTime();
    }
    if (++hitCount >= atkCount) ResetProjectile();
}

void Twister::HandleWallCollision(Collider& /*other*/) {
    goThroughWalls = true;
    if (wallCollider) wallCollider->SetEnabled(false);
    updateVelocity = false;
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    if (!isEmpowered) ResetProjectile();
}

void Twister::ResetProjectile() {
    if (!std::exchange(resetQueued, true)) {
        resetStopwatch.SetIsRunning(true);
        SetHitColliderEnabled(false);
        TimerService::Stop(flyStopwatchID);
        for (const Ref<ParticleSystem>& part : {startPartSys, frontPartSys, backPartSys})
            if (part) part->Stop();
        ringing = false;
        SetAudioStatus(false);
        if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
        updateVelocity = false;
        return;
    }
    if (resetStopwatch.IsRunning()) return;
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &Twister::OnTargetHit);
    Projectile::ResetProjectile();
}

void Twister::SetAudioStatus(bool on) {
    if (on) {
        twistAudio.Sustain(Object());
        audioOn = true;
        return;
    }
    if (!std::exchange(audioOn, false)) return;
    twistAudio.Stop();
    Sounds::PlayAudioWithDistance("WindCircle", Position(), nullptr, Sounds::standardMaxDistance, 0.5f, 1.2f);
}

void Twister::SetHitColliderEnabled(bool enabled) const {
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(enabled);
}

// -- MultiShotArrow

// A clip may speed it up.
void MultiShotArrow::Bind(Fields& f) {
    Projectile::Bind(f);
    f.Method("SpeedUp", this, &MultiShotArrow::SpeedUp);
}

void MultiShotArrow::SpeedUp() {
    isReleased = true;
    moveSpeed = 40;
    if (attackBox && attackBox->collider) attackBox->collider->SetEnabled(true);
    if (!spawnTrail) return;
    EmitTrail("WindTrail", Position() - moveVector, Position() + moveVector * 2.5f);
}

void MultiShotArrow::CancelProjectile() {
    if (!isReleased) ResetProjectile();
}

void MultiShotArrow::ResetProjectile() {
    if (std::exchange(destroyQueued, true)) return;
    destroyOnDisable = false;
    moveSpeed = 8;
    if (anim) anim->Play("Dissipate");
    if (attackBox) attackBox->Object().SetActive(false);
    if (wallCollider) wallCollider->Object().SetActive(false);
    Object().Destroy(0.25f);
    EmitEffect(
        "WindWallHitEffect",
        {.particleCount = 1, .position = Position(), .localEulerAngles = Geometry::GetRotationVector(moveVector)});
}
