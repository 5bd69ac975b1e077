/*
 * Runs the link on up to four background threads: one announces the room, one accepts the guest,
 * one hears announcements and one connects to the host. The thread that gets a connection hands it
 * to its `Side` and stays in `ReceiveOn`, which queues the decoded messages. The main thread polls
 * that queue and sends through the same `Side`, whose lock guards both connection and queue.
 * Workers report back through atomics, and through status texts under `textLock`. A worker has to
 * be ended before its thread is started anew or another thread drops the connection it reads.
 */
#include "net/tcp/socket_tcp_manager.h"

#include <ctime>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/render/camera.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/camera/camera_controller.h"
#include "game/game_screens.h"
#include "game/roster.h"
#include "game/time/time_scale_controller.h"
#include "net/records.h"
#include "net/tcp/stream_socket.h"
#include "net/tcp/tcp_frames.h"
#include "net/udp/udp_socket.h"
#include "player/player.h"

REGISTER_COMPONENT(SocketTcpManager);

namespace {

using namespace std::chrono_literals;

// How long a thread waits on a socket before it looks whether it is to end.
constexpr int waitMs = 50;
constexpr auto announcementPause = 1000ms, listenPause = 1000ms, retryPause = 100ms, lookAgain = 10ms;
constexpr float heartbeatPeriod = 2;

// Sleeps that long, or less when the worker is told to end.
void Rest(const std::atomic<bool>& keepGoing, std::chrono::milliseconds pause) {
    // A pause of 1000 ms is slept in 100 steps of 10 ms with the flag read before each, so that
    // `End()` need not wait out the whole pause.
    for (auto waited = 0ms; keepGoing && waited < pause; waited += lookAgain) std::this_thread::sleep_for(lookAgain);
}

// The second of the minute and the millisecond of a moment, by this device's clock.
std::pair<int, int> SecondAndMillisecond(SocketTcpManager::Clock::time_point at) {
    // 125250 ms since the epoch give second 125 % 60 = 5 and millisecond 250. The minute is lost,
    // so moments exactly a minute apart look the same.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    return {static_cast<int>(sinceEpoch / 1000 % 60), static_cast<int>(sinceEpoch % 1000)};
}

// ISO 8601 with its fraction and offset, in UTC.
std::string IsoText(SocketTcpManager::Clock::time_point at) {
    const std::time_t seconds = SocketTcpManager::Clock::to_time_t(at);
    std::tm parts{};
    // Fills this call's own struct, where `gmtime` would share one buffer among all threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    // `strftime` knows no fraction of a second, so the milliseconds are added here, padded to
    // three digits: 7 ms becomes ".007".
    return Format("{}.{:03}+00:00", text, SecondAndMillisecond(at).second);
}

}  // namespace

// The flag has to fall before the join, or the join would wait for a loop that has no reason to
// stop. A worker that never started or has already been joined is left alone, so this may be
// called repeatedly. The caller must not hold a lock that the worker still needs, nor be the
// worker's own thread.
void SocketTcpManager::Worker::End() {
    keepGoing = false;
    if (thread.joinable()) thread.join();
}

void SocketTcpManager::Bind(Fields& f) { f("IfSendHeart", IfSendHeart)("textMs", textMs); }

void SocketTcpManager::Awake() {
    // The first component to awake stays the instance; a later one neither replaces it nor
    // survives loads.
    if (instance) return;
    instance = this;
    Object().SurviveLoads();
}

// The threads run on this object's members, so each is joined before the members go. A
// `std::thread` destroyed while still joinable would also terminate the program.
void SocketTcpManager::OnDestroy() {
    CancelCreateRoom(true);
    server.worker.End();
    CloseClientReceive(true, true);
    if (instance == this) instance = nullptr;
}

std::string SocketTcpManager::CurrentMes() const {
    std::lock_guard lock(textLock);
    return currentMes;
}

std::string SocketTcpManager::UdpClientMes() const {
    std::lock_guard lock(textLock);
    return udpClientMes;
}

void SocketTcpManager::SetCurrentMes(std::string text) {
    std::lock_guard lock(textLock);
    currentMes = std::move(text);
}

// -- Host

