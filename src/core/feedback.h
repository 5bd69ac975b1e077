#pragma once

#include <string>
#include <string_view>

#include "core/combat/effect_kinds.h"
#include "engine/base/color.h"
#include "engine/base/vector.h"

class SceneObject;

// A number, or a word, that rises over a target.
struct RisingNumber {
    std::string text;
    Vec2 from;  // where the hit came from
    Color color = Color::White;
    Color border = overheadNumberBorder;
    Vec2 at;
    SceneObject* over = nullptr;  // what it follows while it rises
    float size = 1;
    bool critical = false;
    OverheadNumberIcon icon = OverheadNumberIcon::None;
    CritType critType = CritType::Default;
};

// What the game plays and shows for the foundation; see Feedback.
struct FeedbackHooks {
    void (*playSound)(std::string_view id, float pitch, float percentageVolume) = nullptr;
    void (*playSoundAt)(std::string_view id, Vec2 at) = nullptr;
    void (*playSoundOn)(std::string_view id, SceneObject& origin) = nullptr;
    void (*playSoundFromAfar)(std::string_view id, Vec2 at) = nullptr;
    void (*shakeCamera)(float strength, bool ignoreShakeCount) = nullptr;
    void (*showNumber)(const RisingNumber& number) = nullptr;
    std::string (*uiText)(std::string_view key) = nullptr;
    void (*emit)(std::string_view pool, int count, Vec2 at) = nullptr;
};

// The sounds, camera shakes, overhead numbers and interface texts that the foundation's rules ask for. The game
// answers through `hooks`, which it sets as it starts (game/foundation_hooks.cpp); an empty hook does nothing.
class Feedback {
public:
    static inline FeedbackHooks hooks;

    // Where the listener is, at the pitch given.
    static void PlaySound(std::string_view id, float pitch = 1, float percentageVolume = -1) {
        if (hooks.playSound) hooks.playSound(id, pitch, percentageVolume);
    }
    // At a point, fading with the distance from the camera, at the usual spread of pitches.
    static void PlaySoundAt(std::string_view id, Vec2 at) {
        if (hooks.playSoundAt) hooks.playSoundAt(id, at);
    }
    // Following an object, at the usual spread of pitches.
    static void PlaySoundOn(std::string_view id, SceneObject& origin) {
        if (hooks.playSoundOn) hooks.playSoundOn(id, origin);
    }
    // At a point, fading with the distance from the camera, at its own pitch.
    static void PlaySoundFromAfar(std::string_view id, Vec2 at) {
        if (hooks.playSoundFromAfar) hooks.playSoundFromAfar(id, at);
    }
    static void ShakeCamera(float strength = 1, bool ignoreShakeCount = false) {
        if (hooks.shakeCamera) hooks.shakeCamera(strength, ignoreShakeCount);
    }
    static void ShowNumber(const RisingNumber& number) {
        if (hooks.showNumber) hooks.showNumber(number);
    }
    // That many particles of a pooled effect, at a point.
    static void Emit(std::string_view pool, int count, Vec2 at) {
        if (hooks.emit) hooks.emit(pool, count, at);
    }
    // The interface's text of that key in the chosen language.
    static std::string UIText(std::string_view key) { return hooks.uiText ? hooks.uiText(key) : std::string(key); }
};
