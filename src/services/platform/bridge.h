#pragma once

#include <functional>

#include "engine/base/data.h"

// What a service client asks of one of the publisher's native services.
struct Command {
    std::string service, method;
    Data args;              // A map, or null for none.
    bool callback = false;  // An answer is wanted.
    bool onceTime = false;  // Its handler serves one answer only.
};

struct Answer {
    static constexpr int successCode = 0, errorCode = -1;

    // The content as JSON; null if it is none.
    Data Content() const { return Data::Parse(content).value_or(Data()); }
    // For the log: credentials are left out.
    std::string Text() const;

    int code = successCode;
    std::string message, content, callbackId;
    bool onceTime = false;
};

using AnswerHandler = std::function<void(const Answer&)>;

// The names of the two native services, and of their classes in the publisher's package.
struct PublisherServiceNames {
    static constexpr const char* coreService = "ZoGCoreService";                        // as stored
    static constexpr const char* loginService = "ZoGLoginService";                      // as stored
    static constexpr const char* COMMON_SERVICE_NAME = "common.ZoGCoreService";         // as stored
    static constexpr const char* COMMON_SERVICE_IMPL = "common.ZoGCoreServiceImpl";     // as stored
    static constexpr const char* ACCOUNT_SERVICE_NAME = "account.ZoGLoginService";      // as stored
    static constexpr const char* ACCOUNT_SERVICE_IMPL = "account.ZoGLoginServiceImpl";  // as stored
};

// Carries commands to the provider's native services, and their answers back. A service is registered at its first
// command. Both throw if the provider cannot take the command.
class Bridge {
public:
    // A command that wants no answer.
    static void Send(const char* service, std::string method, Data args = {}, bool onceTime = false);
    static void Ask(const char* service, std::string method, Data args, AnswerHandler handler, bool onceTime = true);
};

// A JSON text without the values of its credentials, however deep they lie. Any other text that names one is withheld.
std::string WithoutCredentials(const std::string& text);
