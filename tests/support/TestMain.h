#pragma once

namespace qv::test {

// Registers the content types a test executable needs; qv_test generates it from its REGISTER list.
void RegisterTypes();

}  // namespace qv::test
