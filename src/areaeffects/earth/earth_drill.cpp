/*
 * Runs a stone drill in a plain and a mega size, from its spawning clip to its crumbling. Activate
 * only changes the animation to spinning; repeated hits begin with StartInterval, whose timer
 * FixedUpdate reads to rearm the hit box until the ticks are used up. Deactivate returns the drill
 * to its idle clip and stops the debris, both when the ticks end and from Reset. Reset is the way
 * out: it stops timer and sound, throws rubble and destroys the object.
 */
#include "areaeffects/earth/earth_drill.h"
#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/sorting.h"
#include "game/sound/sounds.h"

const ::Template* EarthDrill::Template() { return ::Template::Find("AreaEffects/EarthDrill"); }

REGISTER_COMPONENT(EarthDrill);

void EarthDrill::Bind(Fields& f) {
    f("hitCount", hitCount)("hitInterval", hitInterval)("isMega", isMega);
    f.Method("PlayFormAudio", this, &EarthDrill::PlayFormAudio);
}

void EarthDrill::Awake() {
    anim = Get<Animator>();
    rigidbody2D = Get<Body>();
    attack = Find<Attack>("AttackBox");
    spriteSorter = Find<SortSpriteLayer>("Sprite");
}

void EarthDrill::Start() {
    const Vec2 spot = Position();
    anim->Play(isMega ? "MegaSpawn" : "Spawn", 0);
    // The mega drill forms around a point three quarters along its offset: an offset of (0, 4)
    // puts the effect 3 units above the object.
    const Vec2 formSpot = isMega ? spot + 0.75f * followOffset.XY() : spot;
    EmitEffect("RockFormEffect", {isMega ? 24 : 10, formSpot, RockFormEffect::MedSettings});
    rockDebrisEffect = PoolManager::GetPoolItem<RockDebrisEmitter>();
    if (rockDebrisEffect) {
        // The debris is kept in a field because it follows the drill and Deactivate has to end it,
        // possibly before its play time of 5 is over.
        rockDebrisEffect->PlaySingle({.emissionRate = isMega ? 7.0f : 5.0f,
                                      .position = spot,
                                      .overrides = isMega ? MegaDebrisEffectSettings : DebrisEffectSettings,
                                      .playTime = 5,
                                      .followTransform = Object()});
    }
    // A drill sound that is already playing is kept, so two never run over each other for one
    // drill.
    if (!drillAudio || !drillAudio->IsPlaying()) drillAudio = Sounds::PlayAudioWithDistance("Drill", spot);
}

// Its hit box seeks only what its record names, told again after each rearming: a drill rises among a crowd's shots.
void EarthDrill::FixedUpdate() {
    // The offset is added as it stands, so a turn of the followed object does not swing the drill
    // around it.
    if (followTransform) SetPosition(followTransform->Position() + followOffset.XY());
    if (!attack || !attack->collider) return;
    if (hitIntervalRunning) {
        switch (TimerService::CheckInterval(hitStopwatchID)) {
            // Rearming at each tick lets the box strike again; the call after the switch then
            // limits the fresh box to its targets in the same step.
            case StopwatchState::Ready: attack->collider->Rearm(); break;
            case StopwatchState::Running: break;
            case StopwatchState::Done:
                Deactivate();
                hitIntervalRunning = false;
                attack->collider->SetEnabled(true);
                break;
        }
    }
    KeepArmedAreaHitBoxToItsTargets(*attack, Object());
}

void EarthDrill::Activate() const { anim->Play(isMega ? "MegaSpin" : "Spin", 0); }

void EarthDrill::Deactivate() const {
    anim->Play(isMega ? "MegaIdle" : "Idle", 0);
    if (rockDebrisEffect) rockDebrisEffect->Stop();
}

// The flag and the ID belong together: FixedUpdate looks at the timer only while the flag is up.
void EarthDrill::StartInterval() {
    hitIntervalRunning = true;
    hitStopwatchID = BeginTicks(hitCount, hitInterval, hitInterval);
}

void EarthDrill::Reset() {
    // Only the first call crumbles the drill; later ones would repeat the rubble and sounds.
    if (std::exchange(crumbled, true)) return;
    TimerService::Stop(hitStopwatchID);
    // Lowered along with the timer, so FixedUpdate does not go on to read a timer that was stopped
    // here.
    hitIntervalRunning = false;
    const Ref<SceneObject> sprite = Find("Sprite");
    // Rubble bursts from the drill's body, not its foot. For the mega drill that is a quarter of
    // the offset, 1 unit up for (0, 4); for the plain one it is 1 unit along the sprite's own up
    // direction, which follows a tilted sprite.
    const Vec2 spot = isMega ? Position() + 0.25f * followOffset.XY()
                             : Position() + (sprite ? sprite->Up() : Object().Up()).Normalized();
    const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>();
    const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    if (isMega) {
        if (rubble) rubble->EmitSingle({8, spot, RockDebrisEmitter::MedCircleExplosionOverride});
        if (chunks) chunks->EmitSingle({6, spot, RockDebrisEmitter::MedCircleExplosionOverride});
        if (chunks) chunks->EmitSingle({4, spot, RockDebrisEmitter::MedCircleExplosionOverride});
    } else {
        if (rubble) rubble->EmitSingle({6, spot, RockDebrisEmitter::SmallCircleSlowExplosionOverride});
        if (chunks) chunks->EmitSingle({4, spot, RockDebrisEmitter::SmallCircleExplosionOverride});
        if (chunks) chunks->EmitSingle({1, spot, RockDebrisEmitter::SmallCircleExplosionOverride});
    }
    Deactivate();
    // Deactivate leaves the sound running, so it is stopped here, before the object goes.
    if (drillAudio && drillAudio->IsPlaying()) drillAudio->Stop();
    Sounds::PlayAudioWithDistance("EarthPebble", spot);
    Sounds::PlayAudioWithDistance("RockExplode", spot);
    PoolManager::GetPoolItem<DustEmitter>()->EmitDirBurst(4, 0, -1, -1, -1, Position());
    DestroyObject();
}

void EarthDrill::PlayFormAudio() { Sounds::PlayAt("RockFormShort", Position()); }
