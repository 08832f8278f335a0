// Feeds arbitrary bytes to the stand-in platform's accounts file reader. Whatever it accepts must write
// out to a file that reads back to the same accounts and writes out identically again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "publisher/taptap/standin/StandInAccounts.h"

using qv::taptap::StandInAccounts;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool madeIds = false;
    const auto accounts = StandInAccounts::Parse(text, "fuzz", madeIds);
    if (!accounts) return 0;
    const std::string written = StandInAccounts::Serialise(*accounts);
    bool again = false;
    const auto reread = StandInAccounts::Parse(written, "fuzz", again);
    if (!reread || again || reread->size() != accounts->size()) std::abort();
    for (size_t i = 0; i < accounts->size(); ++i) {
        const auto& a = (*accounts)[i];
        const auto& b = (*reread)[i];
        if (a.id != b.id || a.name != b.name || a.age_range != b.age_range ||
            a.played_seconds != b.played_seconds)
            std::abort();
        if (a.played_seconds > 0 && a.playedDay != b.playedDay) std::abort();
    }
    if (StandInAccounts::Serialise(*reread) != written) std::abort();
    return 0;
}
