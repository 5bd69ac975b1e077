#include <gmock/gmock.h>

#include <map>
#include <random>

#include "engine/net/reliable_stream.h"

namespace {

using Millis = ReliableStream::Millis;

struct Faults {
    double loss = 0.0, repeats = 0.0;
    Millis delay = 50, jitter = 0;
    // A wire that carries so many bytes a second each way, one datagram after another, and loses what would wait for
    // it longer than its buffer holds; none for a wire that carries all.
    int64_t bytesPerSecond = 0;
    // Which datagrams to lose beside the random losses, by what they are: from the sender, and back to it.
    std::function<bool(std::string_view datagram)> drop = nullptr, dropBack = nullptr;
};

// Two streams on a simulated wire in simulated milliseconds, each of which flushes once a frame, as the game does.
class Wire {
public:
    explicit Wire(Faults faults, uint32_t seed = 1) : faults(std::move(faults)), random(seed) {}

    // Runs until `now` reaches `until`; the sender sends what `sendAt` gives for each frame.
    void Run(Millis until, const std::function<void(Millis now, ReliableStream& sender)>& sendAt = nullptr) {
        for (; now < until; ++now) {
            while (!inFlight.empty() && inFlight.begin()->first <= now) {
                auto [to, bytes] = inFlight.begin()->second;
                inFlight.erase(inFlight.begin());
                EXPECT_TRUE(ends[to].Take(bytes, now));
                while (std::optional<std::string> message = ends[to].Deliver())
                    delivered[to].push_back({now, *message});
            }
            if (now % 16 != 0) continue;
            if (sendAt) sendAt(now, ends[0]);
            for (int from : {0, 1}) ends[from].Flush(now, [&](std::string_view bytes) { Carry(from, bytes); });
        }
    }

    ReliableStream ends[2] = {ReliableStream(1 << 20), ReliableStream(1 << 20)};
    std::vector<std::pair<Millis, std::string>> delivered[2];
    std::map<std::string, int, std::less<>> sends;
    // Every datagram that each end has sent, acknowledgements too.
    uint64_t datagrams[2] = {};
    Millis now = 0;

private:
    void Carry(int from, std::string_view bytes) {
        ++datagrams[from];
        if (from == 0) ++sends[std::string(bytes)];
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        const auto& dropThis = from == 0 ? faults.drop : faults.dropBack;
        if (chance(random) < faults.loss || (dropThis && dropThis(bytes))) return;
        Millis carried = now;
        if (faults.bytesPerSecond > 0) {
            // In microseconds.
            int64_t& freeAt = wireFreeAt[from];
            freeAt = std::max(freeAt, now * 1000);
            if (freeAt - now * 1000 > bufferMicros) return;
            freeAt += static_cast<int64_t>(bytes.size()) * 1'000'000 / faults.bytesPerSecond;
            carried = freeAt / 1000;
        }
        const int copies = chance(random) < faults.repeats ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const Millis late = faults.jitter ? std::uniform_int_distribution<Millis>(0, faults.jitter)(random) : 0;
            inFlight.emplace(carried + faults.delay + late, std::pair{1 - from, std::string(bytes)});
        }
    }

    static constexpr int64_t bufferMicros = 200'000;
    int64_t wireFreeAt[2] = {};

    Faults faults;
    std::mt19937 random;
    std::multimap<Millis, std::pair<int, std::string>> inFlight;
};

// A message a frame, mostly short; now and then one of many pieces, and one that is empty.
std::string MessageFor(int number) {
    const size_t size = number % 25 == 0 ? 9000 : number % 40 == 7 ? 0 : 20 + static_cast<size_t>(number % 300);
    std::string message(size, static_cast<char>('a' + number % 26));
    if (!message.empty()) message[0] = static_cast<char>(number);
    return message;
}

std::vector<std::string> Messages(int count) {
    std::vector<std::string> messages;
    for (int number = 0; number < count; ++number) messages.push_back(MessageFor(number));
    return messages;
}

