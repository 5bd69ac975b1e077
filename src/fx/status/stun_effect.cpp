/*
 * Runs a stun's star display from one timer, which may belong to the caller. Play shows the object
 * and picks the timer, and each Update then either ends the display once that timer is up or
 * redraws the stars from the time left. Readjust can swap the timer midway, and Stop clears the
 * state and hides the object until the next Play.
 */
#include "fx/status/stun_effect.h"

#include "core/game_numbers.h"
#include "core/motion/follow_transform.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(StunEffect);

void StunEffect::Awake() {
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i] = Find<SpriteRenderer>(Format("StarSprite{}", i));
}

void StunEffect::Start() {
    // A Play that came before the first frame is left running; otherwise Stop hides the object.
    if (!playing) playOnStart ? Play() : Stop();
}

void StunEffect::Play(int externalStopwatchID, SceneObject* parentTransform, Vec2 followOffset) {
    Object().SetActive(true);
    playing = true;
    Get<Animator>()->Play("SpinAll");
    for (SpriteRenderer* star : sprites) star->SetEnabled(true);
    stopwatchID = TimerService::Check(externalStopwatchID) ? TimerService::Begin(duration) : externalStopwatchID;
    // Without a parent it stays where it is, and silent.
    if (!parentTransform) return;
    const auto follow = Get<FollowTransform>();
    follow->followTransform = parentTransform;
    follow->followOffset = followOffset;
    stunAudio = Sounds::PlayAudioWithDistance("StunEffect", parentTransform->Position());
}

void StunEffect::Update() {
    if (playing) TimerService::Check(stopwatchID) ? Stop() : ShowRemainingStars();
}

void StunEffect::ShowRemainingStars() {
    constexpr float starUnitRatio = 0.2f;
    const float stretch = fullStunOverride > 0 ? fullStunOverride : GameNumbers::fullStunThreshold;
    const float spent = useDurationAsFullStun ? TimerService::GetTimePercentage(stopwatchID)
                                              : 1 - TimerService::GetRemainingTime(stopwatchID) / stretch;
    // Star i stays lit while spent is below (i + 1) * 0.2. With a stretch of 5 and 2.5 left, spent
    // is 0.5: stars 0 and 1 are out, 2 to 4 lit. More time left than the stretch makes spent
    // negative, so all are lit.
    for (size_t i = 0; i < sprites.size(); ++i)
        sprites[i]->SetEnabled(spent < static_cast<float>(i + 1) * starUnitRatio);
}

void StunEffect::Readjust(float timeRemaining, int givenStopwatchID) {
    if (givenStopwatchID >= 0) stopwatchID = givenStopwatchID;
    // A length replaces even a timer handed over in the same call, which is stopped first.
    if (timeRemaining != -1) {
        TimerService::Stop(stopwatchID);
        stopwatchID = TimerService::Begin(timeRemaining);
    }
    ShowRemainingStars();
}

void StunEffect::Stop(bool playRecoveryFX) {
    // These settings last for one stun, while duration is kept.
    playing = useDurationAsFullStun = false;
    fullStunOverride = 0;
    TimerService::Stop(std::exchange(stopwatchID, noTimer));
    Get<FollowTransform>()->followTransform = nullptr;
    if (const Ref<AudioSource> sound = std::exchange(stunAudio, nullptr)) sound->Stop();
    if (playRecoveryFX) {
        Sounds::PlayAudioWithDistance("StunRecover", Position());
        EmitEffect("StunRecoverEmote", {1, Position()});
    }
    Object().SetActive(false);
}
