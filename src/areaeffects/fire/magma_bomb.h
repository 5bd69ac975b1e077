#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Entity;
class Fields;
class Movement;
class SpriteRenderer;
class Template;

// A lump of molten rock that a dash leaves behind. Once primed it looks for the nearest foe within reach, rolls after
// it ever faster and bursts on arrival; with no foe about it bursts where it lies when its life is over.
class MagmaBomb : public Component {
public:
    static constexpr float minSpeed = 5, maxSpeed = 15;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Initialize(std::string_view category, std::string_view id, bool empowered);
    void Detonate();

    float lifeTime = 2.5f;
    float primeTime = 0.5f;
    float blastRadius = 2.5f;  // It looks for a foe one unit beyond it.

    bool primed = false, detonated = false;
    Ref<Entity> currentEntity;
    float currentSpeed = minSpeed;

private:
    void Prime();
    void SeekTarget();
    void HandleAudio(bool on);

    // The loop of all bombs together: one is heard however many burn.
    static inline Ref<AudioSource> burnAudio;

    Ref<Animator> anim;
    Ref<SpriteRenderer> circleSprite;
    Ref<Movement> movement;
    std::string skillCategory, skillID;
    int lifeStopwatchID = noTimer, primeStopwatchID = noTimer;
    Stopwatch moveStopwatch{1};
    Stopwatch targetStopwatch{0.25f};
    bool moveCompleted = true;
    Vec2 currentPosition;
};