std::vector<std::string> Texts(const std::vector<std::pair<Millis, std::string>>& delivered) {
    std::vector<std::string> texts;
    for (const auto& [at, text] : delivered) texts.push_back(text);
    return texts;
}

TEST(ReliableStream, EveryMessageArrivesWholeOnceAndInOrderOverABadWire) {
    const struct {
        const char* wire;
        Faults faults;
    } cases[] = {
        {"clean", {}},
        {"lossy", {.loss = 0.2}},
        {"repeating", {.repeats = 0.3}},
        {"reordering", {.jitter = 120}},
        {"all of it", {.loss = 0.15, .repeats = 0.1, .delay = 100, .jitter = 60}},
    };
    for (const auto& [name, faults] : cases) {
        SCOPED_TRACE(name);
        Wire wire(faults);
        int sent = 0;
        wire.Run(20000, [&](Millis now, ReliableStream& sender) {
            if (now < 8000) sender.Send(MessageFor(sent++));
        });
        EXPECT_EQ(Texts(wire.delivered[1]), Messages(sent));
        EXPECT_EQ(wire.ends[0].OldestWait(wire.now), 0);
        EXPECT_TRUE(wire.ends[0].Unacknowledged().empty());
    }
}

// The one piece of message 101, on its first three sendings.
Faults LosingOnePieceThrice(int& lost) {
    return {.delay = 100, .drop = [&lost](std::string_view datagram) {
                const bool isIt = datagram[0] == 1 && datagram.size() == 6 + MessageFor(101).size() &&
                                  datagram.substr(6) == MessageFor(101);
                if (!isIt || lost == 3) return false;
                ++lost;
                return true;
            }};
}

TEST(ReliableStream, APieceLostAgainAndAgainHoldsTheRestAboutARoundTripEachTime) {
    int lost = 0;
    Wire wire(LosingOnePieceThrice(lost));
    int sent = 0;
    std::map<int, Millis> sentAt;
    wire.Run(6000, [&](Millis now, ReliableStream& sender) {
        if (now >= 4000) return;
        sentAt[sent] = now;
        sender.Send(MessageFor(sent++));
    });
    ASSERT_EQ(lost, 3);
    ASSERT_EQ(Texts(wire.delivered[1]), Messages(sent));
    // Three round trips of 200 ms and a frame or two each; a wait that doubled on each loss would take 1.75 s or more.
    const Millis heldFor = wire.delivered[1][101].first - sentAt[101] - 100;
    EXPECT_GE(heldFor, 600);
    EXPECT_LE(heldFor, 800);
    EXPECT_EQ(wire.delivered[1][102].first, wire.delivered[1][101].first);
    // Only the lost piece went again.
    for (const auto& [datagram, count] : wire.sends) EXPECT_EQ(count, datagram.substr(6) == MessageFor(101) ? 4 : 1);
}

TEST(ReliableStream, LostAcknowledgementsCostNoResendingWhileLaterOnesCome) {
    // Two of three are lost while messages still come; the last ones, which no later one could make good, are not.
    int acknowledgements = 0;
    Wire wire(
        {.delay = 30, .dropBack = [&](std::string_view) { return ++acknowledgements % 3 != 0 && wire.now < 4500; }});
    int sent = 0;
    wire.Run(6000, [&](Millis now, ReliableStream& sender) {
        if (now < 5000) sender.Send(MessageFor(sent++));
    });
    ASSERT_EQ(Texts(wire.delivered[1]), Messages(sent));
    EXPECT_GT(acknowledgements, 300);
    for (const auto& [datagram, count] : wire.sends) EXPECT_EQ(count, 1);
}

