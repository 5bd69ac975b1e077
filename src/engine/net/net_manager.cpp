/*
 * Runs one device's end of the game as a loop of two turns a frame. Pump takes notices from the
 * transport, or those held back earlier, and splits packets into messages, which Deliver sorts by
 * kind; Flush sends what Post and PostLatest have gathered since. A host hears itself through the
 * queue toSelf, so its own commands and calls pass through the same ReadMessage as a guest's. A
 * device that connects to a host stays a candidate until Judge lets it in, and Welcome then sends
 * it every object. Handlers can end the role in the middle of a turn, so loops check transport and
 * role again after each message.
 */
#include "engine/net/net_manager.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/envelopes.h"
#include "engine/net/net_behaviour.h"
#include "engine/net/net_message.h"
#include "engine/net/transport.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace {

// How long a device that has connected may wait without saying who it is.
constexpr float helloTime = 5.0f;
// Devices that one address may have waiting to be let in at once.
constexpr int candidatesPerAddress = 3;
// Wrong passwords from one address that are answered at once; after them each answer waits a second, and then twice as
// long as the last, up to half a minute.
constexpr int freeTries = 3;
constexpr float longestWaitForTry = 30.0f;
// Messages that may come once, remembered in a floor.
constexpr size_t mostHeardOnce = 8192;
// Of them, those that came from the guest, so that a guest's words, each with arguments of their own, neither fill the
// host's memory nor leave it no room for its own.
constexpr size_t mostHeardOnceOfGuests = mostHeardOnce / 4, mostBytesHeardOnceOfGuests = 1 << 20;
// A peer can neither hold up a frame nor fill the memory.
constexpr int maxPacketsPerFrame = 512;
// Of a guest's messages, the host takes in this many a frame, in order, and the rest in the frames after: a packet of
// a few megabytes of requests, each cheap to send and dear to judge, would otherwise stop the host's game for minutes.
// A guest sends a few a frame, and catches up from a stall in a few frames.
constexpr int mostGuestsMessagesPerFrame = 256;
// Holds on both devices: SpawnObject throws beyond it on the host, and ReadSpawn turns down the
// spawn on the guest.
constexpr size_t maxObjects = 4096;
// What is dropped is said at most this often in all, and once a second for each kind of it.
constexpr int droppedLinesPerSecond = 4;
constexpr size_t droppedKindsKept = 256;
// A device that has sent nothing for this long sends a beat, so that its partner knows that it is there.
constexpr float keepAliveSeconds = 1;

// Made with new and not deleted, so the list can still be used by whatever runs while the
// program's statics are torn down.
std::vector<Ref<NetManager>>& Managers() {
    static auto& managers = *new std::vector<Ref<NetManager>>;
    return managers;
}

// Behaviours are fetched anew by index until one comes back null, rather than walked in the
// object's own list, since a notice runs game code that may change the object.
void Notify(const NetObject& object, void (NetBehaviour::*notice)()) {
    for (size_t i = 0; const Ref<NetBehaviour> behaviour = object.Behaviour(i); ++i) {
        Guarded(behaviour->ClassName(), [&] { (behaviour.Get()->*notice)(); });
    }
}

}  // namespace

// Gives every manager its two turns in a frame.
struct NetFrame {
    // Null entries are erased only before the walk, so indices do not shift during it. A turn can
    // run handlers that wake another manager, and Awake then appends to this vector; an index and
    // a fresh size() survive the reallocation where an iterator would not. An entry that turns
    // null on the way is skipped.
    static void Each(void (NetManager::*turn)()) {
        std::erase(Managers(), nullptr);
        for (size_t i = 0; i < Managers().size(); ++i) {
            if (NetManager* manager = Managers()[i]) (manager->*turn)();
        }
    }
    static void Receive() { Each(&NetManager::Pump); }
    static void Send() { Each(&NetManager::Flush); }
};

// Receiving hangs on Input and sending on Settle, so that what the frame's code posts gathers in
// outgoing and leaves as one packet.
ENGINE_HOOK(Phase::Input, 100, NetFrame::Receive);
ENGINE_HOOK(Phase::Settle, 100, NetFrame::Send);

NetManager::NetManager() = default;
NetManager::~NetManager() = default;

void NetManager::Bind(Fields& f) {
    f("playerTemplate", playerTemplate)("networkAddress", networkAddress)("port", port)("timeoutMs", timeoutMs);
}

// Nothing takes the manager out of the list by hand; NetFrame::Each erases an entry once it
// compares equal to null.
void NetManager::Awake() {
    Object().SurviveLoads();
    Managers().push_back(this);
}

void NetManager::OnDestroy() { Shutdown(); }

// On a device that already has a role it starts nothing, and returns true for a host and false for
// a guest.
bool NetManager::StartHost() {
    if (role != Role::None) return role == Role::Host;
    transport = Transport::Listen(port, timeoutMs);
    if (!transport) {
        OnServerError(Format("port {} is in use", port));
        return false;
    }
    role = Role::Host;
    // SpawnObject counts up before it uses the number, so the first object of a role gets id 1. Id
    // 0 stays free for envelopes that address no object, and ReadSpawn turns it down.
    lastId = 0;
    OnStartServer();
    OnStartHost();
    OnStartClient();
    OnClientConnect();
    if (playerTemplate) SpawnObject(playerTemplate, NetOwner::Host, true);
    return true;
}

