#pragma once
#include <cstdio>
#include <string>

namespace qv::ui_detail {

// A configured number as a designer wrote it ("1.5", not "1.500000") for error messages.
inline std::string ConfigNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace qv::ui_detail
