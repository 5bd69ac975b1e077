#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/ref.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/component.h"

class Fields;
class SceneObject;
class Template;

// Why a guest's connection ended.
enum class NetFarewell : uint32_t { Lost, RoomFull, Refused, Kicked, WrongVersion };

// One device's end of a two-device game: the host, which is a server with a local client, or the one guest. It spawns
// objects on both devices, carries their messages and keeps their variables in step. It survives scene loads.
//
// The peer is not trusted: a message that is malformed, or not the sender's to send, is dropped and logged. So is one
// of another floor, and the repeat of a message that may come once (NetRule). A device that connects fills the room
// only once it has said who it is and the host has let it in, and one that keeps giving a wrong password waits longer
// and longer for each answer.
class NetManager : public Component {
public:
    NetManager();
    ~NetManager() override;

    void Bind(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    void OnQuit() override { Shutdown(); }

    // False if the port is taken. The host's player object has id 1, and exists when this returns.
    bool StartHost();
    // Connects to networkAddress. OnClientConnect or OnClientDisconnect follows.
    void StartClient();
    // Each ends its role, if it is the device's, and destroys the spawned objects.
    void StopHost();
    void StopClient();
    void Shutdown();
    void KickGuest();

    bool IsServerActive() const { return role == Role::Host; }
    // From the start of either role, so also while connecting.
    bool IsClientActive() const { return role != Role::None; }
    bool IsClientConnected() const { return role == Role::Host || peerAccepted; }
    bool HasGuest() const { return role == Role::Host && peerAccepted; }
    NetFarewell LastFarewell() const { return lastFarewell; }
    // How long, in real seconds, the partner at the other end of the link has sent nothing; 0 without one. A device
    // that has nothing else to send says so once a second, so a partner is silent only when it or the wire is.
    float PartnerSilence() const;
    // Lets a silent partner go, as if the link had timed out: its slot is free, and the handlers of a lost partner run.
    void StopWaitingForPartner();
    int RoundTripMs() const;
    int ListeningPort() const;
    // The floors begun since the guest came in (NetBeginsFloor), which both devices count alike: a message of a floor
    // (NetOfFloor) runs only on a device that is on the floor that it was sent on.
    uint32_t Floor() const { return floor; }

    // The guest instantiates only registered templates.
    void ClearTemplates() { spawnable.clear(); }
    void RegisterTemplate(const Template* source);
    // On the host: makes the object on both devices. Destroying it on the host destroys it on both.
    Ref<SceneObject> Spawn(const Template* source, NetOwner owner = NetOwner::Nobody);
    void GiveAuthority(NetObject& object, NetOwner owner);
    Ref<NetObject> FindObject(uint32_t id) const;

    // Handles one packet as if the peer had sent it.
    void ReceivePacket(std::string_view packet);

    // Two devices on one machine that run their frames as fast as they can (as the playtest tool does) keep pace: each
    // tells the other how many frames it has run since they met, and waits while it is more than `lead` ahead.
    enum class Pace { Alone, Unpaired, Paired };
    static inline bool keepsPace = false;
    // Alone when no device has a role; Unpaired while the partner has not been heard from, or has fallen silent.
    static Pace KeepPace(int lead, int timeoutMs);

    // A tool that looks at both devices marks the moment of a look in what this device sends, after all that it has
    // sent before. The partner takes in nothing after the mark until the tool lets it pass (`PassMark`), so for as
    // many frames as its own copies need to catch up with what it was told, it has what this device had at the look,
    // and no more. Only the other device's frame count still comes through, so that devices that keep pace go on. A
    // device heeds marks only while `heedsMarks` is set, and otherwise drops them.
    void PostMark();
    // Sends what has changed of the objects' variables since this frame's packet went, ahead of what is sent next, so
    // that a message after it finds the partner with the same.
    void SettleStates() { PostChangedStates(); }
    // Whether the host has messages of its own that it has yet to take in, as the command of a withdrawal that a
    // purchase of this frame made, whose call to both devices goes out only once it is taken in.
    bool HasOwnMessagesQueued() const { return !toSelf.empty(); }
    // Takes in the host's own messages now, and the calls that they raise, so that those calls go out ahead of what is
    // sent next: a health that the host sends itself reaches its guest only as the health's command is taken in.
    void TakeOwnMessages();
    static inline bool heedsMarks = false;
    // The partner's marks that this device has reached so far, and whether it is held at the last of them.
    uint64_t MarksReached() const { return marksReached; }
    bool HeldAtMark() const { return marksPassed < marksReached; }
    void PassMark() { marksPassed = marksReached; }

    // Made for the host, and for the guest once it is accepted.
    const Template* playerTemplate = nullptr;
    std::string networkAddress = "localhost";
    int port = 7777;
    int timeoutMs = 10000;

protected:
    // What the guest says first, and whether the host lets it in. No object exists for a guest before that.
    virtual std::string Credentials() const { return ""; }
    virtual bool Accepts(const std::string&) const { return true; }
    // The build's, which the host and the guest must share.
    virtual uint32_t ProtocolVersion() const { return NetMessage::ProtocolVersion(); }

    virtual void OnStartHost() {}
    virtual void OnStartServer() {}
    virtual void OnStartClient() {}
    virtual void OnStopHost() {}
    virtual void OnStopServer() {}
    virtual void OnStopClient() {}
    // This device's client is in, or its connection ended; on the host that is the local client.
    virtual void OnClientConnect() {}
    virtual void OnClientDisconnect() {}
    // On the host: the guest is in, or is gone. Its objects are destroyed after the latter.
    virtual void OnServerConnect() {}
    virtual void OnServerDisconnect() {}
    virtual void OnClientError(const std::string&) {}
    virtual void OnServerError(const std::string&) {}

private:
    friend class NetMessage;
    friend class NetObject;
    friend struct NetFrame;

    enum class Role { None, Host, Guest };
    void Pump();
    void Flush();
    void PostChangedStates();
    // Takes in what has arrived and notes the partner's frames, but hands nothing on until the next Pump.
    void ListenForBeats();
    void ResetBeats();
    void EndRole();
    void DropPeer(NetFarewell farewell);
    void OnPeerGone(NetFarewell farewell);

    void Post(const NetWriter& message);
    // A message that the next of its key replaces (NetLatest), beside the frame's packet.
    void PostLatest(uint64_t key, const NetWriter& message);
    static uint64_t LatestKey(uint32_t object, uint8_t behaviour, uint32_t message);
    void SendMessage(NetBehaviour& behaviour, const NetMessage& message, const NetWriter& arguments);
    void PostSpawn(const NetObject& object);

    // False where the message cannot be read, which ends its packet.
    bool Deliver(std::string_view message, bool fromPeer);
    // Says why something that the peer sent was dropped or refused, at most once a second for each kind and a few
    // lines a second in all, so that a peer cannot fill the log: a line tells how many like it went unsaid.
    void SayDropped(bool warning, std::string kind, std::string line);
    // A device that has connected to the host and is yet to be let in.
    struct Candidate {
        std::string address;
        float deadline = 0;
        // What it said first; kept while its address must wait for the next answer.
        std::optional<std::pair<uint32_t, std::string>> hello;
        std::string afterHello;
    };
    void HearCandidate(uint32_t number, std::string_view packet);
    void JudgeCandidates();
    void Judge(uint32_t number);
    void Refuse(uint32_t number, NetFarewell farewell);
    // The candidate whose packets are handed to ReceivePacket; the transport numbers its own from 2.
    static constexpr uint32_t unlinked = 0;
    float NextTryAt(const std::string& address) const;
    void Welcome();
    void ReadFromHost(uint8_t kind, uint32_t id, NetReader& reader);
    void ReadSpawn(uint32_t id, NetReader& reader);
    // Keeps a message for an object that the host is yet to spawn here, and drops one for an object gone.
    void AwaitSpawn(uint32_t id, std::string_view message);
    void ReadMessage(const NetObject& object, NetReader& reader, bool fromPeer);

    Ref<SceneObject> SpawnObject(const Template* source, NetOwner owner, bool isPlayer);
    Ref<NetObject> Adopt(const Template& source, uint32_t id, NetOwner owner, bool isPlayer);
    void Forget(NetObject& object);

    Role role = Role::None;
    std::unique_ptr<Transport> transport;
    bool peerAccepted = false;
    uint32_t floor = 0;
    std::map<uint32_t, Candidate> candidates;
    // Wrong passwords by address, and when the last of them came.
    struct WrongTries {
        int count = 0;
        float lastAt = 0;
    };
    std::map<std::string, WrongTries> wrongTries;
    // What came of each message that may come once, since the floor began, and how many of those keys, and of their
    // bytes, came from the guest.
    struct HeardOnce {
        std::set<std::string> keys;
        size_t guestsKeys = 0, guestsBytes = 0;
    };
    HeardOnce heardOnce;
    uint32_t heardOnceFloor = 0;
    NetFarewell lastFarewell = NetFarewell::Lost;

    std::vector<const Template*> spawnable;
    std::map<uint32_t, Ref<NetObject>> objects;
    uint32_t lastId = 0;
    // On a guest: the host's newest object, and what came for objects not yet spawned. The host numbers its objects in
    // the order that it spawns them, so one beyond the newest is yet to come: what goes beside the ordered messages may
    // overtake its spawn, and is kept for it.
    uint32_t newestSpawned = 0;
    std::deque<std::pair<uint32_t, std::string>> awaitingSpawn;

    // A frame's messages to the peer go as one packet, each after its 32-bit length; those that the next replaces, as
    // packets of one message each, by their keys.
    NetWriter outgoing;
    std::map<uint64_t, NetWriter> latestOutgoing;
    std::deque<Transport::Notice> heldNotices;
    uint64_t beatsSent = 0;
    // When the partner was last heard over the link, and when this device last sent anything.
    std::optional<float> partnerHeardAt;
    float sentAt = 0;
    std::optional<uint64_t> peerBeats, silentAt;
    uint64_t marksReached = 0, marksPassed = 0;
    // On the host: the guest's messages taken in this frame, and whether they are all that it takes.
    int guestsMessagesTaken = 0;
    bool GuestsFrameTaken() const;
    std::deque<std::string> toSelf;
    struct DropLog {
        float secondBegan = 0;
        int lines = 0;
        // Each kind's last line, and those of its kind unsaid since.
        struct Kind {
            float saidAt = 0;
            int unsaid = 0;
        };
        std::map<std::string, Kind, std::less<>> kinds;
    } dropLog;
};
