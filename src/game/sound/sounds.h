#pragma once

// The sounds that the game's actors and screens make, for the files that need no more of the sound manager.

#include <optional>
#include <string_view>

#include "engine/base/ref.h"
#include "engine/base/vector.h"  // IWYU pragma: keep (a default optional Vec2)

class AudioSource;
class SceneObject;

namespace Sounds {

// How far from the camera a sound at a place is still heard.
inline constexpr float standardMaxDistance = 24.0f;

Ref<AudioSource> PlayAudio(std::string_view audioID, float pitch = 1.0f, bool ignoreTimeRestriction = false,
                           float overrideVolume = -1.0f, float percentageVolume = -1.0f);
// Fades with the distance from the camera, and follows `originTrans`, which replaces `soundOrigin` when given.
Ref<AudioSource> PlayAudioWithDistance(std::string_view audioID, std::optional<Vec2> soundOrigin = {},
                                       SceneObject* originTrans = nullptr,
                                       float maxDistFromListener = standardMaxDistance, float overrideVol = -1.0f,
                                       float overridePitch = 1.0f, bool ignoreTimeRestriction = false);
// At a point, with StandardPitchRange() x pitchMod.
Ref<AudioSource> PlayAt(std::string_view givenID, Vec2 givenPosition, float pitchMod = 1.0f);
// Following an object, with StandardPitchRange() x pitchMod.
Ref<AudioSource> PlayAt(std::string_view givenID, SceneObject& origin, float pitchMod = 1.0f);
// When the sound last started, where a start now would be held back as too soon after it; nothing otherwise.
std::optional<float> HeldBackSince(std::string_view audioID);
// Keeps a loop going on an object: pass back the source that it returned last. The loop ends when that source is
// stopped or the object is destroyed.
Ref<AudioSource> PlayIfNotPlaying(std::string_view audioID, AudioSource* givenAudio, SceneObject* originTrans,
                                  bool useStdPitchOverride = true, float overridePitch = -1.0f,
                                  float overrideVolume = -1.0f);

void PlayMenuAudio(bool open);
void PlayConfirmAudio();
void PlayErrorAudio();

// A fresh random pitch near 1, so that a repeated sound does not drone.
float StandardPitchRange();

}  // namespace Sounds
