#pragma once

#include <memory>
#include <optional>
#include <string>

// A plain TCP socket whose waits are bounded, for the room link's own threads. Closing it from another thread makes a
// wait on it return.
class StreamSocket {
public:
    // Listens at the dotted IPv4 address and port (0 takes any) with a backlog of one. None on failure, with the
    // system's reason in `error`.
    static std::unique_ptr<StreamSocket> Listen(const std::string& address, int port, std::string* error = nullptr);
    // Connects, waiting at most that long. None if it did not.
    static std::unique_ptr<StreamSocket> Connect(const std::string& address, int port, int timeoutMs);
    ~StreamSocket();

    // A connection that came in within that time, or none.
    std::unique_ptr<StreamSocket> Accept(int timeoutMs) const;
    // Bytes that came within that time: empty if none came, none once the peer has closed or the link failed.
    std::optional<std::string> Receive(int timeoutMs) const;
    // False if not all of it could be sent.
    bool Send(std::string_view bytes) const;
    void Close();
    int Port() const;

private:
    explicit StreamSocket(int socket) : socket(socket) {}

    int socket;
};
