/*
 * Counts every message but logs only the first three; the destructor reports the rest, so 15 added
 * messages end with "12 more".
 */
#include "engine/core/LogSummary.h"

namespace qv {

LogSummary::LogSummary(LogLevel level, std::string kind, const Object* context)
    : _level(level), _kind(std::move(kind)), _context(context) {}

LogSummary::~LogSummary() {
    if (_count > kShown)
        Log::Write(_level, "... and " + std::to_string(_count - kShown) + " more: " + _kind + ".", _context);
}

void LogSummary::Add(std::string_view message) {
    if (++_count <= kShown) Log::Write(_level, message, _context);
}

}  // namespace qv
