#include "engine/animation/animator.h"

#include <algorithm>
#include <cstdint>

#include "engine/animation/track_target.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Animator);
ENGINE_HOOK(Phase::Animate, 0, Animator::AdvanceAll);

struct Animator::Channel {
    TrackTarget target;
    TrackValue atRest;
    TrackValue written;
};

namespace {

// A normalised time too short to matter.
constexpr double instant = 1e-6;

// An animator that runs, as a Ref would name it: its address, which the frame's pass asks for ahead of reading it, and
// its handle, which says whether it still lives.
struct Listed {
    Animator* animator = nullptr;
    Handle handle;

    Animator* Get() const { return handle.IsAlive() ? animator : nullptr; }
};

std::vector<Listed>& Running() {
    static auto& running = *new std::vector<Listed>;
    return running;
}

// The least whole number not below `time`, as std::ceil gives it, which is a call into the library: every animator's
// time goes through it in every frame. Times this large are whole already.
double RoundUp(double time) {
    if (!(std::abs(time) < 0x1p52)) return time;
    const auto whole = static_cast<double>(static_cast<int64_t>(time));
    return whole < time ? whole + 1 : whole;
}

// A whole number of rounds of a loop is its end, not its start.
float SecondsInto(const Clip& clip, double time) {
    const double share = clip.loop && time != 0 ? time - (RoundUp(time) - 1) : std::clamp(time, 0.0, 1.0);
    return static_cast<float>(share) * clip.length;
}

bool HasReceiver(SceneObject& root, const ClipEvent& event) {
    const Ref<SceneObject> object = root.Find(event.path);
    if (!object) return false;
    const auto receives = [&](Component* component) { return component->HasMethod(event.method); };
    return event.method.empty() ||
           std::any_of(object->AllComponents().begin(), object->AllComponents().end(), receives);
}

}  // namespace

Animator::Animator() { static_assert(sizeof(Animator) % 64 == 0, "an animator that does not take whole cache lines"); }
Animator::~Animator() = default;

void Animator::Bind(Fields& f) {
    f("clips", clips)("clip", firstClip)("speed", speed)("realTime", realTime);
    f.Method("Play", this, static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
}

void Animator::OnFieldsSet() {
    if (!HasAwoken()) Rewind();
}

void Animator::OnEnable() {
    if (!std::exchange(listed, true)) Running().push_back({this, OwnHandle()});
    // Before the next physics step can meet a hit box that was on when the object was put away.
    if (HasStarted()) ShowPose();
}

void Animator::OnDisable() {
    if (Object().IsActive()) return;
    trueParameters.clear();
    Rewind();
}

void Animator::SetClips(const ClipSet* value) {
    if (std::exchange(clips, value) == value) return;
    current = nullptr;
    if (shown) ReleaseChannels(*std::exchange(shown, nullptr));
    if (HasAwoken()) BindChannels();
    Rewind();
}

void Animator::Rewind() {
    const Clip* first = FindClip(firstClip);
    Begin(first || !clips ? first : FindClip(clips->defaultClip), 0);
}

void Animator::BindChannels() {
    channels.clear();
    steadyClip = nullptr;
    if (!clips) return;
    channels.reserve(clips->channels.size());
    for (const ClipSet::Channel& channel : clips->channels) {
        const TrackTarget target(Object(), channel);
        channels.push_back({target, target.Read(), {}});
    }
}

void Animator::Play(std::string_view name, float normalizedTime) {
    const Clip* clip = IsPlaying(name) ? current : FindClip(name);
    if (!clip) return;
    const double start = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) : 0.0;
    // Neither holding a pose nor carrying the time over to another clip may repeat an event or lose one.
    const bool holds = clip == current && start == eventsDone;
    const bool carriesOn = current && normalizedTime == NormalizedTime();
    const double done = eventsDone;
    Begin(clip, start);
    if (start > 0 && (holds || carriesOn)) eventsDone = done;
    if (HasStarted() && IsActiveAndEnabled()) ShowPose();
}

