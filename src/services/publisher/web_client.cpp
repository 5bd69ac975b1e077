/*
 * Sends GET and POST requests as routines on one scene object and hands the raw answer to a
 * callback. Both entry points turn away an empty address at once, then build the options and start
 * Exchange. That waits frame by frame, logs the outcome with credentials taken out, and only then
 * calls back.
 */
#include "services/publisher/web_client.h"

#include "engine/base/data.h"
#include "engine/base/strings.h"
#include "engine/net/web_request.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "services/platform/bridge.h"
#include "services/publisher/sdk_log.h"

namespace {

constexpr int failureCode = -1;
constexpr float timeout = 6;
constexpr const char* jsonType = "application/json;charset=utf-8";

// A text goes in as it is, without JSON's quotes; a number, list or map goes in as its JSON.
std::string TextOf(const Data& value) {
    if (value.IsBool()) return value.Bool() ? "True" : "False";
    return value.IsNull() || value.IsString() ? value.String() : value.Json();
}

// A query that names a credential is left out.
std::string LoggedAddress(const std::string& url) {
    // The question mark stays with the address: "u?a=1" is split into "u?" and "a=1", and only the
    // second part is filtered.
    const size_t query = url.find('?');
    return query == url.npos ? url : url.substr(0, query + 1) + WithoutCredentials(url.substr(query + 1));
}

}  // namespace

Net& Net::Instance() {
    if (!netObject) {
        netObject = SceneObject::Create("PublisherWebClient");
        netObject->SurviveLoads();
    }
    return *netObject->GetOrAdd<Net>();
}

std::string Net::DictToQueryString(const Data& parameters) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parameters.Members()) {
        pairs.push_back(WebRequest::Escape(key) + "=" + WebRequest::Escape(TextOf(value)));
    }
    return Join(pairs, "&");
}

void Net::GetRequest(const std::string& url, const Data& parameters, OnResult onResult, OnError onError) {
    if (url.empty()) return onError(failureCode, "empty url");
    const std::string address = url + "?" + DictToQueryString(parameters);
    // The empty second option means no body, which is how Exchange tells a GET from a POST.
    Instance().StartRoutine(Exchange({address, {}, {{"Content-Type", jsonType}}, timeout}, onResult, onError));
}

void Net::PostRequest(const std::string& url, const Headers& headers, const Data& parameters, OnResult onResult,
                      OnError onError) {
    if (url.empty()) return onError(failureCode, "empty url");
    // Null parameters are sent as "{}", so a POST has a body in every case.
    WebRequest::Options options{url, parameters.IsNull() ? "{}" : parameters.Json(), {}, timeout};
    options.headers["Content-Type"] = jsonType;
    // The caller's headers come last, so they can replace the content type.
    for (const auto& [name, value] : headers) options.headers[name] = value;
    Instance().StartRoutine(Exchange(options, onResult, onError));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
Routine Net::Exchange(WebRequest::Options options, OnResult onResult, OnError onError) {
    WebRequest request(options);
    while (!request.IsDone()) co_await NextFrame();

    const std::string address = LoggedAddress(options.url), response = WithoutCredentials(request.Response());
    if (!request.Error().empty()) {
        const std::string failure = Format("the request failed:\n{}\n\n{}", address, response);
        PublisherLog::Log(options.body ? failure : failure + "\n\nwhy: " + request.Error());
        if (options.body) PublisherLog::Log("why: " + request.Error());
    } else if (request.Response().empty()) {
        PublisherLog::Log("the request failed with an empty answer: " + address);
    } else {
        const std::string asked =
            options.body ? Format("POST {}\n\nbody: {}", address, WithoutCredentials(*options.body)) : "GET " + address;
        PublisherLog::Log(Format("{}\n\nanswer: {}", asked, response));
        // The callback gets the answer unfiltered, unlike the log. Returning here keeps onError
        // below for the two failures.
        co_return onResult(request.Response());
    }
    onError(failureCode, "Network Error");
}