TEST(ReliableStream, SendsAgainAboutAsMuchAsTheWireLoses) {
    // An answer to a first sending that comes after the piece went again must not make all sent meanwhile look lost.
    Wire wire({.loss = 0.05, .delay = 100, .jitter = 5});
    int sent = 0;
    wire.Run(32000, [&](Millis now, ReliableStream& sender) {
        if (now < 30000) sender.Send(MessageFor(sent++));
    });
    ASSERT_EQ(Texts(wire.delivered[1]), Messages(sent));
    int pieces = 0, sendings = 0;
    for (const auto& [datagram, count] : wire.sends) {
        ++pieces;
        sendings += count;
    }
    EXPECT_LT(sendings - pieces, pieces / 10);
}

// A wire too thin for what goes over it holds back ever more, however well the peer answers. One that is slow and
// lossy does not, nor does a burst that the wire carries in time, nor a peer that is silent for four minutes while
// much is sent to it, which takes over a minute to take that in as it answers again.
TEST(ReliableStream, APeerThatCannotKeepUpIsToldFromOneThatIsSlowOrSilent) {
    const struct {
        const char* wire;
        Faults faults;
        bool cut = false;
        size_t burst = 0;
        bool fallsBehind = false;
    } cases[] = {
        {"thin", {.loss = 0.05, .delay = 100, .bytesPerSecond = 16000}, false, 0, true},
        {"carrying it, late and lossy", {.loss = 0.1, .delay = 150, .bytesPerSecond = 60000}},
        {"cut for four minutes", {.delay = 400}, true},
        // What follows the burst waits some 14 s for it.
        {"carrying a burst in time", {.delay = 100, .bytesPerSecond = 100000}, false, 900 * 1024},
    };
    for (const auto& [name, faults, cut, burst, fallsBehind] : cases) {
        SCOPED_TRACE(name);
        constexpr Millis cutAt = 125000, backAt = 365000, sendsUntil = 450000;
        Wire* running = nullptr;
        Faults withCut = faults;
        withCut.drop =
            withCut.dropBack = [&](std::string_view) { return cut && running->now >= cutAt && running->now < backAt; };
        Wire wire(withCut);
        running = &wire;
        int sent = 0;
        std::optional<Millis> behindAt;
        wire.Run(sendsUntil + 30000, [&](Millis now, ReliableStream& sender) {
            if (behindAt || now >= sendsUntil) return;
            if (now == 0 && burst > 0) sender.Send(std::string(burst, 'b'));
            sender.Send(MessageFor(sent++));
            if (sender.FallenBehind()) behindAt = now;
        });
        ASSERT_EQ(behindAt.has_value(), fallsBehind);
        if (fallsBehind) {
            // Some 33 KB a second over a wire of 16: more than the bound waits after some 15 s, and from then on.
            EXPECT_GE(*behindAt, ReliableStream::MostMillisBehind);
            EXPECT_LE(*behindAt, ReliableStream::MostMillisBehind + 40000);
            continue;
        }
        std::vector<std::string> expected = Messages(sent);
        if (burst > 0) expected.insert(expected.begin(), std::string(burst, 'b'));
        EXPECT_TRUE(Texts(wire.delivered[1]) == expected) << wire.delivered[1].size() << " of " << expected.size();
        EXPECT_FALSE(wire.ends[0].FallenBehind());
    }
}

// A place reported each frame beside the ordered messages, which the next one replaces.
std::string PlaceFor(int number) { return "place " + std::to_string(number); }
bool IsPlace(const std::string& message) { return message.starts_with("place "); }
int PlaceNumber(const std::string& message) { return std::stoi(message.substr(6)); }

