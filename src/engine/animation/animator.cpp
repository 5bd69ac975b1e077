#include "engine/animation/animator.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/animation/clip.h"
#include "engine/animation/track_target.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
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
// its handle, which says whether it still lives. An animator whose pose holds with no rule, event or next clip to heed
// waits here: the entry keeps its time and what moving it on reads, and the pass reads nothing else of it until the
// time leaves the stretch that holds, or something asks the animator about its time or changes it.
struct Listed {
    Animator* animator = nullptr;
    Handle handle;
    double time = 0;
    // Where this frame's step takes the time, worked out before the turns, which leave it as it is unless they wake
    // the animator; unless the step ends the wait.
    double reached = 0;
    float speed = 0, length = 0;
    ClipTrack::Steady steady;
    bool waiting = false, realTime = false, loop = false, handsOver = false, endsWait = false;

    Animator* Get() const { return handle.IsAlive() ? animator : nullptr; }
};

// In the order in which the animators started. One that leaves it leaves a gap, so that the rest keep their places and
// the entries of those that wait need not be told of a move; the gaps are closed once they are many.
struct RunningList {
    std::vector<Listed> entries;
    size_t gaps = 0;
    // The places of those whose wait ends in this frame, in order, kept from frame to frame for their room.
    std::vector<uint32_t> waking;
};

