#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/strings.h"

// Makes and writes saved files on a thread of its own, so that the frame that saves neither encodes them nor waits for
// the device to make them last: each is replaced whole, as CheckedFile::Replace does, in the order asked. A file asked
// for again before its last bytes were written is written once, with the newer bytes. A write that fails, or bytes that
// cannot be made, are logged and leave the old file.
class SaveWriter {
public:
    // `makeBytes` runs on the writer's thread, so it must hold a copy of all that it reads.
    static void Replace(std::string path, std::function<std::vector<uint8_t>()> makeBytes);
    // Waits until every file asked for so far is written: before a file is read, set aside or written by the caller,
    // and before the process ends.
    static void Finish();
};
