#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One reliable, ordered link to one peer over UDP. Messages are delivered whole, once and in order; one that is lost on
// the wire holds those after it for about a round trip. A message that the next of its key replaces may go beside them,
// held behind none (SendLatest).
//
// A listener hears several devices that connect, each a candidate with a number of its own, until it admits one of
// them; then it turns the others away, and every later one, as the room is full. A candidate that never speaks fills
// no room.
class Transport {
public:
    struct Notice {
        enum class Kind { Connected, Received, Disconnected } kind;
        std::string bytes;
        // What the other side gave to Disconnect; 0 where the link was lost: a time-out, or a peer that fell behind.
        uint32_t reason = 0;
        // On a listener, the candidate's number, or that of the admitted peer. The peer of a connection is 1.
        uint32_t from = 1;
        // Connected: the peer's dotted IPv4 address.
        std::string address;
    };
    static constexpr uint32_t ReasonFull = 1;
    static constexpr size_t LargestPacket = 4 << 20;
    // Candidates that a listener hears at once.
    static constexpr size_t MostCandidates = 8;

    // None if the port is taken. Port 0 takes any.
    static std::unique_ptr<Transport> Listen(int port, int timeoutMs);
    // None if the address is unknown. A failure to connect comes later, as a Disconnected notice.
    static std::unique_ptr<Transport> Connect(const std::string& address, int port, int timeoutMs);
    ~Transport();

    std::optional<Notice> Poll();
    // To the peer: the admitted one, on a listener. It leaves at once, with what SendLatest has put by.
    void Send(std::string_view bytes);
    // To the peer, beside the ordered messages: a message that replaces the last one sent with that key, taken as it
    // comes and dropped where a newer one of the key came first. It leaves with the next Send or Flush.
    void SendLatest(uint64_t key, std::string_view bytes);
    void Flush();
    // Drops the peer after what was sent before. No notice follows on this side.
    void Disconnect(uint32_t reason);
    // On a listener: makes that candidate the peer and turns the others away. False if it is gone.
    bool Admit(uint32_t candidate);
    // Turns a candidate away. No notice follows on this side.
    void Refuse(uint32_t candidate, uint32_t reason);

    int Port() const;
    int RoundTripMs() const;

private:
    struct Link;
    explicit Transport(std::unique_ptr<Link> link);
    // Ends the link to the peer here and now.
    Notice Lose(uint32_t reason);
    // Ends the link to a peer that can no longer keep up with what is sent to it, and tells it so.
    Notice LetGoOfPeerBehind();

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
