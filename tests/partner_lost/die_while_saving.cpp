// Loaded into a playtest process to kill it in the middle of a save, as a device dies when its battery gives out or its
// system ends the game. Once armed by SIGUSR1, the next file that is being made durable is cut to half its length, the
// cut is written to standard error, and the process dies at once. Whatever file the game was syncing is cut: a save
// that goes through a draft leaves the draft cut and the saved file whole, one that writes over the saved file leaves
// it damaged, and the test's readers of the saved files say so.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t armed = 0;

void Arm(int) { armed = 1; }

[[gnu::constructor]] void Install() { std::signal(SIGUSR1, Arm); }

void SayCut(int descriptor, off_t from, off_t to) {
    char link[64], path[PATH_MAX] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    if (const ssize_t length = readlink(link, path, sizeof path - 1); length > 0) path[length] = '\0';
    char line[PATH_MAX + 96];
    const int length = std::snprintf(line, sizeof line, "die_while_saving: cut %s from %lld to %lld bytes\n", path,
                                     static_cast<long long>(from), static_cast<long long>(to));
    if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(length));
}

// A folder is synced after a rename, and is no file to cut.
void CutIfArmed(int descriptor) {
    if (struct stat file{}; armed && fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode)) {
        if (ftruncate(descriptor, file.st_size / 2) == 0) {
            SayCut(descriptor, file.st_size, file.st_size / 2);
            raise(SIGKILL);
        }
    }
}

using Sync = int (*)(int);

}  // namespace

extern "C" int fsync(int descriptor) {
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    CutIfArmed(descriptor);
    return real(descriptor);
}

extern "C" int fdatasync(int descriptor) {
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    CutIfArmed(descriptor);
    return real(descriptor);
}
