#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/data.h"

// The baked files, by their path under assets/. They come from zip archives in one folder; a path is looked for in
// every mounted archive. Reading is safe from any thread.
class Assets {
public:
    // By default "archives" beside the folder of the running program.
    static void SetFolder(std::string folder);
    static const std::string& Folder();

    // Opens "<folder>/<name>.zip" unless it is open already. False if it is missing or unreadable.
    static bool Mount(std::string_view name);
    // Mounts "core", "sfx" and "bgm". Returns the file of the first that could not be opened, if any.
    static std::optional<std::string> MountAll();
    // Reads every entry of the mounted archives against its CRC, as Read does with the entries that it reads, each
    // archive through a handle of its own, so that it may run on a thread of its own. Returns the file of the first
    // archive with a damaged entry, which Damaged tells from then on.
    static std::optional<std::string> CheckEveryEntry();
    // The same on a thread of its own, below the others.
    static void CheckEveryEntryBehind();
    // The file of the first archive that an entry of it was found damaged in, by Read or by CheckEveryEntry.
    static std::optional<std::string> Damaged();
    static void Unmount(std::string_view name);
    static void UnmountAll();

    static bool Exists(std::string_view path);
    // Nothing for a path that no archive holds, or whose bytes do not match their CRC.
    static std::optional<std::string> Read(std::string_view path);
    // A JSON file. Null if it is missing; a malformed one is also logged.
    static Data ReadData(std::string_view path);
    // Every path that begins so, in alphabetical order.
    static std::vector<std::string> List(std::string_view prefix);

    // Lays a file over the archives, for tests and tools.
    static void Provide(std::string path, std::string bytes);

    // The names of the archives mounted, in alphabetical order, and whether any file is laid over them.
    static std::vector<std::string> Mounted();
    static bool AnyProvided();

    // Counts the changes to what is mounted and provided: while it stays the same, so does every path's bytes.
    static uint64_t Changes();
    // What the bytes at the path are, in a few: the same text while they stay the same, and empty for a path that no
    // archive holds. Cheaper than reading them.
    static std::string Version(std::string_view path);
};