void NetManager::StartClient() {
    if (role != Role::None) return;
    role = Role::Guest;
    lastFarewell = NetFarewell::Lost;
    transport = Transport::Connect(networkAddress, port, timeoutMs);
    OnStartClient();
    // The role is kept even without a transport. The next Pump finds a guest with none and calls
    // OnPeerGone, so a failed start ends through OnClientDisconnect just as a lost connection
    // does.
    if (!transport) OnClientError(Format("cannot reach {}", networkAddress));
}

void NetManager::StopHost() {
    if (role != Role::Host) return;
    EndRole();
    OnStopHost();
    OnStopClient();
    OnStopServer();
}

void NetManager::StopClient() {
    if (role != Role::Guest) return;
    EndRole();
    OnStopClient();
}

void NetManager::Shutdown() {
    StopHost();
    StopClient();
}

void NetManager::EndRole() {
    // Goes first, while role and transport still stand, so that the last messages leave. It also
    // empties outgoing and latestOutgoing, so that nothing of this role is sent in the next.
    Flush();
    role = Role::None;
    transport.reset();
    heldNotices.clear();
    ResetBeats();
    peerAccepted = false;
    partnerHeardAt.reset();
    floor = 0;
    candidates.clear();
    heardOnce = {};
    toSelf.clear();
    newestSpawned = 0;
    awaitingSpawn.clear();
    // The map is emptied before the walk, so nothing that a destruction does to `objects` disturbs
    // the one being walked. The role is None by now, so no Despawn is posted for these objects.
    for (const auto& [id, object] : std::exchange(objects, {})) {
        object->manager = nullptr;
        object->DestroyObject();
    }
}

void NetManager::KickGuest() {
    if (HasGuest()) DropPeer(NetFarewell::Kicked);
}

// The farewell travels as the transport's reason, which the partner's Pump casts back to
// NetFarewell. This end does not wait for a notice of its own and runs OnPeerGone directly.
void NetManager::DropPeer(NetFarewell farewell) {
    Flush();
    transport->Disconnect(static_cast<uint32_t>(farewell));
    OnPeerGone(farewell);
}

void NetManager::OnPeerGone(NetFarewell farewell) {
    // Taken before it is cleared, since on a host the handler and the clearing of the guest's
    // objects are only for a guest that had been let in.
    const bool wasAccepted = std::exchange(peerAccepted, false);
    partnerHeardAt.reset();
    ResetBeats();
    floor = 0;
    heardOnce = {};
    // What was meant for the lost partner must not reach the next one: the host keeps its role
    // here, and its next guest would get these messages in its first packet.
    outgoing = {};
    latestOutgoing.clear();
    if (role == Role::Guest) {
        lastFarewell = farewell;
        // The role ends first, so that a handler can begin the next one.
        EndRole();
        Guarded("a handler of the lost connection", [this] { OnClientDisconnect(); });
        // The handler may have begun a new role, and OnStopClient would then be told of a client
        // that is running.
        if (role == Role::None) OnStopClient();
    } else if (wasAccepted) {
        Guarded("a handler of the lost guest", [this] { OnServerDisconnect(); });
        for (const auto& [id, object] : objects) {
            if (object->owner == NetOwner::Guest) object->DestroyObject();
        }
    }
}

int NetManager::RoundTripMs() const { return transport ? transport->RoundTripMs() : 0; }
int NetManager::ListeningPort() const { return IsServerActive() ? transport->Port() : 0; }

// -- The frame

void NetManager::Pump() {
    if (role == Role::Guest && !transport) OnPeerGone(NetFarewell::Lost);
    // Judged every frame, as a deadline or a wait for the next try runs out without any packet
    // arriving.
    JudgeCandidates();
    // While held at a mark only beats are read; everything that arrives is put in heldNotices, for
    // the frames after PassMark.
    if (HeldAtMark()) return ListenForBeats();

    guestsMessagesTaken = 0;
    // The transport is tested in each round because a message or a notice may have ended the role,
    // which resets it.
    for (int count = 0; transport && count < maxPacketsPerFrame && !GuestsFrameTaken(); ++count) {
        std::optional<Transport::Notice> notice;
        // Held notices arrived before anything still in the transport, so they go first to keep
        // the order of sending.
        if (!heldNotices.empty()) {
            notice = std::move(heldNotices.front());
            heldNotices.pop_front();
        } else {
            notice = transport->Poll();
        }
        if (!notice) break;
        // Settled before the packet is handled, as hearing a candidate may erase it from the map.
        const bool fromCandidate = role == Role::Host && candidates.contains(notice->from);
        if (notice->kind == Transport::Notice::Kind::Received) {
            const uint64_t marksBefore = marksReached;
            fromCandidate ? HearCandidate(notice->from, notice->bytes) : ReceivePacket(notice->bytes);
            if (!fromCandidate || HasGuest()) partnerHeardAt = Time::Real();
            // ReceivePacket has put the rest of that packet at the front of heldNotices; going on
            // in this loop would take it in before the mark is passed.
            if (marksReached != marksBefore) break;
        } else if (notice->kind == Transport::Notice::Kind::Disconnected) {
            // A candidate that leaves was no partner, so it is only forgotten and no handler of a
            // lost guest runs.
            fromCandidate ? void(candidates.erase(notice->from)) : OnPeerGone(static_cast<NetFarewell>(notice->reason));
        } else if (role == Role::Host) {
            const auto sameAddress = [&](const auto& each) { return each.second.address == notice->address; };
            // With three devices of one address already waiting, a fourth is refused as if the
            // room were full, while other addresses can still connect.
            if (std::count_if(candidates.begin(), candidates.end(), sameAddress) >= candidatesPerAddress) {
                transport->Refuse(notice->from, Transport::ReasonFull);
                continue;
            }
            candidates[notice->from] = {notice->address, Time::Real() + helloTime};
        } else {
            // Only a guest gets here: its link is up, and it speaks first. Post lets this through
            // before the guest is accepted, which on a host it would not.
            Post(NetEnvelope::Write<NetEnvelope::Hello>(0, ProtocolVersion(), Credentials()));
        }
    }

    TakeOwnMessages();
}

