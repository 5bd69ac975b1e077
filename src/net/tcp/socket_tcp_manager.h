#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "net/records.h"
#include "net/tcp/stream_socket.h"
#include "net/tcp/tcp_frames.h"
#include "net/udp/udp_socket.h"

class Fields;
class Text;

// An older link of its own between two devices over plain sockets: the host announces itself by UDP broadcast each
// second and takes one guest over TCP; the guest hears the announcement and connects by address. Both then exchange
// text messages tagged with a command, each side polling its queue, and the guest measures the latency with a
// heartbeat every 2 s. The game's two-player mode runs on the newer rooms; nothing calls this link's operations, and
// its per-frame work does nothing while the device has no role in it.
class SocketTcpManager : public Component {
public:
    using Temp = TcpMessage;
    using Clock = std::chrono::system_clock;

    // A heartbeat sent by the guest and echoed by the host.
    struct HeartInfo {
        int id = 0;
        Clock::time_point timeNow;
        bool ifRec = false;
    };

    static Ref<SocketTcpManager> Instance() { return instance; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Host.
    void OpenRoom(Model_Type mode);
    // The rest of creating a room, at an address of this device.
    void HostAt(const std::string& address);
    void CancelCreateRoom(bool closeServerSocket);
    void ServerSend(CMD_type command, std::string_view content);
    bool SetServerTemp(CMD_type command, Temp& record, bool remove);

    // Guest.
    void EnterRoom();
    void SocketClientConnect(const std::string& address);
    void CloseClientReceive(bool closeUdp, bool closeTcp);
    // False when there is no connection or the send failed.
    bool ClientSend(CMD_type command, std::string_view content);
    bool SetClientTemp(CMD_type command, Temp& record, bool remove);

    static void Pause(bool paused);

    // The latency of a heartbeat sent at `sent` and answered at `now`, from their seconds of the minute and their
    // milliseconds; none when it cannot be told so.
    static std::optional<int> HeartLatency(Clock::time_point sent, Clock::time_point now);

    Player_type Role() const { return currentPlayer; }
    bool IfJoin() const { return ifJoin; }
    bool IfCanStart() const { return ifCanStart; }
    std::string CurrentMes() const;
    std::string UdpClientMes() const;
    // The port that the host listens at once listening, else 0.
    int ListeningPort() const { return listeningPort; }

    int TcpPort = 54321;
    int UdpPort = 40001;
    bool IfSendHeart = false;
    std::string ms;
    std::map<int, HeartInfo> infos;
    // Messages held on one side at most; a peer that floods the link loses its oldest ones.
    static constexpr size_t MostQueued = 512;

private:
    // One background thread and the flag that keeps it going.
    struct Worker {
        std::atomic<bool> keepGoing = false;
        std::thread thread;
        void End();
    };

    // One side's connection: the receive thread fills the queue, the main thread empties it.
    struct Side {
        std::mutex lock;
        std::unique_ptr<StreamSocket> connection;
        std::deque<Temp> queue;
        Worker worker;
    };

    void SetCurrentMes(std::string text);
    void Announce(std::string destination);
    void HostRoutine(std::unique_ptr<StreamSocket> listener);
    void GuestRoutine();
    void ListenForRooms();
    // Reads the connection until it ends, queueing every message once.
    void ReceiveOn(Side& side, const StreamSocket& connection);
    static bool Send(Side& side, CMD_type command, std::string_view content);
    static bool TakeHead(Side& side, CMD_type command, Temp& record, bool remove);
    void Heartbeat();

    static inline Ref<SocketTcpManager> instance;

    std::atomic<Player_type> currentPlayer = Player_type::none;
    std::atomic<bool> ifJoin = false, ifCanStart = false;
    std::atomic<int> listeningPort = 0;
    // The host takes a guest while set; cancelling the room clears it.
    std::atomic<bool> listening = false;
    Model_Type createType = Model_Type::pve;
    std::string ip, hostIp;

    mutable std::mutex textLock;
    std::string currentMes, udpClientMes;

    Side server, client;
    Worker announcement, roomListener;

    int HeartInfoIndex = 0;
    float currentTime = 0;
    Ref<Text> textMs;
};
