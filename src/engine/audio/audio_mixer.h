#pragma once

#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

// One fader of a mixer. It acts on the sources routed to it and on the groups below it.
class AudioMixerGroup : public Referable {
public:
    void Bind(Fields& f) { f("parameter", parameter); }

    // This fader and all above it, as a factor.
    float Gain() const;

private:
    friend class AudioMixer;

    std::string parameter;
    const AudioMixerGroup* parent = nullptr;
    float decibels = 0.0f;
    float target = 0.0f;
    bool setByParameter = false;
};

// A tree of faders in decibels. A snapshot is a setting of them all, those it leaves out being at 0 dB:
//
//     AudioMixer:
//       groups: {Master: {}, Master/Music: {parameter: musicVolume}}
//       snapshots: {Default: {}, Underwater: {Master/Music: -12}}
class AudioMixer : public Component {
public:
    static constexpr bool wakesFirst = true;
    // At or below this a group is silent.
    static constexpr float Silence = -80.0f;

    void Bind(Fields& f) override { f("groups", groups)("snapshots", snapshots); }
    void Awake() override;
    void Update() override;

    Ref<AudioMixerGroup> FindGroup(const std::string& path);
    // Sets the group that exposes this parameter; snapshots leave it alone from then on. False if there is none.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;
    // Takes real seconds. False if there is no such snapshot.
    bool TransitionTo(const std::string& snapshot, float seconds);

private:
    void MoveTowardsTargets(float fraction);

    OrderedMap<std::string, AudioMixerGroup> groups;
    OrderedMap<std::string, OrderedMap<std::string, float>> snapshots;
    float transitionLeft = 0.0f;
};
