#include "services/platform/bridge.h"

#include <algorithm>
#include <memory>

#include "engine/base/data.h"
#include "engine/base/strings.h"
#include "services/platform/provider.h"
#include "services/publisher/sdk_log.h"

namespace {

constexpr std::string_view credentialKeys[] = {"clientToken", "macKey", "sessionToken", "access_token"};

Data Redacted(const Data& value) {
    if (value.IsString()) return WithoutCredentials(value.String());
    Data copy = value.IsMap() ? Data::Map() : value.IsList() ? Data::List() : value;
    for (const Data& item : value.Items()) copy.Add(Redacted(item));
    for (const auto& [key, item] : value.Members()) {
        copy.Set(key, std::ranges::count(credentialKeys, key) > 0 ? Data("") : Redacted(item));
    }
    return copy;
}

ServiceProvider& ProviderOf(const std::string& service) {
    ServiceProvider& provider = ServiceProvider::Current();
    if (!provider.registeredServices.insert(service).second) return provider;
    if (service == PublisherServiceNames::coreService) {
        PublisherLog::Log("===> Init publisher bridge service");
        provider.RegisterService(PublisherServiceNames::COMMON_SERVICE_NAME,
                                 PublisherServiceNames::COMMON_SERVICE_IMPL);
    } else {
        provider.RegisterService(PublisherServiceNames::ACCOUNT_SERVICE_NAME,
                                 PublisherServiceNames::ACCOUNT_SERVICE_IMPL);
    }
    return provider;
}

}  // namespace

std::string WithoutCredentials(const std::string& text) {
    const std::optional<Data> json = Data::Parse(text);
    if (json && (json->IsMap() || json->IsList())) return Redacted(*json).Json();
    const bool namesOne = std::ranges::any_of(credentialKeys, [&](auto key) { return Contains(text, key); });
    return namesOne ? "(withheld)" : text;
}

std::string Answer::Text() const {
    return Data::Map({{"code", code},
                      {"message", WithoutCredentials(message)},
                      {"content", WithoutCredentials(content)},
                      {"callbackId", callbackId},
                      {"onceTime", onceTime}})
        .Json();
}

void Bridge::Send(const char* service, std::string method, Data args, bool onceTime) {
    ProviderOf(service).Handle({service, std::move(method), std::move(args), false, onceTime}, [](const Answer&) {});
}

void Bridge::Ask(const char* service, std::string method, Data args, AnswerHandler handler, bool onceTime) {
    static int lastCallbackId = 0;
    const auto deliver = [handler, onceTime, id = ++lastCallbackId, spent = std::make_shared<bool>()](Answer answer) {
        if (std::exchange(*spent, onceTime)) return;
        answer.callbackId = std::to_string(id);
        answer.onceTime = onceTime;
        handler(answer);
    };
    ProviderOf(service).Handle({service, std::move(method), std::move(args), true, onceTime}, deliver);
}
