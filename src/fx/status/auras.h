#pragma once

#include <array>

#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

class Entity;
class FollowTransform;
class ParticleSystem;
class Renderer;
class Template;
struct Vec2;

// A pooled aura with one layer in front of what it follows and one behind.
class LayeredAura : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;

    void Stop();
    void Clear();
    void Reset();

    Ref<FollowTransform> followScript;

protected:
    void Show(Vec2 position, SceneObject* target, Vec2 offset);

    Ref<ParticleSystem> fgEmitter, bgEmitter;
};

// The murk around a cursed relic. It ends when the relic's object is gone or inactive.
class CursedAura : public LayeredAura {
public:
    void Update() override;
    void Play(SceneObject* givenObj, Vec2 givenOffset = {});
};

class MiniBossAura : public LayeredAura {
public:
    void OnSceneLoaded(const std::string&) override { Reset(); }
    void Play(float emissionRate, Vec2 position, SceneObject* followTransform = nullptr, Vec2 followOffset = {});
};

// The element's aura that comes with some outfits. It hides while the player's sprite does.
class VesperinAura : public Component {
public:
    static Ref<VesperinAura> Create(Entity* givenPlayer, SceneObject* givenTrans, ElementType givenEle);

    void Bind(Fields& f) override { f("auraObjArray", auraObjArray); }
    void Update() override;

    void Initialize(ElementType givenEle);
    void SetStatus(bool givenStatus);
    void Reset() { DestroyObject(); }

private:
    std::array<Ref<SceneObject>, std::size(arcanaElements)> auraObjArray;
    Ref<SceneObject> curAuraObj;
    Ref<Entity> parentPlayer;
    bool isActive = false;
};

// The pooled glow on an enemy that is winding up.
class PowerUpEffect : public Component {
public:
    void LateUpdate() override;

    void Activate(SceneObject* parentTrans, Color color);
    void Deactivate();

private:
    Ref<SceneObject> parentTransform;
};

// A full overdrive meter's aura and pulsing outline, and the burst with which it is spent.
class OverdriveEffects : public Component {
public:
    static const ::Template* Template();

    void Update() override;
    void LateUpdate() override;

    // `sprite` is the one whose outline pulses.
    void Initialize(SceneObject* newTrans, Renderer* sprite = nullptr);
    void ToggleAura(bool enable = true);
    // Without `activation` it only chimes.
    void Burst(int particleCount = 40, bool local = false, bool activation = true, bool shakeCamera = true);

    Ref<SceneObject> parentTrans;
    bool effectActive = false;

private:
    static constexpr float pulseDuration = 0.8f;
    static constexpr Color pulseMinColor{0.71f, 0.89f, 0.89f, 0.15f}, pulseMaxColor{0.71f, 0.89f, 0.89f, 0.65f};

    Ref<Renderer> parentSprite;
    bool pulsingUp = false;
    int pulseStopwatchID = noTimer;
};