void SocketTcpManager::OpenRoom(Model_Type mode) {
    createType = mode;
    const std::optional<std::string> own = LocalNetworkAddress();
    if (!own) return Log::Info("no room is opened: this device has no local network address");
    HostAt(*own);
}

void SocketTcpManager::HostAt(const std::string& address) {
    ip = address;
    SetCurrentMes("hosting at " + ip);
    const size_t lastDot = ip.rfind('.');
    announcement.End();
    announcement.keepGoing = true;
    announcement.thread = std::thread(&SocketTcpManager::Announce, this, ip.substr(0, lastDot) + ".255");

    server.worker.End();
    ifJoin = false;
    std::string error;
    std::unique_ptr<StreamSocket> listener = StreamSocket::Listen(ip, TcpPort, &error);
    if (!listener) {
        SetCurrentMes(error);
        return Log::Info("Exception:{}", error);
    }
    // Asked of the socket and not copied from `TcpPort`, which may be 0 to let the system choose.
    listeningPort = listener->Port();
    // Both flags are set before the thread starts, as `HostRoutine` would otherwise leave its
    // accept loop at once.
    listening = true;
    server.worker.keepGoing = true;
    server.worker.thread = std::thread(&SocketTcpManager::HostRoutine, this, std::move(listener));
}

void SocketTcpManager::Announce(std::string destination) {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(0);
    Log::Info("the room is announced to {}", destination);
    Log::Info("ip:{}", ip);
    SetCurrentMes("waiting for a guest");
    while (announcement.keepGoing) {
        // A single failed send ends the announcing for good; only another `HostAt()` starts it
        // again.
        if (!socket || !socket->Send({destination, UdpPort, "roomInfo"})) {
            Log::Info("the room is no longer announced: {}",
                      socket ? "the announcement was not sent" : "no socket opens");
            Log::Info("the announcement goes to the .255 address of a network whose mask is 255.255.255.0");
            return;
        }
        Rest(announcement.keepGoing, announcementPause);
    }
}

void SocketTcpManager::HostRoutine(std::unique_ptr<StreamSocket> listener) {
    std::unique_ptr<StreamSocket> accepted;
    while (server.worker.keepGoing && listening && !accepted) accepted = listener->Accept(waitMs);
    // One guest only: nobody else is taken once it is in.
    listener.reset();
    listeningPort = 0;
    if (!accepted) return;
    // Moving the pointer into `server` leaves the socket object where it is, so this reference
    // stays good. `ReceiveOn` can thus wait on it without the lock, while senders reach it through
    // `server.connection` under the lock.
    StreamSocket& connection = *accepted;
    {
        std::lock_guard lock(server.lock);
        server.connection = std::move(accepted);
    }
    // Set only once the connection is in place, so whoever sees it set can already send.
    ifJoin = true;
    Log::Info(" ifJoin:True");
    currentPlayer = Player_type::p1;
    ReceiveOn(server, connection);
    ifJoin = false;
}

void SocketTcpManager::CancelCreateRoom(bool closeServerSocket) {
    if (closeServerSocket) listening = false;
    announcement.End();
}

void SocketTcpManager::ServerSend(CMD_type command, std::string_view content) {
    // Without a guest a failed send is expected and stays silent; it is logged only while one is
    // in.
    if (!Send(server, command, content) && ifJoin) Log::Info("Exception:{}", "the message was not sent");
}

bool SocketTcpManager::SetServerTemp(CMD_type command, Temp& record, bool remove) {
    return TakeHead(server, command, record, remove);
}

// -- Guest

void SocketTcpManager::EnterRoom() {
    Log::Info("--- EnterRoom");
    Log::Info("looking for rooms");
    SetCurrentMes("looking for rooms");
    roomListener.End();
    roomListener.keepGoing = true;
    roomListener.thread = std::thread(&SocketTcpManager::ListenForRooms, this);
}

void SocketTcpManager::ListenForRooms() {
    const std::unique_ptr<DatagramSocket> socket = DatagramSocket::Open(UdpPort);
    if (!socket) return Log::Warning("no room is heard: port {} is in use", UdpPort);
    while (roomListener.keepGoing) {
        std::string heard;
        // At most 1024 bytes are kept, and each byte from 128 up becomes '?'. The cast matters
        // where `char` is signed: such a byte would be negative there and pass as below 128. A
        // round that hears nothing leaves the text empty, which replaces what was heard before.
        if (const std::optional<DatagramSocket::Datagram> datagram = socket->Receive())
            for (const char c : datagram->bytes.substr(0, 1024))
                heard.push_back(static_cast<uint8_t>(c) < 128 ? c : '?');
        {
            std::lock_guard lock(textLock);
            udpClientMes = std::move(heard);
        }
        Rest(roomListener.keepGoing, listenPause);
    }
}

