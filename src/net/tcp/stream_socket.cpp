/*
 * Wraps IPv4 TCP sockets so that connecting, accepting and receiving wait in `poll` for a limited
 * time, which lets the calling thread look at its stop flag in between. `Listen`, `Connect` and
 * `Accept` each return an object that owns its descriptor and closes it when destroyed. Sending
 * has no such limit and blocks until the system has taken all the bytes.
 */
#include "net/tcp/stream_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::optional<sockaddr_in> AddressOf(const std::string& address, int port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    // The range is checked on the `int`, as the cast above would wrap 70000 to 4464. `inet_pton`
    // takes numeric addresses only, no host names.
    if (port < 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &at.sin_addr) != 1) return std::nullopt;
    return at;
}

bool Ready(int socket, short events, int timeoutMs) {
    pollfd entry{socket, events, 0};
    // `poll` reports a hang-up or an error unasked. Both count as ready, so that the caller's next
    // call on the socket meets the failure.
    return poll(&entry, 1, timeoutMs) > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0;
}

}  // namespace

std::unique_ptr<StreamSocket> StreamSocket::Listen(const std::string& address, int port, std::string* error) {
    const auto fail = [&](int socket) -> std::unique_ptr<StreamSocket> {
        // Read before `close`, which may change `errno`.
        if (error) *error = std::strerror(errno);
        if (socket >= 0) ::close(socket);
        return nullptr;
    };
    const std::optional<sockaddr_in> at = AddressOf(address, port);
    if (!at) {
        // `inet_pton` sets no `errno` for a malformed address, so the reason is supplied here.
        errno = EINVAL;
        return fail(-1);
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return fail(socket);
    const int on = 1;
    // Has to precede `bind`; it lets a room reopen on a port where old connections still linger.
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&*at), sizeof *at) != 0 || listen(socket, 1) != 0)
        return fail(socket);
    return std::unique_ptr<StreamSocket>(new StreamSocket(socket));
}

std::unique_ptr<StreamSocket> StreamSocket::Connect(const std::string& address, int port, int timeoutMs) {
    const std::optional<sockaddr_in> at = AddressOf(address, port);
    if (!at) return nullptr;
    // Non-blocking, so `connect` returns at once and `Ready` bounds the wait.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return nullptr;
    const bool begun =
        connect(socket, reinterpret_cast<const sockaddr*>(&*at), sizeof *at) == 0 || errno == EINPROGRESS;
    // A refused connection also makes the socket ready; only `SO_ERROR` tells whether it
    // succeeded.
    int failure = 0;
    socklen_t size = sizeof failure;
    if (!begun || !Ready(socket, POLLOUT, timeoutMs) ||
        getsockopt(socket, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
        ::close(socket);
        return nullptr;
    }
    // Back to blocking, which `Send` relies on: a full buffer would otherwise fail it.
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) & ~O_NONBLOCK);
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return std::unique_ptr<StreamSocket>(new StreamSocket(socket));
}

StreamSocket::~StreamSocket() { Close(); }

std::unique_ptr<StreamSocket> StreamSocket::Accept(int timeoutMs) const {
    if (socket < 0 || !Ready(socket, POLLIN, timeoutMs)) return nullptr;
    const int accepted = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted < 0) return nullptr;
    const int on = 1;
    setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return std::unique_ptr<StreamSocket>(new StreamSocket(accepted));
}

std::optional<std::string> StreamSocket::Receive(int timeoutMs) const {
    if (socket < 0) return std::nullopt;
    if (!Ready(socket, POLLIN, timeoutMs)) return std::string();
    char bytes[1024];
    const ssize_t length = recv(socket, bytes, sizeof bytes, 0);
    // 0 means that the peer closed, a negative length that the read failed.
    if (length <= 0) return std::nullopt;
    return std::string(bytes, static_cast<size_t>(length));
}

bool StreamSocket::Send(std::string_view bytes) const {
    while (socket >= 0 && !bytes.empty()) {
        // May take only a part: if 1200 of 3000 bytes go, the loop continues with 1800. Without
        // `MSG_NOSIGNAL`, a connection closed by the peer could raise SIGPIPE and end the program.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return bytes.empty();
}

void StreamSocket::Close() {
    if (socket < 0) return;
    // Wakes a thread waiting on this socket, which `close` alone need not do.
    shutdown(socket, SHUT_RDWR);
    ::close(socket);
    socket = -1;
}

int StreamSocket::Port() const {
    sockaddr_in at{};
    socklen_t size = sizeof at;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&at), &size) != 0) return 0;
    return ntohs(at.sin_port);
}
