#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/ordered_map.h"

// One HTTP or HTTPS exchange, which never blocks: it moves on whenever IsDone is asked. Certificates are checked.
//
//     WebRequest request({.url = address});
//     while (!request.IsDone()) co_await NextFrame();
class WebRequest {
public:
    struct Options {
        std::string url;
        std::optional<std::string> body;  // Makes it a POST.
        OrderedMap<std::string, std::string> headers;
        float timeout = 30;  // Seconds by the wall clock.
        // Lets the address, though never a redirection, be a "file:" one.
        bool allowsFiles = false;
    };

    // A longer response fails.
    static constexpr size_t maxResponseSize = 64 << 20;

    explicit WebRequest(const Options& options);
    ~WebRequest();

    // Percent-encodes all but letters, digits, "-._~" and the characters to keep.
    static std::string Escape(std::string_view text, std::string_view keep = {});
    // The "file:" address of an absolute path.
    static std::string FileUrl(std::string_view path) { return "file://" + Escape(path, "/"); }

    bool IsDone();
    // Empty unless the transport failed or the status is 400 or above.
    const std::string& Error() const { return error; }
    const std::string& Response() const { return response; }

private:
    struct Transfer;

    std::unique_ptr<Transfer> transfer;
    std::string response, error;
};