void SocketTcpManager::SocketClientConnect(const std::string& address) {
    Log::Info("joining the room at {}", address);
    // Joins the old thread first, because it reads `hostIp`, which is written next.
    client.worker.End();
    hostIp = address;
    client.worker.keepGoing = true;
    client.worker.thread = std::thread(&SocketTcpManager::GuestRoutine, this);
}

void SocketTcpManager::GuestRoutine() {
    std::unique_ptr<StreamSocket> connected;
    // Tries until it connects or is told to end. An attempt may last 500 ms, and `End()` has to
    // wait for the one under way.
    while (client.worker.keepGoing && !connected) {
        connected = StreamSocket::Connect(hostIp, TcpPort, 500);
        if (!connected) Rest(client.worker.keepGoing, retryPause);
    }
    if (!connected) return;
    StreamSocket& connection = *connected;
    {
        std::lock_guard lock(client.lock);
        client.connection = std::move(connected);
    }
    currentPlayer = Player_type::p2;
    ifCanStart = true;
    Log::Info("True");
    ReceiveOn(client, connection);
    ifCanStart = false;
}

void SocketTcpManager::CloseClientReceive(bool closeUdp, bool closeTcp) {
    if (closeUdp) roomListener.End();
    if (!closeTcp) return;
    // Joined before the lock is taken: `ReceiveOn` needs that lock to queue or close, so joining
    // while holding it could wait forever. Afterwards nothing reads the connection, and it can be
    // destroyed.
    client.worker.End();
    std::lock_guard lock(client.lock);
    client.connection.reset();
    ifCanStart = false;
}

bool SocketTcpManager::ClientSend(CMD_type command, std::string_view content) { return Send(client, command, content); }

bool SocketTcpManager::SetClientTemp(CMD_type command, Temp& record, bool remove) {
    return TakeHead(client, command, record, remove);
}

// -- Both

void SocketTcpManager::ReceiveOn(Side& side, const StreamSocket& connection) {
    // Lives as long as the connection, since one read may bring half a frame or several; a new
    // connection starts with a fresh reader.
    TcpFrames::Reader reader;
    // A connection that ended, or that sent what no frame of the link can be, is closed.
    const auto end = [&] {
        std::lock_guard lock(side.lock);
        side.connection.reset();
    };
    while (side.worker.keepGoing) {
        // Waits outside the lock, so that senders and the polling main thread are not held up. A
        // timeout gives an empty string, and the loop then looks at the flag again.
        const std::optional<std::string> bytes = connection.Receive(waitMs);
        if (!bytes) return end();
        const std::vector<TcpMessage> messages = reader.Feed(*bytes);
        {
            std::lock_guard lock(side.lock);
            for (const TcpMessage& message : messages) {
                if (side.queue.size() >= MostQueued) side.queue.pop_front();
                side.queue.push_back(message);
            }
        }
        // Looked at only after queueing, so messages decoded from the same bytes are still
        // delivered.
        if (reader.Broken()) return end();
    }
}

bool SocketTcpManager::Send(Side& side, CMD_type command, std::string_view content) {
    // Held through the whole send, so that frames from two threads cannot mix and the connection
    // cannot be reset midway.
    std::lock_guard lock(side.lock);
    return side.connection && side.connection->Send(TcpFrames::Encode(command, content));
}

// Looks at the front message only: one of another command stays there and keeps those behind it
// waiting until its own reader removes it. Without `remove` the same message is given again next
// time. On a miss `record` is emptied.
bool SocketTcpManager::TakeHead(Side& side, CMD_type command, Temp& record, bool remove) {
    std::lock_guard lock(side.lock);
    if (side.queue.empty() || side.queue.front().cmd_type != command) {
        record = {};
        return false;
    }
    record = side.queue.front();
    if (remove) side.queue.pop_front();
    return true;
}