RunningList& Running() {
    static auto& running = *new RunningList;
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
float SecondsInto(bool loop, float length, double time) {
    const double share = loop && time != 0 ? time - (RoundUp(time) - 1) : std::clamp(time, 0.0, 1.0);
    return static_cast<float>(share) * length;
}

float SecondsInto(const Clip& clip, double time) { return SecondsInto(clip.loop, clip.length, time); }

// Where a waiting animator's step would take its time, and whether it may go on waiting there: not where the time
// reached leaves the stretch that holds or hands the clip over, which only the step can do.
std::optional<double> WaitingTime(const Listed& entry) {
    const auto step =
        static_cast<double>((entry.realTime ? Time::UnscaledDelta() : Time::Delta()) * entry.speed / entry.length);
    const double reached = entry.time + step;
    if ((reached >= 1 && entry.handsOver) || !entry.steady.Covers(SecondsInto(entry.loop, entry.length, reached)))
        return std::nullopt;
    return reached;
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
Animator::~Animator() {
    if (waiting) Running().entries[static_cast<size_t>(listedAt)].waiting = false;
}

void Animator::Bind(Fields& f) {
    f("clips", clips)("clip", firstClip)("speed", speed)("realTime", realTime);
    f.Method("Play", this, static_cast<void (Animator::*)(std::string_view)>(&Animator::Play));
}

void Animator::OnFieldsSet() {
    Wake();
    if (!HasAwoken()) Rewind();
}

void Animator::OnEnable() {
    if (listedAt < 0) {
        std::vector<Listed>& entries = Running().entries;
        listedAt = static_cast<int32_t>(entries.size());
        entries.push_back({this, OwnHandle()});
    }
    // Before the next physics step can meet a hit box that was on when the object was put away.
    if (HasStarted()) ShowPose();
}

void Animator::OnDisable() {
    Wake();
    if (Object().IsActive()) return;
    trueParameters.clear();
    Rewind();
}

void Animator::SetClips(const ClipSet* value) {
    if (clips == value) return;
    Wake();
    clips = value;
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

float Animator::NormalizedTime() const {
    return static_cast<float>(waiting ? Running().entries[static_cast<size_t>(listedAt)].time : time);
}

void Animator::SetSpeed(float value) {
    Wake();
    speed = value > 0.0f ? std::min(value, topSpeed) : 0.0f;
}

void Animator::SetRealTime(bool value) {
    Wake();
    realTime = value;
}

void Animator::Wake() {
    if (!waiting) return;
    Listed& entry = Running().entries[static_cast<size_t>(listedAt)];
    time = eventsDone = entry.time;
    waiting = entry.waiting = false;
}

bool Animator::CanWait() const {
    return current && !justBegun && !poseIsStale && steadyClip == current && shown == current &&
           current->events.empty() && (!clips || clips->transitions.empty()) && time == eventsDone &&
           IsActiveAndEnabled();
}

void Animator::Play(std::string_view name, float normalizedTime) {
    Wake();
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
    Wake();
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

// The frame's pass over the running animators: a walk that notes every turn before any is taken, the closing of the
// list's gaps once they are many, and the turns. The steps that the walks take for each animator are made in line: a
// call for each of a crowd's animators adds a twentieth to the pass.
struct Animator::FramePass {
    // How many places ahead the first walk asks for an animator's lines.
    static constexpr size_t ahead = 8;

    RunningList& running;
    const uint32_t* const occupants = Handle::occupants;
    // The next of those noted whose wait ends in this frame.
    size_t nextWaking = 0;

    // A crowd's animators lie far apart, each beside its own object's components, and the walk reads the first two
    // lines of each that does not wait: they are asked for some places ahead, with the slot that tells whether the
    // animator lives, so that the waits overlap rather than come one after another. Nothing is made or ended in this
    // walk, so the list and the table of the living stay where they are.
    [[gnu::always_inline]] void NoteTurns() {
        Listed* const entries = running.entries.data();
        const size_t count = running.entries.size();
        const auto askAhead = [&](size_t at) {
            if (at < count) AskForLines(entries[at]);
        };
        for (size_t at = 0; at < ahead; ++at) askAhead(at);
        running.waking.clear();
        // Those gone or stopped leave a gap; the order of the rest stands. One that waits is on, since stopping wakes
        // it.
        for (size_t i = 0; i < count; ++i) {
            askAhead(i + ahead);
            Listed& entry = entries[i];
            if (!entry.animator) continue;
            if (entry.waiting) {
                NoteWait(entry, i);
                continue;
            }
            Animator* const living = entry.Get();
            if (!living || !living->IsActiveAndEnabled()) {
                LeaveGap(entry, living);
                continue;
            }
            AskForTurn(*living);
        }
    }

    void AskForLines(const Listed& entry) const {
        if (entry.waiting || !entry.animator) return;
        __builtin_prefetch(&occupants[entry.handle.slot]);
        const auto* bytes = reinterpret_cast<const char*>(entry.animator);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
    }

    // One that waits is read in its turn only if that turn ends its wait. It lives, as switching it off, which its
    // ending does first, wakes it: its slot in the table of the living, a line of its own, is not read. Those whose
    // wait ends are noted, so that the turns can ask for each one's lines a few turns ahead.
    void NoteWait(Listed& entry, size_t at) {
        const std::optional<double> reached = WaitingTime(entry);
        entry.reached = reached.value_or(entry.time);
        if ((entry.endsWait = !reached)) running.waking.push_back(static_cast<uint32_t>(at));
    }

    // `living` is null for one that has gone.
    void LeaveGap(Listed& entry, Animator* living) {
        if (living) living->listedAt = -1;
        entry = {};
        ++running.gaps;
    }

    // What the turns read next of one that does not wait: its clip and set, and, for the third or so whose pose
    // changes, the properties that it drives, into the second level alone, since most are not read.
    static void AskForTurn(const Animator& animator) {
        if (const Clip* clip = animator.current) {
            __builtin_prefetch(clip);
            __builtin_prefetch(&clip->events);
        }
        if (animator.clips) __builtin_prefetch(&animator.clips->transitions);
        // One with no channels has no line of them to ask for, and a place past none is no place at all.
        if (const auto* channels = reinterpret_cast<const char*>(animator.channels.data())) {
            __builtin_prefetch(channels, 0, 2);
            __builtin_prefetch(channels + 64, 0, 2);
        }
    }

    // Handed the list alone, so that the pass's own fields can stay in registers through the walks.
    static void CloseGapsIfMany(RunningList& running) {
        if (running.gaps <= 16 || running.gaps * 4 <= running.entries.size()) return;
        std::vector<Listed>& entries = running.entries;
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].animator) continue;
            if (kept != i) {
                entries[kept] = entries[i];
                entries[kept].animator->listedAt = static_cast<int32_t>(kept);
            }
            ++kept;
        }
        entries.resize(kept);
        running.gaps = 0;
        // The places noted have moved: this frame's turns go without asking ahead.
        running.waking.clear();
    }

    // Clips may start and stop animators, and so add to the list as it is walked.
    [[gnu::always_inline]] void TakeTurns() {
        for (size_t turns = 0; turns < 8; ++turns) {
            if (const Listed* first = WakingAhead(turns)) AskForAnimator(*first);
        }
        for (size_t i = 0; i < running.entries.size(); ++i) {
            Animator* const animator = TakeTurn(i);
            // Its turn may have ended it, or started others.
            Listed& entry = running.entries[i];
            if (!animator || entry.animator != animator || !entry.handle.IsAlive() || !animator->CanWait()) continue;
            LetWait(entry, *animator);
        }
    }

    // The animator that took the turn of the one at `at`, if any did.
    [[gnu::always_inline]] Animator* TakeTurn(size_t at) {
        Listed& entry = running.entries[at];
        if (entry.waiting) {
            if (!entry.endsWait) {
                entry.time = entry.reached;
                return nullptr;
            }
            AskAheadOfWaking(at);
            Animator* const animator = entry.animator;
            animator->Wake();
            animator->Advance();
            return animator;
        }
        Animator* const animator = entry.Get();
        if (!animator || !animator->IsActiveAndEnabled()) return nullptr;
        if (!AdvancedQuietly(*animator)) animator->Advance();
        return animator;
    }

    // Most animators in a frame only move their time on within a stretch in which their pose holds, with no rule,
    // event or next clip to heed: that is decided here, from what Advance would read, before anything is changed.
    [[gnu::always_inline]] static bool AdvancedQuietly(Animator& animator) {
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
    }

    // One whose wait ends reads its first two lines, its channels and what they drive, a sprite renderer's field and
    // the lines that hear of it, each found from the one before, and a crowd's lie all over memory: a turn that ends a
    // wait asks for the animator of the one eight such turns on, the channels of the one four on, whose animator has
    // come by then, and the first target of the one two on, whose channels have. Only the living are read.
    [[gnu::always_inline]] void AskAheadOfWaking(size_t at) {
        const std::vector<uint32_t>& waking = running.waking;
        // One noted may have been woken by another's turn, and gone the other way.
        while (nextWaking < waking.size() && waking[nextWaking] < at) ++nextWaking;
        if (nextWaking >= waking.size() || waking[nextWaking] != at) return;
        if (const Listed* far = WakingAhead(8)) AskForAnimator(*far);
        if (const Listed* near = WakingAhead(4)) {
            if (const auto* channels = reinterpret_cast<const char*>(near->animator->channels.data())) {
                __builtin_prefetch(channels);
                __builtin_prefetch(channels + 64);
            }
        }
        if (const Listed* next = WakingAhead(2); next && !next->animator->channels.empty())
            next->animator->channels.front().target.AskAhead();
        ++nextWaking;
    }

    const Listed* WakingAhead(size_t turns) const {
        if (nextWaking + turns >= running.waking.size()) return nullptr;
        const Listed& listed = running.entries[running.waking[nextWaking + turns]];
        return listed.handle.IsAlive() ? &listed : nullptr;
    }

    static void AskForAnimator(const Listed& listed) {
        __builtin_prefetch(listed.animator);
        __builtin_prefetch(reinterpret_cast<const char*>(listed.animator) + 64);
    }

    // Its entry keeps its time and what moving it on reads.
    static void LetWait(Listed& entry, Animator& animator) {
        entry.time = animator.time;
        entry.speed = animator.speed;
        entry.length = animator.current->length;
        entry.steady = animator.steady;
        entry.realTime = animator.realTime;
        entry.loop = animator.current->loop;
        entry.handsOver = !animator.current->next.empty();
        entry.waiting = animator.waiting = true;
    }
};

void Animator::AdvanceAll() {
    FramePass pass{Running()};
    pass.NoteTurns();
    FramePass::CloseGapsIfMany(pass.running);
    pass.TakeTurns();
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
    Wake();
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