TEST(ReliableStream, APlaceIsHeldBehindNoLostPieceAndTheNewestAlwaysComes) {
    int lost = 0;
    const struct {
        const char* wire;
        Faults faults;
        bool losesOnlyPieces, withMessages = true;
    } cases[] = {
        {"losing one piece thrice", LosingOnePieceThrice(lost), true},
        {"lossy and reordering", {.loss = 0.15, .repeats = 0.05, .delay = 80, .jitter = 60}, false},
        // Nothing but places, whose answers are all to places that newer ones have replaced.
        {"lossy, places alone", {.loss = 0.15, .repeats = 0.05, .delay = 80, .jitter = 60}, false, false},
    };
    for (const auto& [name, faults, losesOnlyPieces, withMessages] : cases) {
        SCOPED_TRACE(name);
        Wire wire(faults);
        int sent = 0;
        std::map<int, Millis> placedAt;
        wire.Run(8000, [&](Millis now, ReliableStream& sender) {
            if (now >= 5000) return;
            if (withMessages) sender.Send(MessageFor(sent));
            placedAt[sent] = now;
            sender.SendLatest(7, PlaceFor(sent++));
        });
        std::vector<std::string> ordered;
        int lastPlace = -1;
        Millis longestAfterTheWire = 0, longestBetween = 0, lastAt = 0;
        for (const auto& [at, message] : wire.delivered[1]) {
            if (!IsPlace(message)) {
                ordered.push_back(message);
                continue;
            }
            // Never an older place after a newer one.
            EXPECT_GT(PlaceNumber(message), lastPlace);
            lastPlace = PlaceNumber(message);
            longestAfterTheWire = std::max(longestAfterTheWire, at - placedAt[lastPlace] - faults.delay);
            if (at < 5000) longestBetween = std::max(longestBetween, at - std::exchange(lastAt, at));
        }
        // No place waits for a question, as to a peer that answers nothing.
        EXPECT_LE(longestBetween, 250);
        EXPECT_EQ(ordered, withMessages ? Messages(sent) : std::vector<std::string>{});
        EXPECT_EQ(lastPlace, sent - 1);
        // The places that went while message 101 was lost came as the wire brought them.
        if (losesOnlyPieces) EXPECT_LE(longestAfterTheWire, 2);
    }
    EXPECT_EQ(lost, 3);
}

// Objects come and go, each with keys of its own: the receiver forgets the keys taken longest ago, and still takes each
// new key's message, but never one older than what it forgot.
TEST(ReliableStream, KeysLongGoneMakeWayForNewOnes) {
    Wire wire({.delay = 50});
    int sent = 0;
    wire.Run(40000, [&](Millis, ReliableStream& sender) {
        if (sent == 2000) return;
        sender.SendLatest(static_cast<uint64_t>(sent), PlaceFor(sent));
        ++sent;
    });
    EXPECT_EQ(wire.delivered[1].size(), 2000u);

    // One sent before the last forgotten key's, with a key not held, is as old as what was forgotten.
    ReliableStream receiver(1000), sender(1000);
    std::vector<std::string> datagrams;
    for (uint64_t key = 0; key < 1100; ++key) {
        sender.SendLatest(key, PlaceFor(static_cast<int>(key)));
        sender.Flush(0, [&](std::string_view datagram) { datagrams.emplace_back(datagram); });
    }
    for (size_t i = 1; i < datagrams.size(); ++i) receiver.Take(datagrams[i], 0);
    receiver.Take(datagrams[0], 0);
    int taken = 0;
    while (receiver.Deliver()) ++taken;
    EXPECT_EQ(taken, 1099);
}

