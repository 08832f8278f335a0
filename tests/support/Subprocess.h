#pragma once
#include <string>
#include <vector>

namespace qv::test {

// Runs a program with arguments (no shell) and waits for it: its exit code (-1 when it could not be
// started or was killed by a signal), with standard output and error appended to `output`.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

}  // namespace qv::test
