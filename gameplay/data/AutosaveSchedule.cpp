/*
 * Tracks the first and last unwritten change and answers whether a write is due.
 */
#include "gameplay/data/AutosaveSchedule.h"

namespace qv {

void AutosaveSchedule::Changed(double now, bool atOnce) {
    if (!_pending) _firstChange = now;
    _pending = true;
    _atOnce = _atOnce || atOnce;
    _lastChange = now;
}

bool AutosaveSchedule::Due(double now) const {
    if (!_pending) return false;
    // The gap holds back even an at-once change. With default settings, changes at 10.0 and 10.4
    // are due at 10.9.
    if (_everWritten && now - _lastWrite < _settings.shortestGapSeconds) return false;
    return _atOnce || now - _lastChange >= _settings.quietSeconds ||
           now - _firstChange >= _settings.longestDelaySeconds;
}

void AutosaveSchedule::Written(double now) {
    _pending = false;
    _atOnce = false;
    _everWritten = true;
    _lastWrite = now;
}

}  // namespace qv
