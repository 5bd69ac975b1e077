#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes saved files on a thread of its own, so that the frame that saves does not wait for the device to make them
// last: each is replaced whole, as Files::Replace does, in the order asked. A file asked for again before its last
// bytes were written is written once, with the newer bytes. A write that fails is logged and leaves the old file.
class SaveWriter {
public:
    static void Replace(std::string path, std::vector<uint8_t> bytes);
    // Waits until every file asked for so far is written: before a file is read, set aside or written by the caller,
    // and before the process ends.
    static void Finish();
};
