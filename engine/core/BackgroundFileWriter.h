#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv {

// Writes one file with file::WriteAtomic (temporary file, flush, rename, folder sync) on a thread of its
// own, so that the frame that asks for a write does not wait for the disk. Writes happen one at a time
// and in order; a write asked for while another is waiting replaces the waiting one, since only the
// newest contents matter. WriteNow writes on the caller's thread after whatever is under way. Without
// threads (the web build) every write happens at once.
class BackgroundFileWriter {
  public:
    BackgroundFileWriter() = default;
    // Finishes the write under way and the waiting one.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void Write(std::string path, std::string contents);
    // False (error set) when the file could not be written.
    bool WriteNow(const std::string& path, const std::string& contents, std::string* error = nullptr);
    // Returns once nothing is waiting or being written.
    void WaitIdle();
    // Why background writes failed since the last call, for the caller to report on its own thread.
    std::vector<std::string> TakeErrors();
    // Files written so far, in the background and at once.
    uint64_t FilesWritten() const;

  private:
    void Run();
    bool WriteOne(const std::string& path, const std::string& contents, std::string* error);

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::thread _thread;
    std::string _path;
    std::string _contents;
    bool _waiting = false;  // _path and _contents hold a write to do
    bool _busy = false;     // a write is under way
    bool _stop = false;
    uint64_t _written = 0;
    std::vector<std::string> _errors;
};

}  // namespace qv
