#include "fx/status/status_visuals.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/motion/follow_transform.h"
#include "core/spawning.h"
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
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/poison.h"
#include "fx/particles/emitter_walk.h"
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
    Colour();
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

void PoisonEffect::Colour() { fgEmitter->color = bgEmitter->color = PoisonPalette::EffectColorOf(poisonType); }

void PoisonEffect::SetPoisonType(PoisonType type) {
    poisonType = type;
    Colour();
}

namespace {
// Shots' clouds as they clear, the first to begin first, and those that have cleared, kept to be lent again. A crowd's
// archers loose a couple of them in every frame, and each lives a second or two: making and freeing them cost more
// than all that they do while they ride.
std::deque<Ref<PoisonEffect>>& ClearingClouds() {
    static std::deque<Ref<PoisonEffect>> clearing;
    return clearing;
}
std::deque<Ref<PoisonEffect>>& KeptClouds() {
    static std::deque<Ref<PoisonEffect>> kept;
    return kept;
}
void ForgetKeptClouds() { ClearingClouds() = {}, KeptClouds() = {}; }
ENGINE_HOOK(Phase::Reset, 0, ForgetKeptClouds);

// Lets its particles live out, and where they are all that its object holds, the object goes with the last of them.
void FadeOut(ParticleSystem& emitter) {
    SetEmitting(emitter, false);
    if (emitter.Object().ChildList().empty() && emitter.Object().AllComponents().size() == 1) emitter.GoWhenSpent();
}
}  // namespace

// Those that have cleared are put away in every frame, before the clouds follow their shots: one that shows nothing
// more has cleared, or one whose time to go has come.
void PoisonEffect::PutAwayCleared() {
    std::deque<Ref<PoisonEffect>>& clearing = ClearingClouds();
    while (!clearing.empty()) {
        if (PoisonEffect* cloud = clearing.front()) {
            const bool fumesLeft = cloud->FumesLeftToPools();
            if (!fumesLeft && !cloud->Cleared()) break;
            cloud->GiveBack(fumesLeft);
        }
        clearing.pop_front();
    }
}
namespace {
void PutAwayClearedClouds() { PoisonEffect::PutAwayCleared(); }
ENGINE_HOOK(Phase::Animate, 0, PutAwayClearedClouds);
}  // namespace

// Its emitters draw their seeds where a new copy's would, and it joins the update lists at their ends, as a new one
// does: what it shows is what a new one would have shown.
Ref<PoisonEffect> PoisonEffect::Take(SceneObject* parent, Vec2 position) {
    std::deque<Ref<PoisonEffect>>& kept = KeptClouds();
    while (!kept.empty() && !kept.front()) kept.pop_front();
    // The first put away, once the fumes that it left in the world have all gone: it would otherwise hand those that
    // live on to their pools as it plays again.
    const auto spent = [](const PoisonEffect& cloud) {
        return std::ranges::all_of(
            std::array{cloud.bgEmitter.Get(), cloud.fgEmitter.Get(), cloud.skullEmitter.Get()},
            [](const ParticleSystem* emitter) { return !emitter || emitter->ParticleCount() == 0; });
    };
    if (!kept.empty() && spent(*kept.front())) {
        const Ref<PoisonEffect> cloud = kept.front();
        kept.pop_front();
        // It goes with the scene again.
        cloud->Object().SetParent(parent);
        cloud->Object().SurviveLoads(false);
        cloud->SetPosition(position);
        cloud->LendAgain();
        cloud->Object().SetActive(true);
        return cloud;
    }
    const auto cloud = Spawning::MakeCopy<PoisonEffect>(Template(), parent, position);
    if (!cloud) return nullptr;
    cloud->kept = true;
    const std::array<ParticleSystem*, 3> emitters{cloud->bgEmitter.Get(), cloud->fgEmitter.Get(),
                                                  cloud->skullEmitter.Get()};
    for (size_t i = 0; i < emitters.size(); ++i) {
        ParticleSystem* const emitter = emitters[i];
        if (!emitter) continue;
        cloud->made[i] = {emitter->rate, emitter->ratePerUnit, emitter->emission, emitter->autoPlay};
        // A crowd's clouds give birth to a fume every few frames each: their rates change only as they thicken, and
        // from one lease to the next, while their emitters are put away.
        emitter->restsBetweenBirths = true;
    }
    return cloud;
}