// The host's own commands, then the calls that they and the guest's have raised.
void NetManager::TakeOwnMessages() {
    // The first round takes what is queued, and the second what that raised. With one command
    // queued that makes two calls, round one takes the command and round two both calls; anything
    // that those calls queue waits for the next turn. Fixing the count at the start of a round
    // keeps messages that raise each other from looping forever, and the test for empty is for a
    // handler that ends the role and so clears the queue.
    for (int round = 0; round < 2; ++round) {
        for (size_t count = toSelf.size(); count > 0 && !toSelf.empty(); --count) {
            const std::string message = std::move(toSelf.front());
            toSelf.pop_front();
            Deliver(message, false);
        }
    }
}

void NetManager::Flush() {
    // The count grows by one with each Flush, and is what KeepPace on the other device compares
    // with its own.
    if (keepsPace && peerAccepted && transport) Post(NetEnvelope::Write<NetEnvelope::Beat>(0, ++beatsSent));
    PostChangedStates();
    // Comes after PostChangedStates, so that it sees whether the frame has anything to send. This
    // beat repeats the count without raising it: it says that the device is there, not that it has
    // run a frame.
    if (peerAccepted && transport && outgoing.Bytes().empty() && latestOutgoing.empty() &&
        Time::Real() - sentAt >= keepAliveSeconds)
        Post(NetEnvelope::Write<NetEnvelope::Beat>(0, beatsSent));
    // Both are emptied even without a transport, so that nothing piles up for a connection that
    // does not exist.
    const NetWriter packet = std::exchange(outgoing, {});
    const auto latest = std::exchange(latestOutgoing, {});
    if (!transport || (packet.Bytes().empty() && latest.empty())) return;
    // These go outside the ordered packet and may arrive before or after it, which is why a guest
    // keeps those for an object that it does not know yet (AwaitSpawn).
    for (const auto& [key, message] : latest) transport->SendLatest(key, message.Bytes());
    packet.Bytes().empty() ? transport->Flush() : transport->Send(packet.Bytes());
    sentAt = Time::Real();
}

float NetManager::PartnerSilence() const {
    return peerAccepted && partnerHeardAt ? std::max(0.0f, Time::Real() - *partnerHeardAt) : 0.0f;
}

void NetManager::StopWaitingForPartner() {
    if (!peerAccepted || !transport) return;
    // Logged before DropPeer, which forgets when the partner was last heard; after it the silence
    // would read 0.
    Log::Info("stopped waiting for a partner that said nothing for {:.0f} s", PartnerSilence());
    DropPeer(NetFarewell::Lost);
}

void NetManager::PostChangedStates() {
    // Without a guest the marks of change stay set, as nobody has been told of them.
    if (!HasGuest()) return;
    for (const auto& [id, object] : objects) {
        for (const Ref<NetBehaviour>& behaviour : object->behaviours) {
            if (!behaviour || !behaviour->changed) continue;
            const uint64_t changed = std::exchange(behaviour->changed, 0);
            // Each variable has one bit. With changed 0b0110 and latest 0b1100, the ordered part
            // is 0b0010 and goes in the packet, while the message below carries both of 0b1100
            // though only one of them changed. If it carried only the changed one, it could
            // replace an unsent message that held the other's change, and that change would be
            // lost.
            if (const uint64_t ordered = changed & ~behaviour->latest) {
                NetWriter message = NetEnvelope::Write<NetEnvelope::State>(id, behaviour->index);
                behaviour->WriteVariables(message, ordered);
                Post(message);
            }
            // The latest go whole, so that each replaces the last.
            if (changed & behaviour->latest) {
                NetWriter message = NetEnvelope::Write<NetEnvelope::State>(id, behaviour->index);
                behaviour->WriteVariables(message, behaviour->latest);
                PostLatest(LatestKey(id, behaviour->index, 0), message);
            }
        }
    }
}

void NetManager::PostMark() {
    // What changed since this frame's packet went belongs before the mark.
    PostChangedStates();
    if (peerAccepted) Post(NetEnvelope::Write<NetEnvelope::Mark>(0));
}

// -- Sending

