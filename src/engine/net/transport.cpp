#include "engine/net/transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/base/log.h"
#include "engine/net/reliable_stream.h"

#ifdef __linux__
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {

// Beyond the one peer, so that others can be told that there is no room, and a leaving peer does not block the next.
constexpr size_t listenerSlots = Transport::MostCandidates + 4;
constexpr enet_uint32 connectTimeoutMs = 8000;
// Both what discovery reads and what the link takes: the stream's pieces fit it.
constexpr size_t largestDatagram = 2048;
static_assert(ReliableStream::LargestPiece + 16 <= largestDatagram);

void StartLibrary() { [[maybe_unused]] static const int started = enet_initialize(); }

std::string Dotted(const ENetAddress& address) {
    char text[INET_ADDRSTRLEN] = "";
    enet_address_get_host_ip(&address, text, sizeof text);
    return text;
}

int PortOf(ENetSocket socket) {
    ENetAddress address{};
    enet_socket_get_address(socket, &address);
    return address.port;
}

// A program that ends takes its socket with it, and while its device is still on the network, that device answers what
// comes to the port with "nothing listens here". A killed partner is then known at once, where its silence alone would
// only tell after the time-out. Where the system cannot say, the time-out remains.
void HearWhereNothingListens(ENetSocket socket) {
#ifdef __linux__
    const int on = 1;
    setsockopt(socket, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
#else
    (void)socket;
#endif
}

// Empties the socket's queue of such answers; true if one came from the peer's address.
bool NothingListensAt(ENetSocket socket, const ENetPeer* peer) {
    bool closed = false;
#ifdef __linux__
    for (;;) {
        char data[64], control[256];
        sockaddr_in destination{};
        iovec buffer{data, sizeof data};
        msghdr message{};
        message.msg_name = &destination;
        message.msg_namelen = sizeof destination;
        message.msg_iov = &buffer;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (recvmsg(socket, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
        for (cmsghdr* part = CMSG_FIRSTHDR(&message); part; part = CMSG_NXTHDR(&message, part)) {
            if (part->cmsg_level != IPPROTO_IP || part->cmsg_type != IP_RECVERR) continue;
            sock_extended_err error;
            std::memcpy(&error, CMSG_DATA(part), sizeof error);
            const bool refused = error.ee_origin == SO_EE_ORIGIN_ICMP && error.ee_errno == ECONNREFUSED;
            if (refused && peer && destination.sin_addr.s_addr == peer->address.host &&
                ntohs(destination.sin_port) == peer->address.port)
                closed = true;
        }
    }
#else
    (void)socket;
    (void)peer;
#endif
    return closed;
}

}  // namespace

struct Transport::Link {
    // A device that has connected to a listener and is yet to be admitted.
    struct Candidate {
        ENetPeer* peer;
        uint32_t number;
        ReliableStream stream{LargestPacket};

        Candidate(ENetPeer* peer, uint32_t number) : peer(peer), number(number) {}
    };

    Link(const ENetAddress* address, size_t slots, int timeoutMs) : timeoutMs(static_cast<enet_uint32>(timeoutMs)) {
        host = enet_host_create(address, slots, 1, 0, 0);
        if (!host) return;
        host->maximumPacketSize = largestDatagram;
        HearWhereNothingListens(host->socket);
    }
    ~Link() {
        End();
        if (!host) return;
        enet_host_flush(host);
        if (peer) enet_peer_disconnect_now(peer, 0);
        for (const Candidate& candidate : candidates) enet_peer_disconnect_now(candidate.peer, ReasonFull);
        enet_host_destroy(host);
    }

    // The socket library keeps the peer and its time-out; the stream orders and resends.
    void Begin(ENetPeer* joined) {
        peer = joined;
        End();
        stream.emplace(LargestPacket);
        Configure(peer);
    }
    void Configure(ENetPeer* joined) const {
        // Nothing of the stream may be thrown away to spare the wire: it would only be sent again.
        enet_peer_throttle_configure(joined, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        enet_peer_timeout(joined, 0, timeoutMs, timeoutMs);
    }
    // Says how the wire served this peer, which is how a bad network shows in a log.
    void End() {
        if (!stream) return;
        const ReliableStream::Figures figures = stream->Measured();
        if (figures.acknowledged > 0) {
            Log::Info(
                "The link had {} pieces answered and sent {} again; from its first sending the slowest was answered "
                "in {} ms, 99 in 100 within {} ms, with a round trip of {} ms",
                figures.acknowledged, figures.sentAgain, figures.longestWait, figures.wait99,
                stream->RoundTripMs().value_or(0));
        }
        stream.reset();
    }
    void Flush() {
        if (peer && stream) Flush(peer, *stream);
        for (Candidate& candidate : candidates) Flush(candidate.peer, candidate.stream);
        enet_host_flush(host);
    }
    static void Flush(ENetPeer* to, ReliableStream& through) {
        through.Flush(Now(), [to](std::string_view datagram) { Put(to, datagram, ENET_PACKET_FLAG_UNSEQUENCED); });
    }
    static void Put(ENetPeer* to, std::string_view datagram, enet_uint32 flags) {
        ENetPacket* packet = enet_packet_create(datagram.data(), datagram.size(), flags);
        if (enet_peer_send(to, 0, packet) != 0) enet_packet_destroy(packet);
    }
    static ReliableStream::Millis Now() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    }
    std::vector<Candidate>::iterator CandidateOf(const ENetPeer* each) {
        return std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.peer == each; });
    }
    std::vector<Candidate>::iterator CandidateNumbered(uint32_t number) {
        return std::find_if(candidates.begin(), candidates.end(),
                            [&](const Candidate& c) { return c.number == number; });
    }
    // A message that a stream already holds in order: the peer's first, then each candidate's.
    std::optional<Notice> Waiting() {
        if (stream) {
            if (std::optional<std::string> message = stream->Deliver())
                return Notice{Notice::Kind::Received, *message, 0, peerNumber};
        }
        for (Candidate& candidate : candidates) {
            if (std::optional<std::string> message = candidate.stream.Deliver())
                return Notice{Notice::Kind::Received, *message, 0, candidate.number};
        }
        return std::nullopt;
    }
    // What an event of the socket library's tells: a device that connects, one that leaves, or a message complete.
    std::optional<Notice> Heard(const ENetEvent& event) {
        const std::unique_ptr<ENetPacket, decltype(&enet_packet_destroy)> packet(event.packet, enet_packet_destroy);
        if (event.type == ENET_EVENT_TYPE_CONNECT) return Arrived(event.peer);
        const std::string_view datagram =
            packet ? std::string_view(reinterpret_cast<const char*>(packet->data), packet->dataLength) : "";
        if (const auto candidate = CandidateOf(event.peer); candidate != candidates.end()) {
            const uint32_t number = candidate->number;
            if (!packet) {
                candidates.erase(candidate);
                return Notice{Notice::Kind::Disconnected, {}, event.data, number};
            }
            if (candidate->stream.Take(datagram, Now())) {
                if (std::optional<std::string> message = candidate->stream.Deliver())
                    return Notice{Notice::Kind::Received, *message, 0, number};
            }
            return std::nullopt;
        }
        if (event.peer != peer) return std::nullopt;
        if (!packet) {
            peer = nullptr;
            End();
            return Notice{Notice::Kind::Disconnected, {}, event.data, peerNumber};
        }
        if (stream && stream->Take(datagram, Now())) {
            if (std::optional<std::string> message = stream->Deliver())
                return Notice{Notice::Kind::Received, *message, 0, peerNumber};
        }
        return std::nullopt;
    }
    // A listener's candidate, unless it has no room; otherwise the peer that it connected to.
    std::optional<Notice> Arrived(ENetPeer* joining) {
        if (listens) {
            if (peer || candidates.size() >= MostCandidates) {
                enet_peer_disconnect(joining, ReasonFull);
                return std::nullopt;
            }
            Configure(joining);
            const Candidate& candidate = candidates.emplace_back(joining, ++lastNumber);
            return Notice{Notice::Kind::Connected, {}, 0, candidate.number, Dotted(joining->address)};
        }
        if (peer != joining) return std::nullopt;
        Begin(joining);
        return Notice{Notice::Kind::Connected, {}, 0, peerNumber, Dotted(joining->address)};
    }
    // A candidate that has left unanswered for so long what one that still sends would have answered.
    std::optional<Notice> LetGoOfSilentCandidate() {
        const auto lost = std::find_if(candidates.begin(), candidates.end(), [](const Candidate& candidate) {
            return candidate.stream.OldestWait(Now()) > static_cast<ReliableStream::Millis>(connectTimeoutMs);
        });
        if (lost == candidates.end()) return std::nullopt;
        const uint32_t number = lost->number;
        enet_peer_reset(lost->peer);
        candidates.erase(lost);
        return Notice{Notice::Kind::Disconnected, {}, 0, number};
    }
    // Lets the peer go once what it is owed is through.
    void Leave(ENetPeer* leaving, uint32_t reason) const {
        enet_peer_timeout(leaving, 0, connectTimeoutMs / 2, connectTimeoutMs);
        enet_peer_disconnect_later(leaving, reason);
        enet_host_flush(host);
    }

    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::optional<ReliableStream> stream;
    enet_uint32 timeoutMs;
    // The peer's device said that nothing listens at its port any more.
    bool nothingListens = false;
    // A listener's: the devices that it has not admitted, and the number of the one that it has.
    bool listens = false;
    std::vector<Candidate> candidates;
    uint32_t peerNumber = 1, lastNumber = 1;
};

Transport::Transport(std::unique_ptr<Link> link) : link(std::move(link)) {}
Transport::~Transport() = default;

std::unique_ptr<Transport> Transport::Listen(int port, int timeoutMs) {
    StartLibrary();
    const ENetAddress address{ENET_HOST_ANY, static_cast<enet_uint16>(port)};
    auto link = std::make_unique<Link>(&address, listenerSlots, timeoutMs);
    link->listens = true;
    return std::unique_ptr<Transport>(link->host ? new Transport(std::move(link)) : nullptr);
}

std::unique_ptr<Transport> Transport::Connect(const std::string& address, int port, int timeoutMs) {
    StartLibrary();
    ENetAddress target{0, static_cast<enet_uint16>(port)};
    auto link = std::make_unique<Link>(nullptr, 1, timeoutMs);
    if (!link->host || enet_address_set_host(&target, address.c_str()) != 0) return nullptr;
    link->peer = enet_host_connect(link->host, &target, 1, 0);
    if (!link->peer) return nullptr;
    enet_peer_timeout(link->peer, 0, connectTimeoutMs / 2, connectTimeoutMs);
    enet_host_flush(link->host);
    return std::unique_ptr<Transport>(new Transport(std::move(link)));
}

std::optional<Transport::Notice> Transport::Poll() {
    const bool heardNow = NothingListensAt(link->host->socket, link->peer);
    if ((std::exchange(link->nothingListens, false) || heardNow) && link->peer) return Lose(0);
    const struct FlushAfter {
        Link& link;
        ~FlushAfter() { link.Flush(); }
    } flushAfter{*link};
    if (std::optional<Notice> waiting = link->Waiting()) return waiting;
    for (ENetEvent event; enet_host_service(link->host, &event, 0) > 0;) {
        if (std::optional<Notice> heard = link->Heard(event)) return heard;
    }
    if (link->stream && link->stream->OldestWait(Link::Now()) > static_cast<ReliableStream::Millis>(link->timeoutMs))
        return Lose(0);
    if (link->stream && link->stream->FallenBehind()) return LetGoOfPeerBehind();
    return link->LetGoOfSilentCandidate();
}

Transport::Notice Transport::Lose(uint32_t reason) {
    enet_peer_reset(std::exchange(link->peer, nullptr));
    link->End();
    return Notice{Notice::Kind::Disconnected, {}, reason, link->peerNumber};
}

// What waits for it would only grow, and with it how late the peer hears everything: what it was owed is dropped, and
// it is told that the link ends, as after a time-out.
Transport::Notice Transport::LetGoOfPeerBehind() {
    Log::Warning(
        "The peer could not keep up: more than {} KB waited for it all through {} s in which it answered; "
        "the link ends",
        ReliableStream::MostBytesBehind / 1024, ReliableStream::MostMillisBehind / 1000);
    ENetPeer* leaving = std::exchange(link->peer, nullptr);
    link->End();
    // Its wire is still full of what went before the word, which is given for as long as the peer would be waited for.
    enet_peer_timeout(leaving, 0, link->timeoutMs, link->timeoutMs);
    enet_peer_disconnect(leaving, 0);
    enet_host_flush(link->host);
    return Notice{Notice::Kind::Disconnected, {}, 0, link->peerNumber};
}

void Transport::Send(std::string_view bytes) {
    if (!link->peer || !link->stream || link->peer->state != ENET_PEER_STATE_CONNECTED) return;
    // Left for Poll to say, but emptied first, as the system would otherwise fail the send with it.
    if (NothingListensAt(link->host->socket, link->peer)) link->nothingListens = true;
    if (bytes.size() > LargestPacket) return;
    link->stream->Send(bytes);
    link->Flush();
}

void Transport::SendLatest(uint64_t key, std::string_view bytes) {
    if (!link->peer || !link->stream || link->peer->state != ENET_PEER_STATE_CONNECTED) return;
    link->stream->SendLatest(key, bytes);
}

void Transport::Flush() { link->Flush(); }

void Transport::Disconnect(uint32_t reason) {
    if (!link->peer) return;
    link->nothingListens = false;
    // The socket library's own resending carries what is still owed, and it leaves only once all is through.
    ENetPeer* leaving = std::exchange(link->peer, nullptr);
    if (link->stream) {
        for (const std::string& piece : link->stream->Unacknowledged())
            Link::Put(leaving, piece, ENET_PACKET_FLAG_RELIABLE);
    }
    link->End();
    link->Leave(leaving, reason);
}

bool Transport::Admit(uint32_t candidate) {
    const auto admitted = link->CandidateNumbered(candidate);
    if (link->peer || admitted == link->candidates.end()) return false;
    link->peer = admitted->peer;
    link->peerNumber = admitted->number;
    link->stream.emplace(std::move(admitted->stream));
    link->candidates.erase(admitted);
    for (const Link::Candidate& other : std::exchange(link->candidates, {})) link->Leave(other.peer, ReasonFull);
    return true;
}

void Transport::Refuse(uint32_t candidate, uint32_t reason) {
    const auto refused = link->CandidateNumbered(candidate);
    if (refused == link->candidates.end()) return;
    ENetPeer* leaving = refused->peer;
    link->candidates.erase(refused);
    link->Leave(leaving, reason);
}

int Transport::Port() const { return PortOf(link->host->socket); }
int Transport::RoundTripMs() const {
    if (!link->peer) return 0;
    const std::optional<int> measured = link->stream ? link->stream->RoundTripMs() : std::nullopt;
    return measured.value_or(static_cast<int>(link->peer->roundTripTime));
}

std::unique_ptr<DatagramSocket> DatagramSocket::Open(int port) {
    StartLibrary();
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL) return nullptr;
    std::unique_ptr<DatagramSocket> opened(new DatagramSocket(socket));
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    const ENetAddress address{ENET_HOST_ANY, static_cast<enet_uint16>(port)};
    return enet_socket_bind(socket, &address) == 0 ? std::move(opened) : nullptr;
}

DatagramSocket::~DatagramSocket() { enet_socket_destroy(socket); }

bool DatagramSocket::Send(const Datagram& datagram) const {
    ENetAddress address{0, static_cast<enet_uint16>(datagram.port)};
    if (enet_address_set_host_ip(&address, datagram.address.c_str()) != 0) return false;
    ENetBuffer buffer;
    buffer.data = const_cast<char*>(datagram.bytes.data());
    buffer.dataLength = datagram.bytes.size();
    return enet_socket_send(socket, &address, &buffer, 1) > 0;
}

std::optional<DatagramSocket::Datagram> DatagramSocket::Receive() const {
    char bytes[largestDatagram];
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof bytes;
    ENetAddress source{};
    const int length = enet_socket_receive(socket, &source, &buffer, 1);
    if (length <= 0) return std::nullopt;
    return Datagram{Dotted(source), source.port, std::string(bytes, static_cast<size_t>(length))};
}

int DatagramSocket::Port() const { return PortOf(socket); }

std::optional<std::string> LocalNetworkAddress() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return std::nullopt;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> interfaces(first, freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        const bool usable = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK);
        if (usable && entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            return Dotted({reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr, 0});
        }
    }
    return std::nullopt;
}
