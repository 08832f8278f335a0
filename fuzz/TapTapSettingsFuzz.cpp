// Feeds arbitrary bytes to the TapTap settings reader and its local-time reader: they must take or skip
// every member without failing, and a local time they accept names the date it was read from.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publisher/taptap/TapTapSettings.h"
#include "publisher/taptap/standin/LocalTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::taptap::TapTapSettings::Parse(text, "fuzz");
    if (const auto time = qv::taptap::LocalTime::Parse(text)) {
        if (time->DateText() != text.substr(0, 10)) std::abort();
        if (time->SecondOfDay() < 0 || time->SecondOfDay() >= 86400) std::abort();
    }
    return 0;
}