void NetManager::Post(const NetWriter& message) {
    // A host with no guest drops its messages rather than storing them: Welcome spawns each object
    // with its whole state for whoever comes later. A guest is let through unaccepted, as its
    // hello must go out.
    if (role == Role::Host && !peerAccepted) return;
    // The length in front lets ReceivePacket cut the packet into messages, so that a reader cannot
    // run from one message into the next.
    outgoing(static_cast<NetEnvelope::Length>(message.Bytes().size())).Append(message.Bytes());
}

// A packet of its own, which replaces one of the same key not yet sent.
void NetManager::PostLatest(uint64_t key, const NetWriter& message) {
    // Stricter than Post: here a guest, too, sends nothing before it is accepted.
    if (!peerAccepted) return;
    NetWriter packet;
    packet(static_cast<NetEnvelope::Length>(message.Bytes().size())).Append(message.Bytes());
    latestOutgoing.insert_or_assign(key, std::move(packet));
}

uint64_t NetManager::LatestKey(uint32_t object, uint8_t behaviour, uint32_t message) {
    // The object fills the upper 32 bits. Below them the behaviour is multiplied by an odd number,
    // modulo 2^32, so two behaviours with the same message never share a key. Object 5, behaviour
    // 0, message 7 gives 0x0000000500000007. Changed states use message 0.
    return uint64_t{object} << 32 | (message ^ (behaviour * 0x9e3779b1u));
}

void NetManager::SendMessage(NetBehaviour& behaviour, const NetMessage& declared, const NetWriter& arguments) {
    const bool isCommand = declared.kind == NetMessage::Kind::Command;
    // Dropped without a word, unlike a call made on a guest, which is logged.
    if (isCommand && !behaviour.HasAuthority()) return;
    if (!isCommand && role != Role::Host) return Log::Warning("only the host can send {}", declared.name);

    NetWriter message = NetEnvelope::Write<NetEnvelope::Message>(behaviour.NetId(), behaviour.index, declared.id);
    // The floor stands between the message's id and its arguments, and ReadMessage must read it at
    // that same place.
    if (declared.rules & NetOfFloor) message(Floor());
    message.Append(arguments.Bytes());
    // No length goes in front, as Deliver takes single messages. The host's command ends here; its
    // call goes on to the guest as well.
    if (role == Role::Host) toSelf.push_back(message.Bytes());
    if (role == Role::Host && isCommand) return;
    if (declared.rules & NetLatest)
        return PostLatest(LatestKey(behaviour.NetId(), behaviour.index, declared.id), message);
    Post(message);
}

void NetManager::PostSpawn(const NetObject& object) {
    NetWriter message = NetEnvelope::Write<NetEnvelope::Spawn>(
        object.id, object.templateId, object.owner == NetOwner::Guest, object.isPlayer, object.Position());
    // The states follow one another with nothing between them, so ReadSpawn must read them for the
    // same behaviours in the same order. The template must therefore give the same behaviours on
    // both devices.
    for (const Ref<NetBehaviour>& behaviour : object.behaviours) behaviour->WriteState(message, true);
    Post(message);
}

// -- Receiving

void NetManager::ReceivePacket(std::string_view packet) {
    // A hello handed in so, without a link, comes from a candidate of its own.
    if (role == Role::Host && !peerAccepted) {
        // Does nothing if that candidate is already waiting, so its deadline and its hello are
        // kept.
        candidates.try_emplace(unlinked, Candidate{"", Time::Real() + helloTime});
        return HearCandidate(unlinked, packet);
    }
    // Kept only to compare: a handler may end this connection, and may even begin another, to
    // which the rest of this packet does not belong.
    const Transport* link = transport.get();
    try {
        // A message may end the connection, and with it the rest of the packet.
        for (NetReader reader(packet); !reader.AtEnd() && link && link == transport.get();) {
            const uint64_t marksBefore = marksReached;
            const std::string_view message = reader.Take(reader.Read<NetEnvelope::Length>());
            if (!Deliver(message, true) || !peerAccepted) break;
            if (role == Role::Host) ++guestsMessagesTaken;
            // What follows a mark waits until the mark is passed, and what follows the guest's last of a frame waits
            // for the next, first of all that has arrived.
            if (marksReached != marksBefore || GuestsFrameTaken()) {
                // Take returns a view into the packet, so the difference of the pointers is the
                // bytes used so far, lengths included. After one message of 10 bytes behind its
                // 4-byte length, 14 are taken, and of a packet of 40 the last 26 are held for
                // later.
                const size_t taken = static_cast<size_t>(message.data() + message.size() - packet.data());
                if (taken < packet.size())
                    heldNotices.push_front({Transport::Notice::Kind::Received, std::string(packet.substr(taken))});
                break;
            }
        }
    } catch (const WireError& error) {
        // Without a readable length the start of the next message is unknown, so the rest goes.
        // Messages before it have already taken effect.
        SayDropped(true, "packet", Format("dropped the rest of a packet that cannot be read: {}", error.what()));
    }
}

