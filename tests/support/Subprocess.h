#pragma once
#include <string>
#include <vector>

namespace qv::test {

// Runs a program with arguments (no shell) and waits for it: its exit code (-1 when it could not be
// started or was killed by a signal), with standard output and error appended to `output`.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A program started in the background (no shell), its standard error (and, when asked, its standard
// output; otherwise that is discarded) readable line by line. The destructor kills it if it still runs.
class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv, bool withOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Running() const { return _pid > 0; }
    // The next line of standard error, waiting at most `seconds`; false at the end or on time-out.
    bool ReadLine(std::string& line, double seconds);
    void Signal(int signal) const;
    // Whether it has ended, without waiting.
    bool Exited();
    // Waits for the end: the exit code, or -1 when a signal ended it.
    int Wait();

  private:
    int _pid = -1;
    int _status = 0;
    bool _exited = false;
    int _stderr = -1;
    std::string _pending;
};

}  // namespace qv::test
