#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/records.h"

class DatagramSocket;

// The older message layer of the room screens: one DataInfo, as JSON text, in each UDP datagram. A record may ask for
// an acknowledgement, which repeats its id; received records wait in a list that game code polls by kind.

// A DataInfo as the layer writes it, and back. Reading throws WireError for anything but a record of a known kind.
std::string DataInfoJson(const DataInfo& record);
DataInfo ParseDataInfo(std::string_view json);

// The records that one side has received, in arrival order. Announcements of an address (kind mes, id -1) are kept
// apart from the game's own lookups and age as later ones arrive. Safe to use from the receive loop and the main
// thread at once.
class ReceivedRecords {
public:
    // Keeps a record: an announcement already held is refreshed in place, anything else is appended.
    void Store(const DataInfo& record);
    // Drops every announcement that has aged past three others, and ages the rest.
    void AgeAnnouncements();

    // Whether a record of that kind is held. `last` is the latest of them, or a zeroed record; `all` every one in
    // arrival order. With `remove` every record of the kind goes afterwards. With `withAnnouncements` the held
    // announcements count too, each with its roomInfo in place of its info.
    bool Get(CMD_type kind, DataInfo& last, bool remove, bool withAnnouncements = false);
    bool Get(CMD_type kind, std::vector<DataInfo>& all, bool remove, bool withAnnouncements = false);
    bool Get(CMD_type kind, bool remove);
    std::vector<DataInfo> Get(CMD_type kind);
    void Delete(CMD_type kind);
    void DeleteId(int id);
    void Clear();

    // The most kept at once. A sender that floods the list pushes out its oldest records, never the process's memory.
    static constexpr size_t MostHeld = 256;

private:
    std::vector<DataInfo> Matching(CMD_type kind, bool withAnnouncements) const;

    std::mutex guard;
    std::vector<DataInfo> records;
};

// The guest's side: a send socket, a receive loop on a thread of the caller's choice, the sends that await their
// acknowledgement and the received records. One per process.
class UdpClient {
public:
    using Acknowledged = std::function<void()>;

    static UdpClient& Instance();

    // Opens the send socket. Without it every send goes nowhere.
    void ClientStart();
    // Sends a record of that kind to the known server; nothing at all before an address is known.
    void ClientSend(CMD_type kind, const std::string& info, bool ifNeedRec, Acknowledged callback = {});
    // Takes the server's address and announces this device to it.
    void ClientSendSelfIpTo(const std::string& address);
    // The receive loop: binds the receive socket and handles every datagram until StopReceive. False if the port is
    // taken.
    bool ClientReceive();
    void StopReceive();
    bool Receiving() const { return receiving; }
    // Sends again every record that still awaits its acknowledgement.
    void ClientSendNeedSyn();
    // Handles one received datagram, as the loop does, then sends the acknowledgements that it asked for.
    void ReceiveDatagram(std::string_view bytes);
    // This device's own address, kept as `ip`; false when it has none.
    bool GetIpBySelf();
    // The game closes the layer here; its sockets live as long as the process.
    void ShutDown() {}

    bool GetCurrentData(CMD_type kind, DataInfo& last, bool remove, bool withAnnouncements) {
        return currentData.Get(kind, last, remove, withAnnouncements);
    }
    bool GetCurrentData(CMD_type kind, std::vector<DataInfo>& all, bool remove, bool withAnnouncements) {
        return currentData.Get(kind, all, remove, withAnnouncements);
    }
    bool GetCurrentData(CMD_type kind, bool remove) { return currentData.Get(kind, remove); }
    std::vector<DataInfo> GetCurrentData(CMD_type kind) { return currentData.Get(kind); }
    void DeleteCurrentData(CMD_type kind) { currentData.Delete(kind); }
    void DeleteCurrentData(int id) { currentData.DeleteId(id); }

    // Forgets every address, counter, pending send and record, and closes the sockets.
    void Reset();
    ~UdpClient();

    // The receive socket's port, and the port at the server that every send goes to.
    int serverUdpPort = 40010;
    int clientUdpPort = 40012;
    // The largest datagram that is read; a longer one is dropped unread.
    static constexpr size_t LargestDatagram = 2048;

    int Index() const;
    std::string ServerIp() const;
    std::string Ip() const;
    bool IfGetServerIp() const;
    bool AwaitsAcknowledgement(int id) const;
    // The receive socket's port once the loop has bound it, else 0.
    int BoundPort() const { return boundPort; }

private:
    void SendSelfIp();
    void SendRecord(const DataInfo& record);

    mutable std::mutex state;
    std::unique_ptr<DatagramSocket> clientSendSocket;
    std::string serverIp, ip;
    bool ifGetServerIp = false;
    int index = 0;
    std::map<int, DataInfo> sendNeedSyn;
    std::vector<DataInfo> recSynInfo;
    std::vector<Acknowledged> action;
    std::atomic<bool> receiving = false;
    std::atomic<int> boundPort = 0;

    ReceivedRecords currentData;
};

// The host's side, of the same shape; its network operations do nothing, so it only ever holds what is handed to it.
class UdpServer {
public:
    static UdpServer& Instance();

    void ServerStart() {}
    void ServerSend(CMD_type, const std::string&, bool, std::function<void()> = {}) {}
    void ServerRec() {}
    void RecNeedInfo() {}
    void ShutDown() {}
    void SetServerRec(const DataInfo& record) { currentData.Store(record); }

    bool GetCurrentData(CMD_type kind, DataInfo& last, bool remove) { return currentData.Get(kind, last, remove); }
    bool GetCurrentData(CMD_type kind, bool remove) { return currentData.Get(kind, remove); }
    std::vector<DataInfo> GetCurrentData(CMD_type kind) { return currentData.Get(kind); }
    void DeleteCurrentData(CMD_type kind) { currentData.Delete(kind); }
    void DeleteCurrentData(int id) { currentData.DeleteId(id); }
    void Reset() { currentData.Clear(); }

    int serverUdpPort = 40010;
    int clientUdpPort = 40012;
    // The guest has answered; nothing sets it.
    bool if2PRec = false;

private:
    ReceivedRecords currentData;
};
