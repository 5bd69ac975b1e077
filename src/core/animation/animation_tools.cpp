/*
 * Plays, finds and times clips by name. Playing and finding both pass the name through
 * DrawnClipName, so a left-facing name leads to the same clip in either case. AdjustAnimSpeed
 * builds on that lookup to fit a clip to a duration.
 */
#include "core/animation/animation_tools.h"

#include "core/directions.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/math.h"
#include "engine/base/strings.h"

namespace {

// Over in one frame, for a clip that is to take no time.
constexpr float instantSpeed = 9999;

// Only the ending decides: "RunLeft" becomes "RunRight", while "LeftHook" stays as it is.
std::string DrawnClipName(std::string_view name) {
    return name.ends_with("Left") ? Replace(name, "Left", "Right") : std::string(name);
}

}  // namespace

void PlayDirectional(Animator* anim, std::string_view animationName, float normalizedTime) {
    if (anim) anim->Play(DrawnClipName(animationName), normalizedTime);
}

void PlayDirectional(Animator* anim, std::string_view baseName, FacingDirection facing, float normalizedTime) {
    PlayDirectional(anim, Format("{}{}", baseName, facing), normalizedTime);
}

void PlayDirSimple(Animator* anim, std::string_view animName) {
    if (anim) anim->Play(DrawnClipName(animName));
}

float GetAnimTime(const Animator* anim) { return anim ? anim->NormalizedTime() : Math::Infinity; }

const Clip* GetAnimClip(const Animator* anim, std::string_view name) {
    return anim ? anim->FindClip(DrawnClipName(name)) : nullptr;
}

float GetAdjustedAnimSpeed(const Clip& clip, float newAnimDuration) {
    // A clip of 1 second that is to last 0.5 runs at speed 2. Zero and negative durations never
    // reach the division.
    return newAnimDuration > 0 ? clip.length / newAnimDuration : instantSpeed;
}

void AdjustAnimSpeed(Animator* anim, const Clip* clip, float newAnimDuration) {
    // The speed belongs to the animator, and AnimSpeedHandler sets the same one, so the last to
    // write wins.
    if (anim && clip) anim->SetSpeed(GetAdjustedAnimSpeed(*clip, newAnimDuration));
}

void AdjustAnimSpeed(Animator* anim, std::string_view animName, float newAnimDuration) {
    AdjustAnimSpeed(anim, GetAnimClip(anim, animName), newAnimDuration);
}
