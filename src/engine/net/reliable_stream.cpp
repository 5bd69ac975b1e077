#include "engine/net/reliable_stream.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/net/wire.h"

namespace {

// A datagram is a kind, then for a piece its number, whether it ends a message, and its bytes to the end; for an
// acknowledgement the number of the piece awaited, the length of the map, and the map: bit i of it (low bits first)
// stands for the piece i + 1 after the one awaited; then, where latest messages came since the last one, how many and
// their numbers. A latest message is its number, its key and its bytes to the end.
enum class Kind : uint8_t { Piece = 1, Acknowledgement = 2, Latest = 3 };
constexpr size_t pieceHeader = 6;
constexpr size_t latestHeader = 13;
constexpr size_t largestMap = ReliableStream::Window / 8;
// Latest messages answered by one acknowledgement, and keys remembered of a peer, which is not trusted to keep few.
constexpr size_t mostLatestAnswered = 64;
constexpr size_t mostLatestKeys = 1024;

// Before any round trip is measured.
constexpr double firstResendMs = 500.0;
// The peer acknowledges once a frame, and a frame can run late.
constexpr double leastAllowanceMs = 25.0;
constexpr double leastResendMs = 40.0, mostResendMs = 1000.0;
constexpr int mostDoublings = 2;
// A peer that has answered nothing for two resend times is asked with the oldest piece alone, twice as long after each
// question as after the last, and at least once a second.
constexpr int unansweredResends = 2;
constexpr double mostAskMs = 1000.0;
// A peer that has answered nothing for this long is silent, not behind; over a wire that is full, answers may come
// seconds apart.
constexpr ReliableStream::Millis silentMs = 5000;

}  // namespace

void ReliableStream::Send(std::string_view message) {
    do {
        const std::string_view bytes = message.substr(0, LargestPiece);
        message.remove_prefix(bytes.size());
        const uint32_t number = firstOutgoing + static_cast<uint32_t>(outgoing.size());
        NetWriter writer;
        writer(static_cast<uint8_t>(Kind::Piece), number, static_cast<uint8_t>(message.empty()));
        writer.Append(bytes);
        outgoing.push_back({writer.Bytes()});
        bytesWaiting += outgoing.back().datagram.size();
    } while (!message.empty());
}

void ReliableStream::SendLatest(uint64_t key, std::string_view message) {
    if (message.size() > LargestPiece) return Send(message);
    NetWriter writer;
    writer(static_cast<uint8_t>(Kind::Latest), ++latestSent, key);
    writer.Append(message);
    Latest& last = latest[key];
    // The one that it replaces may be unanswered still: the peer has been waited for since that went.
    last = {latestSent, writer.Bytes(), 0, 0, 0, last.WaitingSince()};
}

bool ReliableStream::Take(std::string_view datagram, Millis now) {
    try {
        NetReader reader(datagram);
        const auto kind = static_cast<Kind>(reader.Read<uint8_t>());
        if (kind == Kind::Piece) return TakePiece(reader, datagram.substr(std::min(pieceHeader, datagram.size())));
        if (kind == Kind::Acknowledgement) return TakeAcknowledgement(reader, now);
        if (kind == Kind::Latest) return TakeLatest(reader, datagram.substr(std::min(latestHeader, datagram.size())));
    } catch (const WireError&) {
    }
    return false;
}

bool ReliableStream::TakePiece(NetReader& header, std::string_view bytes) {
    const auto number = header.Read<uint32_t>();
    const auto endsMessage = header.Read<uint8_t>();
    if (endsMessage > 1 || bytes.size() > LargestPiece) return false;
    // Repeats are acknowledged again: the first acknowledgement may be what was lost.
    acknowledgementOwed = true;
    if (number - nextIncoming >= Window) return true;
    early.try_emplace(number, Incoming{endsMessage == 1, std::string(bytes)});
    Assemble();
    return true;
}

