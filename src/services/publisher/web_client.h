#pragma once

#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/net/web_request.h"
#include "engine/scene/component.h"

class Routine;
class SceneObject;

// The publisher SDK's client for JSON web services. Parameters are a map, or null for none. One of the two callbacks is
// called; the error callback learns no more than "empty url" or "Network Error", and the log has the rest.
class Net : public Component {
public:
    using OnResult = std::function<void(const std::string& response)>;
    using OnError = std::function<void(int code, const std::string& text)>;
    using Headers = OrderedMap<std::string, std::string>;

    // Made at its first use, and kept through scene loads.
    static Net& Instance();

    static void GetRequest(const std::string& url, const Data& parameters, OnResult onResult, OnError onError);
    static void PostRequest(const std::string& url, const Headers& headers, const Data& parameters, OnResult onResult,
                            OnError onError);
    // "a=1&b=True", escaped where a key or value would otherwise change the query.
    static std::string DictToQueryString(const Data& parameters);

private:
    static Routine Exchange(WebRequest::Options options, OnResult onResult, OnError onError);

    static inline Ref<SceneObject> netObject;
};
