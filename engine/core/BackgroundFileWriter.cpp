/*
 * Passes file writes to one worker thread through a single pending slot guarded by a mutex. Write
 * fills the slot and Run empties it, while WriteNow claims the same busy flag to write on the
 * caller's thread. One condition variable wakes both the worker and those waiting for it. The disk
 * work itself runs with the mutex released.
 */
#include "engine/core/BackgroundFileWriter.h"

#include <utility>

#include "engine/core/FileUtil.h"

namespace qv {

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _changed.notify_all();
    if (_thread.joinable()) _thread.join();
}

void BackgroundFileWriter::Write(std::string path, std::string contents) {
#ifdef __EMSCRIPTEN__
    // The page has one thread: the write happens now (into memory; the browser's storage follows).
    std::string error;
    if (!WriteOne(path, contents, &error)) _errors.push_back(std::move(error));
#else
    {
        std::lock_guard lock(_mutex);
        _path = std::move(path);
        _contents = std::move(contents);
        _waiting = true;
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _changed.notify_all();
#endif
}

bool BackgroundFileWriter::WriteNow(const std::string& path, const std::string& contents,
                                    std::string* error) {
    std::unique_lock lock(_mutex);
    // What waits is older than these contents: it is dropped, never written after them.
    _waiting = false;
    _changed.wait(lock, [this] { return !_busy; });
    // Holding the flag keeps Run from starting its own write while the mutex is released; a Write
    // arriving meanwhile waits in the slot.
    _busy = true;
    lock.unlock();
    const bool ok = WriteOne(path, contents, error);
    lock.lock();
    _busy = false;
    lock.unlock();
    _changed.notify_all();
    return ok;
}

void BackgroundFileWriter::WaitIdle() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return !_busy && !_waiting; });
}

std::vector<std::string> BackgroundFileWriter::TakeErrors() {
    std::lock_guard lock(_mutex);
    // Leaves an empty list behind, so each error is handed out once.
    return std::exchange(_errors, {});
}

uint64_t BackgroundFileWriter::FilesWritten() const {
    std::lock_guard lock(_mutex);
    return _written;
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stop || (_waiting && !_busy); });
        if (!_waiting) return;  // stopping, nothing left to write
        // Moving the slot out under the mutex frees it for new requests: if B and then C arrive
        // while A is being written, only C follows.
        const std::string path = std::move(_path);
        const std::string contents = std::move(_contents);
        _waiting = false;
        _busy = true;
        lock.unlock();
        std::string error;
        const bool ok = file::WriteAtomic(path, contents, &error);
        lock.lock();
        if (ok) {
            ++_written;
        } else {
            _errors.push_back(std::move(error));
        }
        // Cleared after the count or error is recorded, so a caller returning from WaitIdle finds
        // the outcome.
        _busy = false;
        _changed.notify_all();
    }
}

// Locks the mutex itself to count the write, so callers must not hold it.
bool BackgroundFileWriter::WriteOne(const std::string& path, const std::string& contents,
                                    std::string* error) {
    const bool ok = file::WriteAtomic(path, contents, error);
    if (ok) {
        std::lock_guard lock(_mutex);
        ++_written;
    }
    return ok;
}

}  // namespace qv