void SocketTcpManager::Pause(bool paused) {
    TimeScaleController::Pause(paused);
    for (const Ref<Player>& player : Roster::playerScripts)
        if (player) player->SetEnabled(!paused);
    if (GameScreens::cameraController && GameScreens::cameraController->blur)
        GameScreens::cameraController->blur->SetEnabled(paused);
}

void SocketTcpManager::OnDisable() {
    // Drops the guest's connection but lets the search for rooms go on. On the host, clearing
    // `listening` stops only the wait for a guest; one already in stays connected.
    CloseClientReceive(false, true);
    listening = false;
}

// -- Heartbeat

std::optional<int> SocketTcpManager::HeartLatency(Clock::time_point sent, Clock::time_point now) {
    // Sent at second 3.900 and answered at 4.100 gives (4 - 3) * 1000 + (100 - 900) = 200 ms.
    // Across the turn of the minute, as from 59.900 to 0.100, the second falls and there is no
    // result.
    if (now <= sent) {
        Log::Info("a heartbeat is answered before it was sent: the clock went back");
        return std::nullopt;
    }
    const auto [nowSecond, nowMs] = SecondAndMillisecond(now);
    const auto [sentSecond, sentMs] = SecondAndMillisecond(sent);
    if (nowSecond == sentSecond) {
        if (sentMs >= nowMs) return std::nullopt;
        return nowMs - sentMs;
    }
    if (nowSecond > sentSecond) {
        Log::Info("a heartbeat took more than a second: sent at {}:{}, answered at {}:{}", sentSecond, sentMs,
                  nowSecond, nowMs);
        return (nowSecond - sentSecond) * 1000 + (nowMs - sentMs);
    }
    Log::Info("a heartbeat is answered in a second before it was sent: the clock went back");
    return std::nullopt;
}

void SocketTcpManager::Update() { Heartbeat(); }

// The guest sends a beat, the host returns it with `ifRec` set, and the guest looks up its id in
// `infos`. Each side takes at most one beat a frame, so the latency includes the wait for a frame
// on both devices.
void SocketTcpManager::Heartbeat() {
    currentTime += Time::Delta();
    if (currentTime >= heartbeatPeriod) {
        currentTime = 0;
        if (currentPlayer == Player_type::p2 && ifCanStart && IfSendHeart) {
            const HeartInfo beat{HeartInfoIndex, Clock::now(), false};
            ClientSend(CMD_type::heart,
                       Data::Map({{"id", beat.id}, {"timeNow", IsoText(beat.timeNow)}, {"ifRec", false}}).Json());
            // The answer is read further down on this same thread, so it cannot be looked up
            // before this entry exists.
            infos[beat.id] = beat;
            ++HeartInfoIndex;
        }
    }
    Temp record;
    if (currentPlayer == Player_type::p1 && ifJoin && SetServerTemp(CMD_type::heart, record, true)) {
        try {
            // The beat has already left the queue, so one that cannot be parsed is dropped and
            // does not block the front.
            const Data beat = ParseNetRecord(record.content);
            ServerSend(
                CMD_type::heart,
                Data::Map({{"id", beat["id"].Int()}, {"timeNow", beat["timeNow"].String("")}, {"ifRec", true}}).Json());
        } catch (const WireError& error) {
            Log::Warning("a heartbeat is dropped: {}", error.what());
        }
    }
    if (currentPlayer == Player_type::p2 && ifCanStart && SetClientTemp(CMD_type::heart, record, true)) {
        int id = 0;
        bool answered = false;
        try {
            const Data beat = ParseNetRecord(record.content);
            id = beat["id"].Int();
            answered = beat["ifRec"].Bool();
        } catch (const WireError& error) {
            return Log::Warning("a heartbeat is dropped: {}", error.what());
        }
        const auto sent = infos.find(id);
        // An id that was never sent, or whose entry was erased by an earlier answer, is ignored.
        if (sent == infos.end()) return;
        if (!answered) return Log::Info("heartbeat {} came back unanswered", id);
        // The time is this device's own record of the send, never the peer's word.
        const std::optional<int> latency = HeartLatency(sent->second.timeNow, Clock::now());
        if (!latency) return;
        ms = std::to_string(*latency);
        if (textMs) textMs->SetText(ms + "ms");
        infos.erase(sent);
    }
}
