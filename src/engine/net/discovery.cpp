/*
 * Finds hosts by datagrams over a single socket, whose role depends on the searching flag: an
 * advertiser listens on the set port and answers requests, while a searcher broadcasts them and
 * reads the answers. Update drains the socket first and then, for a searcher, repeats the request
 * or stops once connected. NetPing uses a socket of its own and times the advertiser's reply to an
 * echo.
 */
#include "engine/net/discovery.h"

#include <chrono>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/net/net_manager.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace {

// Bounds the work of one frame when datagrams pour in; the rest are left to later frames.
constexpr int maxDatagramsPerFrame = 64;

// An echo is the inverted handshake and nothing else, so it can be told from a request and is no larger than its cause.
std::string Echo(int64_t handshake) { return NetWriter()(~handshake).Bytes(); }

int64_t WallMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void NetDiscovery::Bind(Fields& f) {
    f("handshake", handshake)("port", port)("requestInterval", requestInterval)("broadcastAddress", broadcastAddress);
}

bool NetDiscovery::AdvertiseServer() {
    // Closes the old socket before the port is opened again, and clears searching, which makes the
    // new socket an advertiser's.
    StopDiscovery();
    socket = DatagramSocket::Open(port);
    if (!socket) Log::Warning("this room cannot be advertised: port {} is in use", port);
    return socket != nullptr;
}

void NetDiscovery::StartDiscovery() {
    StopDiscovery();
    // Port 0 lets the system choose a free one, so a searcher can run beside an advertiser on the
    // same device.
    socket = DatagramSocket::Open(0);
    searching = socket != nullptr;
    if (searching) Broadcast();
}

void NetDiscovery::StopDiscovery() {
    socket.reset();
    searching = false;
}

void NetDiscovery::Update() {
    // The socket is tested on each pass because handling a datagram runs the subclass's code,
    // which may stop discovery.
    for (int count = 0; socket && count < maxDatagramsPerFrame; ++count) {
        const std::optional<DatagramSocket::Datagram> datagram = socket->Receive();
        if (!datagram) break;
        ReceiveDatagram(*datagram);
    }
    if (!searching || Time::Real() < nextRequestTime) return;
    const Ref<NetManager> manager = Get<NetManager>();
    manager && manager->IsClientConnected() ? StopDiscovery() : Broadcast();
}

void NetDiscovery::Broadcast() {
    // Set before sending, so a failed send also waits for the next interval.
    nextRequestTime = Time::Real() + requestInterval;
    NetWriter request;
    WriteRequest(request(handshake));
    // With no network at all, a host can still be found on this very device.
    if (!socket->Send({broadcastAddress, port, request.Bytes()})) socket->Send({"127.0.0.1", port, request.Bytes()});
}

void NetDiscovery::ReceiveDatagram(const DatagramSocket::Datagram& datagram) {
    if (!socket) return;
    if (!searching && datagram.bytes == Echo(handshake)) {
        // Answered with the plain handshake, which no advertiser answers in turn.
        socket->Send({datagram.address, datagram.port, NetWriter()(handshake).Bytes()});
        return;
    }
    try {
        NetReader reader(datagram.bytes);
        if (reader.Read<int64_t>() != handshake) return;
        if (searching) return ReadAnswer(reader, datagram.address);
        NetWriter answer;
        // The subclass reads the request before the end is checked; bytes left over mean silence.
        // The answer already starts with the handshake when the subclass adds to it.
        if (Answer(reader, answer(handshake)) && reader.AtEnd())
            socket->Send({datagram.address, datagram.port, answer.Bytes()});
    } catch (const WireError& error) {
        // A malformed request is dropped without a word; only a searcher logs.
        if (searching) Log::Warning("skipped a malformed answer from {}: {}", datagram.address, error.what());
    }
}

NetPing::NetPing(const NetDiscovery& settings, const std::string& address)
    : socket(DatagramSocket::Open(0)), sentAt(WallMilliseconds()) {
    if (socket) socket->Send({address, settings.port, Echo(settings.handshake)});
}

bool NetPing::IsDone() {
    if (socket && socket->Receive()) {
        // Measured when the caller polls, so the wait between arrival and this call is included.
        // Closing the socket then keeps the first result.
        milliseconds = static_cast<int>(WallMilliseconds() - sentAt);
        socket.reset();
    }
    return milliseconds.has_value();
}