bool ReliableStream::TakeLatest(NetReader& header, std::string_view bytes) {
    const auto number = header.Read<uint32_t>();
    const auto key = header.Read<uint64_t>();
    if (bytes.size() > LargestPiece) return false;
    // Acknowledged whether it is taken or not: the first acknowledgement may be what was lost.
    acknowledgementOwed = true;
    if (latestCome.size() == mostLatestAnswered) latestCome.erase(latestCome.begin());
    latestCome.push_back(number);
    const auto newer = [](uint32_t number, uint32_t than) { return static_cast<int32_t>(number - than) > 0; };
    const auto last = latestTaken.find(key);
    // A key forgotten may come again only with what was sent after all that it had.
    const std::optional<uint32_t> before = last != latestTaken.end() ? last->second : forgottenThrough;
    if (before && !newer(number, *before)) return true;
    // Keys of objects long gone make way for new ones: the one taken longest ago is forgotten.
    if (last == latestTaken.end() && latestTaken.size() >= mostLatestKeys) {
        const auto oldest = std::min_element(latestTaken.begin(), latestTaken.end(),
                                             [&](const auto& a, const auto& b) { return newer(b.second, a.second); });
        forgottenThrough = oldest->second;
        latestTaken.erase(oldest);
    }
    latestTaken[key] = number;
    if (bytes.size() <= largestMessage) delivered.emplace_back(bytes);
    return true;
}

void ReliableStream::Assemble() {
    for (auto piece = early.find(nextIncoming); piece != early.end(); piece = early.find(++nextIncoming)) {
        if (!overlong) assembling += piece->second.bytes;
        if (assembling.size() > largestMessage) {
            overlong = true;
            assembling.clear();
        }
        if (piece->second.endsMessage) {
            if (!overlong) delivered.push_back(std::move(assembling));
            assembling.clear();
            overlong = false;
        }
        early.erase(piece);
    }
}

std::optional<std::string> ReliableStream::Deliver() {
    if (delivered.empty()) return std::nullopt;
    std::string message = std::move(delivered.front());
    delivered.pop_front();
    return message;
}

bool ReliableStream::TakeAcknowledgement(NetReader& reader, Millis now) {
    const auto awaited = reader.Read<uint32_t>();
    const auto mapLength = reader.Read<uint8_t>();
    if (mapLength > largestMap) return false;
    const std::string_view map = reader.Take(mapLength);
    std::vector<uint32_t> latestAnswered;
    if (!reader.AtEnd()) {
        const auto count = reader.Read<uint8_t>();
        if (count == 0 || count > mostLatestAnswered) return false;
        for (int i = 0; i < count; ++i) latestAnswered.push_back(reader.Read<uint32_t>());
        if (!reader.AtEnd()) return false;
    }
    for (const uint32_t number : latestAnswered) {
        // One that a newer of its key has replaced since says that the peer hears all the same.
        if (static_cast<int32_t>(latestSent - number) < 0) continue;
        answeredAt = now;
        const auto answered = std::find_if(latest.begin(), latest.end(), [&](const auto& each) {
            return each.second.number == number && each.second.sends > 0;
        });
        if (answered != latest.end()) latest.erase(answered);
    }
    // One that comes after a later one says nothing new.
    const uint32_t through = awaited - firstOutgoing;
    if (through > outgoing.size()) return true;
    for (uint32_t i = 0; i < through; ++i) Acknowledge(outgoing[i], now);
    for (size_t bit = 0; bit < map.size() * 8; ++bit) {
        const size_t index = through + 1 + bit;
        if (index < outgoing.size() && (static_cast<uint8_t>(map[bit / 8]) >> (bit % 8) & 1)) {
            Acknowledge(outgoing[index], now);
        }
    }
    while (!outgoing.empty() && outgoing.front().acknowledged) {
        outgoing.pop_front();
        ++firstOutgoing;
    }
    return true;
}

