/*
 * Shows and hides the glows and particles that mark a state of an entity or object. The layered
 * auras pair a front and a back emitter and leave movement to a FollowTransform, whereas the
 * power-up and overdrive effects copy their parent's position in LateUpdate. VesperinAura picks
 * one of several child objects by element and shows it along with its player's sprite. Overdrive
 * also pulses the outline of its parent's sprite by a timer that is started again for each half of
 * the pulse.
 */
#include "fx/status/auras.h"

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/follow_transform.h"
#include "core/spawning.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* OverdriveEffects::Template() { return ::Template::Find("Effects/OverdriveEffects"); }

REGISTER_COMPONENT(CursedAura);
REGISTER_COMPONENT(MiniBossAura);
REGISTER_COMPONENT(VesperinAura);
REGISTER_COMPONENT(PowerUpEffect);
REGISTER_COMPONENT(OverdriveEffects);

void LayeredAura::Bind(Fields& f) { f("fgEmitter", fgEmitter)("bgEmitter", bgEmitter); }

// Stop uses both emitters unchecked, so they have to be set in the fields by now. The aura then
// stays inactive until Show.
void LayeredAura::Awake() {
    followScript = Get<FollowTransform>();
    Stop();
}

void LayeredAura::Show(Vec2 position, SceneObject* target, Vec2 offset) {
    Object().SetActive(true);
    // Places the aura at once, so that it does not first appear where it was last used.
    SetPosition(position);
    followScript->followTransform = target;
    followScript->followOffset = offset;
    SetEmitting(*fgEmitter, true);
    SetEmitting(*bgEmitter, true);
}

// Ends emission and hides the aura but keeps its target. Reset also lets go of the target, and
// Clear deals with the particles already out.
void LayeredAura::Stop() {
    SetEmitting(*fgEmitter, false);
    SetEmitting(*bgEmitter, false);
    Object().SetActive(false);
}

void LayeredAura::Clear() {
    fgEmitter->Clear();
    bgEmitter->Clear();
}

void LayeredAura::Reset() {
    Stop();
    followScript->followTransform = nullptr;
    followScript->followOffset = {};
}

void CursedAura::Play(SceneObject* givenObj, Vec2 givenOffset) {
    if (!givenObj) return;
    Show(givenObj->Position(), givenObj, givenOffset);
    // The two layers start at separate random points, so that auras shown together do not move in
    // step.
    fgEmitter->SetPlaybackTime(Random::Looks().Value());
    bgEmitter->SetPlaybackTime(Random::Looks().Value());
}

void CursedAura::Update() {
    // The followed object is the one sign of whether the aura is still wanted: once it is gone or
    // inactive, the aura resets itself.
    const Ref<SceneObject> relic = followScript->followTransform;
    if (!relic || !relic->IsActive()) Reset();
}

void MiniBossAura::Play(float emissionRate, Vec2 position, SceneObject* followTransform, Vec2 followOffset) {
    Reset();
    fgEmitter->rate = emissionRate;
    // The back layer is denser by a fixed ratio: a rate of 4 in front gives 13 behind.
    bgEmitter->rate = emissionRate * 3.25f;
    Show(position, followTransform, followOffset);
}

Ref<VesperinAura> VesperinAura::Create(Entity* givenPlayer, SceneObject* givenTrans, ElementType givenEle) {
    const auto aura = Spawning::MakeCopy<VesperinAura>("Effects/VesperinAura", givenTrans, givenTrans->Position());
    // Set before the first Update, which resets an aura that has no player.
    aura->parentPlayer = givenPlayer;
    aura->Initialize(givenEle);
    return aura;
}

// The two arrays are matched by index. All the objects are switched off, the chosen one too, and
// it shows once SetStatus or Update finds the aura active. An element without a match leaves
// curAuraObj as it was.
void VesperinAura::Initialize(ElementType givenEle) {
    for (size_t i = 0; i < auraObjArray.size(); ++i) {
        auraObjArray[i]->SetActive(false);
        if (arcanaElements[i] == givenEle) curAuraObj = auraObjArray[i];
    }
}

void VesperinAura::SetStatus(bool givenStatus) {
    isActive = givenStatus;
    if (curAuraObj) curAuraObj->SetActive(isActive);
}

void VesperinAura::Update() {
    if (!parentPlayer || !parentPlayer->spriteRenderer) return Reset();
    // Repeated in each frame because the player's sprite can be switched on or off without a call
    // to SetStatus.
    if (curAuraObj) curAuraObj->SetActive(isActive && parentPlayer->spriteRenderer->Enabled());
}

void PowerUpEffect::Activate(SceneObject* parentTrans, Color color) {
    parentTransform = parentTrans;
    Object().SetActive(true);
    // The tint goes to every particle system at and under the object, before Play, so that the
    // burst does not begin in an earlier colour.
    for (ParticleSystem* layer : GetAllInChildren<ParticleSystem>()) layer->color = color;
    Get<ParticleSystem>()->Play();
}

void PowerUpEffect::Deactivate() {
    parentTransform = nullptr;
    Get<ParticleSystem>()->Stop();
    Object().SetActive(false);
}

// Runs after the Updates, so the effect takes the position its parent reached in this frame. A
// parent that is gone ends the effect.
void PowerUpEffect::LateUpdate() { parentTransform ? SetPosition(parentTransform->Position()) : Deactivate(); }

void OverdriveEffects::Initialize(SceneObject* newTrans, Renderer* sprite) {
    parentTrans = newTrans;
    parentSprite = sprite;
}

void OverdriveEffects::ToggleAura(bool enable) {
    effectActive = enable;
    Find("OverdriveAura")->SetActive(enable);
    // The pulse starts on its way down, from pulseMaxColor towards pulseMinColor.
    pulsingUp = false;
    if (enable) pulseStopwatchID = TimerService::Begin(pulseDuration);
}

void OverdriveEffects::Update() {
    if (!effectActive || !parentSprite) return;
    // A quarter of the way through, a falling pulse stands at 0.75 between the two colours and a
    // rising one at 0.25. Each half ends where the next begins, so the turn does not jump. The
    // frame that finds the time used up just turns the pulse round and leaves the colour alone.
    const float elapsed = TimerService::GetTimePercentage(pulseStopwatchID);
    if (elapsed < 1) {
        parentSprite->GetMaterial().outlineColor =
            Lerp(pulseMinColor, pulseMaxColor, pulsingUp ? elapsed : 1 - elapsed);
    } else {
        pulsingUp = !pulsingUp;
        pulseStopwatchID = TimerService::Begin(pulseDuration);
    }
}

void OverdriveEffects::LateUpdate() {
    if (parentTrans) SetPosition(parentTrans->Position());
}

void OverdriveEffects::Burst(int particleCount, bool local, bool activation, bool shakeCamera) {
    const auto emitter = Find<ParticleSystem>("OverdriveBurst");
    // In local space the particles move along with the emitter; in world space they stay behind
    // where they were released.
    emitter->space = local ? SimulationSpace::Local : SimulationSpace::World;
    // Without `activation` the call comes down to a sound: particleCount and shakeCamera have no
    // effect.
    if (!activation) {
        Sounds::PlayAudio("PlayerOverdrive");
        return;
    }
    emitter->Emit(particleCount);
    if (shakeCamera) ShakeCamera(0.5f);
    if (local) {
        Sounds::PlayAudioWithDistance("PlayerOverdriveActivate", Position());
    } else {
        Sounds::PlayAudio("PlayerOverdriveActivate");
    }
}
