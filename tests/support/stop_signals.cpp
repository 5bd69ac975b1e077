#include "support/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

pid_t program = 0;
int wakeUp[2] = {-1, -1};  // The handler's end, and the one that the ender reads.

// The children of a process, by all its threads.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code missing;
    const std::filesystem::path tasks = "/proc/" + std::to_string(parent) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, missing)) {
        std::ifstream listed(task.path() / "children");
        for (pid_t child = 0; listed >> child;) children.push_back(child);
    }
    return children;
}

// Every process below this one, parents before their children: a child is known before its parent goes, and it with
// it to whoever adopts orphans.
std::vector<pid_t> Descendants() {
    std::vector<pid_t> all = ChildrenOf(getpid());
    for (size_t i = 0; i < all.size(); ++i) {
        for (const pid_t child : ChildrenOf(all[i])) all.push_back(child);
    }
    return all;
}

// A child that a test started has nothing of its own to save, and some would not stop at a polite word: a process
// that a test forks loops until it is killed, and has the handler that the test program had when it forked. Each is
// waited for, so that none lingers as a zombie: those orphaned as their parents go come to this program for that,
// rather than to a system's first process that may never wait for them. The test runs on meanwhile and may start
// another, so they are killed until none is left, for two seconds at most.
void EndDescendants() {
    using namespace std::chrono;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (const auto givesUpAt = steady_clock::now() + seconds(2); steady_clock::now() < givesUpAt;) {
        const std::vector<pid_t> left = Descendants();
        for (const pid_t pid : left) kill(pid, SIGKILL);
        pid_t ended = 0;
        while ((ended = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (left.empty() && ended < 0 && errno == ECHILD) return;
        std::this_thread::sleep_for(milliseconds(1));
    }
}

pid_t forking = 0;  // The process that forks, as it forks.

// A process that a test forks dies with the one that forked it, even as it is killed at the moment of the fork.
void DieWithTheParent() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != forking) _exit(1);
}

// Async-signal-safe: it only hands the signal on. A process that a test forked has no ender of its own, and dies of
// the signal as though it had no handler.
void OnStopSignal(int signal) {
    if (getpid() != program) {
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(wakeUp[1], &byte, 1);
}

// Ends the program on its own thread, however busy or stuck the test's, with the signal's own death.
void EndWhenSignalled() {
    unsigned char byte = 0;
    for (ssize_t got = 0; got != 1;) {
        got = read(wakeUp[0], &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) return;
    }
    const int signal = byte;
    EndDescendants();
    std::signal(signal, SIG_DFL);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

void EndOnStopSignals() {
    program = getpid();
    pthread_atfork([] { forking = getpid(); }, nullptr, DieWithTheParent);
    if (pipe2(wakeUp, O_CLOEXEC) != 0) return;
    std::thread(EndWhenSignalled).detach();
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT}) {
        // A program started in the background of a shell ignores the terminal's interrupt, and so does this one.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}
