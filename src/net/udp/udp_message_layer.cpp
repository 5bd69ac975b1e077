/*
 * Exchanges DataInfo records as JSON datagrams for the guest and keeps what arrives until game
 * code asks for it. ClientReceive occupies a thread and gives each datagram to ReceiveDatagram,
 * which stores it, takes it as the answer to an earlier send, or queues an answer to it.
 * ClientStart must have opened the send socket, and a server address must be known, before
 * ClientSend reaches anyone. `state` guards the client's plain fields, while ReceivedRecords has a
 * lock of its own that may be taken inside `state` but never the other way round.
 */
#include "net/udp/udp_message_layer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "net/records.h"

namespace {

// ClientSend numbers its records from 0 upwards, so this id stays apart from theirs.
constexpr int announcementId = -1;
// Announcements that arrived after one that is not refreshed before it goes.
constexpr int oldestAnnouncement = 3;

bool IsAnnouncement(const DataInfo& record) { return record.cMD_Type == CMD_type::mes && record.id == announcementId; }

// Four numbers of 0 to 255 between dots, and nothing else: the only thing an announcement may name.
bool IsDottedAddress(std::string_view text) {
    int parts = 0;
    while (parts < 4) {
        const size_t end = std::min(text.find('.'), text.size());
        const std::string_view part = text.substr(0, end);
        int value = -1;
        const auto [at, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || error != std::errc() || at != part.data() + part.size() || value > 255)
            return false;
        ++parts;
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    return parts == 4 && text.find('.') == std::string_view::npos;
}

}  // namespace

// The kind travels as a number, so both devices must have CMD_type's values in the same order.
std::string DataInfoJson(const DataInfo& record) {
    return Data::Map({{"id", record.id},
                      {"info", record.info},
                      {"ifNeedRec", record.ifNeedRec},
                      {"cMD_Type", static_cast<int>(record.cMD_Type)},
                      {"roomInfo", record.roomInfo.empty() ? Data() : Data(record.roomInfo)},
                      {"timer", record.timer}})
        .Json();
}

// The kind is checked before the cast, since a number from the network may lie outside the enum. A
// kind that is missing or no number throws, while the other fields are read without such a check.
DataInfo ParseDataInfo(std::string_view json) {
    const Data record = ParseNetRecord(json);
    const Data& kind = record["cMD_Type"];
    const std::vector<CMD_type> kinds = EnumValues<CMD_type>();
    const int kindValue = kind.Int(-1);
    if (!kind.IsNumber() || kindValue < 0 || kindValue >= static_cast<int>(kinds.size()))
        throw WireError("its kind is none of the layer's");
    return {.id = record["id"].Int(),
            .info = record["info"].String(""),
            .ifNeedRec = record["ifNeedRec"].Bool(),
            .cMD_Type = static_cast<CMD_type>(kindValue),
            .roomInfo = record["roomInfo"].String(""),
            .timer = record["timer"].Int()};
}

// -- Received records

void ReceivedRecords::Store(const DataInfo& record) {
    std::lock_guard lock(guard);
    // Only an announcement can match here. Two equal game records are both kept, since each may be
    // an event of its own.
    const auto same = std::ranges::find_if(records, [&](const DataInfo& held) {
        return IsAnnouncement(record) && held.ifNeedRec == record.ifNeedRec && held.id == record.id &&
               held.cMD_Type == record.cMD_Type && held.info == record.info;
    });
    if (same != records.end()) {
        *same = record;
        // Being heard again makes it young again, whatever timer the datagram carried.
        same->timer = 0;
    } else {
        // At 256 records the one at the front, the oldest by arrival, makes room; that may be an
        // announcement too.
        if (records.size() >= MostHeld) records.erase(records.begin());
        records.push_back(record);
    }
    Log::Info("{}", record.ToString());
}

void ReceivedRecords::AgeAnnouncements() {
    std::lock_guard lock(guard);
    // Dropping comes before ageing. An announcement stored with timer 0 leaves its own round at 1
    // and stands at 4 after three others; the fourth other finds 4 > 3 and removes it.
    std::erase_if(records,
                  [](const DataInfo& held) { return IsAnnouncement(held) && held.timer > oldestAnnouncement; });
    for (DataInfo& held : records)
        if (IsAnnouncement(held)) ++held.timer;
}

// Takes no lock, so the caller must hold `guard`. The roomInfo is swapped into a copy, and the
// held announcement keeps its address.
std::vector<DataInfo> ReceivedRecords::Matching(CMD_type kind, bool withAnnouncements) const {
    std::vector<DataInfo> found;
    for (const DataInfo& held : records) {
        if (IsAnnouncement(held)) {
            if (!withAnnouncements || held.cMD_Type != kind) continue;
            DataInfo shown = held;
            shown.info = held.roomInfo;
            found.push_back(std::move(shown));
        } else if (held.cMD_Type == kind) {
            found.push_back(held);
        }
    }
    return found;
}

// Leaves the locking to the overload that fills a vector; `guard` is not recursive, so taking it
// here as well would deadlock. With `remove`, all records of the kind go, not just the one
// returned.
bool ReceivedRecords::Get(CMD_type kind, DataInfo& last, bool remove, bool withAnnouncements) {
    std::vector<DataInfo> all;
    const bool found = Get(kind, all, remove, withAnnouncements);
    last = found ? all.back() : DataInfo{};
    return found;
}

bool ReceivedRecords::Get(CMD_type kind, std::vector<DataInfo>& all, bool remove, bool withAnnouncements) {
    std::lock_guard lock(guard);
    all = Matching(kind, withAnnouncements);
    // Copying and erasing happen under one lock, so a record that the receive loop stores
    // meanwhile cannot be erased unseen. Announcements stay even when they were asked for; they
    // leave by ageing.
    if (remove && !all.empty())
        std::erase_if(records, [&](const DataInfo& held) { return !IsAnnouncement(held) && held.cMD_Type == kind; });
    return !all.empty();
}

bool ReceivedRecords::Get(CMD_type kind, bool remove) {
    std::vector<DataInfo> all;
    return Get(kind, all, remove);
}

std::vector<DataInfo> ReceivedRecords::Get(CMD_type kind) {
    std::lock_guard lock(guard);
    return Matching(kind, false);
}

void ReceivedRecords::Delete(CMD_type kind) {
    std::lock_guard lock(guard);
    std::erase_if(records, [&](const DataInfo& held) { return !IsAnnouncement(held) && held.cMD_Type == kind; });
}

// Looks at the id alone, whatever the kind. Unlike Delete it does not spare announcements, so -1
// removes them all.
void ReceivedRecords::DeleteId(int id) {
    std::lock_guard lock(guard);
    std::erase_if(records, [&](const DataInfo& held) { return held.id == id; });
}

void ReceivedRecords::Clear() {
    std::lock_guard lock(guard);
    records.clear();
}

// -- The guest's side

UdpClient& UdpClient::Instance() {
    static UdpClient client;
    return client;
}

UdpClient::~UdpClient() { StopReceive(); }

void UdpClient::ClientStart() {
    std::lock_guard lock(state);
    if (!clientSendSocket) clientSendSocket = DatagramSocket::Open(0);
}

void UdpClient::SendRecord(const DataInfo& record) {
    // Called with the state held.
    if (clientSendSocket) clientSendSocket->Send({serverIp, clientUdpPort, DataInfoJson(record)});
}

void UdpClient::ClientSend(CMD_type kind, const std::string& info, bool ifNeedRec, Acknowledged callback) {
    std::lock_guard lock(state);
    // Before an address is known the call leaves no trace: no id is used up and nothing is kept
    // for sending later.
    if (!ifGetServerIp) return;
    const DataInfo record{.id = index, .info = info, .ifNeedRec = ifNeedRec, .cMD_Type = kind};
    SendRecord(record);
    if (ifNeedRec) {
        // Kept because UDP may lose the datagram. ClientSendNeedSyn repeats it under the same id
        // until ReceiveDatagram erases it.
        sendNeedSyn[record.id] = record;
        if (callback) action.push_back(std::move(callback));
    }
    // Records that need no answer use up an id too, so an awaited id is not shared with a later
    // send.
    ++index;
}

void UdpClient::ClientSendSelfIpTo(const std::string& address) {
    {
        // The inner block releases `state` before SendSelfIp, which locks it again.
        std::lock_guard lock(state);
        serverIp = address;
    }
    SendSelfIp();
}

void UdpClient::SendSelfIp() {
    // Must come before the lock below, as GetIpBySelf takes `state` itself.
    const bool known = GetIpBySelf();
    std::lock_guard lock(state);
    // Judged anew for each address, so one that fails also stops ClientSend. If just this device's
    // own address is missing, the flag stays set and ordinary sends still work.
    ifGetServerIp = IsDottedAddress(serverIp);
    if (!ifGetServerIp) return Log::Warning("no announcement goes to \"{}\", which is no address", serverIp);
    if (known) SendRecord({.id = announcementId, .info = ip});
}

bool UdpClient::GetIpBySelf() {
    const std::optional<std::string> own = LocalNetworkAddress();
    if (!own) {
        Log::Info("this device has no local network address");
        return false;
    }
    std::lock_guard lock(state);
    ip = *own;
    Log::Info("this device is at {}", ip);
    return true;
}

// Blocks the calling thread until StopReceive, so it needs a thread of its own. The receive socket
// is local and closes when the loop ends.
bool UdpClient::ClientReceive() {
    const std::unique_ptr<DatagramSocket> clientRecSocket = DatagramSocket::Open(serverUdpPort);
    if (!clientRecSocket) {
        Log::Warning("the message layer hears nothing: port {} is in use", serverUdpPort);
        return false;
    }
    // Set before `receiving`, so whoever sees Receiving() turn true can already read the port.
    boundPort = clientRecSocket->Port();
    receiving = true;
    Log::Info("------ ClientReceive------- ");
    while (receiving) {
        // Waiting datagrams are handled one after another without a pause; the loop sleeps only
        // when none is there.
        if (const std::optional<DatagramSocket::Datagram> datagram = clientRecSocket->Receive())
            ReceiveDatagram(datagram->bytes);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    boundPort = 0;
    return true;
}

// Lowers the flag without waiting. The loop ends at its next check, after the datagram in hand.
void UdpClient::StopReceive() { receiving = false; }

void UdpClient::ReceiveDatagram(std::string_view bytes) {
    if (bytes.size() > LargestDatagram) return Log::Warning("a datagram of {} bytes is too long to read", bytes.size());
    DataInfo record;
    try {
        record = ParseDataInfo(bytes);
    } catch (const WireError& error) {
        return Log::Warning("a datagram is dropped: {}", error.what());
    }
    Log::Info("{}", record.ToString());
    if (IsAnnouncement(record)) {
        Log::Info("REC Ip:{}", record.info);
        if (!IsDottedAddress(record.info)) return Log::Warning("an announcement names no address");
        {
            std::lock_guard lock(state);
            serverIp = record.info;
        }
        SendSelfIp();
        currentData.Store(record);
        currentData.AgeAnnouncements();
    } else if (record.ifNeedRec) {
        currentData.Store(record);
        std::lock_guard lock(state);
        recSynInfo.push_back(record);
    } else {
        std::unique_lock lock(state);
        // An erased entry means that this was the answer to a send: if id 4 was waiting, its
        // answer removes it and is not stored. Otherwise it is an ordinary record, stored after
        // the lock is released.
        if (sendNeedSyn.erase(record.id) == 0) {
            lock.unlock();
            currentData.Store(record);
        }
    }
    std::lock_guard lock(state);
    // The answer repeats id and kind, by which the sender finds its entry. Clearing `ifNeedRec`
    // keeps the answer from being answered in turn.
    for (DataInfo& answer : recSynInfo) {
        answer.ifNeedRec = false;
        answer.info.clear();
        SendRecord(answer);
    }
    recSynInfo.clear();
}

// Has no timer of its own: each call sends everything still waiting once, so the caller sets the
// pace.
void UdpClient::ClientSendNeedSyn() {
    std::lock_guard lock(state);
    for (const auto& [id, record] : sendNeedSyn) {
        Log::Info("sent again until it is answered: {}", DataInfoJson(record));
        SendRecord(record);
    }
}

// Ids start again from 0, so the pending sends must go too, or an old entry could share an id with
// a new record. The two port numbers keep their values.
void UdpClient::Reset() {
    StopReceive();
    std::lock_guard lock(state);
    clientSendSocket.reset();
    serverIp.clear();
    ip.clear();
    ifGetServerIp = false;
    index = 0;
    sendNeedSyn.clear();
    recSynInfo.clear();
    action.clear();
    currentData.Clear();
}

int UdpClient::Index() const {
    std::lock_guard lock(state);
    return index;
}

// Returns a copy made under the lock, as the receive thread may replace the string at any moment.
std::string UdpClient::ServerIp() const {
    std::lock_guard lock(state);
    return serverIp;
}

std::string UdpClient::Ip() const {
    std::lock_guard lock(state);
    return ip;
}

bool UdpClient::IfGetServerIp() const {
    std::lock_guard lock(state);
    return ifGetServerIp;
}

bool UdpClient::AwaitsAcknowledgement(int id) const {
    std::lock_guard lock(state);
    return sendNeedSyn.contains(id);
}

// -- The host's side

UdpServer& UdpServer::Instance() {
    // Created at the first call. Its records are separate from those of UdpClient.
    static UdpServer server;
    return server;
}
