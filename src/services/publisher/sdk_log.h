#pragma once

#include "services/platform/bridge.h"

// The publisher SDK's log, and its two tests.
class PublisherLog {
public:
    static void Log(const std::string& message);
    // Names the user and the device, so the first one is written only when the core has told the device's id.
    static void LogError(const std::string& message);
    static void Print(const std::string& message);

    // Also true of blanks alone.
    static bool IsEmpty(std::string_view text);
    static bool checkResultSuccess(const Answer& answer) {
        return answer.code == Answer::successCode && !answer.content.empty();
    }

    static inline std::string userId, loggedDeviceId;
};
