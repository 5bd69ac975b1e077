#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class Animator;
class Fields;
class SpriteRenderer;

// How long a casting circle stays, and how it looks.
struct CircleOptions {
    bool disableWithParent = true;  // Closes once the owner is gone or inactive, so at once if it has none.
    Ref<SceneObject> parentObj;
    bool trackParent = true;
    bool useCastTime = false;  // Closes after `castTime`.
    float castTime = 0;
    float unitSizeX = 0, unitSizeY = 0;  // How far it reaches, in units. One alone serves for both.
    std::optional<Color> color;
    float drawTime = 0;  // Seconds that a drawing clip takes; 0 for one.
};

// The circle of runes under a spell: a warning, an area, or just a caster's flourish.
class CastingCircle : public Component {
public:
    static constexpr Vec2 defaultUnitScale{4, 4};
    static constexpr Color defaultColor{0.6f, 0.6f, 0.6f, 1};
    static constexpr Color enemyColor{1, 0, 0, 0.9f}, enemyColorDim{1, 0, 0, 0.75f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // The clips are "Draw", "DrawInsideOut" and "Spin".
    void Activate(std::string_view animName, Vec2 spawnPos, const CircleOptions& options = {});
    // Closes it.
    void Reset(bool disableImmediately = false);

    // Its parts keep their own opacity.
    void SetColor(std::optional<Color> color);
    void SetParent(SceneObject* owner) { parentObject = owner; }
    void SetUnitSize(float x, float y) { SetScale(x / defaultUnitScale.x, y / defaultUnitScale.y); }
    void SetUnitSize(float size) { SetUnitSize(size, size); }
    void SetScale(float x, float y) { Object().SetLocalScale(Vec2(x, y)); }
    void SetScale(float scale) { SetScale(scale, scale); }
    void ResetAnimSpeed();

    Ref<Animator> anim;
    Ref<SceneObject> parentObject;
    bool disableWithParent = true;
    bool trackParent = false;
    // For one that is part of a template and spins for good.
    bool autoSpin = false;
    Color autoSpinColor;
    float autoSpinSpeed = 1;

private:
    void Hide();

    std::vector<Ref<SpriteRenderer>> castingCircleImages;
    bool useCastTime = false;
    int castStopwatchID = noTimer;
    bool disableOnNextFrame = false;
};

//     circle = CastingCirclePool::Spawn("Draw", spot, {.parentObj = Object(), .unitSizeX = 3, .drawTime = windUp});
class CastingCirclePool : public Component {
public:
    static Ref<CastingCirclePool> Instance();
    // The next circle in turn, of size four unless told otherwise. Reset it when the spell is cast or broken off.
    static Ref<CastingCircle> Spawn(std::string_view animName, Vec2 spawnPos, CircleOptions options = {});
    // Closes the circle and forgets it, unless the pool has given it to another owner by now.
    static void Release(Ref<CastingCircle>& circle, const SceneObject& owner);

    void Awake() override;

private:
    static constexpr int castingCircleCount = 25;
    static inline Ref<CastingCirclePool> instance;

    std::vector<Ref<CastingCircle>> castingCircles;
    size_t castingCircleIndex = 0;
};
