/*
 * Runs a playtest script line by line against the real engine. RunLine looks up a line's first
 * word among the registered commands and hands it the words that follow; commands advance the game
 * through RunFrames and test it through Condition, which reads the state that the registered parts
 * fill in. All of them share one Session. The log listener only records an error there, and
 * FailOnError throws it after each frame and each command, so that no exception passes through the
 * engine code that logged it. A thrown failure ends the script at that line.
 */
#include "playtest/script.h"

#include <time.h>

#include <chrono>
#include <istream>
#include <map>
#include <span>
#include <thread>
#include <utility>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/net/net_manager.h"
#include "engine/platform/app_window.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"

class SceneObject;

namespace {

using Clock = std::chrono::steady_clock;

struct Session {
    std::map<std::string_view, void (*)(Words&)> commands;
    std::map<std::string_view, void (*)(Data&)> stateParts;
    // The part that gives each member of the state, as seen in the whole state made so far.
    std::map<std::string, void (*)(Data&), std::less<>> partOfMember;
    // Texts that excuse a logged line containing them, and the first line that nothing excused,
    // which is never cleared.
    std::vector<std::string> allowedErrors;
    std::optional<std::string> firstError;
    // For each line of the log, the last frame that wrote it and how many frames in a row before that did.
    std::map<std::string, std::pair<int, int>, std::less<>> lineRuns;
    // The frame in which lineRuns was last swept, so that the sweep is done once a frame, not once
    // a line.
    int lineRunsPruned = -1;
    // When the next frame is due: nextFrameAt is set only while real time is on, netFrameAt only
    // while another device is awaited without it.
    std::optional<Clock::time_point> nextFrameAt, netFrameAt;
    bool realTime = false, alwaysRealTime = false;
    void (*watchFrames)(double clockMs, double threadMs) = nullptr;
};

// Made on the first call, so that a command or state part registered during static initialization
// finds it ready, whatever the order of the source files.
Session& TheSession() {
    static Session session;
    return session;
}

// A line written in every frame buries the rest of a player's log: two seconds' worth in a row fail the script. Lines
// that differ only in their numbers (a place, a speed, the frame) are one line. What the script asked hud-watch to log
// is not the game's.
std::optional<std::string> RepeatedEveryFrame(Session& session, std::string_view message) {
    constexpr int tooManyFrames = 120;
    if (message.starts_with(hudWatchLine)) return std::nullopt;
    // Only the lines of the last frame can go on a run.
    if (std::exchange(session.lineRunsPruned, Time::Frame()) != Time::Frame())
        std::erase_if(session.lineRuns, [](const auto& line) { return line.second.first < Time::Frame() - 1; });
    // Each run of digits becomes one #: "at (12.5, 3)" and "at (7.25, 40)" both give "at (#.#,
    // #)".
    std::string shape;
    for (const char c : message) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit || shape.empty() || shape.back() != '#') shape.push_back(digit ? '#' : c);
    }
    auto run = session.lineRuns.find(shape);
    if (run == session.lineRuns.end()) run = session.lineRuns.emplace(shape, std::pair(Time::Frame(), 1)).first;
    auto& [lastFrame, frames] = run->second;
    // Written again within the same frame, or entered just above with a count of 1: a frame counts
    // once, however many times it writes the line.
    if (lastFrame == Time::Frame()) return std::nullopt;
    // Logged in frames 7, 8 and 9, a line counts 1, 2, 3; logged next in frame 11, it starts again
    // at 1.
    frames = lastFrame == Time::Frame() - 1 ? frames + 1 : 1;
    lastFrame = Time::Frame();
    if (frames < tooManyFrames) return std::nullopt;
    return Format("a line was logged in each of {} frames in a row: {}", frames, message);
}

