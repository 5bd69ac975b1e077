/*
 * Keeps the faders' levels in decibels and turns them into factors on request. TransitionTo only
 * sets targets, and Update moves the levels there over the following frames. Awake must have
 * linked the groups before Gain counts the faders above.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>

#include "engine/base/ref.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"

REGISTER_COMPONENT(AudioMixer);

float AudioMixerGroup::Gain() const {
    if (decibels <= AudioMixer::Silence) return 0.0f;
    // Factors multiply up the tree: -20 dB below a parent at -20 dB gives 0.1 * 0.1 = 0.01.
    return std::pow(10.0f, decibels / 20.0f) * (parent ? parent->Gain() : 1.0f);
}

void AudioMixer::Awake() {
    for (auto& [path, group] : groups) {
        const size_t slash = path.rfind('/');
        group.parent = slash == path.npos ? nullptr : FindGroup(path.substr(0, slash)).Get();
    }
}

void AudioMixer::Update() {
    if (transitionLeft <= 0.0f) return;
    // Dividing by the time left keeps the pace even: with 1 s to go and frames of 0.1 s, 0 to -12
    // dB moves by 0.1 of 12, then by 0.1 / 0.9 of 10.8, 1.2 dB each time. The cap at 1 lands on
    // the target.
    MoveTowardsTargets(std::min(1.0f, Time::UnscaledDelta() / transitionLeft));
    transitionLeft -= Time::UnscaledDelta();
}

Ref<AudioMixerGroup> AudioMixer::FindGroup(const std::string& path) { return groups.Find(path); }

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    for (auto& [path, group] : groups) {
        if (group.parameter != parameter) continue;
        group.decibels = decibels;
        group.setByParameter = true;
        return true;
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    for (const auto& [path, group] : groups) {
        if (group.parameter == parameter) return group.decibels;
    }
    return std::nullopt;
}

bool AudioMixer::TransitionTo(const std::string& snapshot, float seconds) {
    const auto* levels = snapshots.Find(snapshot);
    if (!levels) return false;
    for (auto& [path, group] : groups) {
        const float* level = levels->Find(path);
        group.target = level ? *level : 0.0f;
    }
    transitionLeft = seconds;
    if (seconds <= 0.0f) MoveTowardsTargets(1.0f);
    return true;
}

void AudioMixer::MoveTowardsTargets(float fraction) {
    for (auto& [path, group] : groups) {
        if (!group.setByParameter) group.decibels = std::lerp(group.decibels, group.target, fraction);
    }
}
