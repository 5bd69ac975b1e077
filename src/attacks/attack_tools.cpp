#include "attacks/attack_tools.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"

#include <algorithm>
#include <optional>
#include "core/combat/effect_kinds.h"
#include "core/element_type.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "core/util/particle_settings.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"

#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sound_manager.h"
#include "game/sound/sounds.h"

namespace {

StopwatchState Rearm(int stopwatchID, Collider& hitBox, StopwatchState onWhile) {
    const StopwatchState state = TimerService::CheckInterval(stopwatchID);
    hitBox.SetEnabled(state == onWhile);
    return state;
}

}  // namespace

StopwatchState PulseRearm(int stopwatchID, Collider& hitBox) {
    return Rearm(stopwatchID, hitBox, StopwatchState::Ready);
}

StopwatchState GapRearm(int stopwatchID, Collider& hitBox) {
    return Rearm(stopwatchID, hitBox, StopwatchState::Running);
}

void EmitHitSpark(HitSparkType type, Vec2 attackerPosition, Vec2 victimPosition) {
    if (const auto spark = PoolManager::GetPoolItem<HitSparkEmitter>())
        spark->EmitSingle(type, attackerPosition, victimPosition);
}

void EmitDustCircle(int count, float radius, Vec2 position) {
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(count, radius, -1, -1, position);
}

void EmitFireBurst(int count, Vec2 position) {
    if (const auto flames = PoolManager::GetPoolItem<FireBurst>()) flames->EmitSingle({count, position});
}

void EmitDoubleFireBurst(int count, Vec2 position) {
    if (const auto flames = PoolManager::GetPoolItem<FireBurst>()) flames->EmitDouble({count, position});
}

void EmitSmallExplosion(Vec2 position, ElementType element, std::optional<int> count) {
    if (const auto pop = PoolManager::GetPoolItem<SmallFireballExplosion>())
        pop->EmitSingle({count, position}, element);
}

void LeaveToFade(ParticleSystem* particles, float seconds, SceneObject* newParent) {
    if (!particles) return;
    particles->Stop();
    SceneObject& object = particles->Object();
    object.SetParent(newParent);
    object.Destroy(seconds);
    // Where the particles are all that it shows, it goes with the last of them: a crowd's spent trails would otherwise
    // be walked, bounded and sorted in every frame until the delay ends.
    const auto showsNothingElse = [&](const Component* component) {
        return component == particles || dynamic_cast<const SortGenericLayer*>(component);
    };
    if (object.ChildList().empty() && std::ranges::all_of(object.AllComponents(), showsNothingElse))
        particles->GoWhenSpent();
}

void SmokeTrail::Follow(SceneObject& object) {
    emitter = PoolManager::GetPoolItem<ParticleEffect>("SmokeEmitter");
    if (!emitter) return;
    emitter->followTransform = followed = object;
    emitter->SetPosition(object.Position());
}

void SmokeTrail::Play(float rate) { Play(rate, {}); }

void SmokeTrail::Play(float rate, ParticleSystemOverride overrides) {
    if (!HoldsEmitter()) return;
    overrides.sortingLayer = "Trail";  // Behind what it follows.
    emitter->Play({.emissionRate = rate, .position = followed->Position(), .overrides = overrides});
}

void SmokeTrail::Stop() {
    if (HoldsEmitter()) emitter->Stop();
    emitter = nullptr;
}

// The pool hands its emitters out in turn, so this one may have gone to somebody else.
bool SmokeTrail::HoldsEmitter() const { return emitter && emitter->followTransform == followed; }

void PlayAtPitch(std::string_view audioID, Vec2 position, float pitch) {
    Sounds::PlayAudioWithDistance(audioID, position, nullptr, Sounds::standardMaxDistance, -1, pitch);
}

void PlayAtPitch(std::string_view audioID, Vec2 position, float lowest, float highest) {
    PlayAtPitch(audioID, position, Random::Looks().Range(lowest, highest));
}

// While the game is paused its sound waits, paused, to go on with the game: a fresh start would sound over the pause.
void SoundLoop::Sustain(Vec2 position) {
    if (!SoundManager::isPaused && !IsPlaying() && !HeldBack()) Start(position, nullptr);
}

void SoundLoop::Sustain(SceneObject& origin) {
    if (!SoundManager::isPaused && !IsPlaying() && !HeldBack()) Start({}, &origin);
}

void SoundLoop::Start(std::optional<Vec2> position, SceneObject* origin) {
    // Another loop of this sound may have started since this one's hold lapsed, as the first of a crowd's twisters does
    // in each frame after one: then the start is held back, which is cheaper to ask than to try.
    if (const std::optional<float> since = Sounds::HeldBackSince(audioID)) {
        source = nullptr;
        heldSince = *since;
        return;
    }
    source = Sounds::PlayAudioWithDistance(audioID, position, origin);
    if (source) {
        clip = source->Clip();
        return;
    }
    // Out of earshot, the next frame may bring it in; held back, no start can come before the hold lapses, as the
    // sound's last start only moves on. A clock that has started again asks anew.
    heldSince = Sounds::HeldBackSince(audioID).value_or(-1.0f);
}

bool SoundLoop::HeldBack() const {
    const float now = Time::Now();
    return heldSince >= 0.0f && now >= heldSince && now - heldSince < SoundManager::minTimeForReplay;
}

void SoundLoop::Stop() {
    if (IsPlaying()) source->Stop();
    source = nullptr;
}

// Sources are pooled: once this sound is over, its source may be playing another.
bool SoundLoop::IsPlaying() const { return source && source->IsPlaying() && source->Clip() == clip; }

void EmitMuzzleBurst(int count, Vec2 position, Vec2 direction) {
    if (const auto burst = PoolManager::GetPoolItem<FireBurst>())
        burst->EmitSingle({count, position, {}, Geometry::GetRotationVector(direction)});
}

bool IsDestructible(const Entity& entity) { return entity.health && entity.health->destructibleEntity; }
