/*
 * Turns a command and its content into a length-prefixed frame, and a stream of bytes back into
 * messages. On the way in, Feed gathers bytes until a frame is whole and passes its text to Split,
 * which cuts it at the terminators and has CommandOf read each head. A Reader carries unfinished
 * bytes from call to call, so it serves one connection and needs the bytes in their order of
 * arrival.
 */
#include "net/tcp/tcp_frames.h"

#include <charconv>

#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/strings.h"
#include "net/records.h"

namespace {

// A head that is no name may be a decimal index instead. It must be digits to its end, so "2x" is
// refused, and the cast relies on the enum's values counting up from 0 without gaps.
std::optional<CMD_type> CommandOf(std::string_view head) {
    if (const std::optional<CMD_type> named = ParseEnum<CMD_type>(head)) return named;
    int value = -1;
    const auto [at, error] = std::from_chars(head.data(), head.data() + head.size(), value);
    if (head.empty() || error != std::errc() || at != head.data() + head.size()) return std::nullopt;
    const std::vector<CMD_type> commands = EnumValues<CMD_type>();
    if (value < 0 || value >= static_cast<int>(commands.size())) return std::nullopt;
    return static_cast<CMD_type>(value);
}

// Needs at least four bytes. The last is taken first: 05 01 00 00 gives 1 * 256 + 5 = 261. Without
// the cast to uint8_t a byte above 127 could be sign-extended and spoil the sum.
uint32_t LengthAt(std::string_view bytes) {
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    return length;
}

}  // namespace

std::string TcpFrames::Encode(CMD_type command, std::string_view content) {
    const std::string text = Format("{}|{}", command, content) + std::string(Terminator);
    std::string frame;
    const auto length = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>(length >> (8 * i) & 0xFF));
    return frame + text;
}

std::vector<TcpMessage> TcpFrames::Split(std::string_view text) {
    std::vector<TcpMessage> messages;
    while (true) {
        const size_t end = text.find(Terminator);
        // Without a terminator `end` is npos and the piece is all that is left, so an unterminated
        // last message still counts.
        const std::string_view piece = text.substr(0, end);
        const size_t bar = piece.find('|');
        if (bar != std::string_view::npos) {
            if (const std::optional<CMD_type> command = CommandOf(piece.substr(0, bar))) {
                const std::string_view rest = piece.substr(bar + 1);
                messages.push_back({*command, std::string(rest.substr(0, rest.find('|')))});
            }
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + Terminator.size());
    }
    return messages;
}

std::vector<TcpMessage> TcpFrames::Reader::Feed(std::string_view bytes) {
    if (broken) return {};
    const bool continued = !pending.empty();
    pending += bytes;
    std::vector<TcpMessage> messages;
    bool completed = false;
    while (pending.size() >= 4) {
        const uint32_t length = LengthAt(pending);
        // Checked before waiting for the rest, so a huge length cannot make `pending` grow towards
        // it.
        if (length > LargestFrame) {
            Log::Warning("a frame of {} bytes is longer than the link takes", length);
            pending.clear();
            broken = true;
            return messages;
        }
        // The loop's condition keeps this subtraction from wrapping. With 10 bytes pending and a
        // length of 11, 6 < 11 waits for more.
        if (pending.size() - 4 < length) break;
        for (TcpMessage& message : Split(std::string_view(pending).substr(4, length)))
            messages.push_back(std::move(message));
        pending.erase(0, 4 + size_t{length});
        completed = true;
    }
    if (continued && completed) Log::Info("a message sent in pieces is whole");
    if (continued && !completed) Log::Info("a message comes in pieces");
    return messages;
}