// A WireError returns false and costs the sender the rest of the packet. Any other std::exception
// comes from handling a message, not from its form; it is logged, and the packet goes on.
bool NetManager::Deliver(std::string_view message, bool fromPeer) {
    try {
        NetReader reader(message, this);
        const auto [kind, id] = NetEnvelope::ReadAddress(reader);
        if (role == Role::Host && fromPeer && !peerAccepted) {
            throw WireError("the guest has not been let in");
        } else if (kind == NetEnvelope::Beat::kind) {
            const auto [beats] = NetEnvelope::Read<NetEnvelope::Beat>(reader);
            if (fromPeer) peerBeats = beats;
        } else if (kind == NetEnvelope::Mark::kind) {
            if (fromPeer && heedsMarks) ++marksReached;
        } else if (kind == NetEnvelope::Message::kind) {
            // Its object may have been destroyed while it was under way, or not yet be spawned.
            if (const Ref<NetObject> object = FindObject(id))
                ReadMessage(*object, reader, fromPeer);
            else if (fromPeer)
                AwaitSpawn(id, message);
        } else if (role == Role::Guest && peerAccepted && kind == NetEnvelope::State::kind && !FindObject(id)) {
            AwaitSpawn(id, message);
        } else if (role == Role::Guest) {
            ReadFromHost(kind, id, reader);
        } else {
            throw WireError("it is not a guest's to send");
        }
    } catch (const WireError& error) {
        SayDropped(true, Format("message: {}", error.what()),
                   Format("dropped a message that cannot be read, and the rest of its packet: {}", error.what()));
        return false;
    } catch (const std::exception& error) {
        Log::Error("handling a network message: {}", error.what());
    }
    return true;
}

bool NetManager::GuestsFrameTaken() const {
    return role == Role::Host && guestsMessagesTaken >= mostGuestsMessagesPerFrame;
}

void NetManager::SayDropped(bool warning, std::string kind, std::string line) {
    const float now = Time::Real();
    // A clock that has gone back also starts a new second, as otherwise no line would be written
    // until it caught up.
    if (now < dropLog.secondBegan || now - dropLog.secondBegan >= 1) {
        dropLog.secondBegan = now;
        dropLog.lines = 0;
        if (dropLog.kinds.size() > droppedKindsKept)
            std::erase_if(dropLog.kinds, [&](const auto& each) { return now - each.second.saidAt >= 1; });
    }
    // A new kind has saidAt 0, which could pass for a line said just now when the clock is near 0;
    // `first` tells the two apart.
    const auto [at, first] = dropLog.kinds.try_emplace(std::move(kind));
    DropLog::Kind& said = at->second;
    // Ten drops of one kind within a second write one line and count nine. The next of that kind
    // that is written says that nine more went unsaid. A new kind is counted in the same way once
    // the second's four lines are used up.
    if ((!first && now >= said.saidAt && now - said.saidAt < 1) || dropLog.lines >= droppedLinesPerSecond) {
        ++said.unsaid;
        return;
    }
    said.saidAt = now;
    ++dropLog.lines;
    if (const int unsaid = std::exchange(said.unsaid, 0); unsaid > 0)
        line += Format(" ({} more like it went unsaid)", unsaid);
    warning ? Log::Warning("{}", line) : Log::Info("{}", line);
}

// -- Letting a guest in

void NetManager::HearCandidate(uint32_t number, std::string_view packet) {
    Candidate& candidate = candidates.at(number);
    // Only its first packet is heard while it waits for an answer; later ones are dropped.
    if (candidate.hello) return;
    try {
        NetReader reader(packet);
        // The hello gets a reader over its own bytes alone, so it cannot read into what follows
        // it.
        NetReader hello(reader.Take(reader.Read<NetEnvelope::Length>()));
        if (std::get<0>(NetEnvelope::ReadAddress(hello)) != NetEnvelope::Hello::kind)
            throw WireError("it did not say hello");
        const auto [version, credentials] = NetEnvelope::Read<NetEnvelope::Hello>(hello);
        candidate.hello.emplace(version, credentials);
        // Keeps what follows the hello for Judge. In a packet of 30 bytes with 10 remaining, it is
        // the part from byte 20 on.
        candidate.afterHello = std::string(packet.substr(packet.size() - reader.Remaining().size()));
    } catch (const WireError& error) {
        SayDropped(true, "hello", Format("turned away a device that connected: {}", error.what()));
        Refuse(number, NetFarewell::Refused);
        return;
    }
    // Its answer may wait for those of the wrong passwords from its address.
    candidate.deadline = std::max(candidate.deadline, NextTryAt(candidate.address) + helloTime);
    // With no wait due, the answer comes within this call. It may erase the candidate, so the
    // reference above must not be used after it.
    JudgeCandidates();
}

void NetManager::JudgeCandidates() {
    // The numbers are gathered first, because Refuse and Judge erase from the map that this loop
    // walks.
    std::vector<uint32_t> due, silent;
    for (const auto& [number, candidate] : candidates) {
        // Being due is tested before the deadline, so a device whose wait ends in a late frame is
        // still judged and not taken for silent.
        if (candidate.hello && Time::Real() >= NextTryAt(candidate.address))
            due.push_back(number);
        else if (Time::Real() > candidate.deadline)
            silent.push_back(number);
    }
    for (const uint32_t number : silent) Refuse(number, NetFarewell::Refused);
    for (const uint32_t number : due) {
        // One answer may make the next wait, or let a guest in and turn the rest away.
        const auto candidate = candidates.find(number);
        if (candidate != candidates.end() && Time::Real() >= NextTryAt(candidate->second.address)) Judge(number);
    }
}

