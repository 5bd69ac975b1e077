#pragma once

#include <array>
#include <cstddef>

#include "engine/animation/clip.h"
#include "engine/scene/component.h"

class Fields;

// Plays one clip of a set at a time, on its object and those below it. Time is normalised: 1 is the clip played once,
// and it keeps growing after that whether or not the clip loops.
//
// When the clip changes, whatever the old one drove and the new one does not goes back to its template value (except
// sprites), so a hit box is never left on by an attack that was cut short. Deactivating the object rewinds to the
// default clip; disabling the animator only pauses it.
//
//     Animator: {clips: Props/Brazier}    Animator: {clips: UI/Panel, clip: FadeIn, realTime: true, speed: 2}
class Animator : public Component {
public:
    static constexpr bool wakesFirst = true;

    Animator();
    ~Animator() override;

    void Bind(Fields& f) override;
    void OnFieldsSet() override;
    void Awake() override { BindChannels(); }
    void OnEnable() override;
    void Start() override { ShowPose(); }
    void OnDisable() override;

    // Restarts at that time, which reads back at once. Calling it every frame holds the pose. An unknown name does
    // nothing.
    void Play(std::string_view name, float normalizedTime);
    // From the start, unless that clip is the current one.
    void Play(std::string_view name);

    float NormalizedTime() const;
    // Null when there is no such clip.
    const Clip* CurrentClip() const { return current; }
    const Clip* FindClip(std::string_view name) const { return clips ? clips->FindClip(name) : nullptr; }
    bool IsPlaying(std::string_view name) const { return current && current->name == name; }
    // In seconds at speed 1; 0 for an unknown name.
    float ClipLength(std::string_view name) const;

    float Speed() const { return speed; }
    void SetSpeed(float value);
    // Whether it ignores the time scale.
    bool RealTime() const { return realTime; }
    void SetRealTime(bool value);

    // The parameters that the set's transitions test; false until set.
    bool GetBool(std::string_view parameter) const;
    void SetBool(std::string_view parameter, bool value);

    const ClipSet* Clips() const { return clips; }
    // Starts over with the default clip of another set.
    void SetClips(const ClipSet* value);

    // The tracks and events of the set that name nothing on this object. At run time they are passed over, so that
    // one set can serve objects that differ.
    std::vector<std::string> LooseEnds() const;

    // The engine's animation phase.
    static void AdvanceAll();

private:
    struct Channel;
    struct FramePass;

    static constexpr float topSpeed = 1e6f;

    // Takes back from the frame's list the time of an animator that waits there, before anything reads or changes it.
    void Wake();
    // Whether, from its next turn on, it may wait on the frame's list until its pose changes.
    bool CanWait() const;
    void Rewind();
    void BindChannels();
    void Begin(const Clip* clip, double start);
    void Advance();
    void FollowTransitions();
    void ShowPose();
    void ReleaseChannels(const Clip& outgoing);
    void FireEvents(double until);
    void Fire(const ClipEvent& event);

    // What a frame reads of every animator, most of which only move their time on within a stretch that holds their
    // pose, lies on its first two cache lines: the animator is sized to whole lines, so that each starts on one.
    const ClipSet* clips = nullptr;
    float speed = 1.0f;
    bool realTime = false;
    // The frame in which a clip begins shows it exactly where it was put, and only then moves the time on.
    bool justBegun = false;
    bool poseIsStale = true;
    // Its time and what the frame's pass needs to move it on lie in its entry on the frame's list, which is all that
    // the pass reads of it while the pose holds.
    bool waiting = false;

    const Clip* current = nullptr;
    double time = 0;
    // Events up to here have been dealt with.
    double eventsDone = 0;
    const Clip* shown = nullptr;
    // The clip whose tracks all hold their values while its time stays within `steady`, as they did when last shown.
    const Clip* steadyClip = nullptr;
    ClipTrack::Steady steady;
    int beginnings = 0;
    // Its place on the frame's list, or -1 while it is off it.
    int32_t listedAt = -1;

    std::vector<Channel> channels;
    std::string firstClip;  // In place of the set's default.
    std::vector<std::string> trueParameters;
    [[maybe_unused]] std::array<std::byte, 56> padding{};
};
