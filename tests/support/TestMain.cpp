#include <gtest/gtest.h>

#include "tests/support/TestMain.h"

// Every suite's main: the suite's content types first (qv_test's REGISTER), then the tests.
int main(int argc, char** argv) {
    qv::test::RegisterTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