// Listens to lines of every level, since a harmless one fails the script too once it repeats. The
// first failure is kept and later lines are not even counted, as they may only follow from it.
void NoteError(Log::Level level, std::string_view message) {
    Session& session = TheSession();
    if (session.firstError) return;
    const std::optional<std::string> repeated = RepeatedEveryFrame(session, message);
    if (level != Log::Level::Error && !repeated) return;
    const auto allows = [&](const std::string& text) { return Contains(message, text); };
    if (std::none_of(session.allowedErrors.begin(), session.allowedErrors.end(), allows))
        session.firstError = repeated.value_or(std::string(message));
}

void FailOnError() {
    if (const auto& error = TheSession().firstError) throw ScriptFailure("an error was logged: {}", *error);
}

// Frames as long as they would be on a screen.
void WaitForFrameTime(std::optional<Clock::time_point>& due) {
    if (!due) due = Clock::now();
    std::this_thread::sleep_until(*due);
    // Frames that run late are caught up without sleeping, but for 100 ms at most, about six
    // frames. Due at 1000 ms and reached at 1300, the next is due at 1216.7, not 1016.7, so a long
    // load is not followed by a rush of frames.
    due = std::max(*due, Clock::now() - std::chrono::milliseconds(100)) + std::chrono::microseconds(16667);
}

void KeepPace() {
    std::optional<Clock::time_point>& due = TheSession().nextFrameAt;
    // With another device, its frames set the pace; until it is heard from, real time does.
    constexpr int lead = 2, patienceMs = 20000;
    const NetManager::Pace pace = NetManager::KeepPace(lead, patienceMs);
    // Real time already paces the frames below, so only a script without it waits here. Once the
    // pace is no longer Unpaired, netFrameAt is dropped, so that a later wait starts from its own
    // present. With neither clock set, frames run as fast as they can.
    if (pace == NetManager::Pace::Unpaired && !TheSession().realTime) return WaitForFrameTime(TheSession().netFrameAt);
    TheSession().netFrameAt.reset();
    if (due) WaitForFrameTime(due);
}

// Processor time of the calling thread alone: sleeping, waiting and the work of other threads do
// not count.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A # within quotes is kept: from say "room #2" # note, what stays is say "room #2" and the blank
// after it. A quote left open shields every # after it.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

}  // namespace

namespace {

// The second player's own gamepad, which `second-player` plugs in.
Ref<InputDevice> secondPad;

}  // namespace

// Plugs the pad in on first use; PluggedSecondPad only looks, and gives null until then.
InputDevice& SecondPad() {
    if (!secondPad) secondPad = InputFeed::PlugGamepad("Virtual Gamepad 2", DeviceStyle::XBox);
    return *secondPad;
}

InputDevice* PluggedSecondPad() { return secondPad.Get(); }

// Takes a word up to a blank, or up to the closing quote if it opens with one: from "two words" 5
// it gives two words and leaves 5. A quote that is never closed takes all the rest. The rest is
// only a view, so the line it was made from must outlive it.
std::string Words::Word() {
    if (AtEnd()) throw ScriptFailure("an argument is missing");
    const bool quoted = rest.starts_with('"');
    if (quoted) rest.remove_prefix(1);
    const size_t end = std::min(rest.find_first_of(quoted ? "\"" : " \t"), rest.size());
    const std::string word(rest.substr(0, end));
    // The end is held to the size because substr throws when it starts beyond it, as it would
    // after the last word.
    rest = Trim(rest.substr(std::min(end + 1, rest.size())));
    return word;
}

int Words::Int() {
    const std::string word = Word();
    const std::optional<int> value = ParseInt(word);
    return value ? *value : throw ScriptFailure("\"{}\" is no whole number", word);
}

float Words::Float() {
    const std::string word = Word();
    const std::optional<float> value = ParseFloat(word);
    return value ? *value : throw ScriptFailure("\"{}\" is no number", word);
}

// Braces evaluate from left to right, so the first number is x; the arguments of a plain call
// would have no such order.
Vec2 Words::Pair() { return {Float(), Float()}; }