// Gives a moment on the clock of Time::Real, not a length of time; 0 means that it may be answered
// now.
float NetManager::NextTryAt(const std::string& address) const {
    const auto tries = wrongTries.find(address);
    if (tries == wrongTries.end() || tries->second.count < freeTries) return 0;
    // The wait is 1 s after the third wrong password, then 2, 4, 8 and 16, and from the eighth on
    // 30, as 32 is over the limit. Stopping the shift at 8 keeps it within an int however many
    // tries there are.
    const int beyond = std::min(tries->second.count - freeTries, 8);
    return tries->second.lastAt + std::min(longestWaitForTry, static_cast<float>(1 << beyond));
}

void NetManager::Judge(uint32_t number) {
    // The candidate must have said hello, as it is read below unchecked. It is moved out and
    // erased first, so each hello is judged once and stays readable when the map is cleared.
    const Candidate candidate = std::move(candidates.at(number));
    candidates.erase(number);
    const auto& [version, credentials] = *candidate.hello;
    if (version != ProtocolVersion()) {
        Log::Warning("turned away a device at {} that runs another build of the game: its messages are not this one's",
                     candidate.address);
        return Refuse(number, NetFarewell::WrongVersion);
    }
    if (!Accepts(credentials)) {
        WrongTries& tries = wrongTries[candidate.address];
        ++tries.count;
        tries.lastAt = Time::Real();
        if (tries.count >= freeTries)
            Log::Info("{} wrong passwords from {}: its next is answered in {} s", tries.count, candidate.address,
                      NextTryAt(candidate.address) - tries.lastAt);
        return Refuse(number, NetFarewell::Refused);
    }
    // One right password clears the address's count, so its next mistakes are again answered at
    // once.
    wrongTries.erase(candidate.address);
    // If the transport does not admit it, nothing has been changed yet for a guest, and the host
    // goes on waiting for one.
    if (number != unlinked && !transport->Admit(number)) return;
    // The others are turned away as the room is full.
    candidates.clear();
    peerAccepted = true;
    // The guest sets its floor to 0 when it reads the Welcome, so both count from the same point.
    floor = 0;
    Welcome();
    // Must follow Welcome: peerAccepted is now set, so ReceivePacket takes these as a guest's
    // messages and not as another hello.
    if (!candidate.afterHello.empty()) ReceivePacket(candidate.afterHello);
}

void NetManager::Refuse(uint32_t number, NetFarewell farewell) {
    candidates.erase(number);
    // The unlinked candidate has no connection to refuse, so it is only forgotten.
    if (number != unlinked && transport) transport->Refuse(number, static_cast<uint32_t>(farewell));
}

void NetManager::Welcome() {
    // Must be the first message, as ReadFromHost throws at any other kind until it has come.
    Post(NetEnvelope::Write<NetEnvelope::Welcome>(0));
    // The map is ordered by id, so the guest meets the objects in the order in which they were
    // numbered, as newestSpawned expects.
    for (const auto& [id, object] : objects) PostSpawn(*object);
    OnServerConnect();
    if (playerTemplate) SpawnObject(playerTemplate, NetOwner::Guest, true);
}

void NetManager::ReadFromHost(uint8_t kind, uint32_t id, NetReader& reader) {
    if (!peerAccepted) {
        if (kind != NetEnvelope::Welcome::kind) throw WireError("the host has not let us in");
        peerAccepted = true;
        floor = 0;
        return OnClientConnect();
    }
    if (kind == NetEnvelope::Spawn::kind) return ReadSpawn(id, reader);

    const Ref<NetObject> object = FindObject(id);
    // An object that is already gone here is no error; the message is ignored and the packet goes
    // on.
    if (!object) return;
    if (kind == NetEnvelope::Despawn::kind) {
        object->DestroyObject();
    } else if (kind == NetEnvelope::Authority::kind) {
        const auto [guests] = NetEnvelope::Read<NetEnvelope::Authority>(reader);
        // The guest learns only whether the object is its own. One that the host gives to
        // NetOwner::Host is Nobody's on this device.
        object->owner = guests ? NetOwner::Guest : NetOwner::Nobody;
    } else if (kind == NetEnvelope::State::kind) {
        const auto [index] = NetEnvelope::Read<NetEnvelope::State>(reader);
        const Ref<NetBehaviour> behaviour = object->Behaviour(index);
        if (!behaviour) throw WireError("its object has no such behaviour");
        behaviour->ReadState(reader, false);
    } else {
        throw WireError("it is of no known kind");
    }
}

void NetManager::ReadSpawn(uint32_t id, NetReader& reader) {
    const auto [templateId, owned, isPlayer, position] = NetEnvelope::Read<NetEnvelope::Spawn>(reader);
    const auto source = std::find_if(spawnable.begin(), spawnable.end(),
                                     [id = templateId](const Template* t) { return t->Id() == id; });
    if (source == spawnable.end()) throw WireError("it names a template that is not registered");
    // A second spawn of a known id would replace its entry in the map and leave the first object
    // without one.
    if (id == 0 || objects.contains(id) || objects.size() >= maxObjects)
        throw WireError("its object cannot be spawned");

    // The object must be built first, since its behaviours read their own state from the message.
    // OnStartClient comes after that, and so sees the variables filled in.
    const Ref<NetObject> object = Adopt(**source, id, owned ? NetOwner::Guest : NetOwner::Nobody, isPlayer);
    object->SetPosition(position);
    for (const Ref<NetBehaviour>& behaviour : object->behaviours) behaviour->ReadState(reader, true);
    newestSpawned = std::max(newestSpawned, id);
    Notify(*object, &NetBehaviour::OnStartClient);
    // What came before the object was sent after it was spawned, and so is newer than its state.
    std::vector<std::string> awaited;
    // Taken out of the queue before any is delivered, as a delivery may run code that changes the
    // queue.
    std::erase_if(awaitingSpawn, [&](auto& each) {
        if (each.first != id) return false;
        awaited.push_back(std::move(each.second));
        return true;
    });
    for (const std::string& message : awaited) Deliver(message, true);
}