void PoisonEffect::LendAgain() {
    entity = nullptr;
    followTrans = nullptr;
    followOffset = {};
    clearing = fumesLoose = skullsFading = false;
    if (skullEmitter) skullEmitter->Object().SetActive(true);
    // In the order of the template, in which a new copy's emitters wake.
    const std::array<ParticleSystem*, 3> emitters{bgEmitter.Get(), fgEmitter.Get(), skullEmitter.Get()};
    for (size_t i = 0; i < emitters.size(); ++i) {
        ParticleSystem* emitter = emitters[i];
        if (!emitter) continue;
        emitter->DrawSeed();
        emitter->rate = made[i].rate;
        emitter->ratePerUnit = made[i].ratePerUnit;
        emitter->emission = made[i].emission;
        emitter->autoPlay = made[i].autoPlay;
    }
}

// Fumes that live on in the world, untied to it, need nothing more of it once the frame in which it began to clear is
// over: their pools keep them to the end of their lives, and the cloud can be lent again at once.
bool PoisonEffect::FumesLeftToPools() const {
    if (!fumesLoose || Time::Frame() == clearedIn) return false;
    for (const ParticleSystem* emitter : {bgEmitter.Get(), fgEmitter.Get(), skullEmitter.Get()}) {
        if (emitter && (emitter->IsEmitting() || !emitter->Particles().Empty())) return false;
    }
    return true;
}

bool PoisonEffect::Cleared() const {
    if (Time::Now() >= clearedAt + destroyDelay) return true;
    for (const ParticleSystem* emitter : {bgEmitter.Get(), fgEmitter.Get(), skullEmitter.Get()}) {
        if (emitter && emitter->IsPlaying()) return false;
    }
    return true;
}

void PoisonEffect::GiveBack(bool fumesLeft) {
    if (fumesLeft) {
        for (ParticleSystem* emitter : {bgEmitter.Get(), fgEmitter.Get(), skullEmitter.Get()}) {
            if (emitter) emitter->LeaveParticlesToPool();
        }
    }
    ++lease;
    Object().SetActive(false);
    // It waits through every scene where it stands, at the top of the scene's tree, as a shot's cloud stands already:
    // moved, it would be taken out of one list of children and put in another twice over.
    Object().SetParent(nullptr);
    Object().SurviveLoads();
    KeptClouds().push_back(this);
}

// Asked again in every frame once what it followed has gone, which changes nothing after the first.
void PoisonEffect::Disable() {
    // Clearing with nothing left to follow, as most of a crowd's clouds, it has nothing to do until it goes.
    if (!entity && !followTrans) RestUntilRoused();
    if (std::exchange(clearing, true)) return;
    fumesLoose = true;
    ForEachEmitterIn(Object(), Inactive::Skip, [this](ParticleSystem& emitter) {
        // A kept cloud keeps its emitters, spent, to be lent again.
        kept ? SetEmitting(emitter, false) : FadeOut(emitter);
        fumesLoose = fumesLoose && emitter.space == SimulationSpace::World && emitter.orbit == 0.0f;
    });
    clearedIn = Time::Frame();
    clearedAt = Time::Now();
    kept ? void(ClearingClouds().emplace_back(this)) : DestroyObject(destroyDelay);
}

// A clearing cloud gives birth to nothing more. Where what it bore lives on in the world, untied to its emitters, as a
// shot's cloud, where the cloud stands changes nothing that is drawn once the frame in which it began to clear is over:
// it stops following what it followed and rests until it goes, as a bolas's clouds do while it rides on its catch.
void PoisonEffect::LateUpdate() {
    if (clearing && fumesLoose && Time::Frame() != clearedIn) return RestUntilRoused();
    // A kept cloud's skulls, once spent or left to their pool in the world, are put away until it is lent again.
    if (skullsFading &&
        (!skullEmitter->IsPlaying() || (Time::Frame() != skullsStoppedIn && skullEmitter->LeaveParticlesToPool())))
        skullsFading = false, skullEmitter->Object().SetActive(false);
    BaseEffect::LateUpdate();
}

// No skull is born again, so the emitter goes with its last: an arrow's cloud flies on long after.
void PoisonEffect::DisableSkullEmitter() {
    if (!skullEmitter) return;
    if (!kept) return FadeOut(*skullEmitter);
    SetEmitting(*skullEmitter, false);
    skullsFading = true;
    skullsStoppedIn = Time::Frame();
}

void PoisonEffect::ThickenFumes() {
    ForEachEmitterIn(Object(), Inactive::Include, [](ParticleSystem& system) {
        system.SettleRest();
        system.rate *= 3;
        system.ratePerUnit *= 3;
    });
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
