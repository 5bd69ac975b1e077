// LinkStall: how long the reliable link holds a message back beyond the wire's own delay, when the wire loses some of
// its datagrams. Two links of this process talk through a relay on loopback that delays each datagram and drops some
// (seeded), while each side sends a frame's packet sixty times a second and now and then a large one, as the game does.
// It takes the real time given (the counters are the figures; the time is not): holdUpMax, holdUpP99 and holdUpP50 are
// milliseconds past the delay, counted over both directions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <random>
#include <thread>

#include "engine/net/transport.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - start).count();
}

// Stands between a guest and its host on loopback, as a bad wire does.
class LossyRelay {
public:
    LossyRelay(int hostPort, int delayMs, double loss, uint32_t seed)
        : guestSide(DatagramSocket::Open(0)),
          hostSide(DatagramSocket::Open(0)),
          hostPort(hostPort),
          delay(std::chrono::milliseconds(delayMs)),
          loss(loss),
          random(seed) {}

    int Port() const { return guestSide->Port(); }

    void Pump(Clock::time_point now) {
        while (std::optional<DatagramSocket::Datagram> datagram = guestSide->Receive()) {
            guestPort = datagram->port;
            Carry(now, {"127.0.0.1", hostPort, std::move(datagram->bytes)}, true);
        }
        while (std::optional<DatagramSocket::Datagram> datagram = hostSide->Receive()) {
            if (guestPort) Carry(now, {"127.0.0.1", guestPort, std::move(datagram->bytes)}, false);
        }
        while (!inFlight.empty() && inFlight.front().dueAt <= now) {
            const Carried& carried = inFlight.front();
            (carried.toHost ? hostSide : guestSide)->Send(carried.datagram);
            inFlight.pop_front();
        }
    }

private:
    struct Carried {
        Clock::time_point dueAt;
        DatagramSocket::Datagram datagram;
        bool toHost;
    };

    void Carry(Clock::time_point now, DatagramSocket::Datagram datagram, bool toHost) {
        if (std::uniform_real_distribution<double>(0.0, 1.0)(random) < loss) return;
        inFlight.push_back({now + delay, std::move(datagram), toHost});
    }

    std::unique_ptr<DatagramSocket> guestSide, hostSide;
    int hostPort;
    int guestPort = 0;
    Clock::duration delay;
    double loss;
    std::mt19937 random;
    std::deque<Carried> inFlight;
};

// One end: sends numbered, timed packets and notes how late the other end's arrive.
struct End {
    std::unique_ptr<Transport> link;
    uint32_t sent = 0, expected = 0;
    bool connected = false, inOrder = true;

    void SendPacket(Clock::time_point start, Clock::time_point now, size_t size) {
        std::string bytes(std::max<size_t>(size, 12), '\0');
        const double at = MsSince(start, now);
        std::memcpy(bytes.data(), &sent, sizeof sent);
        std::memcpy(bytes.data() + 4, &at, sizeof at);
        ++sent;
        link->Send(bytes);
    }

    void Receive(Clock::time_point start, Clock::time_point now, double delayMs, std::vector<double>& holdUps) {
        while (std::optional<Transport::Notice> notice = link->Poll()) {
            if (notice->kind == Transport::Notice::Kind::Connected) connected = true;
            if (notice->kind != Transport::Notice::Kind::Received || notice->bytes.size() < 12) continue;
            uint32_t number;
            double at;
            std::memcpy(&number, notice->bytes.data(), sizeof number);
            std::memcpy(&at, notice->bytes.data() + 4, sizeof at);
            inOrder = inOrder && number == expected;
            expected = number + 1;
            holdUps.push_back(std::max(0.0, MsSince(start, now) - at - delayMs));
        }
    }
};

void LinkStall(benchmark::State& state) {
    const int delayMs = static_cast<int>(state.range(0));
    const double loss = static_cast<double>(state.range(1)) / 100.0;
    const auto length = std::chrono::seconds(state.range(2));
    constexpr auto frame = std::chrono::microseconds(16667);
    std::vector<double> holdUps;
    bool inOrder = true;
    for ([[maybe_unused]] auto iteration : state) {
        End host{Transport::Listen(0, 10000)};
        LossyRelay relay(host.link->Port(), delayMs, loss, 7);
        End guest{Transport::Connect("127.0.0.1", relay.Port(), 10000)};
        Clock::time_point start = Clock::now();
        while (!(host.connected && guest.connected) && Clock::now() - start < std::chrono::seconds(10)) {
            relay.Pump(Clock::now());
            host.Receive(start, Clock::now(), delayMs, holdUps);
            guest.Receive(start, Clock::now(), delayMs, holdUps);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        start = Clock::now();
        std::mt19937 sizes(3);
        for (Clock::time_point nextFrame = start; Clock::now() - start < length;) {
            const Clock::time_point now = Clock::now();
            relay.Pump(now);
            host.Receive(start, now, delayMs, holdUps);
            guest.Receive(start, now, delayMs, holdUps);
            if (now >= nextFrame) {
                nextFrame += frame;
                for (End* end : {&host, &guest}) {
                    // Mostly a few hundred bytes; every three seconds or so, a floor's worth of spawns.
                    const bool large = std::uniform_int_distribution<int>(0, 179)(sizes) == 0;
                    end->SendPacket(start, now, large ? 40000 : std::uniform_int_distribution<size_t>(60, 600)(sizes));
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        inOrder = host.inOrder && guest.inOrder;
        state.counters["delivered"] = static_cast<double>(holdUps.size());
        state.counters["sent"] = static_cast<double>(host.sent + guest.sent);
    }
    std::sort(holdUps.begin(), holdUps.end());
    const auto percentile = [&](double p) {
        return holdUps.empty() ? 0.0 : holdUps[static_cast<size_t>(p * static_cast<double>(holdUps.size() - 1))];
    };
    state.counters["holdUpMax"] = percentile(1.0);
    state.counters["holdUpP99"] = percentile(0.99);
    state.counters["holdUpP50"] = percentile(0.5);
    state.counters["inOrder"] = inOrder ? 1 : 0;
}
// Delay each way (ms), loss each way (%), seconds of play.
BENCHMARK(LinkStall)->Args({100, 5, 40})->Args({150, 8, 30})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
