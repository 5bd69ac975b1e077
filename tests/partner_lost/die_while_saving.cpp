// Loaded into a playtest process to kill it in the middle of a save, as a device dies when its battery gives out or its
// system ends the game. Once armed by SIGUSR1, the next draft of a saved file that is being made durable is cut to half
// its length, and the process dies at once.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <string_view>

namespace {

volatile std::sig_atomic_t armed = 0;

void Arm(int) { armed = 1; }

[[gnu::constructor]] void Install() { std::signal(SIGUSR1, Arm); }

bool IsDraft(int descriptor) {
    char link[64], path[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, path, sizeof path);
    return length > 0 && std::string_view(path, static_cast<size_t>(length)).ends_with(".tmp");
}

}  // namespace

extern "C" int fsync(int descriptor) {
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    if (armed && IsDraft(descriptor)) {
        struct stat file {};
        if (fstat(descriptor, &file) == 0 && ftruncate(descriptor, file.st_size / 2) == 0) raise(SIGKILL);
    }
    return real(descriptor);
}
