/*
 * Runs Net's GET and POST requests against a small HTTP server that shares the test's own thread.
 * A test starts a request, calls Serve to pump frames until the request has arrived and to send
 * one reply, then calls Outcome to wait for a callback. Both callbacks write to the same optional
 * string, an error as its code and text, so one comparison tells success from failure.
 */
#include "services/publisher/web_client.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/base/data.h"
#include "engine/base/strings.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"

using testing::HasSubstr;

// A server on loopback that gives one reply, once the request holds its last words.
class WebClient : public testing::Test {
protected:
    WebClient() {
        setenv("no_proxy", "*", 1);
        // The port stays zero, so the system picks a free one, and getsockname reads it back for
        // the url.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        url = Format("http://127.0.0.1:{}/api", ntohs(address.sin_port));
    }
    ~WebClient() override { close(listener); }

    void Serve(std::string_view lastWords, int status, std::string_view body) {
        int connection = -1;
        request.clear();
        // Client and server take turns here, so nothing may block: until a client connects, accept
        // gives -1 and recv fails, which the count check ignores. An early outcome also ends the
        // loop, or a request that failed before sending would hang the test.
        while (!outcome && !Contains(request, lastWords)) {
            Pump();
            if (connection < 0) connection = accept(listener, nullptr, nullptr);
            char bytes[1024];
            const ssize_t count = recv(connection, bytes, sizeof bytes, MSG_DONTWAIT);
            if (count > 0) request.append(bytes, static_cast<size_t>(count));
        }
        const std::string reply = Format("HTTP/1.1 {} X\r\nContent-Length: {}\r\n\r\n{}", status, body.size(), body);
        send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(connection);
    }
    // The client's own time-out ends the wait.
    std::string Outcome() {
        while (!outcome) Pump();
        // Emptying the outcome matters, since a leftover one would end the next Serve before it
        // had read anything.
        return *std::exchange(outcome, {});
    }
    static void Pump() {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    std::string url, request;
    std::optional<std::string> outcome;
    const Net::OnResult onResult = [this](const std::string& response) { outcome = response; };
    const Net::OnError onError = [this](int code, const std::string& text) { outcome = Format("{} {}", code, text); };
};

TEST_F(WebClient, SendsQueriesAndJsonBodiesAndLogsNoCredential) {
    const LogRecorder log;
    // The pairs must arrive in this order, with true as "True", the empty value as a bare "c=",
    // and the "&" and "=" inside the token as %26 and %3D, so that they do not split the query.
    Net::GetRequest(url, Data::Map({{"b", 1}, {"a", true}, {"c", {}}, {"access_token", "SECRET&x=1"}}), onResult,
                    onError);
    Serve("\r\n\r\n", 200, R"({"sessionToken":"SECRET"})");
    EXPECT_EQ(Outcome(), R"({"sessionToken":"SECRET"})");
    EXPECT_THAT(request, HasSubstr("GET /api?b=1&a=True&c=&access_token=SECRET%26x%3D1 "));

    Net::PostRequest(url, {{"Content-Type", "text/plain"}}, Data::Map({{"macKey", "SECRET"}}), onResult, onError);
    // A POST's body follows the blank line, so the wait is for the brace that closes the JSON.
    Serve("}", 200, "fine");
    EXPECT_EQ(Outcome(), "fine");
    EXPECT_THAT(request, testing::AllOf(HasSubstr("Content-Type: text/plain"), HasSubstr(R"("SECRET"})")));
    EXPECT_FALSE(Contains(log.text, "SECRET"));
}

TEST_F(WebClient, ReportsErrorStatusesEmptyRepliesAndBadAddresses) {
    // A 500 with a body and a 200 without one must end in the same error. Empty data is still
    // posted as "{}", which Serve waits for.
    for (const auto& [status, body] : {std::pair(500, "broken"), {200, ""}}) {
        Net::PostRequest(url, {}, {}, onResult, onError);
        Serve("{}", status, body);
        EXPECT_EQ(Outcome(), "-1 Network Error");
    }
    // Neither address leads to the server, so Outcome is awaited without a Serve.
    Net::GetRequest("file:///etc/passwd", {}, onResult, onError);
    EXPECT_EQ(Outcome(), "-1 Network Error");
    Net::GetRequest("", {}, onResult, onError);
    EXPECT_EQ(Outcome(), "-1 empty url");
}
