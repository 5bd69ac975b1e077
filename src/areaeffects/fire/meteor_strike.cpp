/*
 * Plays one large meteor from warning to blast, reusing the same object through a pool. Initialize
 * clears the last use and plays "Spawn"; from there the clips call back into DropMeteor, Explode
 * and the other methods bound by name in Bind. Explode opens the hit box and starts atkStopwatch,
 * and FixedUpdate closes it when that runs out. Reset ends a use and leaves the object inactive.
 */
#include "areaeffects/fire/meteor_strike.h"

#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/markers/casting_circle.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* MeteorStrike::Template() { return ::Template::Find("AreaEffects/MeteorStrike"); }

REGISTER_COMPONENT(MeteorStrike);

void MeteorStrike::Bind(Fields& f) {
    f("anim", anim)("sprite", sprite)("attack", attack)("attackCol", attackCol);
    // The clips' events find the methods by these strings, so renaming one here without changing
    // the clips breaks the sequence.
    f.Method("PlayMeteorAudio", this, &MeteorStrike::PlayMeteorAudio);
    f.Method("DropMeteor", this, &MeteorStrike::DropMeteor);
    f.Method("Explode", this, &MeteorStrike::Explode);
    f.Method("Reset", this, &MeteorStrike::Reset);
}

Ref<MeteorStrike> MeteorStrike::Initialize(Vec2 position, bool useCastingCircle, bool useEnemyColor) {
    // The pool may hand out one that is still falling.
    Reset();
    SetPosition(position);
    sprite->SetSortingLayer("OverlayDoodad");
    // Values set for a single use go back to their defaults here, so a caller must set its own
    // shake, direction or animation speed after Initialize, not before.
    shakeIntensity = 1;
    forceAnimDirection.clear();
    Object().SetActive(true);
    anim->SetSpeed(1);
    anim->Play("Spawn", 0);
    if (useCastingCircle) {
        currentCastingCircle = CastingCirclePool::Spawn(
            "Draw", position,
            {.parentObj = Object(),
             .unitSizeX = Object().LocalScale().x * attackCol->Radius(),
             .color = useEnemyColor ? CastingCircle::enemyColor : CastingCircle::defaultColor});
    }
    return this;
}

void MeteorStrike::PlayMeteorAudio() {
    currentAudio = Sounds::PlayAudioWithDistance("MeteorLoop", {}, &Object(), Sounds::standardMaxDistance, -1, 1, true);
}

void MeteorStrike::DropMeteor() {
    anim->SetSpeed(1);
    anim->Play(forceAnimDirection.empty() ? "Drop" : forceAnimDirection, 0);
}

void MeteorStrike::Explode() {
    // The stopwatch must be running when the collider is on, or the next FixedUpdate would switch
    // it off again before its 0.125 seconds.
    atkStopwatch.SetIsRunning(true);
    attackCol->SetEnabled(true);
    sprite->SetSortingLayer("Actor");
    PoolManager::GetPoolItem<FireExplosionEffect>()->EmitSingle({100, Position()});
    // Taking the source out of the field leaves null behind, so a later Reset does not stop it a
    // second time.
    if (const Ref<AudioSource> roar = std::exchange(currentAudio, nullptr)) roar->Stop();
    Sounds::PlayAt("MeteorExplosion", Position());
    if (shakeIntensity > 0) ShakeCamera(shakeIntensity);
    CastingCirclePool::Release(currentCastingCircle, Object());
}

void MeteorStrike::FixedUpdate() {
    if (!atkStopwatch.IsRunning()) attackCol->SetEnabled(false);
}

void MeteorStrike::Reset() {
    if (const Ref<AudioSource> roar = std::exchange(currentAudio, nullptr)) roar->Stop();
    CastingCirclePool::Release(currentCastingCircle, Object());
    attackCol->SetEnabled(false);
    Object().SetActive(false);
}
