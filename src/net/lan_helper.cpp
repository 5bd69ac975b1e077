/*
 * Sends a text over UDP again and again from one background thread, and listens for such texts on
 * another. Each job has one static worker, whose flag is raised before its thread starts and
 * polled by the thread's loop; stopping lowers the flag and joins. Outgoing text gets its tick
 * count and is then encoded as UTF-16LE, while incoming bytes are decoded before the hearer's
 * ticks are added and the callback is run.
 */
#include "net/lan_helper.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/net/transport.h"

namespace {

using namespace std::chrono_literals;

constexpr auto broadcastPause = 1000ms;
// How often a waiting thread looks whether it is to end.
constexpr auto lookAgain = 10ms;

// One background thread and the flag that keeps it going. A new start ends the thread before, so that two never
// announce or listen at once.
struct Worker {
    std::atomic<bool> keepGoing = false;
    std::thread thread;

    // Returns only once the loop has seen the flag and left, so it must not be called from the
    // worker's own thread, as from within the callback. With no thread running it does nothing but
    // lower the flag.
    void End() {
        keepGoing = false;
        if (thread.joinable()) thread.join();
    }
    // Destroying a std::thread that is still joinable ends the program, so the static workers join
    // theirs at exit.
    ~Worker() { End(); }
};

Worker& Broadcaster() {
    static Worker worker;
    return worker;
}

Worker& Listener() {
    static Worker worker;
    return worker;
}

// 100 ns since 1970-01-01 00:00:00 UTC by this device's clock.
std::string Ticks() {
    using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<Ticks100ns>(since).count());
}

// A point beyond U+FFFF becomes two units: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and
// 0xDE00, sent as the bytes 3D D8 00 DE.
std::string ToUtf16Le(std::string_view text) {
    std::string bytes;
    const auto unit = [&](char16_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    for (const char32_t point : DecodeUtf8(text)) {
        if (point < 0x10000) {
            unit(static_cast<char16_t>(point));
        } else {
            unit(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
            unit(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
        }
    }
    return bytes;
}

// A lone half of a pair reads as U+FFFD, and an odd last byte is dropped.
std::string FromUtf16Le(std::string_view bytes) {
    constexpr char32_t replacement = 0xFFFD;
    std::u32string points;
    const auto unitAt = [&](size_t i) {
        return static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t first = unitAt(i);
        const bool leads = first >= 0xD800 && first < 0xDC00;
        // The second half counts only if both of its bytes are there. Otherwise just the first
        // unit is used up, and the next is read on its own.
        if (leads && i + 3 < bytes.size() && unitAt(i + 2) >= 0xDC00 && unitAt(i + 2) < 0xE000) {
            points.push_back(0x10000 + ((first - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            points.push_back(first >= 0xD800 && first < 0xE000 ? replacement : first);
        }
    }
    return EncodeUtf8(points);
}

}  // namespace

void LANHelper::StartBroadcast(const std::string& message) {
    Worker& worker = Broadcaster();
    worker.End();
    worker.keepGoing = true;
    worker.thread = std::thread(OnBroadcast, message);
}

void LANHelper::StartFindHost(Heard callback) {
    Worker& worker = Listener();
    worker.End();
    worker.keepGoing = true;
    worker.thread = std::thread(OnFindingHost, std::move(callback));
}

void LANHelper::StopBroadcast() { Broadcaster().End(); }
void LANHelper::StopFindHost() { Listener().End(); }

void LANHelper::StopServer() {
    // Lowering both flags first lets the two threads wind down together, rather than the second
    // starting only after the first is joined.
    Broadcaster().keepGoing = Listener().keepGoing = false;
    StopBroadcast();
    StopFindHost();
}

bool LANHelper::WhenBroadcasting() { return Broadcaster().keepGoing; }
bool LANHelper::WhenFindingHost() { return Listener().keepGoing; }

void LANHelper::OnBroadcast(std::string message) {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(0);
    if (!socket) return Log::Warning("nothing can be announced: no socket opens");
    const std::atomic<bool>& keepGoing = Broadcaster().keepGoing;
    while (keepGoing) {
        socket->Send({broadcastAddress, port, ToUtf16Le(Format("{}&{}", message, Ticks()))});
        // The pause is slept in short slices, so that a stop need not wait out the whole second.
        for (auto waited = 0ms; keepGoing && waited < broadcastPause; waited += lookAgain)
            std::this_thread::sleep_for(lookAgain);
    }
}

void LANHelper::OnFindingHost(Heard callback) {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(port);
    if (!socket) return Log::Warning("nothing can be heard: port {} is in use", port);
    const std::atomic<bool>& keepGoing = Listener().keepGoing;
    while (keepGoing) {
        if (const std::optional<DatagramSocket::Datagram> datagram = socket->Receive()) {
            if (callback) callback(Format("{}|{}", FromUtf16Le(datagram->bytes), Ticks()));
        } else {
            // Sleeps only when nothing was received, so datagrams already waiting are handed on
            // without a pause between them.
            std::this_thread::sleep_for(lookAgain);
        }
    }
}