void ReliableStream::Acknowledge(Outgoing& piece, Millis now) {
    // A peer that claims a piece never sent is not believed.
    if (piece.acknowledged || piece.sends == 0) return;
    piece.acknowledged = true;
    bytesOut -= piece.datagram.size();
    bytesWaiting -= piece.datagram.size();
    answeredAt = now;
    // An answer sooner than any round trip was to an earlier sending: it says nothing of what was sent since.
    if (piece.sends == 1 || (leastRoundTrip && static_cast<double>(now - piece.sentAt) >= *leastRoundTrip)) {
        latestAcknowledgedFlush = std::max(latestAcknowledgedFlush, piece.sentInFlush);
    }
    const Millis waited = now - piece.firstSentAt;
    longestWait = std::max(longestWait, waited);
    ++waits[std::min(static_cast<size_t>(waited / 10), waits.size() - 1)];
    // Only a piece sent once says how long a round trip takes: for one sent again, which sending was answered is
    // unknown.
    if (piece.sends != 1) return;
    const auto sample = static_cast<double>(now - piece.sentAt);
    leastRoundTrip = std::min(leastRoundTrip.value_or(sample), sample);
    if (!smoothedRoundTrip) {
        smoothedRoundTrip = sample;
        roundTripVariation = sample / 2.0;
    } else {
        roundTripVariation = 0.75 * roundTripVariation + 0.25 * std::abs(*smoothedRoundTrip - sample);
        smoothedRoundTrip = 0.875 * *smoothedRoundTrip + 0.125 * sample;
    }
}

void ReliableStream::Flush(Millis now, const Sender& send) {
    ++flushes;
    // A peer that answers nothing is asked with the oldest piece alone, and the newest latest messages go with the
    // question; new pieces still go as the window lets them.
    const bool unanswered = Unanswered(now);
    if (Silence(now) < silentMs && flushedAt) answeredFor += now - *flushedAt;
    flushedAt = now;
    if (leastWaiting.empty() || answeredFor - leastWaiting.back().first >= 1000) {
        leastWaiting.emplace_back(answeredFor, bytesWaiting);
    } else {
        leastWaiting.back().second = std::min(leastWaiting.back().second, bytesWaiting);
    }
    while (answeredFor - leastWaiting.front().first > MostMillisBehind) leastWaiting.pop_front();
    if (!unanswered) questions = 0;
    const bool asked = unanswered && Ask(now, send);
    size_t index = 0;
    for (; index < outgoing.size() && outgoing[index].sends > 0; ++index) {
        Outgoing& piece = outgoing[index];
        if (!unanswered && !piece.acknowledged && (IsLost(piece) || now - piece.sentAt >= ResendTime(piece.sends))) {
            Transmit(piece, now, send);
        }
    }
    for (; index < outgoing.size() && index < Window; ++index) {
        if (bytesOut > 0 && bytesOut + outgoing[index].datagram.size() > WindowBytes) break;
        Transmit(outgoing[index], now, send);
    }
    for (auto& [key, message] : latest) {
        const bool due = message.sends == 0 || now - message.sentAt >= ResendTime(message.sends);
        if (unanswered ? !asked : !due) continue;
        if (message.sends == 0) message.firstSentAt = now;
        message.sentAt = now;
        ++message.sends;
        send(message.datagram);
    }
    if (std::exchange(acknowledgementOwed, false)) send(Acknowledgement());
}

ReliableStream::Millis ReliableStream::Silence(Millis now) const {
    // Since the oldest of what is out went: a piece, or a latest message or the first of those that replaced it.
    std::optional<Millis> waiting;
    if (!outgoing.empty() && outgoing.front().sends > 0) waiting = outgoing.front().firstSentAt;
    for (const auto& [key, message] : latest) {
        const std::optional<Millis> since = message.WaitingSince();
        if (since && (!waiting || *since < *waiting)) waiting = since;
    }
    return waiting ? now - std::max(answeredAt, *waiting) : 0;
}

bool ReliableStream::Unanswered(Millis now) const { return Silence(now) >= unansweredResends * ResendTime(1); }

