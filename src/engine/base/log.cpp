/*
 * Counts errors, prints lines from a threshold up to standard error and hands each line to one
 * listener, all out of one shared state made on first use.
 */
#include "engine/base/log.h"
#include "engine/base/strings.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <utility>

namespace {

struct LogState {
    // Recursive, because the listener runs under this lock and may itself write to the log.
    std::recursive_mutex mutex;
    Log::Listener listener;
    Log::Level threshold = Log::Level::Info;
    int errors = 0;
};

LogState& State() {
    // Never destroyed, so destructors of other statics can still log as the program ends.
    static auto& state = *new LogState;
    return state;
}

}  // namespace

void Log::Write(Level level, std::string_view message) {
    static constexpr std::string_view prefixes[] = {"", "warning: ", "error: "};
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    // Counted before the threshold is looked at: an unprinted error still counts.
    if (level == Level::Error) ++state.errors;
    if (level >= state.threshold)
        std::fputs(Format("{}{}\n", prefixes[static_cast<int>(level)], message).c_str(), stderr);
    if (state.listener) state.listener(level, message);
}

int Log::ErrorCount() { return State().errors; }
void Log::SetThreshold(Level level) { State().threshold = level; }
Log::Listener Log::SetListener(Listener listener) { return std::exchange(State().listener, std::move(listener)); }

void NotBuiltYet(std::string_view className) {
    static auto& seen = *new std::set<std::string, std::less<>>;
    if (seen.contains(className)) return;
    seen.emplace(className);
    Log::Info("not built yet: {}", className);
}
