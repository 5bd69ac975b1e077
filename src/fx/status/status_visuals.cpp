#include "fx/status/status_visuals.h"

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/follow_transform.h"
#include "core/timers/timer_service.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/poison.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* BabylonScalesEffect::Template() { return ::Template::Find("Effects/BabylonScalesEffect"); }
const ::Template* MindControlCloudEffect::Template() { return ::Template::Find("Effects/MindControlCloudEffect"); }
const ::Template* SkillLockEffect::Template() { return ::Template::Find("Effects/SkillLockEffect"); }
const ::Template* PoisonEffect::Template() { return ::Template::Find("Effects/PoisonEffect"); }
const ::Template* ElementalStatusEffect::Template() { return ::Template::Find("Effects/ElementalStatusEffect"); }
const ::Template* ChaosLungeMarker::Template() { return ::Template::Find("Effects/ChaosLungeMarker"); }
const ::Template* FallMoveEffect::Template() { return ::Template::Find("Effects/FallMoveEffect"); }

REGISTER_COMPONENT(BurnEffect);
REGISTER_COMPONENT(BabylonScalesEffect);
REGISTER_COMPONENT(MindControlCloudEffect);
REGISTER_COMPONENT(SkillLockEffect);
REGISTER_COMPONENT(PoisonEffect);
REGISTER_COMPONENT(ElementalStatusEffect);
REGISTER_COMPONENT(FrozenOverlay);
REGISTER_COMPONENT(ChaosLungeMarker);
REGISTER_COMPONENT(FallMoveEffect);

void BurnEffect::LateUpdate() { entity ? SetPosition(entity->Position() + Vec2(0, 0.25f)) : Disable(); }

void BurnEffect::Burst() { Get<ParticleSystem>()->Emit(10); }

void BabylonScalesEffect::Start() {
    Find("SpeedEffect")->SetActive(isBuff);
    Find("SlowEffect")->SetActive(!isBuff);
}

void PoisonEffect::Bind(Fields& f) {
    f("bgEmitter", bgEmitter)("fgEmitter", fgEmitter)("skullEmitter", skullEmitter);
    f("poisonType", poisonType)("destroyDelay", destroyDelay);
}

void PoisonEffect::Start() {
    fgEmitter->color = bgEmitter->color = PoisonPalette::Of(poisonType).EffectColor();
    if (worldSpaceSkulls) {
        // Left behind in the world, they share a pool with every cloud's, drawn at one place among the effects: above
        // them, where each cloud's own were mostly drawn above what had come before it.
        skullEmitter->space = SimulationSpace::World;
        skullEmitter->SetSortingOrder(skullEmitter->SortingOrder() + 1);
    }
    if (prewarm && worldSpace) return;
    for (ParticleSystem* emitter : GetAllInChildren<ParticleSystem>()) {
        emitter->Clear();
        emitter->prewarm = prewarm;
        emitter->space = worldSpace ? SimulationSpace::World : SimulationSpace::Local;
    }
}

namespace {
// Lets its particles live out, and where they are all that its object holds, the object goes with the last of them.
void FadeOut(ParticleSystem& emitter) {
    SetEmitting(emitter, false);
    if (emitter.Object().ChildList().empty() && emitter.Object().AllComponents().size() == 1) emitter.GoWhenSpent();
}
}  // namespace

// Asked again in every frame once what it followed has gone, which changes nothing after the first.
void PoisonEffect::Disable() {
    // Clearing with nothing left to follow, as most of a crowd's clouds, it has nothing to do until it goes.
    if (!entity && !followTrans) RestUntilRoused();
    if (std::exchange(clearing, true)) return;
    fumesLoose = true;
    for (ParticleSystem* emitter : GetAllInChildren<ParticleSystem>()) {
        FadeOut(*emitter);
        fumesLoose = fumesLoose && emitter->space == SimulationSpace::World && emitter->orbit == 0.0f;
    }
    clearedIn = Time::Frame();
    DestroyObject(destroyDelay);
}

// A clearing cloud gives birth to nothing more. Where what it bore lives on in the world, untied to its emitters, as a
// shot's cloud, where the cloud stands changes nothing that is drawn once the frame in which it began to clear is over:
// it stops following what it followed and rests until it goes, as a bolas's clouds do while it rides on its catch.
void PoisonEffect::LateUpdate() {
    if (clearing && fumesLoose && Time::Frame() != clearedIn) return RestUntilRoused();
    BaseEffect::LateUpdate();
}

// No skull is born again, so the emitter goes with its last: an arrow's cloud flies on long after.
void PoisonEffect::DisableSkullEmitter() {
    if (skullEmitter) FadeOut(*skullEmitter);
}

static Color StatusColor(ElementType element) {
    switch (element) {
        case ElementType::Fire: return {1, 0.5f, 0, 1};
        case ElementType::Air: return Color::White;
        case ElementType::Earth: return {0.45f, 0.75f, 0.5f, 1};
        case ElementType::Lightning: return {1, 0.92156863f, 0.015686275f, 1};
        case ElementType::Water: return {0.4f, 0.6f, 1, 1};
        default: return Color::Black;
    }
}

void ElementalStatusEffect::Start() {
    constexpr int burstCount = 200;
    constexpr float duration = 0.5f, destroyDelay = 1;
    const auto particleSys = Get<ParticleSystem>();
    particleSys->color = StatusColor(element);
    particleSys->Emit(burstCount);
    particleSys->Play();
    CallLater(duration, [=] { particleSys->Stop(); });
    DestroyObject(duration + destroyDelay);
}

void ElementalStatusEffect::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

void FrozenOverlay::Freeze(SceneObject* givenTrans) {
    Object().SetActive(true);
    lifeStopwatchID = TimerService::Begin(lifeTime);
    targetTrans = givenTrans;
}

void FrozenOverlay::LateUpdate() {
    if (!targetTrans || TimerService::Check(lifeStopwatchID)) return LetItGo();
    SetPosition(targetTrans->Position());
}

void FrozenOverlay::LetItGo(bool refreeze) {
    if (!refreeze && targetTrans) {
        const Vec2 middle = targetTrans->Position() + Vec2(0, 0.5f);
        EmitEffect("IcicleBreakEffect", {15, middle, {.startSpeed = 15, .startLifetime = 0.33f}});
        Sounds::PlayAudioWithDistance("IceBreak", middle);
    }
    lifeStopwatchID = noTimer;
    targetTrans = nullptr;
    Object().SetActive(false);
}

void ChaosLungeMarker::Update() {
    if (!followTransform || !followTransform->followTransform) DestroyObject();
}

void FallMoveEffect::Reset() {
    followTransform = nullptr;
    Find<SpriteRenderer>("Sprite")->SetEnabled(false);
    Find<Light>("Light")->SetEnabled(false);
    DestroyObject(1);
}
