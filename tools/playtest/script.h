#pragma once

#include <chrono>
#include <iosfwd>
#include <utility>

#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

class InputDevice;
class Player;
class SceneObject;

// The second player's own gamepad, plugged in on first use; none until then.
InputDevice& SecondPad();
InputDevice* PluggedSecondPad();

// hud-watch's lines begin so. It logs what it was asked to look for in every frame in which it sees it, as a part of
// the interface that stays faded for seconds: the check that fails a script on a line logged in every frame for two
// seconds leaves them be.
constexpr std::string_view hudWatchLine = "hud-watch: ";

// Thrown by a command that cannot do what its line says.
class ScriptFailure : public std::runtime_error {
public:
    template <class... Args>
    explicit ScriptFailure(fmt::format_string<Args...> pattern, Args&&... args)
        : runtime_error(Format(pattern, std::forward<Args>(args)...)) {}
};

// How long a command may wait: a count of frames, or, written "90s", seconds of real time. A wait on another process
// that this one does not keep pace with, as for a room to be listed, is bounded in seconds: that process may take
// longer to get there than frames here take, as a host does that draws a large screen.
struct Limit {
    int frames = 0;
    std::optional<std::chrono::duration<float>> seconds{};
};

// The words of a line after its command, read from left to right. Each reader fails if its word is missing or wrong.
class Words {
public:
    explicit Words(std::string_view text) : rest(Trim(text)) {}

    bool AtEnd() const { return rest.empty(); }
    // Double quotes hold a word with blanks together, or make an empty one.
    std::string Word();
    int Int();
    float Float();
    Vec2 Pair();
    // A screen's size, "1280x720".
    std::pair<int, int> ScreenSize();
    // "600" frames or "90s".
    Limit Bound();
    // All that is left of the line.
    std::string Rest() { return std::string(std::exchange(rest, {})); }
    // Takes the next word only if it is this one.
    bool Accept(std::string_view word);
    template <NamedEnum E>
    E Enum() {
        const std::string word = Word();
        const std::optional<E> value = ParseEnum<E>(word);
        return value ? *value : throw ScriptFailure("\"{}\" is no {}", word, ClassNameOf(typeid(E)));
    }

private:
    std::string_view rest;
};

// PATH OP VALUE, a test of a value of the state, as `until` and `expect` read it.
class Condition {
public:
    explicit Condition(Words& words);

    bool Holds();
    ScriptFailure Failure() const;

private:
    Data Lookup() const;
    std::partial_ordering Compare() const;

    std::string path, comparison, expected;
    Data actual;
};

// Defines a command; its body reads `words`. Any file under tools/playtest may add some.
#define PLAYTEST_COMMAND(name) DEFINE_PLAYTEST_PART(AddCommand, name, [[maybe_unused]] Words& words)
// Defines a part of `state`; its body sets members of `state`, which no other part sets. Parts run in the order of
// their names.
#define PLAYTEST_STATE(name) DEFINE_PLAYTEST_PART(AddStatePart, name, Data& state)

#define DEFINE_PLAYTEST_PART(add, name, parameter) \
    DEFINE_PLAYTEST_FUNCTION(add, name, parameter, JOIN_TOKENS(playtestPart, __LINE__))
#define DEFINE_PLAYTEST_FUNCTION(add, name, parameter, function)                                   \
    static void function(parameter);                                                               \
    [[maybe_unused]] static const bool JOIN_TOKENS(function, Added) = Script::add(name, function); \
    static void function(parameter)

// What Scenes::FindComponent finds, kept from one call to the next while it is still there (and active, unless inactive
// ones count): a part of the state can be asked for each frame, and the search walks every component.
template <class T>
Ref<T> FindKept(Ref<T>& kept, Inactive inactive = Inactive::Skip) {
    if (!kept || (inactive == Inactive::Skip && !kept->Object().IsActive())) kept = Scenes::FindComponent<T>(inactive);
    return kept;
}

// Runs a playtest script.
class Script {
public:
    static bool AddCommand(std::string_view name, void (*run)(Words&));
    static bool AddStatePart(std::string_view name, void (*fill)(Data&));

    // False at the first line that fails, which it names.
    static bool Run(std::istream& lines, std::string_view scriptName);
    static void RunLine(std::string_view line);

    // Commands run frames through these, which fail on an error that the script has not allowed.
    static void RunFrames(int count);
    static bool RunUntil(const std::function<bool()>& condition, Limit limit);
    static bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
        return RunUntil(condition, Limit{maxFrames});
    }
    // From then on told of each frame that RunFrames runs: how long it took, in milliseconds by the clock and by the
    // time that this thread ran in it.
    static void WatchFrames(void (*watch)(double clockMs, double threadMs));
    static void AllowError(std::string text);
    // Makes frames take their real time, as two processes that play together need.
    static void SetRealTime(bool on);
    // Every frame takes its real time from here on, whatever the script says.
    static void KeepRealTime();

    static Data State();
    // One member of the state, or null.
    static Data StateMember(std::string_view key);
    // The first player that this device steers; fails if there is none.
    static Player& LocalPlayer();
    // An active object by name or path; fails if there is none.
    static Ref<SceneObject> RequireObject(const std::string& path);
};