void NetManager::AwaitSpawn(uint32_t id, std::string_view message) {
    constexpr size_t mostAwaiting = 64;
    // Ids only rise, so with 12 as the newest, a message for an unknown 9 is for an object gone
    // and is dropped, while one for 13 is kept.
    if (role != Role::Guest || id <= newestSpawned) return;
    // At 64 the oldest makes room, so messages for objects that are never spawned cannot pile up.
    if (awaitingSpawn.size() >= mostAwaiting) awaitingSpawn.pop_front();
    awaitingSpawn.emplace_back(id, message);
}

// Checks run from the address to the sender's right, the floor and the repeat, and only then is
// the body run. A return on the way may leave bytes unread, which does no harm, as the reader ends
// with this message.
void NetManager::ReadMessage(const NetObject& object, NetReader& reader, bool fromPeer) {
    const auto [index, messageId] = NetEnvelope::Read<NetEnvelope::Message>(reader);
    const Ref<NetBehaviour> behaviour = object.Behaviour(index);
    const NetMessage* found = NetMessage::Find(messageId);
    if (!behaviour || !found) throw WireError("its object has no such message");

    const NetMessage& message = *found;
    const auto refuse = [&](bool warning, std::string_view why) {
        SayDropped(warning, Format("{} {}", message.name, why), Format("refused {}: {}", message.name, why));
    };
    if (message.kind == NetMessage::Kind::Command) {
        if (role != Role::Host) return refuse(true, "it is a command, and this device is no host");
        // Ignored without a log line. The host's own commands come with fromPeer false and pass
        // whoever the owner is.
        if (fromPeer && object.owner != NetOwner::Guest) return;
    } else if (fromPeer && role == Role::Host) {
        return refuse(true, "it is a call that only the host makes");
    }
    if (message.rules & NetOfFloor) {
        const auto sentOn = reader.Read<uint32_t>();
        if (sentOn != floor) return refuse(false, "it was sent on another floor than this device's");
    }
    std::optional<std::string> onceKey;
    // The guest's own words; what the host relays of them takes a key for each that was taken.
    const bool guests = fromPeer && role == Role::Host;
    const auto countOnce = [&](const std::string& key, bool kept) {
        if (!guests) return;
        kept ? ++heardOnce.guestsKeys : --heardOnce.guestsKeys;
        kept ? heardOnce.guestsBytes += key.size() : heardOnce.guestsBytes -= key.size();
    };
    if (message.rules & NetOnce) {
        // The record is emptied when the first such message after a change of floor comes, not
        // when the floor changes.
        if (std::exchange(heardOnceFloor, Floor()) != Floor()) heardOnce = {};
        // The raw bytes of the arguments are part of the key, so the same message with argument 3
        // and then 4 runs twice, and a second 3 is refused. It is built after the floor has been
        // read, which therefore is not in it.
        NetWriter key = NetWriter()(object.id, behaviour->index, message.id);
        key.Append(reader.Remaining());
        if (heardOnce.keys.size() >= mostHeardOnce) return refuse(true, "too many came on this floor");
        // A guest may fill 2048 of the 8192 keys, or 1 MiB of their bytes, whichever comes first;
        // the other 6144 stay for the host's own.
        if (guests && (heardOnce.guestsKeys >= mostHeardOnceOfGuests ||
                       heardOnce.guestsBytes + key.Bytes().size() > mostBytesHeardOnceOfGuests))
            return refuse(true, "too many came from the guest on this floor");
        // Entered before the body runs. Only a NetRefusal takes it out again; any other exception
        // goes on to Deliver and leaves the key in place.
        if (!heardOnce.keys.insert(key.Bytes()).second) return refuse(true, "it came once already");
        onceKey = key.Bytes();
        countOnce(*onceKey, true);
    }
    message.Arrive(*behaviour);
    try {
        message.Receive(*behaviour, reader);
    } catch (const NetRefusal& refusal) {
        // What its body turned away took no effect: the same message may come again, as a chest asked for before the
        // host had made it, and is judged anew.
        if (onceKey) {
            heardOnce.keys.erase(*onceKey);
            countOnce(*onceKey, false);
        }
        refuse(true, refusal.what());
    }
}

// -- Objects

void NetManager::RegisterTemplate(const Template* source) {
    // Only the pointer is kept, so the template must live until ClearTemplates or the end of the
    // manager.
    if (source) spawnable.push_back(source);
}

Ref<SceneObject> NetManager::Spawn(const Template* source, NetOwner owner) { return SpawnObject(source, owner, false); }