TEST(ReliableStream, APeerThatAnswersNothingIsAskedEverMoreSeldomAndHeardAgainAtOnce) {
    // The wire goes dead both ways for a minute while the sender goes on with a place each frame, and with a message
    // too, or with nothing but the place, as a player who walks where nothing else happens.
    for (const bool withMessages : {true, false}) {
        SCOPED_TRACE(withMessages ? "messages and places" : "places alone");
        constexpr Millis cutAt = 2000, backAt = 62000;
        const auto cut = [&](Millis now) { return now >= cutAt && now < backAt; };
        Wire* running = nullptr;
        Wire wire({.delay = 50,
                   .drop = [&](std::string_view) { return cut(running->now); },
                   .dropBack = [&](std::string_view) { return cut(running->now); }});
        running = &wire;
        int sent = 0;
        const auto sendAll = [&](Millis now, ReliableStream& sender) {
            if (now >= backAt + 2000) return;
            if (withMessages) sender.Send(MessageFor(sent));
            sender.SendLatest(7, PlaceFor(sent++));
        };
        wire.Run(30000, sendAll);
        const uint64_t before = wire.datagrams[0];
        wire.Run(60000, sendAll);
        const double perSecond = static_cast<double>(wire.datagrams[0] - before) / 30.0;
        EXPECT_LE(perSecond, 2.5);
        EXPECT_GE(perSecond, 0.5);
        wire.Run(backAt + 12000, sendAll);

        std::vector<std::string> ordered;
        int lastPlace = -1;
        for (const auto& [at, message] : wire.delivered[1]) {
            if (IsPlace(message))
                lastPlace = PlaceNumber(message);
            else
                ordered.push_back(message);
        }
        ASSERT_EQ(ordered, withMessages ? Messages(sent) : std::vector<std::string>{});
        EXPECT_EQ(lastPlace, sent - 1);
        // The first of what the cut held comes within a question's wait and a round trip of the wire's return.
        const auto firstHeld = std::find_if(wire.delivered[1].begin(), wire.delivered[1].end(),
                                            [&](const auto& each) { return each.first >= cutAt + 100; });
        ASSERT_NE(firstHeld, wire.delivered[1].end());
        EXPECT_LE(firstHeld->first, backAt + 1200);
    }
}

// The datagrams that a stream sends for these messages, without acknowledgements.
std::vector<std::string> PiecesOf(const std::vector<std::string>& messages) {
    ReliableStream sender(1 << 20);
    for (const std::string& message : messages) sender.Send(message);
    std::vector<std::string> pieces;
    sender.Flush(0, [&](std::string_view datagram) { pieces.emplace_back(datagram); });
    return pieces;
}

TEST(ReliableStream, APeerCanNeitherBreakItNorClaimWhatWasNeverSent) {
    using namespace std::string_literals;
    ReliableStream stream(1000);
    const std::string refused[] = {
        "",
        "\x09\0\0\0\0\1"s,                                                       // no such kind
        "\x01\0\0"s,                                                             // a piece cut short
        "\x01\0\0\0\0\x02"s,                                                     // neither ends nor goes on
        "\x01\0\0\0\0\1"s + std::string(ReliableStream::LargestPiece + 1, 'x'),  // too long for a piece
        "\x02\0\0\0\0\x21"s + std::string(33, '\xff'),                           // a map longer than the window
        "\x02\0\0\0\0\0\0"s,                                                     // more after the map
        "\x02\0\0\0\0\0\x01\0"s,                                                 // latest answers cut short
        "\x03\0\0\0\0\0\0"s,                                                     // a latest message cut short
        "\x03\0\0\0\0\0\0\0\0\0\0\0\0"s + std::string(ReliableStream::LargestPiece + 1, 'x'),  // too long
    };
    for (const std::string& datagram : refused)
        EXPECT_FALSE(stream.Take(datagram, 0)) << testing::PrintToString(datagram);

    // An acknowledgement of pieces never sent is taken and believed of none.
    stream.Send("not yet out");
    EXPECT_TRUE(stream.Take("\x02\x05\0\0\0\0"s, 0));
    EXPECT_EQ(stream.Unacknowledged().size(), 1u);

    // A message longer than allowed is dropped whole, and the next one still comes.
    for (const std::string& piece : PiecesOf({std::string(2500, 'x'), "next"})) EXPECT_TRUE(stream.Take(piece, 0));
    EXPECT_EQ(stream.Deliver(), "next");
    EXPECT_EQ(stream.Deliver(), std::nullopt);
}

}  // namespace