void Animator::Play(std::string_view name) {
    if (!IsPlaying(name)) Play(name, 0.0f);
}

void Animator::Begin(const Clip* clip, double start) {
    current = clip;
    time = start;
    eventsDone = start - instant;
    justBegun = poseIsStale = true;
    steadyClip = nullptr;
    ++beginnings;
}

float Animator::ClipLength(std::string_view name) const {
    const Clip* clip = FindClip(name);
    return clip ? clip->length : 0.0f;
}

bool Animator::GetBool(std::string_view parameter) const {
    return std::find(trueParameters.begin(), trueParameters.end(), parameter) != trueParameters.end();
}

void Animator::SetBool(std::string_view parameter, bool value) {
    std::erase(trueParameters, parameter);
    if (value) trueParameters.emplace_back(parameter);
}

void Animator::AdvanceAll() {
    std::vector<Listed>& running = Running();
    // A crowd's animators lie far apart, each beside its own object's components, and the walk reads the first two
    // lines of each: they are asked for some places ahead, with the slot that tells whether the animator lives, so
    // that the waits overlap rather than come one after another. Nothing is made or ended in this first pass, so the
    // list and the table of the living stay where they are.
    constexpr size_t ahead = 8;
    Listed* const entries = running.data();
    const size_t count = running.size();
    const uint32_t* const occupants = Handle::occupants;
    const auto askAhead = [&](size_t at) {
        if (at >= count) return;
        const auto* bytes = reinterpret_cast<const char*>(entries[at].animator);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
        __builtin_prefetch(&occupants[entries[at].handle.slot]);
    };
    for (size_t at = 0; at < ahead; ++at) askAhead(at);
    // Those gone or stopped leave; the order of the rest stands.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        askAhead(i + ahead);
        const Listed entry = entries[i];
        Animator* const living = entry.Get();
        if (!living) continue;
        Animator& animator = *living;
        if (!animator.IsActiveAndEnabled()) {
            animator.listed = false;
            continue;
        }
        entries[kept++] = entry;
        // What the walk below reads next for this one's turn: its clip and set, and, for the third or so whose pose
        // changes, the properties that it drives, into the second level alone, since most are not read.
        if (const Clip* clip = animator.current) {
            __builtin_prefetch(clip);
            __builtin_prefetch(&clip->events);
        }
        if (animator.clips) __builtin_prefetch(&animator.clips->transitions);
        const auto* channels = reinterpret_cast<const char*>(animator.channels.data());
        __builtin_prefetch(channels, 0, 2);
        __builtin_prefetch(channels + 64, 0, 2);
    }
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(kept), running.end());
    // Most animators in a frame only move their time on within a stretch in which their pose holds, with no rule,
    // event or next clip to heed: that is decided here, from what Advance would read, before anything is changed.
    const auto advancedQuietly = [](Animator& animator) {
        const Clip* clip = animator.current;
        if (!clip || animator.justBegun || animator.poseIsStale || animator.steadyClip != clip ||
            animator.shown != clip || !clip->events.empty() || (animator.clips && !animator.clips->transitions.empty()))
            return false;
        const auto step = static_cast<double>((animator.realTime ? Time::UnscaledDelta() : Time::Delta()) *
                                              animator.speed / clip->length);
        const double reached = animator.time + step;
        if ((reached >= 1 && !clip->next.empty()) || !animator.steady.Covers(SecondsInto(*clip, reached))) return false;
        animator.time = animator.eventsDone = reached;
        return true;
    };
    // Clips may start and stop animators.
    for (size_t i = 0; i < running.size(); ++i) {
        Animator* animator = running[i].Get();
        if (animator && animator->IsActiveAndEnabled() && !advancedQuietly(*animator)) animator->Advance();
    }
}