Ref<SceneObject> NetManager::SpawnObject(const Template* source, NetOwner owner, bool isPlayer) {
    if (role != Role::Host || !source) throw std::logic_error("only the host can spawn, and only from a template");
    if (objects.size() >= maxObjects) throw WireError("too many objects are spawned");
    const Ref<NetObject> object = Adopt(*source, ++lastId, owner, isPlayer);
    // Posted before the notices, so that the guest hears of the object before anything that its
    // behaviours send in OnStartServer.
    PostSpawn(*object);
    Notify(*object, &NetBehaviour::OnStartServer);
    Notify(*object, &NetBehaviour::OnStartClient);
    return object->Object();
}

Ref<NetObject> NetManager::Adopt(const Template& source, uint32_t id, NetOwner owner, bool isPlayer) {
    const Ref<NetObject> object = Instantiate(&source)->Add<NetObject>();
    object->manager = this;
    object->templateId = source.Id();
    object->id = id;
    object->owner = owner;
    object->isPlayer = isPlayer;
    // The order of this list gives each behaviour its index, by which messages find it on the
    // other device, so both must get the same order. The index is one byte, so an object has room
    // for 256.
    object->behaviours = object->Object().GetAll<NetBehaviour>();
    for (size_t i = 0; i < object->behaviours.size(); ++i) {
        object->behaviours[i]->netObject = object;
        object->behaviours[i]->index = static_cast<uint8_t>(i);
    }
    // Replaces whatever had this id, so callers must bring a free one: SpawnObject counts up, and
    // ReadSpawn checks.
    return objects[id] = object;
}

void NetManager::GiveAuthority(NetObject& object, NetOwner owner) {
    if (role != Role::Host) return;
    object.owner = owner;
    Post(NetEnvelope::Write<NetEnvelope::Authority>(object.id, owner == NetOwner::Guest));
}

Ref<NetObject> NetManager::FindObject(uint32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

void NetManager::Forget(NetObject& object) {
    objects.erase(object.id);
    // A guest that destroys an object tells nobody, and after EndRole the host does not either.
    if (role == Role::Host) Post(NetEnvelope::Write<NetEnvelope::Despawn>(object.id));
}

// -- Keeping pace

void NetManager::ResetBeats() {
    beatsSent = 0;
    peerBeats.reset();
    silentAt.reset();
}

void NetManager::ListenForBeats() {
    // A full queue stops the polling, and what is left stays with the transport until Pump has
    // made room.
    while (transport && heldNotices.size() < maxPacketsPerFrame) {
        std::optional<Transport::Notice> notice = transport->Poll();
        if (!notice) return;
        if (notice->kind == Transport::Notice::Kind::Received) {
            if (peerAccepted) partnerHeardAt = Time::Real();
            try {
                for (NetReader reader(notice->bytes); !reader.AtEnd();) {
                    NetReader message(reader.Take(reader.Read<NetEnvelope::Length>()));
                    if (std::get<0>(NetEnvelope::ReadAddress(message)) != NetEnvelope::Beat::kind) continue;
                    peerBeats = std::get<0>(NetEnvelope::Read<NetEnvelope::Beat>(message));
                }
            } catch (const WireError&) {
                // Pump will say what is wrong with it.
            }
        }
        // Held whole and in order, disconnections included, so Pump later handles it as if it had
        // just arrived.
        heldNotices.push_back(std::move(*notice));
    }
}

NetManager::Pace NetManager::KeepPace(int lead, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // The result is the highest found among the managers, which relies on the order of the enum:
    // one paired manager outweighs any that are not.
    Pace pace = Pace::Alone;
    for (const Ref<NetManager>& manager : Managers()) {
        if (!manager || manager->role == Role::None) continue;
        if (!manager->peerAccepted || !manager->peerBeats) {
            pace = std::max(pace, Pace::Unpaired);
            continue;
        }
        const auto givesUpAt = Clock::now() + std::chrono::milliseconds(timeoutMs);
        // With a lead of 2 and 12 beats sent, a partner at 9 is waited for, as 12 is more than 11,
        // and at 10 no longer. Adding the lead rather than subtracting the counts keeps the
        // unsigned numbers right when the partner is ahead.
        const auto isAhead = [&] { return manager->beatsSent > *manager->peerBeats + static_cast<uint64_t>(lead); };
        // A partner that stopped (a debugger, a kill) is not waited for again until it beats.
        const bool stillSilent = manager->silentAt == manager->peerBeats;
        // ListenForBeats puts a disconnection last in the queue without acting on it. Seeing it
        // there ends the wait at once; Pump runs the handlers later.
        const auto isGone = [&] {
            return !manager->heldNotices.empty() &&
                   manager->heldNotices.back().kind == Transport::Notice::Kind::Disconnected;
        };
        while (!stillSilent && manager->transport && isAhead() && !isGone() && Clock::now() < givesUpAt) {
            manager->ListenForBeats();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        // Remembers the count at which the wait was given up. While the partner's count stays the
        // same, later calls do not wait at all; its next beat changes the count, and the waiting
        // begins again.
        manager->silentAt = isAhead() ? manager->peerBeats : std::nullopt;
        pace = std::max(pace, manager->silentAt ? Pace::Unpaired : Pace::Paired);
    }
    return pace;
}
