#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace qv {

class Object;

// A run of like problems (a hundred thousand bad entries of one list) written as the first few and then
// one line with how many more there were, so that a flood of them neither buries the log nor rotates its
// history away. The count line is written when the summary ends.
class LogSummary {
  public:
    static constexpr size_t kShown = 3;

    // kind names the problems in the count line: "... and 12 more: <kind>."
    LogSummary(LogLevel level, std::string kind, const Object* context = nullptr);
    ~LogSummary();
    LogSummary(const LogSummary&) = delete;
    LogSummary& operator=(const LogSummary&) = delete;

    void Add(std::string_view message);
    size_t Count() const { return _count; }

  private:
    LogLevel _level;
    std::string _kind;
    const Object* _context;
    size_t _count = 0;
};

}  // namespace qv
