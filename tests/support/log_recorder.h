#pragma once

#include "engine/base/log.h"

// Collects every line that is logged while it lives.
class LogRecorder {
public:
    LogRecorder() {
        previous = Log::SetListener([this](Log::Level level, std::string_view line) {
            text += line;
            ++lines;
            if (previous) previous(level, line);
        });
    }
    ~LogRecorder() { Log::SetListener(previous); }

    std::string text;
    int lines = 0;

private:
    Log::Listener previous;
};
