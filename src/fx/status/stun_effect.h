#pragma once

#include <array>

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

class AudioSource;
class SceneObject;
class SpriteRenderer;
struct Vec2;

// Five stars that circle over someone stunned, and go out one by one as the stun runs out.
class StunEffect : public Component {
public:
    static constexpr int maxStarCount = 5;

    void Bind(Fields& f) override { f("playOnStart", playOnStart)("duration", duration); }
    void Awake() override;
    void Start() override;
    void Update() override;

    // If that timer is not running, the stun lasts `duration`.
    void Play(int externalStopwatchID = noTimer, SceneObject* parentTransform = nullptr, Vec2 followOffset = {});
    // Also stops the timer, the caller's included.
    void Stop(bool playRecoveryFX = false);
    // After a further hit: takes over the given timer, or starts one of the given length.
    void Readjust(float timeRemaining = -1, int givenStopwatchID = noTimer);

    // Set these before Play.
    float duration = 1;
    float fullStunOverride = 0;          // Above 0: the last so many seconds, in which the stars go out.
    bool useDurationAsFullStun = false;  // They go out over the whole stun.

    bool playOnStart = false;
    bool playing = false;

private:
    void ShowRemainingStars();

    std::array<Ref<SpriteRenderer>, maxStarCount> sprites;
    Ref<AudioSource> stunAudio;
    int stopwatchID = noTimer;
};
