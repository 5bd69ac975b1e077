#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <fmt/format.h>

// Writes to standard error. An error means that something is wrong with the game or its data: it fails every test that
// does not expect it.
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Listener = std::function<void(Level, std::string_view)>;

    template <class... Args>
    static void Info(fmt::format_string<Args...> pattern, Args&&... args) {
        Write(Level::Info, fmt::vformat(pattern, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> pattern, Args&&... args) {
        Write(Level::Warning, fmt::vformat(pattern, fmt::make_format_args(args...)));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> pattern, Args&&... args) {
        Write(Level::Error, fmt::vformat(pattern, fmt::make_format_args(args...)));
    }
    static void Write(Level level, std::string_view message);

    static int ErrorCount();
    // Lines below this level are not printed; the listener still hears them.
    static void SetThreshold(Level level);
    // There is one listener; this returns the one that it replaces.
    static Listener SetListener(Listener listener);
};

// Stands for a call into a class that does not exist yet. Logs once for each name, and is no error.
void NotBuiltYet(std::string_view className);

// Runs one callback into game code. If it throws, that is logged with `where` and the frame carries on.
template <class Callback>
void Guarded(std::string_view where, Callback&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("{}: {}", where, error.what());
    }
}
