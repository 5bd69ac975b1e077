/*
 * Writes the publisher SDK's messages to the game's log under a banner. An error line also carries
 * the device's id, which is asked of the core once and then kept for later errors.
 */
#include "services/publisher/sdk_log.h"

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "services/publisher/common.h"

void PublisherLog::Log(const std::string& message) {
    ::Log::Info("\n------------------ Publisher SDK Log V6.12.0------------------\n{}\n\n", message);
}

void PublisherLog::Print(const std::string& message) {
    ::Log::Error("\n------------------ Publisher SDK Error V6.12.0------------------\n{}\n\n", message);
}

void PublisherLog::LogError(const std::string& message) {
    // The message is captured by value, so the callback doesn't depend on the caller's string. The
    // user's id is read only when the line is printed.
    const auto print = [message](const std::string& deviceId) {
        loggedDeviceId = deviceId;
        Print(Format("userId:【{}】, did: 【{}】, msg:{}", userId, loggedDeviceId, message));
    };
    if (!loggedDeviceId.empty()) return print(loggedDeviceId);
    try {
        PublisherCore::GetDid(print);
    } catch (const std::exception& failure) {
        // Without an id the message is still logged, along with the reason.
        Print(Format("userId:【{}】, msg:{}。 get did error:{}", userId, message, failure.what()));
    }
}

bool PublisherLog::IsEmpty(std::string_view text) { return Trim(text).empty(); }