// The question is the oldest piece where one is out, and else the latest messages alone, which go with it.
bool ReliableStream::Ask(Millis now, const Sender& send) {
    const bool piece = !outgoing.empty() && outgoing.front().sends > 0;
    const double wait = std::min(std::ldexp(static_cast<double>(ResendTime(1)), questions + 1), mostAskMs);
    if (static_cast<double>(now - (piece ? outgoing.front().sentAt : askedAt)) < wait) return false;
    ++questions;
    askedAt = now;
    if (piece) Transmit(outgoing.front(), now, send);
    return true;
}

void ReliableStream::Transmit(Outgoing& piece, Millis now, const Sender& send) {
    if (piece.sends == 0) {
        piece.firstSentAt = now;
        bytesOut += piece.datagram.size();
    } else {
        ++sentAgain;
    }
    piece.sentAt = now;
    piece.sentInFlush = flushes;
    ++piece.sends;
    send(piece.datagram);
}

bool ReliableStream::IsLost(const Outgoing& piece) const {
    // The wire keeps order all but rarely, so when a piece sent later is answered, this one has been lost.
    return piece.sentInFlush < latestAcknowledgedFlush;
}

ReliableStream::Millis ReliableStream::ResendTime(int sends) const {
    const double base =
        smoothedRoundTrip ? *smoothedRoundTrip + std::max(4.0 * roundTripVariation, leastAllowanceMs) : firstResendMs;
    const double doubled =
        std::ldexp(std::clamp(base, leastResendMs, mostResendMs), std::min(sends - 1, mostDoublings));
    return static_cast<Millis>(doubled);
}

std::string ReliableStream::Acknowledgement() {
    uint8_t map[largestMap] = {};
    size_t mapLength = 0;
    for (const auto& [number, piece] : early) {
        const uint32_t bit = number - nextIncoming - 1;
        map[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
        mapLength = std::max<size_t>(mapLength, bit / 8 + 1);
    }
    NetWriter writer;
    writer(static_cast<uint8_t>(Kind::Acknowledgement), nextIncoming, static_cast<uint8_t>(mapLength));
    writer.Append({reinterpret_cast<const char*>(map), mapLength});
    if (!latestCome.empty()) {
        writer(static_cast<uint8_t>(latestCome.size()));
        for (const uint32_t number : latestCome) writer(number);
        latestCome.clear();
    }
    return writer.Bytes();
}

ReliableStream::Millis ReliableStream::OldestWait(Millis now) const {
    return !outgoing.empty() && outgoing.front().sends > 0 ? now - outgoing.front().firstSentAt : 0;
}

bool ReliableStream::FallenBehind() const {
    if (leastWaiting.empty() || answeredFor - leastWaiting.front().first < MostMillisBehind - 1000) return false;
    return std::all_of(leastWaiting.begin(), leastWaiting.end(),
                       [](const auto& second) { return second.second > MostBytesBehind; });
}

std::vector<std::string> ReliableStream::Unacknowledged() const {
    std::vector<std::string> pieces;
    for (const Outgoing& piece : outgoing) {
        if (!piece.acknowledged) pieces.push_back(piece.datagram);
    }
    return pieces;
}

std::optional<int> ReliableStream::RoundTripMs() const {
    if (!smoothedRoundTrip) return std::nullopt;
    return static_cast<int>(std::lround(*smoothedRoundTrip));
}

ReliableStream::Figures ReliableStream::Measured() const {
    Figures figures{.sentAgain = sentAgain, .longestWait = longestWait};
    for (const uint32_t count : waits) figures.acknowledged += count;
    uint64_t counted = 0;
    for (size_t tens = 0; tens < waits.size() && figures.acknowledged > 0; ++tens) {
        counted += waits[tens];
        if (counted * 100 >= figures.acknowledged * 99) {
            figures.wait99 = static_cast<Millis>(tens + 1) * 10;
            break;
        }
    }
    return figures;
}
