#pragma once

#include <string>
#include <string_view>

#include "core/directions.h"

class Animator;
struct Clip;

// All of these accept a missing animator. It plays nothing and counts as having finished, so nobody waits for it.

// Plays a clip from a normalised time. A name that ends in "Left" plays its "Right" twin, which the actor mirrors.
void PlayDirectional(Animator* anim, std::string_view animationName, float normalizedTime = 0);
// The same for a name with a facing after it: ("Run", Up) is "RunUp".
void PlayDirectional(Animator* anim, std::string_view baseName, FacingDirection facing, float normalizedTime = 0);
// Leaves the clip running if it is the current one.
void PlayDirSimple(Animator* anim, std::string_view animName);

// How many times the current clip has played; it keeps growing past 1.
float GetAnimTime(const Animator* anim);
inline bool AnimPlayed(const Animator* anim, float normalizedTime = 1) { return normalizedTime <= GetAnimTime(anim); }
const Clip* GetAnimClip(const Animator* anim, std::string_view name);

// The speed at which the clip lasts that many seconds.
float GetAdjustedAnimSpeed(const Clip& clip, float newAnimDuration = 2);
// Sets that speed; an unknown clip leaves the speed as it is.
void AdjustAnimSpeed(Animator* anim, const Clip* clip, float newAnimDuration = 2);
void AdjustAnimSpeed(Animator* anim, std::string_view animName, float newAnimDuration = 2);
