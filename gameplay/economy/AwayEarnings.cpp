/*
 * Pays for the gap between the saved moment and now, once per start, and keeps that moment fresh
 * while the component runs. OnStart leads to Credit, which reads the saved moment, lets
 * EarningsFor turn the gap into coins, moves the moment on through MarkSeen and only then adds the
 * money. Updates, disabling, pausing and quitting also call MarkSeen, so time that was watched is
 * not paid for at the next start.
 */
#include "gameplay/economy/AwayEarnings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/StringTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "gameplay/data/IntVariable.h"

namespace qv {

namespace {
// 2024-01-01 00:00 UTC: seconds since then fit the saved 32-bit value for decades.
constexpr int64_t kEpoch = 1704067200;
int64_t (*g_clock)() = nullptr;
}  // namespace

void AwayEarner::Reflect(TypeBuilder<AwayEarner>& b) {
    b.Field("hired", &AwayEarner::hired);
    b.Field("coinsPerMinute", &AwayEarner::coinsPerMinute);
}

void AwayEarnings::Reflect(TypeBuilder<AwayEarnings>& b) {
    b.Field("_lastSeen", &AwayEarnings::_lastSeen).Required();
    b.Field("_money", &AwayEarnings::_money).Required();
    b.Field("_earners", &AwayEarnings::_earners);
    b.Field("_capSeconds", &AwayEarnings::_capSeconds);
    b.Field("_panelFromSeconds", &AwayEarnings::_panelFromSeconds);
    b.Field("_panel", &AwayEarnings::_panel);
    b.Field("_text", &AwayEarnings::_text);
    b.Field("_collectButton", &AwayEarnings::_collectButton);
    b.Field("_format", &AwayEarnings::_format);
    b.Method<&AwayEarnings::Collect>("Collect");
}

int64_t AwayEarnings::WallClock() {
    // A test clock must already count from kEpoch, as its result skips the subtraction below.
    if (g_clock) return g_clock();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count() - kEpoch;
}

void AwayEarnings::SetClockForTests(int64_t (*clock)()) {
    g_clock = clock;
}

float AwayEarnings::CoinsPerMinute() const {
    float rate = 0.f;
    for (const AwayEarner& e : _earners)
        if (e.hired) rate += static_cast<float>(std::max(0, e.hired->RuntimeValue())) * e.coinsPerMinute;
    return rate;
}

int32_t AwayEarnings::EarningsFor(int64_t lastSeen, int64_t now) const {
    // Zero stands for never seen, so a first start earns nothing and Credit merely records the
    // moment.
    if (lastSeen <= 0 || now <= lastSeen) return 0;
    const int64_t away = std::min<int64_t>(now - lastSeen, std::max(0, _capSeconds));
    // Three workers at 2 coins a minute give 6, so 95 seconds away make 9.5 and pay 9.
    const double coins = std::floor(static_cast<double>(CoinsPerMinute()) * static_cast<double>(away) / 60.0);
    // Limited while still a double, because converting a value beyond int32_t is undefined.
    return static_cast<int32_t>(std::clamp(coins, 0.0, 1e9));
}

// After every other start: the workers' purchases are restored by then.
void AwayEarnings::OnStart() {
    if (!_lastSeen || !_money) {
        Log::Error("AwayEarnings needs _lastSeen and _money.", this);
        return;
    }
    if (_collectButton) _collectButton->OnClick.Subscribe<&AwayEarnings::Collect>(this);
    if (_panel) _panel->SetActive(false);
    Credit();
}

void AwayEarnings::Credit() {
    const int64_t now = WallClock();
    // Read before MarkSeen overwrites it; the other way round the gap would be zero.
    const int64_t lastSeen = _lastSeen->RuntimeValue();
    _lastCredit = EarningsFor(lastSeen, now);
    MarkSeen();
    if (_lastCredit <= 0) return;
    // Added in 64 bits so that a nearly full balance stops at INT32_MAX instead of overflowing.
    _money->SetRuntimeValue(static_cast<int32_t>(
        std::min<int64_t>(INT32_MAX, static_cast<int64_t>(_money->RuntimeValue()) + _lastCredit)));
    if (!_panel || now - lastSeen < _panelFromSeconds) return;
    // The minutes paid for, not the minutes away: three hours under the default cap show as 120.
    const int64_t minutes = std::min<int64_t>(now - lastSeen, _capSeconds) / 60;
    if (_text)
        _text->SetText(StringTable::Format(_format, {std::to_string(_lastCredit), std::to_string(minutes)}));
    _panel->SetActive(true);
}

// The saved moment only grows: a clock set back neither moves it back nor earns.
void AwayEarnings::MarkSeen() {
    if (!_lastSeen) return;
    const int64_t now = std::clamp<int64_t>(WallClock(), 0, INT32_MAX);
    if (now > _lastSeen->RuntimeValue()) _lastSeen->SetRuntimeValue(static_cast<int32_t>(now));
}

// Only closes the panel, since Credit has already paid.
void AwayEarnings::Collect() {
    if (_panel) _panel->SetActive(false);
}

void AwayEarnings::OnUpdate() {
    MarkSeen();
}

void AwayEarnings::OnDisable() {
    MarkSeen();
}

void AwayEarnings::OnApplicationPause(bool) {
    MarkSeen();
}

void AwayEarnings::OnApplicationQuit() {
    MarkSeen();
}

}  // namespace qv
