#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/records.h"

// The frames of the plain TCP room link. A frame is a 32-bit little-endian length, then that many bytes of text:
// one or more messages, each a command's name, "|", its content and the terminator "10x01".

// One received message.
struct TcpMessage {
    CMD_type cmd_type = CMD_type::mes;
    std::string content;

    bool operator==(const TcpMessage&) const = default;
};

namespace TcpFrames {

inline constexpr std::string_view Terminator = "10x01";
// The longest frame taken. A length beyond it cannot be one of the link's, and ends the connection.
inline constexpr size_t LargestFrame = 64 * 1024;

std::string Encode(CMD_type command, std::string_view content);
// The messages of one frame's text. A piece whose head names no command, or that has no "|", is dropped.
std::vector<TcpMessage> Split(std::string_view text);

// Takes a connection's bytes as they come, and gives each whole frame's messages once.
class Reader {
public:
    // The messages of every frame that these bytes complete. A frame that claims more than LargestFrame breaks the
    // reader: what came before it is given, and the connection must end.
    std::vector<TcpMessage> Feed(std::string_view bytes);
    bool Broken() const { return broken; }
    size_t Pending() const { return pending.size(); }

private:
    std::string pending;
    bool broken = false;
};

}  // namespace TcpFrames
