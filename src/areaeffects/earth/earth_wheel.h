#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class AudioSource;
class BoxCollider;
class Entity;
class Fields;
class Movement;
class SpriteRenderer;
class Template;

// A stone wheel that rises out of the floor, spins up and rolls off along `targetVector`, speeding up from a crawl and
// tearing a rift behind it. The first creature it runs into stops it: it grinds there at a crawl, striking again and
// again, and breaks apart. Missing, it breaks when its time is up.
class EarthWheel : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PlayAnim();
    void Activate();
    void EntityHit(Entity* entity);
    // Breaks it.
    void Disable();

    static constexpr float trailIntervalFast = 0.025f, trailIntervalSlow = 0.4f;

    bool largeVersion = false;
    Ref<SpriteRenderer> spriteRenderer;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<BoxCollider> atkCollider;
    Ref<BoxCollider> preventFallCollider;
    Ref<Movement> movement;
    Vec2 targetVector{0, 1};
    bool entityHit = false;
    int maxHitCount = 14;
    float hitDelay = 0.1f;
    float minMoveSpeed = 2.25f, maxMoveSpeed = 40;
    float maxAnimSpeed = 1.25f;
    bool destroyQueued = false;

private:
    void SetTrailInterval(float interval);

    std::string animStr;
    Stopwatch lifeTimer{2.25f}, speedUpTimer{1}, spinTimer{0.2f}, trailTimer{trailIntervalSlow};
    float speedUpLerpVal = 0, spinLerpValue = 0, currentSpeed = 0;
    bool speedUpCompleted = false, spinCompleted = false, usingSlowTrailInterval = true;
    int hitCDStopwatchID = noTimer;
    Vec2 prevPos, currentPosition, floorCrackOffset;
    Ref<AudioSource> wheelAudio;
};