// "1280x720" is split into 1280 and 720. "1280x" lacks a height and "1x2x3" leaves a word over, so
// both fail, as does a side of zero or less.
std::pair<int, int> Words::ScreenSize() {
    const std::string word = Word();
    const std::string sides = Replace(word, "x", " ");
    Words size(sides);
    const auto side = [&] { return size.AtEnd() ? std::nullopt : ParseInt(size.Word()); };
    const std::optional<int> width = side(), height = side();
    if (!width || !height || *width <= 0 || *height <= 0 || !size.AtEnd())
        throw ScriptFailure("\"{}\" is no screen's size", word);
    return {*width, *height};
}

// A bare number is a count of frames and one that ends in s is a time: 90 is ninety frames, 1.5s a
// second and a half.
Limit Words::Bound() {
    const std::string word = Word();
    if (!word.ends_with('s')) return {Words(word).Int()};
    const std::optional<float> seconds = ParseFloat(std::string_view(word).substr(0, word.size() - 1));
    if (!seconds || *seconds < 0) throw ScriptFailure("\"{}\" is no time in seconds", word);
    return {.seconds = std::chrono::duration<float>(*seconds)};
}

// Reads ahead on a copy, so that a word that does not match is left for the next read.
bool Words::Accept(std::string_view word) {
    Words ahead = *this;
    if (AtEnd() || ahead.Word() != word) return false;
    *this = ahead;
    return true;
}

// Members are initialized in the order the class declares them, not the order written here, so it
// must declare path, comparison and expected in the order they stand in the script.
Condition::Condition(Words& words) : path(words.Word()), comparison(words.Word()), expected(words.Word()) {}

// Keeps the value it found for Failure to report. A value that is not in the state meets no
// comparison, not even !=, so a wait for a change does not end merely because the member is
// absent.
bool Condition::Holds() {
    actual = Lookup();
    if (actual.IsNull()) return false;
    const std::partial_ordering order = Compare();
    if (comparison == "==") return order == 0;
    if (comparison == "!=") return order != 0;
    if (comparison == "<") return order < 0;
    if (comparison == "<=") return order <= 0;
    if (comparison == ">") return order > 0;
    if (comparison == ">=") return order >= 0;
    throw ScriptFailure("\"{}\" is no comparison", comparison);
}

ScriptFailure Condition::Failure() const {
    return ScriptFailure("{} is {}", path, actual.IsNull() ? "not in the state" : actual.Json());
}

// Follows the path a step at a time: store.windows.0.view takes the member store, its list
// windows, the first entry and that entry's view. On a list, count gives its size.
Data Condition::Lookup() const {
    const std::vector<std::string> steps = Split(path, ".");
    Data value = Script::StateMember(steps.front());
    for (const std::string& step : std::span(steps).subspan(1)) {
        if (value.IsList()) {
            value = step == "count" ? Data(value.Size()) : Data(value[ParseInt(step).value_or(-1)]);
        } else {
            value = Data(value[step]);
        }
    }
    return value;
}

// Numbers compare by value, so 9 is below 10, and the expected word must then be a number too or
// this throws. Anything else compares as text, character by character.
std::partial_ordering Condition::Compare() const {
    if (!actual.IsNumber()) return (actual.IsString() ? actual.String() : actual.Json()) <=> expected;
    return actual.Float() <=> Words(expected).Float();
}

// The map keeps only a view of the name, so it must live as long as the program, as a literal
// does. A name already taken keeps its first command and gives false.
bool Script::AddCommand(std::string_view name, void (*run)(Words&)) {
    return TheSession().commands.emplace(name, run).second;
}
// Parts run in the order of their names as text, so "4 arenas versus" fills the state before "6
// stands", and that before "6 store".
bool Script::AddStatePart(std::string_view name, void (*fill)(Data&)) {
    return TheSession().stateParts.emplace(name, fill).second;
}

