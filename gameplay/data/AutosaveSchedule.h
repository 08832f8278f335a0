#pragma once

namespace qv {

// When to write the save while the game plays. A change that matters (a purchase, a hire, a tool bought,
// a level reached) is written at once; other changes once the values have been still for a moment, and
// at the latest a while after the first change not yet written, however busy play is. Two writes are
// always some time apart, so that a burst of changes costs a few files, not one each. Times are seconds
// on one clock.
class AutosaveSchedule {
  public:
    struct Settings {
        double quietSeconds = 0.5;
        double longestDelaySeconds = 30;
        double shortestGapSeconds = 0.25;
    };

    AutosaveSchedule() = default;
    explicit AutosaveSchedule(Settings settings) : _settings(settings) {}

    void Changed(double now, bool atOnce);
    bool Due(double now) const;
    // The values were written (also by a pause or the quit).
    void Written(double now);
    bool Pending() const { return _pending; }

  private:
    Settings _settings;
    bool _pending = false;
    bool _atOnce = false;
    bool _everWritten = false;
    double _firstChange = 0;
    double _lastChange = 0;
    double _lastWrite = 0;
};

}  // namespace qv
