/*
 * Queues requests to replace files and carries them out one at a time, on a thread started by the
 * first request or, in the deferred mode, on the thread that calls Finish. The queue, the flags
 * and the thread's start are guarded by one mutex, which is released while a file is made and
 * written, so asking for another file does not wait for the device. One condition variable serves
 * both sides: it wakes the thread for new work and wakes Finish after each file.
 */
#include "game/save/save_writer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "game/save/checked_file.h"
#include "game/save/save_notices.h"

namespace {

struct Writer {
    struct File {
        std::string path;
        std::function<std::vector<uint8_t>()> makeBytes;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<File> waiting;
    bool writing = false, ending = false;
    bool whenFinished = false;
    std::thread thread;

    // At the process's end, once what was asked for is written.
    ~Writer() {
        {
            const std::lock_guard lock(mutex);
            ending = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return ending || (!whenFinished && !waiting.empty()); });
            // Reached with an empty queue only when the process is ending. Until then the loop
            // goes on, so ending still writes what is queued, except in the deferred mode, where
            // the rest is dropped.
            if (waiting.empty() || whenFinished) return;
            const File file = std::move(waiting.front());
            waiting.pop_front();
            // The file has left the queue but is not written yet. Without this flag, set before
            // the lock is released, Finish would see an empty queue and return too early.
            writing = true;
            lock.unlock();
            Write(file);
            lock.lock();
            writing = false;
            changed.notify_all();
        }
    }

    static void Write(const File& file) {
        try {
            // The bytes are made inside the try as well, since an exception that left the writer's
            // thread would end the process.
            CheckedFile::Replace(file.path, file.makeBytes());
        } catch (const std::system_error& error) {
            Log::Error("Could not save {}: {}", file.path, error.what());
            SaveNotices::TellSaveFailed(error.code());
        } catch (const std::exception& error) {
            Log::Error("Could not save {}: {}", file.path, error.what());
            SaveNotices::Tell("saves-failed");
        }
    }
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

void SaveWriter::Replace(std::string path, std::function<std::vector<uint8_t>()> makeBytes) {
    Writer& writer = TheWriter();
    {
        const std::lock_guard lock(writer.mutex);
        const auto same = std::find_if(writer.waiting.begin(), writer.waiting.end(),
                                       [&path](const Writer::File& file) { return file.path == path; });
        if (same != writer.waiting.end()) {
            // The newer request takes the older one's place in the queue. A file already being
            // written is no longer in the queue, so a request for it is added anew and written
            // afterwards.
            same->makeBytes = std::move(makeBytes);
        } else {
            writer.waiting.push_back({std::move(path), std::move(makeBytes)});
        }
        if (writer.whenFinished) return;
        if (!writer.thread.joinable()) writer.thread = std::thread([&writer] { writer.Run(); });
    }
    writer.changed.notify_all();
}

void SaveWriter::Finish() { Finish({}); }

void SaveWriter::Finish(std::string_view path) {
    Writer& writer = TheWriter();
    std::unique_lock lock(writer.mutex);
    // In the deferred mode a full queue is no reason to wait, since the loop below empties it;
    // only a write under way is. Otherwise the thread must have written everything, whichever path
    // was given.
    writer.changed.wait(lock, [&writer] { return (writer.whenFinished || writer.waiting.empty()) && !writer.writing; });
    if (!writer.whenFinished) return;
    for (;;) {
        // Searched afresh on each pass, because the queue may change while the lock is released
        // for the write and old iterators would not survive that.
        const auto next = std::find_if(writer.waiting.begin(), writer.waiting.end(),
                                       [&](const Writer::File& file) { return path.empty() || file.path == path; });
        if (next == writer.waiting.end()) return;
        const Writer::File file = std::move(*next);
        writer.waiting.erase(next);
        lock.unlock();
        Writer::Write(file);
        lock.lock();
    }
}

void SaveWriter::WriteWhenFinished(bool on) {
    // Empties the queue under the old mode first. Files left over from the deferred mode would
    // otherwise lie there with nothing to wake the thread for them.
    Finish();
    Writer& writer = TheWriter();
    const std::lock_guard lock(writer.mutex);
    writer.whenFinished = on;
}

bool SaveWriter::IsWaiting(std::string_view path) {
    Writer& writer = TheWriter();
    const std::lock_guard lock(writer.mutex);
    return std::ranges::any_of(writer.waiting, [&](const Writer::File& file) { return file.path == path; });
}

bool SaveWriter::WritesWhenFinished() {
    Writer& writer = TheWriter();
    const std::lock_guard lock(writer.mutex);
    return writer.whenFinished;
}

namespace {

// Nothing of one test's or benchmark's saves is written after it has ended, into the folder of the next.
void FinishOrForget() {
    Writer& writer = TheWriter();
    if (!writer.whenFinished) return SaveWriter::Finish();
    const std::lock_guard lock(writer.mutex);
    writer.waiting.clear();
}
ENGINE_HOOK(Phase::Reset, 0, FinishOrForget);

}  // namespace
