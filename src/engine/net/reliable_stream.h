#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class NetReader;

// Carries messages to one peer over a wire that loses, repeats and reorders datagrams: each message arrives whole,
// once, and in the order sent. It knows no socket; Flush hands it the datagrams to send and Take those that came. Times
// are milliseconds on a clock that only goes forward.
//
// A message is cut into numbered pieces that each fit a datagram. The receiver acknowledges what it holds in every
// flush after anything came: the next piece it waits for and a map of those it holds beyond it, so one lost
// acknowledgement costs nothing. A piece is sent again as soon as one sent after it is acknowledged (a gap), or else
// when it has waited a resend time that follows the measured round trip and doubles at most twice. What a message waits
// for is then about one round trip for each time its piece is lost, never seconds behind one loss. A peer that answers
// nothing for a while (gone, or the wire cut) is asked only with the oldest piece, ever more seldom, until it answers.
//
// A message that the next one of its kind replaces, as a place reported each frame, may go beside the ordered pieces
// (SendLatest): it is delivered as it comes, never held behind a lost piece, and one older than the last of its kind
// that came is dropped. Only the newest of a kind is sent again until it is acknowledged, so the last one arrives too.
class ReliableStream {
public:
    using Millis = int64_t;
    using Sender = std::function<void(std::string_view datagram)>;

    static constexpr size_t LargestPiece = 1200;
    // Pieces ahead of the first unacknowledged one that may be out at once: what one acknowledgement's map can name.
    static constexpr uint32_t Window = 256;
    static constexpr size_t WindowBytes = 128 * 1024;

    // Longer messages from the peer are dropped.
    explicit ReliableStream(size_t largestMessage) : largestMessage(largestMessage) {}

    void Send(std::string_view message);
    // A message that replaces the last one sent with that key. One longer than a piece goes in order with the rest.
    void SendLatest(uint64_t key, std::string_view message);
    // A datagram from the peer. False if it is none of this stream's; nothing changes then.
    bool Take(std::string_view datagram, Millis now);
    // The next whole message, in order.
    std::optional<std::string> Deliver();
    // Sends what is due now: new pieces that the window lets out, pieces that were lost, the newest latest messages
    // not yet acknowledged, and an acknowledgement if owed.
    void Flush(Millis now, const Sender& send);

    // How long the oldest piece that is out has waited for its acknowledgement; 0 when none waits.
    Millis OldestWait(Millis now) const;
    // Whether the peer can no longer keep up with what is sent: more than MostBytesBehind has waited for it all through
    // the last MostMillisBehind of the time in which it answered, never taken in. A peer that keeps up takes in a
    // burst, or what waited for it while it was silent, within that while. What waits for a peer that answers nothing
    // is the time-out's to judge, however long it grows meanwhile.
    bool FallenBehind() const;
    static constexpr size_t MostBytesBehind = 256 * 1024;
    static constexpr Millis MostMillisBehind = 120000;
    // Every piece not acknowledged yet, sent or not, as datagrams.
    std::vector<std::string> Unacknowledged() const;
    // The smoothed round trip; none until a piece sent once has been acknowledged.
    std::optional<int> RoundTripMs() const;

    // How the wire has served: pieces sent and acknowledged, how many went again, and the waits from a piece's first
    // sending to its acknowledgement (the 99th percentile to the next 10 ms).
    struct Figures {
        uint64_t acknowledged = 0, sentAgain = 0;
        Millis longestWait = 0, wait99 = 0;
    };
    Figures Measured() const;

private:
    struct Outgoing {
        std::string datagram;
        Millis firstSentAt = 0, sentAt = 0;
        uint64_t sentInFlush = 0;
        int sends = 0;
        bool acknowledged = false;
    };
    struct Incoming {
        bool endsMessage;
        std::string bytes;
    };
    struct Latest {
        uint32_t number = 0;
        std::string datagram;
        Millis sentAt = 0, firstSentAt = 0;
        int sends = 0;
        // When the first of those of its key that it replaced went, where none of them was answered.
        std::optional<Millis> waitingSince;

        // Since when the peer has been waited for to answer this key, if it has.
        std::optional<Millis> WaitingSince() const {
            return waitingSince ? waitingSince : sends > 0 ? std::optional(firstSentAt) : std::nullopt;
        }
    };

    bool TakePiece(NetReader& header, std::string_view bytes);
    bool TakeLatest(NetReader& header, std::string_view bytes);
    bool TakeAcknowledgement(NetReader& reader, Millis now);
    void Acknowledge(Outgoing& piece, Millis now);
    void Assemble();
    void Transmit(Outgoing& piece, Millis now, const Sender& send);
    bool IsLost(const Outgoing& piece) const;
    Millis ResendTime(int sends) const;
    // How long the peer has answered nothing of what is out; 0 when nothing is.
    Millis Silence(Millis now) const;
    // Whether the peer has answered nothing for so long that only the oldest piece is sent, as a question.
    bool Unanswered(Millis now) const;
    // Sends the oldest piece again where a question is due; true if it was.
    bool Ask(Millis now, const Sender& send);
    std::string Acknowledgement();

    size_t largestMessage;

    // Sending: pieces from the first unacknowledged one on; those never sent are at the back.
    std::deque<Outgoing> outgoing;
    uint32_t firstOutgoing = 0;
    size_t bytesOut = 0;
    uint64_t flushes = 0;
    // The latest flush from which a piece was acknowledged: anything sent before it and still unacknowledged is lost.
    uint64_t latestAcknowledgedFlush = 0;
    std::optional<double> smoothedRoundTrip, leastRoundTrip;
    double roundTripVariation = 0.0;
    // Waits for acknowledgements in tens of milliseconds, the last counting all longer ones.
    std::vector<uint32_t> waits = std::vector<uint32_t>(500);
    uint64_t sentAgain = 0;
    Millis longestWait = 0;
    // When an acknowledgement last answered something new, and the questions asked of a peer that answers nothing.
    Millis answeredAt = 0, askedAt = 0;
    int questions = 0;
    // The time in which the peer has answered, summed over the flushes since the first: all but where it had answered
    // nothing for some seconds.
    Millis answeredFor = 0;
    std::optional<Millis> flushedAt;
    // The bytes of the pieces not acknowledged, and the least of them in each second of answeredFor over the last
    // MostMillisBehind of it, from the second's start.
    size_t bytesWaiting = 0;
    std::deque<std::pair<Millis, size_t>> leastWaiting;
    // The newest latest message of each key that is not acknowledged yet, numbered in one count for all keys.
    std::map<uint64_t, Latest> latest;
    uint32_t latestSent = 0;

    // Receiving.
    uint32_t nextIncoming = 0;
    std::map<uint32_t, Incoming> early;
    std::string assembling;
    bool overlong = false;
    std::deque<std::string> delivered;
    bool acknowledgementOwed = false;
    // The number of the last latest message taken for each key, and the numbers of those come since the last
    // acknowledgement.
    std::map<uint64_t, uint32_t> latestTaken;
    // The newest number of a key forgotten to make way for another; a key not held takes only what is newer.
    std::optional<uint32_t> forgottenThrough;
    std::vector<uint32_t> latestCome;
};
