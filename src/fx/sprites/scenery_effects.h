#pragma once

#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

class Entity;

// A scorch on the floor in one of four sizes, which fades at the end of its time.
class BurnMark : public Component {
public:
    NESTED_ENUM(Size, XSmall, Small, Med, Large);

    void Activate(Vec2 position, Size size, float fadeTime = 3);
    void Deactivate();

private:
    Routine Show(Size size, float fadeTime);
};

// A ring that grows and crumbles away.
class CircleOutlineEffect : public Component {
public:
    void Update() override;

    // The times are those of its clip.
    void Play(Vec2 position, float animSpeed = 1, float startTime = 0, float endTime = 1);
    void Reset();

private:
    std::optional<float> animEndTime;  // None while it rests.
};

// A bank of mist that drifts by again and again, each time at another size.
class Fog : public Component {
public:
    void Awake() override { originalScale = Object().LocalScale3(); }
    void OnEnable() override { StartRoutine(Drift()); }

private:
    Routine Drift();

    Vec3 originalScale;
};

// Stands beside a fallen entity for as long as that stays dead.
class Tombstone : public Component {
public:
    void Update() override;
    void Instantiate(Entity* fallen, const SceneObject& parentTransform);

private:
    Ref<Entity> entity;
};
