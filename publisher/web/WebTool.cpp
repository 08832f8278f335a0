/*
 * Reads a whole number through TextNumbers, falling back to the caller's default.
 */
#include "publisher/web/WebTool.h"

#include "publisher/web/TextNumbers.h"

namespace Velmet {

int WebTool::Parse(std::string_view int_str, int default_val) {
    return TextNumbers::ParseInt32(int_str).value_or(default_val);
}

}  // namespace Velmet
