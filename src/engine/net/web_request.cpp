/*
 * Runs one HTTP exchange on a libcurl multi handle that holds a single easy handle. The
 * constructor sets every option and queues the transfer, but nothing moves until IsDone drives it,
 * with Collect appending to the response as bytes arrive. The transfer pointer doubles as the
 * state: once it is null the request is over, and the error text tells how it ended.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <cctype>

#include "engine/base/strings.h"

struct WebRequest::Transfer {
    // The easy handle leaves the multi before either is cleaned up, as libcurl requires. The
    // header list goes last, since curl keeps only a pointer to it.
    ~Transfer() {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }

    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    curl_slist* headers = nullptr;
};

namespace {

size_t Collect(char* bytes, size_t, size_t count, void* target) {
    std::string& response = *static_cast<std::string*>(target);
    // Returning fewer bytes than were offered makes curl abort the transfer with a write error,
    // which IsDone then reports.
    if (response.size() + count > WebRequest::maxResponseSize) return 0;
    response.append(bytes, count);
    return count;
}

}  // namespace

WebRequest::WebRequest(const Options& options) : transfer(std::make_unique<Transfer>()) {
    constexpr long maxRedirections = 8;
    for (const auto& [name, value] : options.headers) {
        const std::string line = Format("{}: {}", name, value);
        // A line break inside a name or value would start another header. With the transfer gone,
        // IsDone is true at once and nothing is sent.
        if (line.find_first_of("\r\n") == line.npos) {
            transfer->headers = curl_slist_append(transfer->headers, line.c_str());
            continue;
        }
        error = "A header holds a line break";
        transfer.reset();
        return;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options.allowsFiles ? "http,https,file" : "http,https");
    // A request that begins on https is not redirected down to plain http.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, options.url.starts_with("https:") ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirections);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response);
    if (options.body) {
        // The size is set first, as curl copies that many bytes: a body may hold zero bytes, and
        // the options may die after this constructor.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(options.body->size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, options.body->data());
    }
    curl_multi_add_handle(transfer->multi, easy);
}

WebRequest::~WebRequest() = default;

std::string WebRequest::Escape(std::string_view text, std::string_view keep) {
    std::string escaped;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        const std::string itself(1, character);
        // The range test keeps isalnum to ASCII, so UTF-8 is escaped byte by byte: "é" becomes
        // "%C3%A9".
        const bool isPlain = (byte < 0x80 && std::isalnum(byte)) || Contains("-._~", itself) || Contains(keep, itself);
        escaped += isPlain ? itself : Format("%{:02X}", byte);
    }
    return escaped;
}

bool WebRequest::IsDone() {
    if (!transfer) return true;
    int running = 0, queued = 0;
    const CURLMcode progress = curl_multi_perform(transfer->multi, &running);
    // A failure of the multi handle itself falls through as well, and leaves no message to read
    // below.
    if (progress == CURLM_OK && running > 0) return false;

    constexpr long firstErrorStatus = 400;
    const CURLMsg* outcome = curl_multi_info_read(transfer->multi, &queued);
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    if (!outcome) {
        error = "The request could not be sent";
    } else if (outcome->data.result != CURLE_OK) {
        error = curl_easy_strerror(outcome->data.result);
    } else if (status >= firstErrorStatus) {
        error = Format("HTTP status {}", status);
    }
    // Only now, as the outcome points into memory that the multi handle owns.
    transfer.reset();
    return true;
}
