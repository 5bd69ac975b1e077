#pragma once

#include <memory>
#include <optional>
#include <string>

// One reliable, ordered link to one peer over UDP. A listener takes one peer and turns further ones away. Messages are
// delivered whole, once and in order; one that is lost on the wire holds those after it for about a round trip.
class Transport {
public:
    struct Notice {
        enum class Kind { Connected, Received, Disconnected } kind;
        std::string bytes;
        // What the other side gave to Disconnect; 0 after a time-out.
        uint32_t reason = 0;
    };
    static constexpr uint32_t ReasonFull = 1;
    static constexpr size_t LargestPacket = 4 << 20;

    // None if the port is taken. Port 0 takes any.
    static std::unique_ptr<Transport> Listen(int port, int timeoutMs);
    // None if the address is unknown. A failure to connect comes later, as a Disconnected notice.
    static std::unique_ptr<Transport> Connect(const std::string& address, int port, int timeoutMs);
    ~Transport();

    std::optional<Notice> Poll();
    void Send(std::string_view bytes);
    // Drops the peer after what was sent before. No notice follows on this side.
    void Disconnect(uint32_t reason);

    int Port() const;
    int RoundTripMs() const;

private:
    struct Link;
    explicit Transport(std::unique_ptr<Link> link);
    // Ends the link to the peer here and now.
    Notice Lose(uint32_t reason);

    std::unique_ptr<Link> link;
};

// A UDP socket that never blocks and may broadcast.
class DatagramSocket {
public:
    struct Datagram {
        std::string address;
        int port = 0;
        std::string bytes;
    };

    // None if the port is taken. Port 0 takes any.
    static std::unique_ptr<DatagramSocket> Open(int port);
    ~DatagramSocket();

    // The address is dotted IPv4. False if the system would not send it.
    bool Send(const Datagram& datagram) const;
    std::optional<Datagram> Receive() const;
    int Port() const;

private:
    explicit DatagramSocket(int socket) : socket(socket) {}

    int socket;
};

// The IPv4 address of this device's first network interface that is up, loopback aside.
std::optional<std::string> LocalNetworkAddress();