bool Script::Run(std::istream& lines, std::string_view scriptName) {
    Log::SetListener(NoteError);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and comments count too, so that the number reported is the line's place in
        // the script.
        ++number;
        try {
            RunLine(line);
        } catch (const std::exception& failure) {
            Log::Error("{}:{}: {}: {}", scriptName, number, Trim(line), failure.what());
            return false;
        }
    }
    return true;
}

void Script::RunLine(std::string_view line) {
    Words words(WithoutComment(line));
    if (words.AtEnd()) return;
    const std::string name = words.Word();
    const auto command = TheSession().commands.find(name);
    if (command == TheSession().commands.end()) throw ScriptFailure("there is no command \"{}\"", name);
    command->second(words);
    // Only the command knows how many words it takes, so leftovers show once it has run, and what
    // it did stands.
    if (!words.AtEnd()) throw ScriptFailure("\"{}\" is left over", words.Rest());
    FailOnError();
}

void Script::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        KeepPace();
        // A window that the script opened is served as the game serves its own; the frame draws on it.
        AppWindow::PumpEvents();
        if (const auto watch = TheSession().watchFrames) {
            // Timed from here, after KeepPace, so that the wait for the frame's turn is not
            // counted as its work.
            const Clock::time_point start = Clock::now();
            const double threadStart = ThreadMilliseconds();
            Engine::RunFrame();
            watch(std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                  ThreadMilliseconds() - threadStart);
        } else {
            Engine::RunFrame();
        }
        FailOnError();
    }
}

void Script::WatchFrames(void (*watch)(double clockMs, double threadMs)) { TheSession().watchFrames = watch; }

// The condition is tested before the first frame and after each one: with a limit of 2 frames it
// is tested three times, and one that already holds runs none. A limit in seconds, where given,
// replaces the count of frames.
bool Script::RunUntil(const std::function<bool()>& condition, Limit limit) {
    const Clock::time_point start = Clock::now();
    const auto over = [&](int frame) {
        return limit.seconds ? Clock::now() - start >= *limit.seconds : frame >= limit.frames;
    };
    for (int frame = 0; !condition(); ++frame) {
        if (over(frame)) return false;
        RunFrames(1);
    }
    return true;
}

// Holds for lines logged from now on; an error already recorded still fails the script.
void Script::AllowError(std::string text) { TheSession().allowedErrors.push_back(std::move(text)); }
void Script::SetRealTime(bool on) {
    on = on || TheSession().alwaysRealTime;
    // Already on: the due time is left alone, so that the pace does not start afresh.
    if (on && TheSession().realTime) return;
    TheSession().realTime = on;
    TheSession().nextFrameAt = on ? std::optional(Clock::now()) : std::nullopt;
}

void Script::KeepRealTime() {
    SetRealTime(true);
    TheSession().alwaysRealTime = true;
}

Data Script::State() {
    Session& session = TheSession();
    Data state = Data::Map();
    for (const auto& [name, fill] : session.stateParts) {
        // Members that appear beyond the earlier size came from this part. A part that returns
        // early adds none, so its members stay unknown until a later call in which it sets them.
        const size_t before = state.Members().size();
        fill(state);
        for (size_t i = before; i < state.Members().size(); ++i)
            session.partOfMember.emplace(state.Members()[i].key, fill);
    }
    return state;
}

// A part can search every object, and a script tests a condition each frame, so this makes only the part that gives
// the member, once that part is known; until then, the whole state.
Data Script::StateMember(std::string_view key) {
    const auto known = TheSession().partOfMember.find(key);
    if (known == TheSession().partOfMember.end()) return Data(State()[key]);
    // The part fills an empty map here, so it must not rely on what other parts have set.
    Data part = Data::Map();
    known->second(part);
    return Data(part[key]);
}

Ref<SceneObject> Script::RequireObject(const std::string& path) {
    const Ref<SceneObject> object = Scenes::Find(path);
    return object ? object : throw ScriptFailure("there is no active object \"{}\"", path);
}
