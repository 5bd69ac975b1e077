#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    // Before the file at the path is read: the same, but that only that file is written when they are written as
    // the writer finishes.
    static void Finish(std::string_view path);

    // Makes and writes the files asked for only when Finish is called, on the caller's thread, and forgets those still
    // waiting when the engine resets: for tests, most of which save into a folder that nothing reads back and that
    // goes as they end. The files that a game saves at once are then asked for here too (WritesWhenFinished).
    static void WriteWhenFinished(bool on);
    // Whether a file is asked for at the path and not written yet, which is to say that it is there for whoever reads
    // it after Finish.
    static bool IsWaiting(std::string_view path);
    static bool WritesWhenFinished();
};