void Animator::Advance() {
    // Most sets have no rules, and are not called to find none.
    if (clips && !clips->transitions.empty()) FollowTransitions();
    if (!current) return;
    const auto step = static_cast<double>((realTime ? Time::UnscaledDelta() : Time::Delta()) * speed / current->length);
    const double reached = std::exchange(justBegun, false) ? time : time + step;
    const double after = time + step;
    const int beginning = beginnings;

    time = reached;
    ShowPose();
    if (beginnings != beginning) return;
    time = after;
    FireEvents(reached);
    if (beginnings == beginning && reached >= 1 && !current->next.empty()) Play(current->next, 0.0f);
}

void Animator::FollowTransitions() {
    if (!clips) return;
    for (const ClipSet::Transition& rule : clips->transitions) {
        if ((rule.from.empty() || IsPlaying(rule.from)) && GetBool(rule.parameter) == rule.value) return Play(rule.to);
    }
}

// A value is written when the clip begins and then only as it changes, so a clip that has ended leaves the game free.
void Animator::ShowPose() {
    const int beginning = beginnings;
    if (const Clip* outgoing = std::exchange(shown, current); outgoing && outgoing != current)
        ReleaseChannels(*outgoing);
    if (!current || beginnings != beginning) return;

    const bool writeAll = std::exchange(poseIsStale, false);
    const float seconds = SecondsInto(*current, time);
    // Until the clip leaves the keys that every track last stood between, what it shows is what it wrote.
    if (!writeAll && steadyClip == current && steady.Covers(seconds)) return;
    steadyClip = nullptr;
    ClipTrack::Steady holding;
    for (const ClipTrack& track : current->tracks) {
        Channel& channel = channels[track.channel];
        const TrackValue value = track.Sample(seconds, channel.target.IsStepped(), holding);
        if (!writeAll && value == channel.written) continue;
        channel.written = value;
        channel.target.Write(value);
        // Switching an object runs game code, which may have played something else.
        if (beginnings != beginning) return;
    }
    steadyClip = current;
    steady = holding;
}

void Animator::ReleaseChannels(const Clip& outgoing) {
    for (const ClipTrack& track : outgoing.tracks) {
        const auto drivesIt = [&](const ClipTrack& other) { return other.channel == track.channel; };
        if (current && std::any_of(current->tracks.begin(), current->tracks.end(), drivesIt)) continue;
        const Channel& channel = channels[track.channel];
        const bool isSprite = channel.atRest.count == 0;
        if (!isSprite) channel.target.Write(channel.atRest);
    }
}

// However many rounds of a loop a frame covers, each event fires once.
void Animator::FireEvents(double until) {
    const Clip& clip = *current;
    const double done = std::exchange(eventsDone, until);
    if (clip.events.empty()) return;
    const int beginning = beginnings;
    const double from = clip.loop ? std::max(done, until - 1) : done;
    const double lastRound = clip.loop ? std::floor(until) : 0.0;
    for (double round = clip.loop ? std::max(std::floor(from), 0.0) : 0.0; round <= lastRound; ++round) {
        for (const ClipEvent& event : clip.events) {
            const double at = round + static_cast<double>(event.time / clip.length);
            if (at > from && at <= until) Fire(event);
            if (beginnings != beginning) return;
        }
    }
}

void Animator::Fire(const ClipEvent& event) {
    const Ref<SceneObject> object = Find(event.path);
    if (object && !event.method.empty()) object->Call(event.method, event.argument);
    if (object && event.destroy) object->Destroy();
}

std::vector<std::string> Animator::LooseEnds() const {
    std::vector<std::string> ends;
    if (!clips) return ends;
    if (!firstClip.empty() && !FindClip(firstClip)) ends.push_back(Format("there is no clip \"{}\"", firstClip));
    for (const ClipSet::Channel& channel : clips->channels) {
        if (TrackTarget(Object(), channel).Exists()) continue;
        ends.push_back(Format("there is no {} at \"{}\"", channel.property, channel.path));
    }
    for (const Clip& clip : clips->clips) {
        for (const ClipEvent& event : clip.events) {
            if (HasReceiver(Object(), event)) continue;
            ends.push_back(Format("{}: there is no method {} at \"{}\"", clip.name, event.method, event.path));
        }
    }
    return ends;
}
