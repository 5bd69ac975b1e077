#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class SceneObject;
class Template;

// A cube of stone that breaks out of the floor, rises spinning and hangs there until it is burst. With `autoDrop` it
// falls back by itself after `dropDelay` and bursts where it lands.
class EarthBossCube : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void RiseUp() { riseTimer.SetIsRunning(true); }
    void Burst();

    Ref<Animator> anim;
    float riseTimeMin = 0.15f, riseTimeMax = 0.42f;
    float endHeightMin = 1.5f, endHeightMax = 2.25f;
    bool autoDrop = false;
    float dropDelay = 0.1f;
    float dropTime = 0.1f;
    bool useSmallCrack = false;

private:
    void PlaceSprite(float height) const;

    Ref<SceneObject> spriteTrans;
    Vec2 spritePosition;
    float startHeight = 0, endHeight = 0, riseTime = 0;
    Stopwatch riseTimer, dropTimer;
    bool spinning = false, delayStarted = false, dropStarted = false, burst = false;
};
