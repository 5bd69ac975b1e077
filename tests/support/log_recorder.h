#pragma once

#include "engine/engine.h"

// Collects every line that is logged while it lives.
class LogRecorder {
public:
    LogRecorder() {
        previous = Log::SetListener([this](Log::Level level, std::string_view line) {
            text += line;
            if (previous) previous(level, line);
        });
    }
    ~LogRecorder() { Log::SetListener(previous); }

    std::string text;

private:
    Log::Listener previous;
};
